// The dock bars' windows along the frame's edges, and the frames of floating bars.
#include "toolkit/BarWindows.h"

#include "toolkit/CommandBars.h"
#include "toolkit/PaintManager.h"
#include "toolkit/RibbonBar.h"

#include <wx/dcclient.h>

namespace Toolkit::Detail
{
// Windows that carry tool bars: one window per dock bar along a frame edge, and a small frame
// around each floating bar. For a docked bar, the placing call has the dock bar compute its
// layout, then moves the child windows of its visible bars to the resulting rectangles. For a
// floating bar, a move by the user is reported to the command bars, and closing the frame hides
// the bar through them. Both kinds keep references to the owner and to their bar, so those must
// outlive the window.
DockWindow::DockWindow(BarsWindowsImpl& owner, CXTPDockBar& dock, wxWindow* frame) : m_owner(owner), m_dock(dock)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(frame, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE | wxCLIP_CHILDREN, L"dockbar");
    Hide();
    XTPRegisterThemedWindow(static_cast<HWND>(GetHWND()));
    Bind(wxEVT_PAINT, &DockWindow::OnPaint, this);
    Bind(wxEVT_RIGHT_UP, &DockWindow::OnRightUp, this);
    // Destroy events of child windows propagate up to this handler too. Without the comparison,
    // the first bar window to go would unregister the dock window while it is still in use.
    Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == this)
            XTPUnregisterThemedWindow(static_cast<HWND>(GetHWND()));
        event.Skip();
    });
}

AppFrame::ControlBar::Edge DockWindow::GetBarEdge() const
{
    switch (m_dock.GetPosition())
    {
    case xtpBarPositionBottom:
        return Edge::Bottom;
    case xtpBarPositionLeft:
        return Edge::Left;
    case xtpBarPositionRight:
        return Edge::Right;
    default:
        return Edge::Top;
    }
}

int DockWindow::CalcBarThickness(int length) const
{
    return m_dock.CalcThickness(length);
}

BOOL DockWindow::IsBarVisible() const
{
    // One visible bar is enough; a dock bar that is empty or holds only hidden bars counts as not
    // visible.
    for (int row = 0; row < m_dock.GetRowCount(); ++row)
        for (CXTPToolBar* bar : m_dock.GetRow(row))
            if (bar->IsVisible())
                return TRUE;
    return FALSE;
}

void DockWindow::PlaceBar(const RECT& rect)
{
    // The layout comes first because PlaceBars reads the dock's rectangle and the bars' rectangles
    // from it.
    m_dock.Layout(rect);
    SetSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (!IsShown())
        Show();
    PlaceBars();
    Refresh(false);
}

void DockWindow::PlaceBars()
{
    // All bar windows move at once (one deferred move), and show where they stand.
    const RECT area = m_dock.GetRect();
    std::vector<std::pair<HWND, RECT>> places;
    std::vector<wxWindow*> shown;
    for (wxWindowList::compatibility_iterator node = GetChildren().GetFirst(); node; node = node->GetNext())
    {
        wxWindow* child = node->GetData();
        CXTPToolBar* bar = nullptr;
        if (auto* barWindow = dynamic_cast<BarWindow*>(child))
            bar = dynamic_cast<CXTPToolBar*>(&barWindow->Bar());
        else if (auto* ribbon = dynamic_cast<RibbonWindow*>(child))
            bar = &ribbon->Ribbon();
        // Skipped children are left as they are: this pass shows and moves windows but hides none.
        if (!bar || bar->GetDockBar() != &m_dock || !bar->IsVisible())
            continue;
        const RECT r = bar->GetBarRect();
        shown.push_back(child);
        // Bar rectangles share the dock rectangle's coordinates, while child windows are placed
        // relative to this window. With the dock at left 0, top 60, a bar at (10, 64, 210, 90)
        // goes to (10, 4, 210, 30).
        places.push_back({static_cast<HWND>(child->GetHWND()),
                          {r.left - area.left, r.top - area.top, r.right - area.left, r.bottom - area.top}});
    }
    HDWP batch = BeginDeferWindowPos(static_cast<int>(places.size()));
    for (const auto& [window, r] : places)
        if (batch)
            batch = DeferWindowPos(batch, window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A failed deferral returns null and nothing deferred so far is applied, so the fallback
    // places every window again from the start.
    if (batch)
        EndDeferWindowPos(batch);
    else
        for (const auto& [window, r] : places)
            SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The framework learns that they show (nothing moves any more).
    for (wxWindow* child : shown)
        if (!child->IsShown())
            child->Show();
}

WXLRESULT DockWindow::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    if (message == BarsWindowsImpl::DeferredWork)
    {
        m_owner.DoDeferredWork();
        return 0;
    }
    return wxWindow::MSWWindowProc(message, wParam, lParam);
}

void DockWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    HDC dc = static_cast<HDC>(paint.GetHDC());
    RECT client{};
    ::GetClientRect(static_cast<HWND>(GetHWND()), &client);
    HBRUSH brush = CreateSolidBrush(XTPPaintManager()->GetBarColors().dockFace);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

void DockWindow::OnRightUp(wxMouseEvent& event)
{
    BarsWindowsImpl::HandlerScope handler(m_owner);
    m_owner.ShowBarsMenu(ClientToScreen(event.GetPosition()), this);
}

// --- floating frame ----------------------------------------------------------------------------

FloatingFrame::FloatingFrame(BarsWindowsImpl& owner, CXTPToolBar& bar, wxWindow* parent)
    : m_owner(owner), m_bar(bar)
{
    long style = wxCAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR;
    if (bar.IsCloseable())
        style |= wxCLOSE_BOX | wxSYSTEM_MENU;
    Create(parent, wxID_ANY, bar.GetTitle(), wxDefaultPosition, wxDefaultSize, style, L"floatingbar");
    m_content = new BarWindow(owner, bar, this);
    Bind(wxEVT_CLOSE_WINDOW, &FloatingFrame::OnClose, this);
    Bind(wxEVT_MOVE, &FloatingFrame::OnMove, this);
}

void FloatingFrame::Fit(const RECT& screen)
{
    // Setting the position raises a move event; the flag keeps OnMove from taking it for a move by
    // the user.
    m_placing = true;
    const int width = screen.right - screen.left;
    // Only the width of the rectangle is used, with a negative one taken as 0; the bar's content
    // decides the height.
    SIZE size = m_content->WantedSize(width > 0 ? width : 0);
    SetClientSize(size.cx, size.cy);
    SetPosition(wxPoint(screen.left, screen.top));
    m_content->SetSize(0, 0, size.cx, size.cy);
    SetTitle(m_bar.GetTitle());
    m_placing = false;
}

void FloatingFrame::OnClose(wxCloseEvent& event)
{
    // Closing a floating bar hides it; the frame goes with its bar.
    if (event.CanVeto())
        event.Veto();
    BarsWindowsImpl::HandlerScope handler(m_owner);
    if (m_bar.IsCloseable())
        m_owner.Bars().ShowCommandBar(&m_bar, FALSE);
}

void FloatingFrame::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (m_placing)
        return;
    // The bar's floating place follows the frame the user moved (its width stays).
    const wxPoint at = GetPosition();
    RECT rect{};
    m_bar.GetWindowRect(&rect);
    // A move event that leaves the bar where it already stands ends here, so the bar is not
    // floated again for nothing.
    if (rect.left == at.x && rect.top == at.y)
        return;
    // Top and bottom are equal on purpose, as only the width is carried over: a bar 300 wide moved
    // to (250, 180) is passed as (250, 180, 550, 180).
    m_owner.Bars().FloatCommandBar(&m_bar, {at.x, at.y, at.x + (rect.right - rect.left), at.y});
}
} // namespace Toolkit::Detail
