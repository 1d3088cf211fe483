/*
 * Reads a file's version resource into a fixed block and twelve texts. Create resets the object,
 * loads the resource into a temporary buffer, copies the fixed block, picks one translation with
 * ChooseTranslation and queries the texts under that translation's key. CreateForProgram finds the
 * running executable's path and hands it to Create. Failure to load the block gives FALSE, while
 * missing items inside a loaded block just stay zero or empty.
 */
#include "fileversion/FileVersionInfo.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Shared::Utils
{
namespace
{
// In member order; the original file name's key is spelt with a capital N.
const wchar_t* const kKeys[] = {
    L"CompanyName",      L"FileDescription", L"FileVersion",    L"InternalName",
    L"LegalCopyright",   L"OriginalFileName", L"ProductName",   L"ProductVersion",
    L"Comments",         L"LegalTrademarks", L"PrivateBuild",   L"SpecialBuild",
};

// Tests the low word, the language id, and returns count when no entry matches.
template <typename Match>
std::size_t FindEntry(const DWORD* entries, std::size_t count, Match match)
{
    for (std::size_t i = 0; i < count; ++i)
        if (match(LOWORD(entries[i])))
            return i;
    return count;
}
} // namespace

void FileVersionInfo::Reset()
{
    std::memset(&m_fixed, 0, sizeof(m_fixed));
    for (std::wstring& text : m_texts)
        text.clear();
}

std::size_t FileVersionInfo::ChooseTranslation(const DWORD* entries, std::size_t count, LANGID userLanguage)
{
    // The unary plus turns the lambdas into function pointers of one type, which the list needs to
    // deduce its element type.
    const auto rules = {
        +[](WORD language, LANGID user) { return language == user; },
        +[](WORD language, LANGID user) { return (language & 0xFF) == (user & 0xFF); },
        +[](WORD language, LANGID) { return language == 0x0000; },
        +[](WORD language, LANGID) { return (language & 0xFF) == 0x00; },
        +[](WORD language, LANGID) { return language == 0x0009; },
        +[](WORD language, LANGID) { return (language & 0xFF) == 0x09; },
    };
    // Rules form the outer loop, so a better rule wins over an earlier entry: for user 0x0809, the
    // list 0x0409, 0x0809 gives 1, although entry 0 shares the low byte 0x09.
    for (auto rule : rules)
    {
        const std::size_t found = FindEntry(entries, count, [&](WORD language) { return rule(language, userLanguage); });
        if (found < count)
            return found;
    }
    // Also the answer for an empty list, so a caller must have at least one entry before indexing
    // with it.
    return 0;
}

BOOL FileVersionInfo::Create(const wchar_t* path)
{
    Reset();
    DWORD handle = 0;
    const DWORD size = path ? GetFileVersionInfoSizeW(path, &handle) : 0;
    if (size == 0)
        return FALSE;
    std::vector<unsigned char> block;
    try
    {
        block.resize(size);
    }
    catch (...)
    {
        return FALSE;
    }
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return FALSE;

    void* value = nullptr;
    UINT length = 0;
    // VerQueryValueW returns pointers into block, so results are copied out. A root block of
    // another length is skipped and m_fixed stays zero.
    if (VerQueryValueW(block.data(), L"\\", &value, &length) && value && length == sizeof(m_fixed))
        std::memcpy(&m_fixed, value, sizeof(m_fixed));

    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || !value ||
        length < sizeof(DWORD))
        return TRUE;   // no translation list: the texts stay empty
    const auto* entries = static_cast<const DWORD*>(value);
    const std::size_t count = length / sizeof(DWORD);
    const DWORD chosen = entries[ChooseTranslation(entries, count, GetUserDefaultLangID())];

    wchar_t prefix[40];
    // Language comes before code page: language 0x0409 with code page 1200 gives "040904B0". The
    // prefix takes 26 characters with its terminator.
    std::swprintf(prefix, 40, L"\\StringFileInfo\\%04X%04X\\", LOWORD(chosen), HIWORD(chosen));
    for (std::size_t i = 0; i < kTextCount; ++i)
    {
        const std::wstring query = std::wstring(prefix) + kKeys[i];
        // The length (in characters) bounds a text whose terminator is missing.
        if (VerQueryValueW(block.data(), query.c_str(), &value, &length) && value && length > 0)
        {
            const auto* text = static_cast<const wchar_t*>(value);
            m_texts[i].assign(text, wcsnlen(text, length));
        }
    }
    return TRUE;
}

BOOL FileVersionInfo::CreateForProgram()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit is cut and reported as MAX_PATH, so that length counts as failure.
    // Create is not reached then, hence the Reset here.
    if (length == 0 || length >= MAX_PATH)
    {
        Reset();
        return FALSE;
    }
    return Create(path);
}
} // namespace Shared::Utils
