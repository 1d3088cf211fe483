#pragma once
// The windows behind a CXTPDockingPaneManager. Private to the kit: includes wx.
//
// The frame's area that the bars leave holds: an auto-hide strip on each edge that has
// auto-hidden panes, and the dock site (a wx window managed by wxAUI) in the rest. Every group of
// tabbed panes is one AUI pane (a GroupWindow: the one shown pane's host, or a notebook of the
// hosts when several panes are open). The AUI centre is an empty placeholder; the frame's client
// (child 0xE900, a sibling above the dock site) is moved over it after every layout. A pane's
// content lives in its PaneHost; hosts of closed or hidden panes are parked, hidden, in the dock
// site. An auto-hidden pane slides out in a SlideOut window over the client.
#include "toolkit/DockingPaneManager.h"

#include <wx/aui/aui.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <string>
#include <vector>

class CXTPImageManager;

namespace Toolkit::Detail
{
// The colours of one docking-pane theme.
struct DockPalette
{
    wxColour background;
    wxColour sash;
    wxColour border;
    wxColour caption;
    wxColour captionGradient;
    wxColour captionText;
    wxColour activeCaption;
    wxColour activeCaptionGradient;
    wxColour activeCaptionText;
    wxColour stripBackground;
    wxColour stripButton;
    wxColour stripText;
    wxColour tabActive;
    wxColour tabInactive;
    int gradient = wxAUI_GRADIENT_NONE;
};
DockPalette PaletteOfTheme(int theme);

// A 16-pixel picture of the icon id from the image manager (straight alpha); invalid when none.
wxBitmap PaneBitmap(const CXTPImageManager* images, UINT iconId);

class PaneHost;
class GroupWindow;

// Panes that share one set of tabs: one AUI pane.
class PaneGroup
{
public:
    PaneGroup(CXTPDockingPaneManager& manager, std::wstring name) : m_manager(&manager), m_name(std::move(name)) {}
    ~PaneGroup();
    PaneGroup(const PaneGroup&) = delete;
    PaneGroup& operator=(const PaneGroup&) = delete;

    const std::wstring& Name() const noexcept { return m_name; }
    std::vector<CXTPDockingPane*> panes; // tab order
    CXTPDockingPane* selected = nullptr;
    bool hidden = false; // auto-hidden
    XTPDockingPaneDirection lastDirection = xtpDockingPaneDirectionLeft;
    SIZE lastSize{200, 200}; // the docked size before it was hidden

    std::vector<CXTPDockingPane*> OpenPanes() const;
    // The pane its tabs show: the selected one when open, else the first open one.
    CXTPDockingPane* Shown() const;
    bool Contains(const CXTPDockingPane* pane) const;
    void Remove(CXTPDockingPane* pane);

    GroupWindow* Window() const noexcept { return m_window; }
    // Makes the window (once) as a child of the site.
    void MakeWindow(wxWindow* site);
    void WindowGone() noexcept { m_window = nullptr; }
    // Puts every member's host where the state says, and the AUI pane's caption, buttons and
    // visibility; the caller updates the layout.
    void Arrange();
    wxAuiPaneInfo* Info() const;

private:
    CXTPDockingPaneManager* m_manager;
    std::wstring m_name;
    GroupWindow* m_window = nullptr;
};

// The content of one pane: the window attached to it fills it.
class PaneHost final : public wxWindow
{
public:
    PaneHost(wxWindow* parent, CXTPDockingPane& pane);
    ~PaneHost() override;

    CXTPDockingPane* Pane() const noexcept { return m_pane; }
    void Forget() noexcept { m_pane = nullptr; }
    void FitChild();
    HWND Handle() const { return static_cast<HWND>(GetHWND()); }
    // Hidden in the dock site.
    void Park(wxWindow* site);

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    void OnPaint(wxPaintEvent& event);

    CXTPDockingPane* m_pane;
};

// The AUI pane of a group: one host, or a notebook of hosts.
class GroupWindow final : public wxWindow
{
public:
    GroupWindow(wxWindow* parent, PaneGroup& group);
    ~GroupWindow() override;

    void Forget() noexcept { m_group = nullptr; }
    PaneGroup* Group() const noexcept { return m_group; }
    void Show(const std::vector<CXTPDockingPane*>& open, CXTPDockingPane* shown, const CXTPImageManager* images);
    wxAuiNotebook* Tabs() const noexcept { return m_tabs; }
    void SetPalette(const DockPalette& palette);

private:
    void OnSize(wxSizeEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnTabDragDone(wxAuiNotebookEvent& event);
    void FitContent();
    void ApplyPalette();

    PaneGroup* m_group;
    DockPalette m_palette;
    bool m_hasPalette = false;
    wxAuiNotebook* m_tabs = nullptr;
    PaneHost* m_single = nullptr;
    bool m_arranging = false;
};

class DockSite;

// The AUI manager of the dock site.
class DockManager final : public wxAuiManager
{
public:
    explicit DockManager(DockSite& site) : m_site(&site) {}
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
    // Whether the point (site client coordinates) is on a sash between docks or panes.
    bool IsOnSash(int x, int y);

private:
    DockSite* m_site;
};

class AutoHideStrip;
class SlideOut;

class DockSite final : public wxWindow
{
public:
    static DockSite* Make(CXTPDockingPaneManager& manager, wxWindow* frame);
    ~DockSite() override;

    HWND Handle() const { return static_cast<HWND>(GetHWND()); }
    CXTPDockingPaneManager* Manager() const noexcept { return m_manager; }
    DockManager& Aui() noexcept { return m_aui; }
    // The manager goes first: the windows stay until the frame takes them.
    void Release();

    // The frame's layout: strips, the site and the client in the area (frame client coordinates).
    void LayoutIn(const RECT& area);
    // The client over the placeholder.
    void PlaceClient();
    const RECT& Area() const noexcept { return m_area; }
    RECT InnerArea() const; // the area without the strips

    void ApplyPalette();
    const DockPalette& Palette() const noexcept { return m_palette; }
    void RefreshStrips();
    SlideOut* Slide() const noexcept { return m_slide; }
    AutoHideStrip* Strip(XTPDockingPaneDirection side) const noexcept { return m_strips[side]; }

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    explicit DockSite(CXTPDockingPaneManager& manager);
    void OnPaneButton(wxAuiManagerEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnPlaceholderMoved(wxEvent& event);
    void OnPlaceholderPaint(wxPaintEvent& event);

    CXTPDockingPaneManager* m_manager;
    DockManager m_aui;
    wxWindow* m_frame = nullptr;
    wxWindow* m_placeholder = nullptr;
    std::array<AutoHideStrip*, 4> m_strips{};
    SlideOut* m_slide = nullptr;
    RECT m_area{};
    DockPalette m_palette;
};

// The buttons of the auto-hidden panes on one edge of the frame's area.
class AutoHideStrip final : public wxWindow
{
public:
    AutoHideStrip(wxWindow* frame, DockSite& site, XTPDockingPaneDirection side);

    static int Thickness();
    XTPDockingPaneDirection Side() const noexcept { return m_side; }
    // The panes it shows, in order; empty: no strip.
    void SetPanes(std::vector<CXTPDockingPane*> panes);
    const std::vector<CXTPDockingPane*>& Panes() const noexcept { return m_panes; }
    // The button of a pane (strip client coordinates), empty when it has none.
    wxRect ButtonRect(const CXTPDockingPane* pane) const;
    CXTPDockingPane* PaneAt(const wxPoint& point) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnHover(wxTimerEvent& event);
    std::vector<wxRect> Buttons() const;

    DockSite* m_site;
    XTPDockingPaneDirection m_side;
    std::vector<CXTPDockingPane*> m_panes;
    CXTPDockingPane* m_hovered = nullptr;
    wxTimer m_hover;
};

// An auto-hidden pane shown over the client, beside its strip.
class SlideOut final : public wxWindow
{
public:
    SlideOut(wxWindow* frame, DockSite& site);

    CXTPDockingPane* Pane() const noexcept { return m_pane; }
    void Open(CXTPDockingPane* pane, bool setFocus);
    // Hides it; the host goes back to the dock site.
    void Collapse();
    void Place();
    void Forget(const CXTPDockingPane* pane);
    static int CaptionHeight();

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnWatch(wxTimerEvent& event);
    wxRect PinRect() const;
    wxRect CloseRect() const;
    bool FocusInside() const;
    bool MouseInside() const;

    DockSite* m_site;
    CXTPDockingPane* m_pane = nullptr;
    wxTimer m_watch;
    DWORD m_lastInside = 0;
};
} // namespace Toolkit::Detail
