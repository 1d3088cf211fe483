#pragma once
// Window creation for an owner object: while a scope is open on a thread, the first window
// created on it is attached to the object before its first message (a creation hook).
#include "appframe/Wnd.h"

namespace AppFrame::Detail
{
class CreationScope
{
public:
    explicit CreationScope(Wnd& window);
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

    bool Attached() const noexcept { return m_attached; }

private:
    friend LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam);
    Wnd& m_window;
    bool m_attached = false;
    CreationScope* m_outer;
};

// The procedure of the framework's own window classes and of subclassed windows.
LRESULT CALLBACK FrameworkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// wx's window procedure: messages of frames go there (defined with the wx side).
WNDPROC WxWindowProc() noexcept;
} // namespace AppFrame::Detail
