#pragma once
// Tabs over the children of a native MDI client: the strip takes the top of the client window's
// area, one tab per MDI child frame in the order the children came; the tabs follow the children's
// creation, activation, captions and destruction, and clicking a tab activates its child.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CXTPTabClientWnd;

namespace AppFrame
{
class MDIFrameWnd;
}

// SetFlags: which buttons the strip shows. The other bits are kept without a meaning yet.
inline constexpr DWORD xtpWorkspaceHideClose = 0x02;    // no button closing the active child
inline constexpr DWORD xtpWorkspaceShowCloseTab = 0x10; // a close button on every tab

// EnableToolTips: when a tab tells its caption in a tip.
inline constexpr int xtpTabToolTipNever = 0;
inline constexpr int xtpTabToolTipAlways = 1;
inline constexpr int xtpTabToolTipShrinkedOnly = 2; // only while the tab is too narrow for it

class CXTPTabManagerItem
{
public:
    CXTPTabManagerItem(CXTPTabClientWnd* owner, HWND child) : m_owner(owner), m_child(child) {}

    // The MDI child frame's window.
    HWND GetHandle() const noexcept { return m_child; }
    const wchar_t* GetCaption() const noexcept { return m_caption.c_str(); }
    int GetIndex() const noexcept;
    BOOL IsSelected() const noexcept;
    // The tab's rectangle in the tab client window's client coordinates (the strip lies above
    // the client area, at negative y).
    RECT GetRect() const noexcept { return m_rect; }
    // The caption does not fit the tab.
    BOOL IsShrinked() const noexcept { return m_shrinked; }
    CXTPTabClientWnd* GetTabClient() const noexcept { return m_owner; }

private:
    friend class CXTPTabClientWnd;

    CXTPTabClientWnd* m_owner;
    HWND m_child;
    std::wstring m_caption;
    RECT m_rect{};
    RECT m_closeRect{};
    bool m_shrinked = false;
};

class CXTPTabClientWnd
{
public:
    CXTPTabClientWnd();
    virtual ~CXTPTabClientWnd();
    CXTPTabClientWnd(const CXTPTabClientWnd&) = delete;
    CXTPTabClientWnd& operator=(const CXTPTabClientWnd&) = delete;

    // Takes over the MDI client window; its existing children become tabs. Tab groups are not
    // supported: the flag must be FALSE. FALSE when attached already or no MDI client is given.
    BOOL Attach(AppFrame::MDIFrameWnd* frame, BOOL tabGroups = FALSE);
    BOOL Attach(HWND mdiClient, BOOL tabGroups = FALSE);
    // Gives the MDI client back as it was; the tabs go. A client destroyed while attached (with
    // its frame) lets the tabs go by itself.
    void Detach();
    // The MDI client while attached.
    HWND GetSafeHwnd() const noexcept { return m_client; }

    void EnableToolTips(int behaviour = xtpTabToolTipAlways);
    int GetToolTipsBehaviour() const noexcept { return m_toolTips; }
    void SetFlags(DWORD flags);
    DWORD GetFlags() const noexcept { return m_flags; }

    // Items in tab order.
    int GetItemCount() const noexcept { return static_cast<int>(m_items.size()); }
    CXTPTabManagerItem* GetItem(int index) const noexcept;
    CXTPTabManagerItem* FindItem(HWND child) const noexcept;
    // The tab of the active child, or null.
    CXTPTabManagerItem* GetSelectedItem() const noexcept;
    // The tab under a point in the tab client window's client coordinates; null beside the tabs
    // (on the strip's empty part or its buttons) and off the strip.
    CXTPTabManagerItem* HitTest(POINT point) const;

    // The strip's height (0 while there are no tabs) and rectangle in client coordinates.
    int GetStripHeight() const noexcept;
    RECT GetStripRect() const;
    // The caption that the tab's tip shows, or empty when the behaviour shows none for it.
    std::wstring GetToolTipText(const CXTPTabManagerItem* item) const;

    // The window of the tabs' tips (null while tips are off or not attached).
    HWND GetToolTipWindow() const noexcept { return m_toolTip; }

    // Reads the MDI client's children again (they are followed as they change; this is for a
    // caller that changed them behind the client's back).
    void Refresh();

private:
    struct Hooks;
    friend struct Hooks;

    void Sync();
    void AddChild(HWND child);
    void RemoveChild(HWND child);
    // The child's tab out of the list, nothing laid out or drawn; false when it has none.
    bool DropItem(HWND child);
    void Layout();
    void Paint();
    void RedrawStrip();
    void OnStripButton(POINT point, bool right);
    void OnStripMouseMove(POINT point);
    void OnStripHover(POINT point);
    void OnStripLeave();
    POINT ClientPointOfScreen(POINT screen) const;
    bool InStrip(POINT point) const;
    RECT StripCloseRect() const;

    HWND m_client = nullptr;
    HWND m_toolTip = nullptr;
    DWORD m_flags = 0;
    int m_toolTips = xtpTabToolTipNever;
    int m_hot = -1;          // the tab under the mouse
    int m_tipShown = -1;     // the tab whose tip shows
    bool m_hovering = false; // a hover is being waited for
    bool m_stripShown = false;
    std::vector<std::unique_ptr<CXTPTabManagerItem>> m_items;
};
