/*
 * Carries a frame window from creation to self-deletion and runs its layout, command routing and
 * status messages. Create fills a creation record, lets PreCreateWindow change it and has
 * CreateNativeWindow make the window; WM_CREATE then leads to OnCreate, which makes the client and
 * lays it out. Commands go to the active view, then the frame's own handlers, then the
 * application. For status texts, m_nIDTracking holds the wanted message and m_nIDLastMessage the
 * one last set. PostNcDestroy deletes the object, so methods that call handlers guard against
 * their own deletion.
 */
#include "appframe/FrameWnd.h"

#include "appframe/CmdUI.h"
#include "appframe/Resources.h"
#include "appframe/View.h"
#include "appframe/WinApp.h"
#include "appframe/detail/Creation.h"
#include "appframe/detail/FrameClasses.h"
#include "appframe/detail/FrameHosts.h"
#include "appframe/detail/NativeWindow.h"
#include "appframe/detail/WndAccess.h"

#include <algorithm>

namespace AppFrame
{
const RECT FrameWnd::rectDefault{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

FrameWnd::FrameWnd() noexcept = default;

FrameWnd::~FrameWnd()
{
    // The window ends while this class's handlers still exist (derived ones are gone).
    Detail::WndAccess::BeginDestruction(*this);
    if (m_hWnd && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

BOOL FrameWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, Wnd* parent,
                      const wchar_t* menuName, DWORD exStyle, void* context)
{
    if (m_hWnd)
        return FALSE;
    // The system's default rectangle is CW_USEDEFAULT for position and size alike.
    const bool byDefault = rect.left == CW_USEDEFAULT;
    // The record wants a size, not corners: a rectangle of 10, 20, 110, 70 becomes position 10, 20
    // and size 100 by 50.
    CREATESTRUCTW cs = Detail::CreateRecord(
        exStyle, className, title, style, rect.left, byDefault ? CW_USEDEFAULT : rect.top,
        byDefault ? CW_USEDEFAULT : rect.right - rect.left, byDefault ? CW_USEDEFAULT : rect.bottom - rect.top,
        parent ? parent->m_hWnd : nullptr, menuName ? LoadMenuW(ResourceHandle(), menuName) : nullptr, context);
    // Kept because OnCreate runs while the window is still being made and passes it on to
    // OnCreateClient.
    m_pContext = context;

    Detail::LifeGuard life(*this);
    // Reset so that after a failure the flag tells whether PostNcDestroy still has to be called
    // from here.
    Detail::WndAccess::NcDone(*this) = false;
    if (!PreCreateWindow(cs))
    {
        if (cs.hMenu)
            DestroyMenu(cs.hMenu);
        // The base deletes the object, so nothing may touch a member afterwards, and a caller must
        // drop its pointer when Create answers FALSE.
        PostNcDestroy();
        return FALSE;
    }
    const BOOL created = CreateNativeWindow(cs);
    // A failed creation may already have destroyed the window and the object with it, so this test
    // comes before any member is read.
    if (life.deleted)
        return FALSE;
    if (created)
        return TRUE;
    // A window that never came into being leaves its menu and the object's last call to us.
    if (cs.hMenu && !IsMenu(cs.hMenu))
        cs.hMenu = nullptr;
    if (!Detail::WndAccess::NcDone(*this))
    {
        if (cs.hMenu)
            DestroyMenu(cs.hMenu);
        PostNcDestroy();
    }
    return FALSE;
}

BOOL FrameWnd::CreateNativeWindow(CREATESTRUCTW& cs)
{
    return Detail::CreateFrameWindow(*this, cs);
}

BOOL FrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Fills in a class only when none is named, so an override can set its own before calling the
    // base.
    if (!cs.lpszClass)
        cs.lpszClass = Detail::FrameworkClass(Detail::FrameClassKind::Frame, cs.hInstance);
    return TRUE;
}

int FrameWnd::DefaultOnCreate(LPCREATESTRUCTW cs)
{
    return static_cast<int>(DefWindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)));
}

int FrameWnd::OnCreate(LPCREATESTRUCTW cs)
{
    // Answering -1 to WM_CREATE makes the system destroy the window and the creation fail.
    if (DefaultOnCreate(cs) == -1)
        return -1;
    if (!OnCreateClient(cs, m_pContext))
        return -1;
    // The status bar shows the idle message at the first idle time.
    m_nIDTracking = kIdleMessageId;
    RecalcLayout();
    return 0;
}

BOOL FrameWnd::OnCreateClient(LPCREATESTRUCTW, void*)
{
    return TRUE;
}

void FrameWnd::OnClose()
{
    DestroyWindow();
}

void FrameWnd::OnDestroy()
{
    DefWindowProc(WM_DESTROY, 0, 0);
}

void FrameWnd::PostNcDestroy()
{
    // Frames therefore have to be allocated with new; one that is owned in another way must
    // override this.
    delete this;
}

RECT FrameWnd::LayoutArea() const
{
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    return area;
}

void FrameWnd::RecalcLayout(BOOL)
{
    // Placing a bar can send size messages that lead back here, and the flag stops that recursion.
    if (!m_hWnd || m_inLayout)
        return;
    m_inLayout = true;
    RECT area = LayoutArea();
    // A copy, so that adding or removing a bar during the calls does not disturb the loop. A bar
    // removed meanwhile is still visited and must live until the pass ends.
    const std::vector<ControlBar*> bars = m_bars;
    // Bars take their room in the order they were added: a top bar added before a left one spans
    // the whole width, and the left one starts below it.
    for (ControlBar* bar : bars)
    {
        if (!bar->IsBarVisible())
            continue;
        const bool across = bar->GetBarEdge() == ControlBar::Edge::Top || bar->GetBarEdge() == ControlBar::Edge::Bottom;
        const int length = across ? area.right - area.left : area.bottom - area.top;
        const int thickness = std::max(0, bar->CalcBarThickness(std::max(0, length)));
        RECT place = area;
        switch (bar->GetBarEdge())
        {
        case ControlBar::Edge::Top:
            // With an area from 0 to 600 and a thickness of 30, the bar gets 0 to 30 and the rest
            // starts at 30. A thickness of 700 is cut to 600, leaving an empty area rather than an
            // inverted one.
            place.bottom = std::min(area.bottom, area.top + thickness);
            area.top = place.bottom;
            break;
        case ControlBar::Edge::Bottom:
            place.top = std::max(area.top, area.bottom - thickness);
            area.bottom = place.top;
            break;
        case ControlBar::Edge::Left:
            place.right = std::min(area.right, area.left + thickness);
            area.left = place.right;
            break;
        case ControlBar::Edge::Right:
            place.left = std::max(area.left, area.right - thickness);
            area.right = place.left;
            break;
        }
        bar->PlaceBar(place);
    }
    if (m_clientLayout)
        m_clientLayout->PlaceClientArea(*this, area);
    else if (const HWND pane = GetDlgItem(m_hWnd, static_cast<int>(kFirstPaneId)))
        ::SetWindowPos(pane, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    m_inLayout = false;
}

void FrameWnd::AddControlBar(ControlBar* bar)
{
    // Null and bars already in the list are ignored, so a bar never takes its room twice.
    if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
}

void FrameWnd::RemoveControlBar(ControlBar* bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

View* FrameWnd::GetActiveView() const
{
    if (!m_hWnd)
        return nullptr;
    // A pane that is not a View gives null, and routing then starts with the frame's own handlers.
    return dynamic_cast<View*>(FromHandlePermanent(GetDlgItem(m_hWnd, static_cast<int>(kFirstPaneId))));
}

FrameWnd* FrameWnd::GetActiveFrame()
{
    return this;
}

BOOL FrameWnd::RouteToViewAndOwn(UINT id, int code, void* extra)
{
    // A handler may delete the frame. That is reported as handled, so OnCmdMsg stops instead of
    // going on with a dead object.
    Detail::LifeGuard life(*this);
    if (View* view = GetActiveView())
        if (RouteCmdMsg(*view, id, code, extra) || life.deleted)
            return TRUE;
    return Detail::LinkAnswer(OnOwnCmdMsg(id, code, extra), code, extra) || life.deleted;
}

BOOL FrameWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    if (RouteToViewAndOwn(id, code, extra))
        return TRUE;
    if (WinApp* app = GetApp())
        return RouteCmdMsg(*app, id, code, extra);
    return FALSE;
}

void FrameWnd::AddUpdateSource(CommandUpdateSource* source)
{
    if (source && std::find(m_updateSources.begin(), m_updateSources.end(), source) == m_updateSources.end())
        m_updateSources.push_back(source);
}

void FrameWnd::RemoveUpdateSource(CommandUpdateSource* source)
{
    m_updateSources.erase(std::remove(m_updateSources.begin(), m_updateSources.end(), source), m_updateSources.end());
}

void FrameWnd::OnIdleUpdateCmdUI()
{
    if (!m_hWnd)
        return;
    Detail::LifeGuard life(*this);
    // A source may go (or add another) while the updates run: ask each one still registered.
    const std::vector<CommandUpdateSource*> sources = m_updateSources;
    for (CommandUpdateSource* source : sources)
    {
        if (std::find(m_updateSources.begin(), m_updateSources.end(), source) == m_updateSources.end())
            continue;
        // Each source sends its updates back through this frame's routing; m_bAutoMenuEnable
        // decides whether commands without a handler are disabled.
        source->UpdateCommands(*this, m_bAutoMenuEnable);
        if (life.deleted)
            return;
    }
    // After a menu selection m_bNoPopMessage holds the prompt in place; otherwise a differing
    // tracked id is shown now.
    if (!m_bNoPopMessage && m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
}

void FrameWnd::SetMessageText(const wchar_t* text)
{
    // SendMessage returns only after the text has been used, so the caller's buffer need not
    // outlive the call.
    SendMessage(kSetMessageString, 0, reinterpret_cast<LPARAM>(text ? text : L""));
}

void FrameWnd::SetMessageText(UINT id)
{
    SendMessage(kSetMessageString, id, 0);
}

std::wstring FrameWnd::GetMessageString(UINT id) const
{
    std::wstring text = id == kIdleMessageId ? FrameworkString(id) : LoadResourceString(id);
    // A command's string is its prompt, then its tool tip after a line break.
    const size_t lineBreak = text.find(L'\n');
    // A resource string of "Open a file\nOpen" gives "Open a file".
    if (lineBreak != std::wstring::npos)
        text.resize(lineBreak);
    return text;
}

HWND FrameWnd::GetMessageBar() const
{
    return m_hWnd ? GetDlgItem(m_hWnd, static_cast<int>(kStatusBarId)) : nullptr;
}

LRESULT FrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT previous = m_nIDLastMessage;
    m_bNoPopMessage = FALSE;
    if (const HWND bar = GetMessageBar())
    {
        std::wstring text;
        if (lParam)
            text = reinterpret_cast<const wchar_t*>(lParam);
        else if (wParam)
            text = GetMessageString(static_cast<UINT>(wParam));
        ::SetWindowTextW(bar, text.c_str());
    }
    m_nIDLastMessage = static_cast<UINT>(wParam);
    // Both ids become equal, so the idle check finds nothing to do. Free text comes with id 0 and
    // thus stays until another message is set.
    m_nIDTracking = static_cast<UINT>(wParam);
    return previous;
}

void FrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu)
{
    if (flags == 0xFFFF && !menu)
    {
        // The menu closed: back to the idle message.
        m_nIDTracking = kIdleMessageId;
        SetMessageText(kIdleMessageId);
        return;
    }
    // For a submenu the id is only its position in the menu, not a command, so it must not be
    // looked up as a string; id 0 empties the bar.
    if (itemId == 0 || (flags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else
        m_nIDTracking = itemId;
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    // Set after SetMessageText, because OnSetMessageString clears the flag.
    m_bNoPopMessage = TRUE;
}

void FrameWnd::ActivateFrame(int show)
{
    // With -1 the state decides: a hidden frame is shown, a minimised one restored, and any other
    // is only raised, so a maximised frame stays maximised.
    if (show == -1)
    {
        if (!IsWindowVisible())
            show = SW_SHOWNORMAL;
        else if (IsIconic(m_hWnd))
            show = SW_RESTORE;
    }
    if (show != -1)
        ShowWindow(show);
    BringWindowToTop(m_hWnd);
}

BOOL FrameWnd::LoadAccelTable(const wchar_t* resourceName)
{
    // The table is loaded once; a later call answers FALSE and keeps the first.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = LoadAcceleratorsW(ResourceHandle(), resourceName);
    return m_hAccelTable != nullptr;
}

BOOL FrameWnd::PreTranslateMessage(MSG* message)
{
    if (m_hAccelTable && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST)
        return TranslateAcceleratorW(m_hWnd, m_hAccelTable, message) != 0;
    return FALSE;
}

LRESULT FrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam));
    case WM_CLOSE:
        OnClose(); // the object may be gone from here on
        return 0;
    case WM_DESTROY:
        OnDestroy();
        // OnDestroy has already passed the message to the default handling, so an override that
        // skips the base also skips that.
        return 0;
    case WM_SIZE:
    {
        const LRESULT result = DefWindowProc(message, wParam, lParam);
        // A minimised frame has no client area, and a layout then would squeeze its bars and pane
        // to nothing.
        if (wParam != SIZE_MINIMIZED)
            RecalcLayout();
        return result;
    }
    case kSetMessageString:
        return OnSetMessageString(wParam, lParam);
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return DefWindowProc(message, wParam, lParam);
    default:
        return Wnd::WindowProc(message, wParam, lParam);
    }
}
} // namespace AppFrame
