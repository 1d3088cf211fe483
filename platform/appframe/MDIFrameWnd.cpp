/*
 * Hosts the MDI client and turns the child operations into messages sent to it. A command goes
 * through the active child, then the frame's own routing, and only an unhandled one reaches the
 * system's default processing. Handlers may destroy either window, so life guards are checked
 * before members are used again.
 */
#include "appframe/MDIFrameWnd.h"

#include "appframe/MDIChildWnd.h"
#include "appframe/WinApp.h"
#include "appframe/detail/FrameClasses.h"
#include "appframe/detail/FrameHosts.h"
#include "appframe/detail/WndAccess.h"

namespace AppFrame
{
MDIFrameWnd::MDIFrameWnd() noexcept = default;

MDIFrameWnd::~MDIFrameWnd() = default;

BOOL MDIFrameWnd::CreateNativeWindow(CREATESTRUCTW& cs)
{
    if (cs.lpszClass == Detail::FrameworkClass(Detail::FrameClassKind::Frame, cs.hInstance))
        cs.lpszClass = Detail::FrameworkClass(Detail::FrameClassKind::MDIFrame, cs.hInstance);
    return Detail::CreateMDIFrameWindow(*this, cs);
}

BOOL MDIFrameWnd::OnCreateClient(LPCREATESTRUCTW, void*)
{
    // Stored before creation ends, since every child operation here does nothing while this handle
    // is null.
    m_hWndMDIClient = Detail::CreateMDIClientWindow(*this);
    if (!m_hWndMDIClient)
        return FALSE;
    SetWindowLongPtrW(m_hWndMDIClient, GWLP_ID, static_cast<LONG_PTR>(kFirstPaneId));
    return TRUE;
}

MDIChildWnd* MDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    BOOL isMaximized = FALSE;
    const auto active = m_hWndMDIClient ? reinterpret_cast<HWND>(::SendMessageW(
                                              m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&isMaximized)))
                                        : nullptr;
    if (maximized)
        *maximized = active ? isMaximized : FALSE;
    // Null also when the active window belongs to no MDIChildWnd object, although maximized may
    // then still be TRUE.
    return dynamic_cast<MDIChildWnd*>(FromHandlePermanent(active));
}

void MDIFrameWnd::MDIActivate(Wnd* child) const
{
    if (child && m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void MDIFrameWnd::MDIMaximize(Wnd* child) const
{
    if (child && m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void MDIFrameWnd::MDIRestore(Wnd* child) const
{
    if (child && m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void MDIFrameWnd::MDIDestroy(Wnd* child) const
{
    if (child && child->m_hWnd && m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void MDIFrameWnd::MDINext() const
{
    // Two zero parameters mean the child after the active one.
    if (m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

BOOL MDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    Detail::LifeGuard life(*this);
    if (MDIChildWnd* child = MDIGetActive())
    {
        // Child and frame are guarded separately: a close command may delete the child alone, and
        // then its flag must not be written, while the frame can still go on.
        Detail::LifeGuard childLife(*child);
        // Makes the child stop after its view and own handlers; otherwise the application would be
        // asked before this frame's handlers.
        child->m_routedByFrame = true;
        const BOOL handled = RouteCmdMsg(*child, id, code, extra);
        if (!childLife.deleted)
            child->m_routedByFrame = false;
        if (handled || life.deleted)
            return TRUE;
    }
    return FrameWnd::OnCmdMsg(id, code, extra);
}

LRESULT MDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return FrameWnd::WindowProc(message, wParam, lParam);
    Detail::LifeGuard life(*this);
    // Routing comes first. If, say, 0xE107 finds no handler, OnCommand answers FALSE and the
    // default processing below sends it to the active child, whose OnCommand sees m_passingCommand
    // and returns FALSE instead of routing it a second time.
    if (OnCommand(wParam, lParam))
        return 0;
    if (life.deleted)
        return 0;
    m_passingCommand = true;
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (!life.deleted)
        m_passingCommand = false;
    return result;
}

FrameWnd* MDIFrameWnd::GetActiveFrame()
{
    if (MDIChildWnd* child = MDIGetActive())
        return child;
    return this;
}

void MDIFrameWnd::OnIdleUpdateCmdUI()
{
    Detail::LifeGuard life(*this);
    FrameWnd::OnIdleUpdateCmdUI();
    if (life.deleted)
        return;
    // Looked up only after the frame's own updates, since those may have changed or closed the
    // active child.
    if (MDIChildWnd* child = MDIGetActive())
        child->OnIdleUpdateCmdUI();
}
} // namespace AppFrame
