#pragma once
// One docking pane of a CXTPDockingPaneManager: its id, caption, option bits, icon and help ids,
// the window it shows, and where it stands (docked, floating, tabbed with others, auto-hidden,
// closed). The manager owns every pane; a pane pointer is valid until the pane is destroyed.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace AppFrame
{
class Wnd;
}

class CXTPDockingPaneManager;

#ifndef HB_XTP_DOCKINGPANE_DIRECTION_DEFINED
#define HB_XTP_DOCKINGPANE_DIRECTION_DEFINED
// The side of the frame on which a pane is docked (the settings schema reads the same numbers).
enum XTPDockingPaneDirection : std::int32_t
{
    xtpDockingPaneDirectionLeft = 0,
    xtpDockingPaneDirectionRight = 1,
    xtpDockingPaneDirectionTop = 2,
    xtpDockingPaneDirectionBottom = 3,
};
#endif
static_assert(xtpDockingPaneDirectionLeft == 0 && xtpDockingPaneDirectionRight == 1 &&
              xtpDockingPaneDirectionTop == 2 && xtpDockingPaneDirectionBottom == 3);

// A pane's option bits (the settings hand them over unchanged).
enum XTPDockingPaneOptions : DWORD
{
    xtpPaneOptionNoClose = 0x01,    // no close button; the user cannot close it
    xtpPaneOptionNoAutoHide = 0x02, // no pin button; the user cannot auto-hide it
    xtpPaneOptionNoFloat = 0x04,    // the user cannot float it
    xtpPaneOptionNoCaption = 0x08,  // its group shows no caption while it is the shown pane
    xtpPaneOptionNoDock = 0x10,     // a floating pane cannot be docked by dragging
};

// Where a pane's group stands (the layout's own terms: layers wrap the client, rows stack within
// a layer on one side, positions order the groups of one row).
struct XTPDockingPanePlacement
{
    XTPDockingPaneDirection direction = xtpDockingPaneDirectionLeft; // the side (last side when floating)
    bool floating = false;
    int layer = 0;
    int row = 0;
    int position = 0;
    SIZE size{}; // the size the group asks for (docked) or has (floating)
};

namespace Toolkit::Detail
{
class PaneGroup;
class PaneHost;
class GroupWindow;
class DockSite;
class AutoHideStrip;
class SlideOut;
} // namespace Toolkit::Detail

class CXTPDockingPane
{
public:
    CXTPDockingPane(const CXTPDockingPane&) = delete;
    CXTPDockingPane& operator=(const CXTPDockingPane&) = delete;

    UINT GetID() const noexcept { return m_id; }
    CXTPDockingPaneManager* GetDockingPaneManager() const noexcept { return m_manager; }

    const wchar_t* GetTitle() const noexcept { return m_title.c_str(); }
    void SetTitle(const wchar_t* title);
    DWORD GetOptions() const noexcept { return m_options; }
    void SetOptions(DWORD options);
    // The picture of the pane's tab, caption and auto-hide button: the image of this id in the
    // manager's image manager. A pane whose icon id was never set uses its own id.
    UINT GetIconID() const noexcept { return m_iconId; }
    void SetIconID(UINT id);
    UINT GetHelpID() const noexcept { return m_helpId; }
    void SetHelpID(UINT id) noexcept { m_helpId = id; }

    // The window in which the pane's content lives: windows made for the pane are its children.
    HWND GetParentFrame() const noexcept;
    // Shows the window in the pane: it is made a child of the parent frame (when it is not one
    // yet), shown and sized to fill the pane. A window attached before is detached.
    void Attach(HWND window);
    void Attach(AppFrame::Wnd* window);
    // The pane forgets its window and hides it; the window stays a child of the parent frame (it
    // is destroyed with the pane unless its owner takes it elsewhere first).
    void Detach();
    HWND GetChild() const noexcept { return m_child; }

    BOOL IsClosed() const noexcept { return m_closed; }
    // Auto-hidden: collapsed to a button on the frame's edge.
    BOOL IsHidden() const noexcept;
    BOOL IsFloating() const noexcept;
    // The pane shown by its group (the selected tab).
    BOOL IsSelected() const noexcept;
    // The pane that has the keyboard focus among the panes.
    BOOL IsActive() const noexcept;

    // Shows the pane (also a closed or auto-hidden one), makes it its group's shown tab and gives
    // it the focus.
    void Select();
    // Closes it (no notification: that is the user's close).
    void Close();
    // Auto-hides its group.
    void Hide();

    XTPDockingPanePlacement GetPlacement() const;
    // The panes that share this pane's tabs, in tab order, itself included; closed ones too.
    std::vector<CXTPDockingPane*> GetTabbedPanes() const;

private:
    friend class CXTPDockingPaneManager;
    friend class Toolkit::Detail::PaneGroup;
    friend class Toolkit::Detail::PaneHost;
    friend class Toolkit::Detail::GroupWindow;
    friend class Toolkit::Detail::DockSite;
    friend class Toolkit::Detail::AutoHideStrip;
    friend class Toolkit::Detail::SlideOut;

    CXTPDockingPane(CXTPDockingPaneManager& manager, UINT id) noexcept : m_manager(&manager), m_id(id), m_iconId(id) {}
    ~CXTPDockingPane() = default;
    void Refresh();

    CXTPDockingPaneManager* m_manager;
    UINT m_id;
    std::wstring m_title;
    DWORD m_options = 0;
    UINT m_iconId;
    UINT m_helpId = 0;
    HWND m_child = nullptr;
    bool m_closed = false;
    bool m_destroying = false;
    bool m_windowRequested = false; // asked for a window since it was last shown
    Toolkit::Detail::PaneGroup* m_group = nullptr;
    Toolkit::Detail::PaneHost* m_host = nullptr;
};
