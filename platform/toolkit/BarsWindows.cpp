// The window side of the command bars: which window shows which bar, kept in step with the model
// soon after it changes.
#include "toolkit/BarWindows.h"

#include "toolkit/PopupBar.h"
#include "toolkit/RibbonBar.h"

#include "appframe/FrameWnd.h"
#include "appframe/Ids.h"
#include "appframe/WxBridge.h"

#include <set>

namespace Toolkit::Detail
{
std::unique_ptr<BarsWindows> BarsWindows::Make(CXTPCommandBars& bars, HWND site)
{
    auto* frame = dynamic_cast<AppFrame::FrameWnd*>(AppFrame::Wnd::FromHandlePermanent(site));
    wxWindow* window = frame ? AppFrame::WxWindowOf(*frame) : nullptr;
    if (!window)
        return nullptr;
    return std::make_unique<BarsWindowsImpl>(bars, frame, window);
}

BarsWindowsImpl::BarsWindowsImpl(CXTPCommandBars& bars, AppFrame::FrameWnd* frame, wxWindow* frameWindow)
    : m_bars(bars), m_frame(frame), m_frameWindow(frameWindow)
{
    for (XTPBarPosition side : {xtpBarPositionTop, xtpBarPositionBottom, xtpBarPositionLeft, xtpBarPositionRight})
    {
        auto* dock = new DockWindow(*this, *bars.GetDockBar(side), frameWindow);
        m_docks.emplace_back(dock);
        m_frame->AddControlBar(dock);
    }
}

// wx may have destroyed a window along with its parent, which turns its weak reference null, so
// each one is tested before Destroy. The docks go last, since bar windows and ribbons are their
// children.
BarsWindowsImpl::~BarsWindowsImpl()
{
    for (auto& window : m_dying)
        if (window)
            window->Destroy();
    for (auto& [bar, window] : m_ribbons)
        if (window)
            window->Destroy();
    for (auto& [bar, window] : m_floating)
        if (window)
            window->Destroy();
    for (auto& [bar, window] : m_barWindows)
        if (window)
            window->Destroy();
    for (auto& dock : m_docks)
        if (DockWindow* window = dock.get())
        {
            m_frame->RemoveControlBar(window);
            window->Destroy();
        }
}

DockWindow* BarsWindowsImpl::DockOf(const CXTPDockBar* dock) const noexcept
{
    for (const auto& window : m_docks)
        if (window && &window->Dock() == dock)
            return window.get();
    return nullptr;
}

// Requests share one message: three calls to Invalidate before the queue is read post once and
// lead to one Sync. The flag is set only when the post succeeds, so after a failed post the next
// request tries again.
void BarsWindowsImpl::Schedule()
{
    if (m_scheduled)
        return;
    // A window message, not an idle-time call: it comes through every message loop.
    DockWindow* mailbox = m_docks.empty() ? nullptr : m_docks.front().get();
    if (mailbox && PostMessageW(static_cast<HWND>(mailbox->GetHWND()), DeferredWork, 0, 0))
        m_scheduled = true;
}

void BarsWindowsImpl::DoDeferredWork()
{
    // Windows put aside first: none of them is in a handler of its own any more.
    std::vector<wxWeakRef<wxWindow>> dying = std::move(m_dying);
    // A moved-from vector has no promised content, so it is emptied here. Working on the local
    // list also lets a destruction add to m_dying without disturbing the loop.
    m_dying.clear();
    for (auto& window : dying)
        if (window)
            window->Destroy();
    if (m_scheduled)
        Sync(false);
}

void BarsWindowsImpl::DestroyLater(wxWindow* window)
{
    if (!window)
        return;
    // Outside the bar windows' handlers a window goes at once, before the frame could take its
    // window away underneath it. Inside one (a button whose command switches the layout) it is
    // hidden now and goes once that handler has returned.
    if (m_handlerDepth == 0)
    {
        window->Destroy();
        return;
    }
    window->Hide();
    m_dying.emplace_back(window);
    // Clearing the flag forces a new message even if one is pending. If two are then queued, the
    // first does the work, and the second finds an empty list and a cleared flag unless something
    // new was asked for.
    m_scheduled = false;
    Schedule();
}

// Which bar changed does not matter, because Sync goes through every listed bar. Only the wish for
// a layout is recorded, which Sync honours even when called with layout false.
void BarsWindowsImpl::Invalidate(CXTPCommandBar*)
{
    m_layoutWanted = true;
    Schedule();
}

// The pointer serves only as a map key and is not dereferenced here, so Sync can pass a bar that
// has left the model. A bar found in no map still causes a layout.
void BarsWindowsImpl::BarRemoved(CXTPCommandBar* bar)
{
    if (auto found = m_barWindows.find(bar); found != m_barWindows.end())
    {
        DestroyLater(found->second.get());
        m_barWindows.erase(found);
    }
    if (auto found = m_floating.find(bar); found != m_floating.end())
    {
        DestroyLater(found->second.get());
        m_floating.erase(found);
    }
    if (auto found = m_ribbons.find(bar); found != m_ribbons.end())
    {
        DestroyLater(found->second.get());
        m_ribbons.erase(found);
    }
    m_layoutWanted = true;
    Schedule();
}

void BarsWindowsImpl::Sync(bool layout)
{
    m_scheduled = false;
    if (!m_frameWindow)
        return;
    std::set<CXTPCommandBar*> listed;
    for (int i = 0; i < m_bars.GetCount(); ++i)
        listed.insert(m_bars.GetAt(i));
    // Collected first and removed afterwards, since BarRemoved erases from the maps being walked.
    // A bar can be collected from two maps; its second removal finds no entry. Entries whose
    // window wx has destroyed go too, and SyncBar makes a new window if the bar is still listed.
    std::vector<CXTPCommandBar*> gone;
    for (auto& [bar, window] : m_barWindows)
        if (!listed.count(bar) || !window)
            gone.push_back(bar);
    for (auto& [bar, window] : m_floating)
        if (!listed.count(bar) || !window)
            gone.push_back(bar);
    for (auto& [bar, window] : m_ribbons)
        if (!listed.count(bar) || !window)
            gone.push_back(bar);
    for (CXTPCommandBar* bar : gone)
        BarRemoved(bar);
    // BarRemoved may have scheduled another pass, which the rest of this one makes needless. Its
    // message still arrives and destroys windows put aside, and the layout it asked for is done at
    // the end.
    m_scheduled = false;
    for (CXTPCommandBar* bar : listed)
        SyncBar(bar);
    for (auto& dock : m_docks)
        if (DockWindow* window = dock.get())
            window->Show(window->IsBarVisible() != FALSE);
    if (layout || m_layoutWanted)
        LayoutNow();
}

void BarsWindowsImpl::SyncBar(CXTPCommandBar* bar)
{
    auto* toolBar = dynamic_cast<CXTPToolBar*>(bar);
    if (!toolBar)
        return; // plain command bars and popup bars have no window of their own
    CXTPDockBar* dock = toolBar->GetDockBar();
    const bool visible = toolBar->IsVisible() != FALSE;

    // A ribbon is tested before the dock cases because it is a tool bar as well. Without a dock
    // bar of its own it is placed in the top dock.
    if (auto* ribbon = dynamic_cast<CXTPRibbonBar*>(toolBar))
    {
        DockWindow* parent = DockOf(dock ? dock : m_bars.GetDockBar(xtpBarPositionTop));
        // A reference into the map, so the assignments below update the entry itself. When the
        // dock has changed, the entry is emptied after DestroyLater, because inside a handler the
        // old window lives on hidden and would otherwise be used again.
        auto& window = m_ribbons[bar];
        if (window && window->GetParent() != parent)
        {
            DestroyLater(window.get());
            window = nullptr;
        }
        if (!window)
            window = new RibbonWindow(*this, *ribbon, parent);
        window->Update();
        window->Show(visible);
        return;
    }

    if (dock)
    {
        // A bar has either a docked window or a floating frame: docking drops the frame here, and
        // the undocked path below drops the docked window.
        if (auto found = m_floating.find(bar); found != m_floating.end())
        {
            DestroyLater(found->second.get());
            m_floating.erase(found);
        }
        DockWindow* parent = DockOf(dock);
        auto& window = m_barWindows[bar];
        if (window && window->GetParent() != parent)
        {
            DestroyLater(window.get());
            window = nullptr;
        }
        if (!window)
            window = new BarWindow(*this, *toolBar, parent); // shown by its dock bar once placed
        window->SetHorizontal(!dock->IsVerticalPosition());
        window->Update();
        if (!visible)
            window->Hide();
        return;
    }

    if (auto found = m_barWindows.find(bar); found != m_barWindows.end())
    {
        DestroyLater(found->second.get());
        m_barWindows.erase(found);
    }
    if (toolBar->GetPosition() != xtpBarPositionFloating)
    {
        // Neither docked nor floating: the frame is hidden but kept, so the bar reuses it when it
        // floats again.
        if (auto found = m_floating.find(bar); found != m_floating.end())
            if (found->second)
                found->second->Hide();
        return;
    }
    auto& frame = m_floating[bar];
    if (!frame)
        frame = new FloatingFrame(*this, *toolBar, m_frameWindow.get());
    frame->Content()->Update();
    RECT rect{};
    toolBar->GetWindowRect(&rect);
    frame->Fit(rect);
    frame->Show(visible);
}

void BarsWindowsImpl::ShowStates()
{
    for (auto& [bar, window] : m_barWindows)
        if (window && window->IsShown())
            window->ShowStates();
    for (auto& [bar, frame] : m_floating)
        if (frame && frame->IsShown())
            frame->Content()->ShowStates();
    for (auto& [bar, window] : m_ribbons)
        if (window && window->IsShown())
            window->ShowStates();
}

int BarsWindowsImpl::RibbonHeight(const CXTPCommandBar& ribbon)
{
    auto found = m_ribbons.find(const_cast<CXTPCommandBar*>(&ribbon));
    return found != m_ribbons.end() && found->second ? found->second->WantedHeight() : 0;
}

void BarsWindowsImpl::RequestLayout()
{
    m_layoutWanted = true;
    Schedule();
}

void BarsWindowsImpl::LayoutNow()
{
    // Cleared before the call so that a layout asked for while RecalcLayout runs is kept for the
    // next pass.
    m_layoutWanted = false;
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->RecalcLayout();
}

void BarsWindowsImpl::ShowFlyBy(const CXTPControl* control)
{
    HWND site = Site();
    if (!site || !m_bars.GetCommandBarsOptions()->bFlyByStatus)
        return;
    const wchar_t* text = control ? control->GetDescription() : nullptr;
    if (text && *text)
        SendMessageW(site, AppFrame::kSetMessageString, 0, reinterpret_cast<LPARAM>(text));
    else
        SendMessageW(site, AppFrame::kSetMessageString, AppFrame::kIdleMessageId, 0);
}

void BarsWindowsImpl::Customize()
{
    if (HWND site = Site(); site && m_bars.IsCustomizationEnabled())
        PostMessageW(site, WM_COMMAND, MAKEWPARAM(XTP_ID_CUSTOMIZE, 0), 0);
}
} // namespace Toolkit::Detail
