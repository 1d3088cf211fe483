#pragma once
// What the framework's internals do to window objects: attaching handles, dispatching messages,
// the end of a window, and guards that notice an object deleted while it is being called.
#include "appframe/Wnd.h"

namespace AppFrame::Detail
{
// Marks itself when the object it watches is deleted (Wnd's destructor walks its guards), so
// code that called into the object, or keeps it for later, knows not to touch it any more.
// Guards may end in any order.
struct LifeGuard
{
    explicit LifeGuard(Wnd& window) noexcept;
    ~LifeGuard();
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    bool deleted = false;
    Wnd* window;
    LifeGuard* next;
    LifeGuard* previous = nullptr;
};

struct WndAccess
{
    // The window came into being for the object (creation hook, subclassing): it enters the map
    // and, as the application's main window, is published.
    static void Attach(Wnd& window, HWND handle, WNDPROC super) noexcept;
    // After WM_NCDESTROY: the object lets go of the handle; the main window's end ends the loop;
    // PostNcDestroy runs unless the object is in its destructor.
    static void FinishNcDestroy(Wnd& window) noexcept;
    static void SetNative(Wnd& window, NativeWindow* native) noexcept { window.m_native = native; }
    static NativeWindow* Native(const Wnd& window) noexcept { return window.m_native; }
    static bool InDestructor(const Wnd& window) noexcept { return window.m_inDestructor; }
    static void BeginDestruction(Wnd& window) noexcept { window.m_inDestructor = true; }
    static WNDPROC Super(const Wnd& window) noexcept { return window.m_pfnSuper; }
    static LifeGuard*& Guards(Wnd& window) noexcept { return window.m_guards; }
    static bool& NcDone(Wnd& window) noexcept { return window.m_ncDone; }
};

// Calls the object's WindowProc for one message, catching everything (a failing WM_CREATE
// answers -1, WM_NCCREATE FALSE, anything else 0). For raw windows the end of the window is
// finished here after WM_NCDESTROY. `deleted` tells whether the object was deleted meanwhile.
LRESULT Dispatch(Wnd& window, UINT message, WPARAM wParam, LPARAM lParam, bool raw, bool* deleted = nullptr) noexcept;

// The answer of one routing link: TRUE for an update whose handler asked to continue routing
// becomes FALSE (and the request is cleared).
BOOL LinkAnswer(BOOL handled, int code, void* extra) noexcept;
} // namespace AppFrame::Detail
