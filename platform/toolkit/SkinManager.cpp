/*
 * Reads a skin file into one map of lower-case names and text values, and answers colour and
 * number look-ups from it. LoadSkin drops the old skin, checks the file, reads the default
 * colours, lays the chosen scheme over them and then calls Changed, which refreshes an existing
 * paint manager and redraws the windows. Values stay text until FindColor or FindNumber parses
 * them, so a malformed value does not fail the load but gives a false answer at look-up. A
 * non-empty path marks a skin as loaded, so it is set only after the file is accepted.
 */
#include "toolkit/SkinManager.h"

#include "toolkit/PaintManager.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace
{
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring Trim(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Name=Value pairs of one section of the file (empty when it has none).
std::map<std::wstring, std::wstring> ReadSection(const wchar_t* path, const wchar_t* section)
{
    std::map<std::wstring, std::wstring> values;
    std::vector<wchar_t> buffer(8192);
    for (;;)
    {
        const DWORD length =
            GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), path);
        // A cut-off section returns the buffer size less 2, so 8190 for 8192 characters means "try
        // again with 16384". Doubling ends at 1048576 characters; what lies beyond is not read.
        if (length + 2 < buffer.size() || buffer.size() >= 1u << 20)
            break;
        buffer.resize(buffer.size() * 2);
    }
    // The section arrives as null-terminated lines with an empty one at the end, which stops the
    // loop.
    for (const wchar_t* line = buffer.data(); *line; line += wcslen(line) + 1)
    {
        const std::wstring text = line;
        const size_t equals = text.find(L'=');
        if (text.empty() || text[0] == L';' || equals == std::wstring::npos)
            continue;
        // A name given twice keeps its later value.
        values[Lower(Trim(text.substr(0, equals)))] = Trim(text.substr(equals + 1));
    }
    return values;
}

// "themes\Blue.ini" gives "Blue". A dot in first place is not taken as an extension, so ".ini"
// stays whole.
std::wstring SchemeName(const wchar_t* iniFileName)
{
    std::wstring name = iniFileName ? iniFileName : L"";
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

// Three digits at most keep the sum within 999, so it cannot overflow; "256" is then refused by
// the range test. The output may be changed even when the answer is false.
bool ParseByte(const std::wstring& text, int& value)
{
    if (text.empty() || text.size() > 3)
        return false;
    value = 0;
    for (wchar_t c : text)
    {
        if (!std::iswdigit(c))
            return false;
        value = value * 10 + (c - L'0');
    }
    return value <= 255;
}
} // namespace

BOOL CXTPSkinManager::LoadSkin(const wchar_t* skinPath, const wchar_t* iniFileName)
{
    RemoveSkin();
    if (!skinPath || !*skinPath)
    {
        Changed();
        return TRUE;
    }
    DWORD attributes = GetFileAttributesW(skinPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        Changed();
        return FALSE;
    }
    // A [Skin] section without a single Name=Value line counts as missing.
    std::map<std::wstring, std::wstring> skin = ReadSection(skinPath, L"Skin");
    if (skin.empty())
    {
        Changed();
        return FALSE;
    }
    m_values = ReadSection(skinPath, L"Colors");
    const std::wstring scheme = SchemeName(iniFileName);
    // Only names present in the scheme are overwritten; an unknown scheme reads as an empty map
    // and leaves [Colors] as it is.
    if (!scheme.empty())
        for (auto& [name, value] : ReadSection(skinPath, scheme.c_str()))
            m_values[name] = value;
    m_skinPath = skinPath;
    m_iniFileName = iniFileName ? iniFileName : L"";
    m_name = skin.count(L"name") ? skin[L"name"] : std::wstring();
    Changed();
    return TRUE;
}

void CXTPSkinManager::RemoveSkin() noexcept
{
    // Asked before the path is cleared, because the answer depends on it.
    const bool had = IsSkinLoaded();
    m_skinPath.clear();
    m_iniFileName.clear();
    m_name.clear();
    m_values.clear();
    if (had)
        Changed();
}

void CXTPSkinManager::RemoveAll() noexcept
{
    RemoveSkin();
}

bool CXTPSkinManager::FindColor(const wchar_t* name, COLORREF& color) const
{
    auto found = m_values.find(Lower(name ? name : L""));
    if (found == m_values.end())
        return false;
    const std::wstring& text = found->second;
    // "#FF8000" becomes 0xFF8000 and then RGB(255, 128, 0); RGB is needed because a COLORREF holds
    // red in its lowest byte.
    if (text.size() == 7 && text[0] == L'#')
    {
        unsigned value = 0;
        for (size_t i = 1; i < 7; ++i)
        {
            if (!std::iswxdigit(text[i]))
                return false;
            value = value * 16 + static_cast<unsigned>(std::iswdigit(text[i]) ? text[i] - L'0'
                                                                                : std::towlower(text[i]) - L'a' + 10);
        }
        color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        return true;
    }
    const size_t first = text.find(L',');
    const size_t second = first == std::wstring::npos ? first : text.find(L',', first + 1);
    int r = 0, g = 0, b = 0;
    // Blanks around the parts are allowed, as in "255, 128, 0". A fourth part stays in the third
    // text, whose comma ParseByte refuses.
    if (second == std::wstring::npos || !ParseByte(Trim(text.substr(0, first)), r) ||
        !ParseByte(Trim(text.substr(first + 1, second - first - 1)), g) || !ParseByte(Trim(text.substr(second + 1)), b))
        return false;
    color = RGB(r, g, b);
    return true;
}

bool CXTPSkinManager::FindNumber(const wchar_t* name, DWORD& number) const
{
    auto found = m_values.find(Lower(name ? name : L""));
    // Nine digits reach 999999999 at most, which fits a DWORD without an overflow check.
    if (found == m_values.end() || found->second.empty() || found->second.size() > 9)
        return false;
    DWORD value = 0;
    for (wchar_t c : found->second)
    {
        if (!std::iswdigit(c))
            return false;
        value = value * 10 + static_cast<DWORD>(c - L'0');
    }
    number = value;
    return true;
}

void CXTPSkinManager::Changed() noexcept
{
    // The current paint manager takes the skin's colours; the kit's windows draw again.
    if (XTPPaintManagerExists())
    {
        XTPPaintManager()->RefreshMetrics();
        XTPRedrawThemedWindows();
    }
}

CXTPSkinManager* XTPSkinManager()
{
    // Made at the first call and kept until the program ends.
    static CXTPSkinManager manager;
    return &manager;
}
