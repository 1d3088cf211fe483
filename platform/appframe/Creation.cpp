#include "appframe/detail/Creation.h"

#include "appframe/detail/WindowMap.h"
#include "appframe/detail/WndAccess.h"

namespace AppFrame::Detail
{
namespace
{
// The creations open on this thread, innermost first, and the hook that serves them.
thread_local CreationScope* t_innermost = nullptr;
thread_local HHOOK t_hook = nullptr;
} // namespace

LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // The first window made after a scope opened is the scope's: attach it before it gets any
    // message, so that WM_NCCREATE and WM_CREATE already reach the object.
    if (code == HCBT_CREATEWND)
    {
        CreationScope* scope = t_innermost;
        if (scope && !scope->m_attached)
        {
            scope->m_attached = true;
            const HWND handle = reinterpret_cast<HWND>(wParam);
            Wnd& window = scope->m_window;
            const auto classProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
            WNDPROC super = nullptr;
            // A window whose class has another procedure is put behind ours. A frame's own
            // procedure is the framework's (wx), reached from ours; what its class had is dropped.
            if (classProc != &FrameworkProc && classProc != WxWindowProc())
            {
                SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkProc));
                if (!WndAccess::Native(window))
                    super = classProc;
            }
            WndAccess::Attach(window, handle, super);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

CreationScope::CreationScope(Wnd& window) : m_window(window), m_outer(t_innermost)
{
    if (!t_hook)
        t_hook = SetWindowsHookExW(WH_CBT, &CreationHookProc, nullptr, GetCurrentThreadId());
    t_innermost = this;
}

CreationScope::~CreationScope()
{
    t_innermost = m_outer;
    if (!m_outer && t_hook)
    {
        UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

LRESULT CALLBACK FrameworkProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Wnd* window = MapFind(handle);
    if (!window)
    {
        // A window we let go of while another procedure sat in front of ours.
        if (const WNDPROC previous = PassThroughFind(handle))
        {
            const LRESULT result = CallWindowProcW(previous, handle, message, wParam, lParam);
            if (message == WM_NCDESTROY)
                PassThroughErase(handle);
            return result;
        }
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    // A frame: wx drives its window and hands the messages to the object itself.
    if (WndAccess::Native(*window))
        return CallWindowProcW(WxWindowProc(), handle, message, wParam, lParam);
    return Dispatch(*window, message, wParam, lParam, true);
}
} // namespace AppFrame::Detail

namespace AppFrame
{
WNDPROC FrameworkWindowProc() noexcept
{
    return &Detail::FrameworkProc;
}
} // namespace AppFrame
