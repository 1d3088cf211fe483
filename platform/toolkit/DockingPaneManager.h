#pragma once
// The docking-pane manager of a frame: panes docked around the frame's client area (the area its
// bars leave), beside each other, tabbed together, floating, auto-hidden to the frame's edges or
// closed; the pane layout saved to and loaded from the application profile; keyboard navigation
// and the window-select popup. The frame hears about panes through XTP_WM_DOCKINGPANE_NOTIFY.
#include "toolkit/DockingPane.h"
#include "toolkit/WindowSelect.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace AppFrame
{
class FrameWnd;
}

class CXTPImageManager;
class CXTPDockingPaneLayout;

// Sent to the site frame: wParam a code below, lParam the CXTPDockingPane*.
inline constexpr UINT XTP_WM_DOCKINGPANE_NOTIFY = 0x2AAD;
// The pane is being shown and has no window: the frame may Attach one now (answer ignored).
inline constexpr WPARAM XTP_DPN_NEEDWINDOW = 1;
// The user (or CloseAll) is closing the pane: answer XTP_DPN_REFUSE to keep it open.
inline constexpr WPARAM XTP_DPN_CLOSING = 3;
inline constexpr LRESULT XTP_DPN_REFUSE = -1;

// Keyboard navigation bits (EnableKeyboardNavigate).
enum XTPDockingPaneKeyboardNavigate : DWORD
{
    xtpPaneKeyboardPaneMenu = 0x01,     // Alt+Minus: the active pane's menu
    xtpPaneKeyboardNextPane = 0x02,     // Alt+F6 / Alt+Shift+F6: the next / previous pane
    xtpPaneKeyboardPaneSelect = 0x04,   // Alt+F7: the window-select popup, panes first
    xtpPaneKeyboardWindowSelect = 0x08, // Ctrl+Tab / Ctrl+Shift+Tab: the window-select popup
    xtpPaneKeyboardAll = 0x0F,
};

namespace Toolkit::Detail
{
class DockSite;
class PaneGroup;
class PaneKeyboard;
class WindowSelectPopup;
struct PaneLayoutRecord;
} // namespace Toolkit::Detail

class CXTPDockingPaneManager
{
public:
    CXTPDockingPaneManager();
    ~CXTPDockingPaneManager();
    CXTPDockingPaneManager(const CXTPDockingPaneManager&) = delete;
    CXTPDockingPaneManager& operator=(const CXTPDockingPaneManager&) = delete;

    // Puts the manager into the frame (once): the panes take the area that the frame's bars
    // leave, the client (the frame's child 0xE900) what the panes leave. clipChildren adds
    // WS_CLIPCHILDREN to the frame. FALSE when the frame has no window or has a manager already.
    BOOL InstallDockingPanes(AppFrame::FrameWnd* site, BOOL clipChildren = TRUE);
    HWND GetSite() const noexcept { return m_siteWindow; }
    BOOL IsInstalled() const noexcept;

    // A new pane docked on the side (beside the neighbour when one is given), asking for the
    // rectangle's size. Null when the manager is not installed.
    CXTPDockingPane* CreatePane(UINT id, const RECT& rect, XTPDockingPaneDirection direction,
                                CXTPDockingPane* neighbour = nullptr);
    // Docks the pane on the side of the frame, or beside the neighbour: across the neighbour's
    // side (Top/Bottom beside a pane on the left) it shares the neighbour's row, along it (Left
    // beside a pane on the left) it takes a row of its own next to the neighbour's.
    void DockPane(CXTPDockingPane* pane, XTPDockingPaneDirection direction, CXTPDockingPane* neighbour = nullptr);
    // The pane joins the neighbour's tabs (as the last tab, shown).
    void AttachPane(CXTPDockingPane* pane, CXTPDockingPane* neighbour);
    // The pane floats alone in a window at the rectangle (screen coordinates).
    void FloatPane(CXTPDockingPane* pane, const RECT& rect);

    // Shows the pane (also a closed or auto-hidden one: an auto-hidden one slides out) as its
    // group's shown tab, with the focus when asked.
    void ShowPane(CXTPDockingPane* pane, BOOL setFocus = TRUE);
    void ShowPane(UINT id, BOOL setFocus = TRUE) { ShowPane(FindPane(id), setFocus); }
    // Closes the pane (its window stays attached); no notification.
    void ClosePane(CXTPDockingPane* pane);
    void ClosePane(UINT id) { ClosePane(FindPane(id)); }
    // Auto-hides the pane's group (a floating one is docked first).
    void HidePane(CXTPDockingPane* pane);
    void HidePane(UINT id) { HidePane(FindPane(id)); }
    // The pane goes with its window (destroyed with the pane's parent frame unless detached).
    void DestroyPane(CXTPDockingPane* pane);
    void DestroyPane(UINT id) { DestroyPane(FindPane(id)); }
    // Closes every open pane as the user would: each is asked (XTP_DPN_CLOSING) first.
    void CloseAll();
    // The user's close of a pane: asked first; FALSE when the frame refused.
    BOOL UserClosePane(CXTPDockingPane* pane);

    // The first pane with the id, or null.
    CXTPDockingPane* FindPane(UINT id) const noexcept;
    BOOL IsPaneClosed(CXTPDockingPane* pane) const noexcept { return pane && pane->IsClosed(); }
    BOOL IsPaneClosed(UINT id) const noexcept { return IsPaneClosed(FindPane(id)); }
    int GetPaneCount() const noexcept { return static_cast<int>(m_panes.size()); }
    CXTPDockingPane* GetPane(int index) const noexcept;
    CXTPDockingPane* GetActivePane() const noexcept { return m_activePane; }

    // Pictures of the panes by icon id (the layouts' image resources fill it too).
    CXTPImageManager* GetImageManager() const noexcept { return m_images.get(); }
    // The panes' pictures have changed: tabs, captions and buttons draw them again.
    void RefreshIcons();

    // Pane layouts: a new empty layout object (the caller deletes it), the current layout into
    // one, and a layout applied: panes that it lacks are destroyed, panes that it has are kept
    // (with their windows) or made, and every pane takes its stored place and state.
    CXTPDockingPaneLayout* CreateLayout() const;
    void GetLayout(CXTPDockingPaneLayout* layout) const;
    void SetLayout(const CXTPDockingPaneLayout* layout);

    // Options (the settings' DockingPanes).
    void SetTheme(int theme); // 0..18, the docking-pane paint themes
    int GetCurrentTheme() const noexcept { return m_theme; }
    void SetClientMargin(int margin);
    int GetClientMargin() const noexcept { return m_clientMargin; }
    void SetStickyFloatingFrames(BOOL sticky) noexcept { m_stickyFloatingFrames = sticky != FALSE; }
    BOOL IsStickyFloatingFrames() const noexcept { return m_stickyFloatingFrames; }
    void HideClient(BOOL hide);
    BOOL IsClientHidden() const noexcept { return m_hideClient; }
    void UseSplitterTracker(BOOL tracker);
    BOOL IsSplitterTrackerUsed() const noexcept { return m_splitterTracker; }
    void ShowCaptionMaximizeButton(BOOL show);
    BOOL IsCaptionMaximizeButtonsVisible() const noexcept { return m_maximizeButton; }
    void LockSplitters(BOOL lock) noexcept { m_lockSplitters = lock != FALSE; }
    BOOL IsSplittersLocked() const noexcept { return m_lockSplitters; }
    void SetAlphaDockingContext(BOOL alpha);
    BOOL IsAlphaDockingContext() const noexcept { return m_alphaContext; }
    void SetShowDockingContextStickers(BOOL show) noexcept { m_stickers = show != FALSE; }
    BOOL IsShowDockingContextStickers() const noexcept { return m_stickers; }
    void SetShowContentsWhileDragging(BOOL show);
    BOOL GetShowContentsWhileDragging() const noexcept { return m_contentsWhileDragging; }
    void SetThemedFloatingFrames(BOOL themed);
    BOOL IsThemedFloatingFrames() const noexcept { return m_themedFloatingFrames; }
    // 1..254 translucent floating frames; 0 and 255 opaque.
    void SetFloatingFramesOpacity(int opacity);
    int GetFloatingFramesOpacity() const noexcept { return m_floatingOpacity; }
    void EnableKeyboardNavigate(DWORD options);
    DWORD IsKeyboardNavigateEnabled() const noexcept { return m_keyboard; }
    // The option bits every new pane starts with.
    void SetDefaultPaneOptions(DWORD options) noexcept { m_defaultPaneOptions = options; }
    DWORD GetDefaultPaneOptions() const noexcept { return m_defaultPaneOptions; }
    void SetCaptionDirection(int direction) noexcept { m_captionDirection = direction; }
    int GetCaptionDirection() const noexcept { return m_captionDirection; }
    void SetDockingContextStickerStyle(int style) noexcept { m_stickerStyle = style; }
    int GetDockingContextStickerStyle() const noexcept { return m_stickerStyle; }

    // The class the window-select popup is made of (captions of its items).
    CXTPDockingPaneWindowSelectClass& GetWindowSelectClass() noexcept { return m_selectClass; }
    void SetWindowSelectClass(CXTPDockingPaneWindowSelect::Factory factory) noexcept
    {
        m_selectClass.SetWindowSelectClass(factory);
    }
    // Opens the window-select popup (panes, then the MDI client's documents); it chooses when
    // Ctrl is let go, on Enter or on a click. FALSE when there is nothing to list.
    BOOL ShowWindowSelect(BOOL panesFirst = TRUE, BOOL forward = TRUE);
    // Moves the focus to the next (or previous) open pane.
    void ActivateNextPane(BOOL forward = TRUE);

    // For the kit's windows.
    Toolkit::Detail::DockSite* GetDockSite() const noexcept { return m_site; }
    void OnDockSiteGone() noexcept;
    // What the frame's layout gives the panes and the client.
    void PlaceClientArea(const RECT& area);
    // Notifications to the site frame.
    LRESULT NotifySite(WPARAM code, CXTPDockingPane* pane);
    void RequestWindow(CXTPDockingPane* pane);
    void SetActivePane(CXTPDockingPane* pane);
    const std::vector<Toolkit::Detail::PaneGroup*>& Groups() const noexcept { return m_groups; }
    void RefreshLayout();
    void UnhideGroup(Toolkit::Detail::PaneGroup* group);
    void SlideOut(CXTPDockingPane* pane, bool setFocus);
    void CollapseSlideOut();

private:
    friend class CXTPDockingPane;
    friend class Toolkit::Detail::PaneGroup;

    struct ClientLayoutHook;

    CXTPDockingPane* MakePane(UINT id);
    Toolkit::Detail::PaneGroup* MakeGroup(const std::wstring& name = {});
    void RemoveGroup(Toolkit::Detail::PaneGroup* group);
    // The pane alone in a group (its own when it is alone already).
    Toolkit::Detail::PaneGroup* SeparateGroup(CXTPDockingPane* pane);
    void DeletePane(CXTPDockingPane* pane);
    // DestroyPane without laying the panes out again; false for a pane not (or no longer) ours.
    bool RemovePane(CXTPDockingPane* pane);
    void PlaceGroup(Toolkit::Detail::PaneGroup* group, XTPDockingPaneDirection direction,
                    Toolkit::Detail::PaneGroup* neighbour, SIZE size);
    void ApplyFlags();
    void Uninstall() noexcept;
    bool Alive() const noexcept { return m_site && !m_destroying; }

    AppFrame::FrameWnd* m_frame = nullptr;
    HWND m_siteWindow = nullptr;
    Toolkit::Detail::DockSite* m_site = nullptr; // the wx window; the frame's child owns it
    std::unique_ptr<ClientLayoutHook> m_layoutHook;
    std::vector<CXTPDockingPane*> m_panes; // owned, in creation order
    std::vector<Toolkit::Detail::PaneGroup*> m_groups; // owned
    CXTPDockingPane* m_activePane = nullptr;
    std::unique_ptr<CXTPImageManager> m_images;
    std::unique_ptr<Toolkit::Detail::PaneKeyboard> m_keyboardHook;
    CXTPDockingPaneWindowSelectClass m_selectClass;
    unsigned m_groupSerial = 0;
    bool m_destroying = false;

    int m_theme = 0;
    int m_clientMargin = 0;
    bool m_stickyFloatingFrames = false;
    bool m_hideClient = false;
    bool m_splitterTracker = true;
    bool m_maximizeButton = false;
    bool m_lockSplitters = false;
    bool m_alphaContext = true;
    bool m_stickers = true;
    bool m_contentsWhileDragging = true;
    bool m_themedFloatingFrames = true;
    int m_floatingOpacity = 255;
    DWORD m_keyboard = 0;
    DWORD m_defaultPaneOptions = 0;
    int m_captionDirection = 0;
    int m_stickerStyle = 0;
};
