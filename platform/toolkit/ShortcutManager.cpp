/*
 * Keeps a program's keyboard shortcuts as ACCEL entries, converts them to and from text such as
 * "Ctrl+Shift+F5", and applies them to key messages. Adding, loading and resetting change one
 * current table; an optional second table holds the state that a reset returns to. The Windows
 * accelerator handle is made from the current table on demand and compared with it at each use, so
 * code that edits the table need not announce the change. Saving and loading go through the
 * application's profile as a small binary block.
 */
#include "toolkit/ShortcutManager.h"

#include "appframe/WinApp.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

namespace
{
constexpr BYTE Modifiers = FCONTROL | FALT | FSHIFT;
// Largest count LoadShortcuts accepts, which bounds the block at 4 + 6 * 4096 = 24580 bytes.
constexpr size_t MaxStoredAccels = 4096;

// One row serves both directions: parsing accepts either name, formatting writes the first.
// Letters, digits, F keys and number pad digits have no row because their codes are computed.
struct KeyName
{
    WORD key;
    const wchar_t* name; // the name Format writes
    const wchar_t* alias; // another name Parse accepts, or null
};

// Key names of the kit's notation.
constexpr KeyName KeyNames[] = {
    {VK_LEFT, L"Left Arrow", L"Left"},
    {VK_RIGHT, L"Right Arrow", L"Right"},
    {VK_UP, L"Up Arrow", L"Up"},
    {VK_DOWN, L"Down Arrow", L"Down"},
    {VK_HOME, L"Home", nullptr},
    {VK_END, L"End", nullptr},
    {VK_PRIOR, L"Page Up", L"PgUp"},
    {VK_NEXT, L"Page Down", L"PgDn"},
    {VK_INSERT, L"Insert", L"Ins"},
    {VK_DELETE, L"Delete", L"Del"},
    {VK_BACK, L"Backspace", L"Back"},
    {VK_TAB, L"Tab", nullptr},
    {VK_RETURN, L"Enter", L"Return"},
    {VK_ESCAPE, L"Esc", L"Escape"},
    {VK_SPACE, L"Space", nullptr},
    {VK_PAUSE, L"Pause", L"Break"},
    {VK_SNAPSHOT, L"Print Screen", nullptr},
    {VK_MULTIPLY, L"Num *", nullptr},
    {VK_ADD, L"Num +", nullptr},
    {VK_SUBTRACT, L"Num -", nullptr},
    {VK_DECIMAL, L"Num Del", L"Num ."},
    {VK_DIVIDE, L"Num /", nullptr},
    {VK_OEM_PLUS, L"=", nullptr},
    {VK_OEM_MINUS, L"-", nullptr},
    {VK_OEM_COMMA, L",", nullptr},
    {VK_OEM_PERIOD, L".", nullptr},
    {VK_OEM_1, L";", nullptr},
    {VK_OEM_2, L"/", nullptr},
    {VK_OEM_3, L"`", nullptr},
    {VK_OEM_4, L"[", nullptr},
    {VK_OEM_5, L"\\", nullptr},
    {VK_OEM_6, L"]", nullptr},
    {VK_OEM_7, L"'", nullptr},
};

// Compares without regard to case. A null b matches nothing, which lets table rows leave out the
// alias.
bool SameText(const std::wstring& a, const wchar_t* b)
{
    if (!b)
        return false;
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    // Both texts must end together, or "Page" would match "Page Up".
    return i == a.size() && !b[i];
}

std::wstring Trim(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// Writes key only when it returns true. The computed forms are tried first, then the table.
bool KeyOfName(const std::wstring& name, WORD& key)
{
    if (name.size() == 1)
    {
        const wchar_t c = static_cast<wchar_t>(std::towupper(name[0]));
        // Virtual key codes of letters and digits equal their uppercase character codes, so the
        // character is the key.
        if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        {
            key = c;
            return true;
        }
    }
    if (name.size() >= 2 && (name[0] == L'F' || name[0] == L'f'))
    {
        int number = 0;
        bool digits = true;
        // The limit of 100 stops long digit strings from overflowing: "F1000" reaches 100 and then
        // fails, while "F12" gives 12 and so VK_F1 + 11.
        for (size_t i = 1; i < name.size(); ++i)
            if (std::iswdigit(name[i]) && number < 100)
                number = number * 10 + (name[i] - L'0');
            else
                digits = false;
        if (digits && number >= 1 && number <= 24)
        {
            key = static_cast<WORD>(VK_F1 + number - 1);
            return true;
        }
    }
    // Takes "Num 7" as VK_NUMPAD0 + 7; "Num +" and the like fall through to the table.
    if (name.size() == 5 && SameText(name.substr(0, 4), L"Num "))
        if (name[4] >= L'0' && name[4] <= L'9')
        {
            key = static_cast<WORD>(VK_NUMPAD0 + (name[4] - L'0'));
            return true;
        }
    for (const KeyName& known : KeyNames)
        if (SameText(name, known.name) || SameText(name, known.alias))
        {
            key = known.key;
            return true;
        }
    return false;
}

// Reverse of KeyOfName; an empty result means the key has no name in this notation.
std::wstring NameOfKey(WORD key)
{
    if ((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9'))
        return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= VK_F1 && key <= VK_F24)
        return L"F" + std::to_wstring(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return L"Num " + std::wstring(1, static_cast<wchar_t>(L'0' + key - VK_NUMPAD0));
    for (const KeyName& known : KeyNames)
        if (known.key == key)
            return known.name;
    return {};
}
} // namespace

// --- table -----------------------------------------------------------------------------------

void CXTPShortcutManagerAccelTable::Add(const ACCEL& accel)
{
    // Only an exact repeat is dropped. One key may stand for two commands and one command may have
    // several keys, in the order added.
    for (const ACCEL& known : m_accels)
        if (known.fVirt == accel.fVirt && known.key == accel.key && known.cmd == accel.cmd)
            return;
    m_accels.push_back(accel);
}

void CXTPShortcutManagerAccelTable::RemoveKey(BYTE virt, WORD key) noexcept
{
    // The flags must match exactly, so removing Ctrl+S leaves Ctrl+Shift+S in place.
    m_accels.erase(std::remove_if(m_accels.begin(), m_accels.end(),
                                  [&](const ACCEL& a) { return a.fVirt == virt && a.key == key; }),
                   m_accels.end());
}

void CXTPShortcutManagerAccelTable::RemoveCommand(WORD command) noexcept
{
    m_accels.erase(std::remove_if(m_accels.begin(), m_accels.end(), [&](const ACCEL& a) { return a.cmd == command; }),
                   m_accels.end());
}

bool CXTPShortcutManagerAccelTable::operator==(const CXTPShortcutManagerAccelTable& other) const noexcept
{
    // Order counts: the same entries in another order are unequal. The size test must come first,
    // as this form of std::equal reads as many entries from other as this table has.
    return m_accels.size() == other.m_accels.size() &&
           std::equal(m_accels.begin(), m_accels.end(), other.m_accels.begin(), [](const ACCEL& a, const ACCEL& b) {
               return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
           });
}

// --- manager ---------------------------------------------------------------------------------

CXTPShortcutManager::~CXTPShortcutManager()
{
    if (m_handle)
        DestroyAcceleratorTable(m_handle);
}

// Fills in flags and key only on success and leaves cmd to the caller. Modifiers may come in any
// order and case, with blanks around them.
BOOL CXTPShortcutManager::ParseShortcut(const wchar_t* text, ACCEL& accel)
{
    if (!text)
        return FALSE;
    std::wstring rest = text;
    BYTE virt = FVIRTKEY;
    // Modifiers first, each followed by '+'; what follows the last '+' is the key ("Ctrl++" is
    // Ctrl and the plus key).
    for (;;)
    {
        size_t plus = rest.find(L'+');
        // A '+' at the very end is the key or part of its name, as in "Num +", not a separator.
        if (plus == std::wstring::npos || plus + 1 >= rest.size())
            break;
        // An unknown part stops the loop and stays in rest, so "Foo+A" is looked up whole as a key
        // name and refused.
        const std::wstring part = Trim(rest.substr(0, plus));
        if (SameText(part, L"Ctrl") || SameText(part, L"Control"))
            virt |= FCONTROL;
        else if (SameText(part, L"Alt"))
            virt |= FALT;
        else if (SameText(part, L"Shift"))
            virt |= FSHIFT;
        else
            break;
        rest = rest.substr(plus + 1);
    }
    std::wstring keyName = Trim(rest);
    WORD key = 0;
    // A lone plus has no row in the table. It shares its key with "=", so "Ctrl++" is formatted
    // back as "Ctrl+=".
    if (keyName == L"+")
        key = VK_OEM_PLUS;
    else if (!KeyOfName(keyName, key))
        return FALSE;
    accel.fVirt = virt;
    accel.key = key;
    return TRUE;
}

std::wstring CXTPShortcutManager::FormatShortcut(const ACCEL& accel)
{
    // Without FVIRTKEY the key field holds a character code, which is its own name.
    std::wstring name = accel.fVirt & FVIRTKEY ? NameOfKey(accel.key) : std::wstring(1, static_cast<wchar_t>(accel.key));
    // A key without a name gives no text at all, rather than a bare "Ctrl+".
    if (name.empty())
        return {};
    std::wstring text;
    if (accel.fVirt & FCONTROL)
        text += L"Ctrl+";
    if (accel.fVirt & FALT)
        text += L"Alt+";
    if (accel.fVirt & FSHIFT)
        text += L"Shift+";
    return text + name;
}

BOOL CXTPShortcutManager::AddShortcut(long command, const wchar_t* shortcut)
{
    ACCEL accel{};
    // ACCEL stores the command in 16 bits; a larger number would be cut to another command's
    // value.
    if (command < 0 || command > 0xFFFF || !ParseShortcut(shortcut, accel))
        return FALSE;
    accel.cmd = static_cast<WORD>(command);
    m_current.Add(accel);
    return TRUE;
}

// Call this once the default shortcuts are added and before user changes are loaded, since Reset
// returns to the state taken here. Another call replaces that state.
void CXTPShortcutManager::CreateOriginalAccelTable()
{
    if (!m_original)
        m_original = std::make_unique<CXTPShortcutManagerAccelTable>();
    m_original->CopyFrom(m_current);
}

void CXTPShortcutManager::Reset()
{
    if (m_original)
        m_current.CopyFrom(*m_original);
}

// The reset state is emptied as well, so a later Reset does not bring the old shortcuts back.
void CXTPShortcutManager::RemoveAll() noexcept
{
    m_current.RemoveAll();
    if (m_original)
        m_original->RemoveAll();
}

std::vector<std::wstring> CXTPShortcutManager::FindShortcuts(long command) const
{
    std::vector<std::wstring> texts;
    // Texts come in table order, which decides the one FindShortcut returns; entries without a
    // printable name are skipped.
    for (const ACCEL& accel : m_current.GetAccels())
        if (accel.cmd == command)
            if (std::wstring text = FormatShortcut(accel); !text.empty())
                texts.push_back(text);
    return texts;
}

std::wstring CXTPShortcutManager::FindShortcut(long command) const
{
    std::vector<std::wstring> texts = FindShortcuts(command);
    return texts.empty() ? std::wstring() : texts.front();
}

BOOL CXTPShortcutManager::SaveShortcuts(const wchar_t* section) const
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    if (!app || !section)
        return FALSE;
    // Six bytes per key: modifiers, key, command (little-endian words), after a count.
    std::vector<BYTE> bytes;
    const auto& accels = m_current.GetAccels();
    const auto count = static_cast<std::uint32_t>(accels.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(count >> (8 * i)));
    // Ctrl+S for command 300 becomes 09 00 53 00 2C 01; the second byte is filler that loading
    // ignores.
    for (const ACCEL& accel : accels)
    {
        bytes.push_back(accel.fVirt);
        bytes.push_back(0);
        bytes.push_back(static_cast<BYTE>(accel.key));
        bytes.push_back(static_cast<BYTE>(accel.key >> 8));
        bytes.push_back(static_cast<BYTE>(accel.cmd));
        bytes.push_back(static_cast<BYTE>(accel.cmd >> 8));
    }
    return app->WriteProfileBinary(section, L"Shortcuts", bytes.data(), static_cast<UINT>(bytes.size()));
}

// Replaces the current table only after the whole block has passed its checks; on FALSE the
// shortcuts stay as they were.
BOOL CXTPShortcutManager::LoadShortcuts(const wchar_t* section)
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    std::vector<BYTE> bytes;
    if (!app || !section || !app->GetProfileBinary(section, L"Shortcuts", bytes) || bytes.size() < 4)
        return FALSE;
    // The top byte is widened to unsigned before the shift, because 128 or more shifted by 24 does
    // not fit a signed int.
    const std::uint32_t count = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    // The size must match exactly: a count of 2 needs 16 bytes, so a cut or padded block is
    // refused before entries are read.
    if (count > MaxStoredAccels || bytes.size() != 4 + 6 * static_cast<size_t>(count))
        return FALSE;
    CXTPShortcutManagerAccelTable table;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const BYTE* entry = bytes.data() + 4 + 6 * i;
        ACCEL accel{};
        // Flag bits outside the known set are dropped.
        accel.fVirt = static_cast<BYTE>(entry[0] & (Modifiers | FVIRTKEY | FNOINVERT));
        accel.key = static_cast<WORD>(entry[2] | entry[3] << 8);
        accel.cmd = static_cast<WORD>(entry[4] | entry[5] << 8);
        table.Add(accel);
    }
    m_current.CopyFrom(table);
    return TRUE;
}

// The manager owns the returned handle. Callers must not destroy it or keep it across table
// changes, because the next call after a change destroys it. An empty table gives null.
HACCEL CXTPShortcutManager::Handle()
{
    const auto& accels = m_current.GetAccels();
    const bool same = m_handle && accels.size() == m_handleOf.size() &&
                      std::equal(accels.begin(), accels.end(), m_handleOf.begin(), [](const ACCEL& a, const ACCEL& b) {
                          return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
                      });
    if (same)
        return m_handle;
    if (m_handle)
        DestroyAcceleratorTable(m_handle);
    // Cleared before the copy below, which can throw; otherwise the destructor would destroy the
    // same handle twice.
    m_handle = nullptr;
    m_handleOf = accels;
    if (!accels.empty())
        m_handle = CreateAcceleratorTableW(m_handleOf.data(), static_cast<int>(m_handleOf.size()));
    return m_handle;
}

BOOL CXTPShortcutManager::TranslateAccelerator(HWND window, MSG* message)
{
    // Other messages leave here before the table is compared or the handle rebuilt.
    if (!window || !message || message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return FALSE;
    HACCEL handle = Handle();
    return handle && ::TranslateAcceleratorW(window, handle, message) != 0;
}
