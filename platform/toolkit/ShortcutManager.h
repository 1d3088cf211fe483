#pragma once
// The command bars' keyboard shortcuts: an accelerator table built from shortcut texts in the
// kit's notation ("Ctrl+X", "Alt+Left Arrow", "Ctrl+Shift+F4", "F11"), a reference copy to which
// the user can reset, and the table saved to and loaded from the profile.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CXTPShortcutManagerAccelTable
{
public:
    int GetCount() const noexcept { return static_cast<int>(m_accels.size()); }
    const ACCEL& GetAt(int index) const noexcept { return m_accels[static_cast<size_t>(index)]; }
    const std::vector<ACCEL>& GetAccels() const noexcept { return m_accels; }
    // Adds the key for the command unless that exact entry is there already.
    void Add(const ACCEL& accel);
    // Removes every entry of the key (any command) or of the command (any key).
    void RemoveKey(BYTE virt, WORD key) noexcept;
    void RemoveCommand(WORD command) noexcept;
    void RemoveAll() noexcept { m_accels.clear(); }
    void CopyFrom(const CXTPShortcutManagerAccelTable& other) { m_accels = other.m_accels; }
    bool operator==(const CXTPShortcutManagerAccelTable& other) const noexcept;

private:
    std::vector<ACCEL> m_accels;
};

class CXTPShortcutManager
{
public:
    CXTPShortcutManager() = default;
    ~CXTPShortcutManager();
    CXTPShortcutManager(const CXTPShortcutManager&) = delete;
    CXTPShortcutManager& operator=(const CXTPShortcutManager&) = delete;

    // Adds the shortcut text for the command to the current table; FALSE (nothing added) when
    // the text names no key.
    BOOL AddShortcut(long command, const wchar_t* shortcut);

    // The current table (never null) and the reference copy (null until made).
    CXTPShortcutManagerAccelTable* GetDefaultAccelerator() noexcept { return &m_current; }
    CXTPShortcutManagerAccelTable* GetOriginalAccelerator() noexcept { return m_original.get(); }
    // The reference copy becomes the current table as it now stands.
    void CreateOriginalAccelTable();
    // The current table becomes the reference copy again (nothing without one).
    void Reset();
    // Both tables emptied (the reference copy stays, empty).
    void RemoveAll() noexcept;

    // The texts of the command's keys in the current table, in table order.
    std::vector<std::wstring> FindShortcuts(long command) const;
    // The first key text of the command, or empty.
    std::wstring FindShortcut(long command) const;

    // The current table in the profile section (AppFrame::WinApp's). Loading answers TRUE when a
    // stored table was found and read; damaged data loads nothing.
    BOOL SaveShortcuts(const wchar_t* section) const;
    BOOL LoadShortcuts(const wchar_t* section);

    // The frame's keyboard messages: a key of the current table sends its command to the window.
    BOOL TranslateAccelerator(HWND window, MSG* message);

    // Text <-> key. Parse accepts the modifiers Ctrl, Alt and Shift in any order and case and the
    // key names that Format writes (letters, digits, F1..F24, arrows, page keys, the numeric pad).
    static BOOL ParseShortcut(const wchar_t* text, ACCEL& accel);
    static std::wstring FormatShortcut(const ACCEL& accel);

private:
    HACCEL Handle();

    CXTPShortcutManagerAccelTable m_current;
    std::unique_ptr<CXTPShortcutManagerAccelTable> m_original;
    HACCEL m_handle = nullptr;
    std::vector<ACCEL> m_handleOf; // the table the handle was made from
};
