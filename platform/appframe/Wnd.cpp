/*
 * Ties window objects to system windows and carries messages between them. Attach stores the
 * handle and the earlier procedure and enters the pair in the map; Dispatch then runs WindowProc,
 * which offers WM_COMMAND to OnCommand and leaves the rest to the native window, the earlier
 * procedure or the system's default. At the window's end the handle is cleared first and
 * PostNcDestroy comes last, because an object may delete itself there. Dispatch, CreateEx and
 * OnCommand therefore hold a LifeGuard on the stack, which the destructor marks.
 */
#include "appframe/Wnd.h"

#include "appframe/CmdUI.h"
#include "appframe/Ids.h"
#include "appframe/ModuleState.h"
#include "appframe/WinApp.h"
#include "appframe/detail/Creation.h"
#include "appframe/detail/NativeWindow.h"
#include "appframe/detail/WindowMap.h"
#include "appframe/detail/WndAccess.h"

namespace AppFrame
{
namespace Detail
{
// Goes in at the head of the window's linked list, so nested calls on one object each have a guard
// of their own.
LifeGuard::LifeGuard(Wnd& target) noexcept : window(&target), next(WndAccess::Guards(target))
{
    if (next)
        next->previous = this;
    WndAccess::Guards(target) = this;
}

LifeGuard::~LifeGuard()
{
    // The list head went with the window object, so unlinking would write into freed memory.
    if (deleted)
        return;
    if (next)
        next->previous = previous;
    if (previous)
        previous->next = next;
    else
        WndAccess::Guards(*window) = next;
}

void WndAccess::Attach(Wnd& window, HWND handle, WNDPROC super) noexcept
{
    window.m_hWnd = handle;
    window.m_pfnSuper = super;
    // Reset for each new window, so CreateEx can tell whether this one got through its
    // WM_NCDESTROY.
    window.m_ncDone = false;
    MapInsert(handle, &window);
    // Other threads may send to the main window from the moment it exists.
    if (WinApp* app = GetApp(); app && app->GetMainWnd() == &window)
        app->SetMainWindow(handle);
}

void WndAccess::FinishNcDestroy(Wnd& window) noexcept
{
    const HWND handle = window.m_hWnd;
    if (handle)
        MapErase(handle, &window);
    window.m_hWnd = nullptr;
    window.m_pfnSuper = nullptr;
    window.m_native = nullptr;
    window.m_ncDone = true;
    // The main window's end ends the program's message loop.
    if (WinApp* app = GetApp(); app && app->GetMainWnd() == &window)
    {
        app->SetMainWnd(nullptr);
        PostQuitMessage(0);
    }
    // This has to stay the last step: PostNcDestroy may delete the object, and the reference is
    // dangling afterwards. It is skipped when the destructor itself is ending the window.
    if (!window.m_inDestructor)
        window.PostNcDestroy();
}

// The flag tells the caller whether WindowProc ended the object. With raw set, the clean-up after
// WM_NCDESTROY is done here, once the handlers have seen the message with the handle still in
// place.
LRESULT Dispatch(Wnd& window, UINT message, WPARAM wParam, LPARAM lParam, bool raw, bool* deleted) noexcept
{
    LifeGuard guard(window);
    LRESULT result = 0;
    try
    {
        result = window.WindowProc(message, wParam, lParam);
    }
    catch (...)
    {
        // Exceptions must not travel through the system's window code. For WM_CREATE the answer -1
        // makes the creation fail; other messages answer 0.
        result = message == WM_CREATE ? -1 : 0;
    }
    if (deleted)
        *deleted = guard.deleted;
    if (!guard.deleted && raw && message == WM_NCDESTROY)
        WndAccess::FinishNcDestroy(window);
    return result;
}

// An update handler can ask for the routing to go on by setting m_bContinueRouting. A handled
// update with the flag set becomes FALSE, so the next target is tried; with the flag clear it
// stays TRUE. The flag is cleared so that the next handler starts afresh.
BOOL LinkAnswer(BOOL handled, int code, void* extra) noexcept
{
    if (handled && code == kUpdateCommandUI && extra)
    {
        auto* cmdUI = static_cast<CmdUI*>(extra);
        if (cmdUI->m_bContinueRouting)
        {
            cmdUI->m_bContinueRouting = FALSE;
            return FALSE;
        }
    }
    return handled;
}
} // namespace Detail

BOOL RouteCmdMsg(CmdTarget& target, UINT id, int code, void* extra)
{
    return Detail::LinkAnswer(target.OnCmdMsg(id, code, extra), code, extra);
}

Wnd::Wnd() noexcept = default;

Wnd::~Wnd()
{
    m_inDestructor = true;
    // Calls on this object may still be running further up the stack; their guards tell them not
    // to touch it when they resume.
    for (Detail::LifeGuard* guard = m_guards; guard; guard = guard->next)
        guard->deleted = true;
    m_guards = nullptr;
    if (!m_hWnd)
        return;
    if (m_native)
        m_native->OwnerGone();
    // Derived classes are gone already; the window ends without their handlers.
    const HWND handle = m_hWnd;
    // The system lets only the creating thread destroy a window. When WM_NCDESTROY reaches
    // FinishNcDestroy during this call, m_hWnd is null afterwards and the block below has nothing
    // to do.
    if (IsWindow(handle) && GetWindowThreadProcessId(handle, nullptr) == GetCurrentThreadId())
        ::DestroyWindow(handle);
    if (m_hWnd)
    {
        Detail::MapErase(m_hWnd, this);
        m_hWnd = nullptr;
    }
}

Wnd* Wnd::FromHandlePermanent(HWND window) noexcept
{
    return window ? Detail::MapFind(window) : nullptr;
}

BOOL Wnd::SubclassWindow(HWND window)
{
    if (m_hWnd || !IsWindow(window) || Detail::MapFind(window))
        return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (const WNDPROC passed = Detail::PassThroughFind(window))
    {
        // Our procedure is still in the window's chain (below another one): it serves again.
        Detail::PassThroughErase(window);
        // The procedure now on top may lead back to ours, so calling it as the earlier one would
        // go round in circles. The one remembered at the release is used, and ours is not
        // installed a second time.
        previous = passed;
    }
    else if (previous == &Detail::FrameworkProc)
    {
        previous = nullptr; // a window of our own class: the system's default is what it had
    }
    else
    {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Detail::FrameworkProc));
    }
    Detail::WndAccess::Attach(*this, window, previous);
    return TRUE;
}

HWND Wnd::UnsubclassWindow()
{
    const HWND window = m_hWnd;
    // A window with a framework window behind it is not released this way.
    if (!window || m_native)
        return nullptr;
    Detail::MapErase(window, this);
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    // Without a saved procedure ours is the one of the window's class, and there is nothing to put
    // back.
    if (m_pfnSuper)
    {
        // The old procedure can go back only while ours is on top; otherwise the write would cut
        // the later one out of the chain.
        if (current == &Detail::FrameworkProc)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        else
            Detail::PassThroughInsert(window, m_pfnSuper); // another procedure is in front of ours
    }
    // The window lives on, so PostNcDestroy is not called.
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return window;
}

BOOL Wnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menuOrId, void* param)
{
    // No PostNcDestroy here: the object still owns its existing window.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = CurrentModuleState().instance;
    cs.lpCreateParams = param;
    // A creation that fails half-way can run PostNcDestroy, which may delete this object. The
    // guard must be asked before a member is read again.
    Detail::LifeGuard life(*this);
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    HWND window = nullptr;
    bool attached = false;
    {
        Detail::CreationScope scope(*this);
        window = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        // Copied out before the scope ends. m_ncDone says something about this attempt only if the
        // window was attached, since Attach resets it.
        attached = scope.Attached();
    }
    if (life.deleted)
        return FALSE;
    if (window)
        return TRUE;
    // The window never came into being, or went without its WM_NCDESTROY reaching us.
    if (!attached || !m_ncDone)
    {
        if (m_hWnd)
            Detail::MapErase(m_hWnd, this);
        m_hWnd = nullptr;
        m_pfnSuper = nullptr;
        // Keeps PostNcDestroy to one call per failed attempt. If WM_CREATE answers -1, the
        // attached window is destroyed, FinishNcDestroy has made the call and this block is
        // skipped. If the class name is unknown, nothing was attached and the call is made here.
        PostNcDestroy();
    }
    return FALSE;
}

BOOL Wnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                   const RECT& rect, Wnd* parent, UINT id, void* param)
{
    // Edges become a size: left 10 and right 110 give a width of 100. For a child window the
    // system reads the menu argument as the control's identifier.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL Wnd::PreCreateWindow(CREATESTRUCTW&)
{
    return TRUE;
}

BOOL Wnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

void Wnd::PostNcDestroy()
{
}

LRESULT Wnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && OnCommand(wParam, lParam))
        return 0;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT Wnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_native)
        return m_native->Default(message, wParam, lParam);
    // CallWindowProcW is needed because the saved value may be a system handle for a procedure of
    // the other character set, not a callable address.
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL Wnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    // Menus and accelerators are commands; a control tells its notification code. A control
    // of the framework's own handles its notifications itself.
    int code = HIWORD(wParam);
    // The high word is 0 from a menu and 1 from an accelerator; both become kCommand, so one
    // handler serves the two.
    if (!control)
        code = kCommand;
    else if (m_native && Detail::WxWindowProc() &&
             reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC)) == Detail::WxWindowProc())
        return FALSE;
    Detail::LifeGuard life(*this);
    const BOOL handled = OnCmdMsg(id, code, nullptr);
    // The handler may have deleted this object, so the guard is asked before m_native is read.
    if (!handled && !life.deleted && m_native && code == kCommand)
        m_native->NoteRoutedCommand(id);
    return handled;
}

BOOL Wnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT Wnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL Wnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL Wnd::ShowWindow(int command) const
{
    return ::ShowWindow(m_hWnd, command);
}

void Wnd::UpdateWindow() const
{
    ::UpdateWindow(m_hWnd);
}

BOOL Wnd::IsWindowVisible() const
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

BOOL Wnd::EnableWindow(BOOL enable) const
{
    return ::EnableWindow(m_hWnd, enable);
}

void Wnd::SetWindowText(const wchar_t* text) const
{
    ::SetWindowTextW(m_hWnd, text ? text : L"");
}

std::wstring Wnd::GetWindowText() const
{
    // The size passed on counts the closing null: "Open" has length 4, gets 5 places, and 4
    // characters are copied. The reported length can be larger than the real one, so the second
    // resize trims to what was copied; a failure gives an empty string.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

int Wnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int Wnd::SetDlgCtrlID(int id) const
{
    return static_cast<int>(SetWindowLongPtrW(m_hWnd, GWLP_ID, id));
}

DWORD Wnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

DWORD Wnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}

namespace
{
// Removal comes first, so a bit in both masks ends up set: style 5, remove 4, add 2 gives 3. FALSE
// means that the bits were already as asked.
BOOL ModifyLong(HWND window, int index, DWORD remove, DWORD add, UINT swpFlags)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, index));
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(changed));
    // The system keeps frame data cached until SetWindowPos is called with SWP_FRAMECHANGED, which
    // the caller passes in swpFlags. Size, place, order and activation stay as they are.
    if (swpFlags)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}
} // namespace

BOOL Wnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) const
{
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL Wnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) const
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

void Wnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void Wnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

BOOL Wnd::SetWindowPos(HWND after, int x, int y, int width, int height, UINT flags) const
{
    return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}

void Wnd::MoveWindow(const RECT& rect, BOOL repaint) const
{
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

HICON Wnd::SetIcon(HICON icon, BOOL big) const
{
    // Answers the icon the window had before; the window does not take ownership of the new one.
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON Wnd::GetIcon(BOOL big) const
{
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

void Wnd::SetFont(HFONT font, BOOL redraw) const
{
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

Wnd* Wnd::GetParent() const
{
    // For a popup window the system answers its owner. The result is null too when the parent has
    // no owner object in the map.
    return FromHandlePermanent(::GetParent(m_hWnd));
}

BOOL Wnd::LockWindowUpdate() const
{
    return ::LockWindowUpdate(m_hWnd);
}

// A null window releases the system's one update lock, whichever window holds it.
void Wnd::UnlockWindowUpdate() const
{
    ::LockWindowUpdate(nullptr);
}
} // namespace AppFrame
