#pragma once
// Keyboard navigation of a docking-pane manager and its window-select popup. Private to the kit.
#include "toolkit/DockingPaneManager.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace Toolkit::Detail
{
class WindowSelectPopup;

// Watches the GUI thread's keys while keyboard navigation is on (a message hook of the thread):
// the keys of XTPDockingPaneKeyboardNavigate for windows of the manager's frame, and every key
// while the window-select popup is open.
class PaneKeyboard
{
public:
    explicit PaneKeyboard(CXTPDockingPaneManager& manager);
    ~PaneKeyboard();
    PaneKeyboard(const PaneKeyboard&) = delete;
    PaneKeyboard& operator=(const PaneKeyboard&) = delete;

    // TRUE when the key was used (the message is then dropped).
    bool OnMessage(const MSG& message);
    WindowSelectPopup* Popup() const noexcept { return m_popup.get(); }
    // Opens the popup; FALSE when it lists nothing.
    bool OpenPopup(bool panesFirst, bool forward, bool byControl);
    void ClosePopup(bool choose);

private:
    bool OnKey(const MSG& message);
    void PaneMenu();

    CXTPDockingPaneManager* m_manager;
    std::unique_ptr<WindowSelectPopup> m_popup;
    UINT m_heldKey = 0; // the modifier whose release chooses (Ctrl for Ctrl+Tab, Alt for Alt+F7)
};

// The list of panes and documents to switch to, as a small window over the frame.
class WindowSelectPopup
{
public:
    struct Entry
    {
        CXTPDockingPaneWindowSelect::Item item;
        std::wstring caption;
    };

    WindowSelectPopup(PaneKeyboard& owner, CXTPDockingPaneManager& manager, std::vector<Entry> panes,
                      std::vector<Entry> documents);
    ~WindowSelectPopup();
    WindowSelectPopup(const WindowSelectPopup&) = delete;
    WindowSelectPopup& operator=(const WindowSelectPopup&) = delete;

    HWND Handle() const noexcept { return m_window; }
    // The entries in choosing order: panes, then documents.
    const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    int PaneCount() const noexcept { return m_paneCount; }
    int Selected() const noexcept { return m_selected; }
    void Select(int index);
    void Move(int step);
    // Activates the selected entry.
    void Choose();
    int EntryAt(POINT clientPoint) const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    RECT EntryRect(int index) const;

    PaneKeyboard* m_owner;
    CXTPDockingPaneManager* m_manager;
    std::vector<Entry> m_entries;
    int m_paneCount = 0;
    int m_selected = -1;
    HWND m_window = nullptr;
    int m_rowHeight = 20;
    int m_columnWidth = 200;
};
} // namespace Toolkit::Detail
