#pragma once
// The wx windows that show a frame's command bars. Private to the kit: includes wx.
#include "toolkit/BarLayout.h"
#include "toolkit/BarPainter.h"
#include "toolkit/BarsWindows.h"

#include "appframe/ControlBar.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class wxRibbonBar;
class wxRibbonButtonBar;
class CXTPRibbonBar;
class CXTPRibbonGroup;

namespace Toolkit::Detail
{
class BarsWindowsImpl;

// One bar drawn from its geometry: a docked or floating tool bar, the menu bar, a popup tool
// bar, a ribbon's row of own controls. Holds a reference of its bar.
class BarWindow : public wxWindow
{
public:
    BarWindow(BarsWindowsImpl& owner, CXTPCommandBar& bar, wxWindow* parent, bool inPopup = false);
    ~BarWindow() override;

    CXTPCommandBar& Bar() const noexcept { return *m_bar; }
    void SetHorizontal(bool horizontal);
    // The model changed: embedded boxes made again when its revision moved, then drawn again.
    void Update();
    // The controls' states (enabled, checked, texts) after the command updates.
    void ShowStates();
    // The size the bar wants at a length (0: one line).
    SIZE WantedSize(int length) const;
    // Called after a control of a popup tool bar ran (the popup closes).
    std::function<void()> onExecuted;
    // The menu bar's mnemonic: the control's drop-down opens (a plain control runs).
    void OpenForKeyboard(CXTPControl* control);

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    struct Embedded
    {
        CXTPControl* control;
        wxWindow* window;
        wxWindow* spin;
    };
    const BarGeometry& Geometry();
    const ControlPlace* HitTest(const wxPoint& point, bool* arrow = nullptr);
    void Execute(CXTPControl* control);
    void OpenDropDown(CXTPControl* control, const RECT& place);
    void ShowExpandMenu();
    void MakeEmbedded();
    void PlaceEmbedded();
    void DragTo(const wxPoint& screen, bool drop);
    void SetHot(const CXTPControl* control, bool arrow, bool expand);
    void UpdateTip(const CXTPControl* control);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDouble(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    BarsWindowsImpl& m_owner;
    CXTPCommandBar* m_bar;
    bool m_inPopup;
    bool m_horizontal = true;
    BarGeometry m_geometry;
    unsigned m_geometryRevision = ~0u;
    wxSize m_geometrySize;
    unsigned m_embeddedRevision = ~0u;
    std::vector<Embedded> m_embedded;
    BarPaintState m_state;
    std::vector<int> m_shownStates; // what was drawn, to see changes
    bool m_dragging = false;
    wxPoint m_dragOffset;
    RECT m_dragFrame{};
    bool m_dragFrameShown = false;
    std::wstring m_tip;
};

// One edge of the frame: holds the bar windows of its dock bar and takes part in the frame's
// layout.
class DockWindow : public wxWindow, public AppFrame::ControlBar
{
public:
    DockWindow(BarsWindowsImpl& owner, CXTPDockBar& dock, wxWindow* frame);

    HWND GetBarWindow() const override { return static_cast<HWND>(GetHWND()); }
    Edge GetBarEdge() const override;
    int CalcBarThickness(int length) const override;
    BOOL IsBarVisible() const override;
    void PlaceBar(const RECT& rect) override;

    CXTPDockBar& Dock() const noexcept { return m_dock; }
    // The bar windows move to where the dock bar's last layout put their bars.
    void PlaceBars();

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnRightUp(wxMouseEvent& event);

    BarsWindowsImpl& m_owner;
    CXTPDockBar& m_dock;
};

// A floating bar's frame.
class FloatingFrame : public wxFrame
{
public:
    FloatingFrame(BarsWindowsImpl& owner, CXTPToolBar& bar, wxWindow* parent);
    BarWindow* Content() const noexcept { return m_content; }
    void Fit(const RECT& screen);

private:
    void OnClose(wxCloseEvent& event);
    void OnMove(wxMoveEvent& event);

    BarsWindowsImpl& m_owner;
    CXTPToolBar& m_bar;
    BarWindow* m_content;
    bool m_placing = false;
};

// A ribbon: its row of own controls above the wx ribbon with a page per tab, a panel per group.
class RibbonWindow : public wxWindow
{
public:
    RibbonWindow(BarsWindowsImpl& owner, CXTPRibbonBar& ribbon, wxWindow* parent);
    ~RibbonWindow() override;

    CXTPRibbonBar& Ribbon() const noexcept { return *m_ribbon; }
    void Update();
    void ShowStates();
    int WantedHeight();

private:
    struct Item
    {
        CXTPControl* control;
        wxRibbonButtonBar* buttons; // null for a control of its own window
        int id;
        wxWindow* window;
    };
    void Build();
    void Layout(const wxSize& size);
    void OnSize(wxSizeEvent& event);

    BarsWindowsImpl& m_owner;
    CXTPRibbonBar* m_ribbon;
    BarWindow* m_quickAccess = nullptr;
    wxRibbonBar* m_wxRibbon = nullptr;
    unsigned m_builtRevision = ~0u;
    std::vector<Item> m_items;
    std::vector<CXTPRibbonGroup*> m_panelGroups;
};

// The command's picture at the size as a wx bitmap (a transparent one when it has none).
wxBitmap PictureBitmap(const CXTPImageManager* images, int id, int size, bool enabled);

class BarsWindowsImpl;
// The expand button's menu: the controls that do not fit, and the customise entry.
UINT TrackExpandMenu(BarsWindowsImpl& owner, const std::vector<CXTPControl*>& hidden, const RECT& anchor, HWND window);

class BarsWindowsImpl final : public BarsWindows
{
public:
    BarsWindowsImpl(CXTPCommandBars& bars, AppFrame::FrameWnd* frame, wxWindow* frameWindow);
    ~BarsWindowsImpl() override;

    void Invalidate(CXTPCommandBar* bar) override;
    void BarRemoved(CXTPCommandBar* bar) override;
    void Sync(bool layout) override;
    void ShowStates() override;
    int RibbonHeight(const CXTPCommandBar& ribbon) override;
    UINT TrackPopupBar(CXTPCommandBar* popup, int x, int y, UINT flags) override;
    BOOL PreTranslateMessage(MSG* message) override;

    CXTPCommandBars& Bars() const noexcept { return m_bars; }
    HWND Site() const noexcept { return m_bars.GetSite(); }
    wxWindow* FrameWindow() const noexcept { return m_frameWindow; }
    DockWindow* DockOf(const CXTPDockBar* dock) const noexcept;
    // Shows the popup bar's drop-down next to the rectangle (screen); the chosen control runs.
    UINT TrackDropDown(CXTPCommandBar* popup, const RECT& anchor, bool horizontalBar, wxWindow* owner);
    // The context menu of the bars: every listed tool bar to show or hide, and the customise sheet.
    void ShowBarsMenu(const wxPoint& screen, wxWindow* owner);
    // Lays the frame out (the dock bars and the client) soon, or now.
    void RequestLayout();
    void LayoutNow();
    // The fly-by status text of a control (its description), or the idle text again.
    void ShowFlyBy(const CXTPControl* control);
    // The user asks for the customise sheet.
    void Customize();
    // The posted message that brings the windows up to date and destroys those put aside.
    static constexpr UINT DeferredWork = WM_APP + 0x4842;
    void DoDeferredWork();

    // While a bar window's handler runs a command, windows that go are only put aside: the
    // command may take away the very window whose handler runs it.
    class HandlerScope
    {
    public:
        explicit HandlerScope(BarsWindowsImpl& owner) noexcept : m_owner(owner) { ++m_owner.m_handlerDepth; }
        ~HandlerScope() { --m_owner.m_handlerDepth; }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        BarsWindowsImpl& m_owner;
    };

    // A window that goes: at once, or put aside while a handler runs (see HandlerScope).
    void DestroyLater(wxWindow* window);

private:
    void Schedule();
    void SyncBar(CXTPCommandBar* bar);

    CXTPCommandBars& m_bars;
    AppFrame::FrameWnd* m_frame;
    wxWeakRef<wxWindow> m_frameWindow;
    std::vector<wxWeakRef<DockWindow>> m_docks;
    std::map<CXTPCommandBar*, wxWeakRef<BarWindow>> m_barWindows;
    std::map<CXTPCommandBar*, wxWeakRef<FloatingFrame>> m_floating;
    std::map<CXTPCommandBar*, wxWeakRef<RibbonWindow>> m_ribbons;
    std::vector<wxWeakRef<wxWindow>> m_dying;
    int m_handlerDepth = 0;
    bool m_scheduled = false;
    bool m_layoutWanted = false;
};
} // namespace Toolkit::Detail
