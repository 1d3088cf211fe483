// The application profile: values under HKEY_CURRENT_USER\Software\<key>\<profile> when a
// registry key is set, else in the private profile file.
#include "appframe/WinApp.h"

#include <string>

namespace AppFrame
{
namespace
{
// Owns a registry handle and closes it at the end of the scope. The functions below that return a
// bare HKEY hand over ownership, so their callers wrap the result in a Key at once.
class Key
{
public:
    explicit Key(HKEY key = nullptr) noexcept : m_key(key) {}
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY Get() const noexcept { return m_key; }
    explicit operator bool() const noexcept { return m_key != nullptr; }

private:
    HKEY m_key;
};

// Opens the key, or creates it when it does not exist, so even reading a value makes a missing
// section. Null means failure; otherwise the caller must close the handle.
HKEY CreateSubKey(HKEY parent, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// A binary value in a profile file: each byte as two letters from 'A', low half first.
std::wstring EncodeBinary(const BYTE* data, UINT bytes)
{
    std::wstring text;
    text.reserve(static_cast<size_t>(bytes) * 2);
    for (UINT i = 0; i < bytes; ++i)
    {
        // For example 0x4B has the low half 11, written as 'L', and the high half 4, written as
        // 'E', giving "LE".
        text.push_back(static_cast<wchar_t>(L'A' + (data[i] & 0x0F)));
        text.push_back(static_cast<wchar_t>(L'A' + ((data[i] >> 4) & 0x0F)));
    }
    return text;
}

// The system writes a new profile file in the ANSI code page, losing what it cannot show; a file
// that starts as UTF-16 stays UTF-16. A name without a folder lives in the Windows folder.
void EnsureUnicodeFile(const std::wstring& name)
{
    std::wstring path = name;
    // A bare name such as "app.ini" has to be resolved the way the profile functions do it, or the
    // mark would go into a file in the current folder that they never read.
    if (name.find_first_of(L"\\/:") == std::wstring::npos)
    {
        wchar_t windows[MAX_PATH] = {};
        if (!GetWindowsDirectoryW(windows, MAX_PATH))
            return;
        path = std::wstring(windows) + L"\\" + name;
    }
    // CREATE_NEW fails when the file exists, so existing settings are never overwritten.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return; // exists already (or cannot be made: the system's own write reports that)
    const wchar_t mark = 0xFEFF;
    DWORD written = 0;
    WriteFile(file, &mark, sizeof(mark), &written, nullptr);
    // The file was opened without sharing, so it has to be closed before the profile functions can
    // write to it.
    CloseHandle(file);
}

// Reverses EncodeBinary: "LE" gives 11 | (4 << 4) = 0x4B. An odd length or a letter outside 'A' to
// 'P' fails, and data then keeps its old content because the result is swapped in only at the end.
bool DecodeBinary(const std::wstring& text, std::vector<BYTE>& data)
{
    if (text.size() % 2)
        return false;
    std::vector<BYTE> decoded(text.size() / 2);
    for (size_t i = 0; i < decoded.size(); ++i)
    {
        const wchar_t low = text[2 * i], high = text[2 * i + 1];
        if (low < L'A' || low > L'P' || high < L'A' || high > L'P')
            return false;
        decoded[i] = static_cast<BYTE>((low - L'A') | ((high - L'A') << 4));
    }
    data.swap(decoded);
    return true;
}
} // namespace

// Walks down one level at a time. The two parent handles close on return, which leaves the
// returned key usable; the caller must close that one. Null when no registry key is set or a level
// cannot be opened.
HKEY WinApp::GetAppRegistryKey() const
{
    if (m_registryKey.empty())
        return nullptr;
    Key software(CreateSubKey(HKEY_CURRENT_USER, L"Software"));
    if (!software)
        return nullptr;
    Key vendor(CreateSubKey(software.Get(), m_registryKey.c_str()));
    if (!vendor)
        return nullptr;
    return CreateSubKey(vendor.Get(), m_profileName.c_str());
}

// The caller owns the returned key. The application key is needed only to reach the section and
// closes here.
HKEY WinApp::GetSectionKey(const wchar_t* section) const
{
    if (!section)
        return nullptr;
    Key app(GetAppRegistryKey());
    return app ? CreateSubKey(app.Get(), section) : nullptr;
}

int WinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue) const
{
    if (!section || !entry)
        return defaultValue;
    if (!UsesRegistry())
        return static_cast<int>(GetPrivateProfileIntW(section, entry, defaultValue, m_profileName.c_str()));
    Key key(GetSectionKey(section));
    DWORD value = 0, type = 0, size = sizeof(value);
    // A value of another type or size counts as missing, so the default is returned instead of
    // reinterpreted bytes.
    if (!key || RegQueryValueExW(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                    ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return defaultValue;
    return static_cast<int>(value);
}

BOOL WinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) const
{
    if (!section || !entry)
        return FALSE;
    if (!UsesRegistry())
        return WriteProfileString(section, entry, std::to_wstring(value).c_str());
    Key key(GetSectionKey(section));
    // The registry holds 32 unsigned bits; -1 is stored as 0xFFFFFFFF and GetProfileInt's cast
    // turns it back into -1.
    const auto word = static_cast<DWORD>(value);
    return key && RegSetValueExW(key.Get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word),
                                 sizeof(word)) == ERROR_SUCCESS;
}

std::wstring WinApp::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue) const
{
    const std::wstring fallback = defaultValue ? defaultValue : L"";
    if (!section || !entry)
        return fallback;
    if (!UsesRegistry())
    {
        // The system cuts a value to the buffer without saying so: grow until it fits.
        std::wstring text(256, L'\0');
        for (;;)
        {
            const DWORD length = GetPrivateProfileStringW(section, entry, fallback.c_str(), text.data(),
                                                          static_cast<DWORD>(text.size()), m_profileName.c_str());
            // A cut value comes back with length size - 1. With 300 characters the first call
            // returns 255, and 256 < 256 fails, so the buffer grows to 512; then 301 < 512 holds.
            // A value of exactly 255 characters just takes one more round.
            if (length + 1 < text.size())
            {
                text.resize(length);
                return text;
            }
            text.resize(text.size() * 2);
        }
    }
    Key key(GetSectionKey(section));
    DWORD type = 0, size = 0;
    // This first query only fetches type and size. REG_EXPAND_SZ is accepted, but its text is
    // returned without expanding the variables in it.
    if (!key || RegQueryValueExW(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return fallback;
    // The stored size normally includes the terminator, which must not become part of the string:
    // "abc" is read as 8 bytes, resized to 4 characters and trimmed to 3. The loop also copes with
    // values stored without a terminator or with several.
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

// A null value deletes the entry and a null entry deletes the whole section, in the registry as in
// the profile file, where the system function gives null the same meaning.
BOOL WinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const
{
    if (!section)
        return FALSE;
    if (!UsesRegistry())
    {
        EnsureUnicodeFile(m_profileName);
        return WritePrivateProfileStringW(section, entry, value, m_profileName.c_str());
    }
    if (!entry)
    {
        // Starts from the application key, because GetSectionKey would create the very section
        // that is to be deleted.
        Key app(GetAppRegistryKey());
        if (!app)
            return FALSE;
        const LSTATUS status = RegDeleteTreeW(app.Get(), section);
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
            RegDeleteKeyW(app.Get(), section);
        // A section that was not there counts as deleted.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    Key key(GetSectionKey(section));
    if (!key)
        return FALSE;
    if (!value)
    {
        const LSTATUS status = RegDeleteValueW(key.Get(), entry);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    // The size is in bytes and includes the terminator: "abc" takes (3 + 1) * 2 = 8.
    const auto bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
}

BOOL WinApp::GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) const
{
    if (!section || !entry)
        return FALSE;
    if (!UsesRegistry())
    {
        const std::wstring text = GetProfileString(section, entry, L"");
        // A missing entry reads as empty text and gives FALSE.
        return !text.empty() && DecodeBinary(text, data);
    }
    Key key(GetSectionKey(section));
    DWORD type = 0, size = 0;
    if (!key || RegQueryValueExW(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
        return FALSE;
    // Read into a local buffer, so a failed second query leaves the caller's data unchanged.
    std::vector<BYTE> value(size);
    if (RegQueryValueExW(key.Get(), entry, nullptr, &type, value.data(), &size) != ERROR_SUCCESS)
        return FALSE;
    value.resize(size);
    data.swap(value);
    return TRUE;
}

BOOL WinApp::WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const void* data, UINT bytes) const
{
    // Null data is accepted only together with a length of zero.
    if (!section || !entry || (!data && bytes))
        return FALSE;
    if (!UsesRegistry())
        return WriteProfileString(section, entry, EncodeBinary(static_cast<const BYTE*>(data), bytes).c_str());
    Key key(GetSectionKey(section));
    return key && RegSetValueExW(key.Get(), entry, 0, REG_BINARY, static_cast<const BYTE*>(data), bytes) ==
                      ERROR_SUCCESS;
}
} // namespace AppFrame
