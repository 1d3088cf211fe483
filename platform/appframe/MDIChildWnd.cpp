/*
 * Creates a child frame in an MDI frame's client and hands activation, sizing and destruction to
 * that MDI frame. The two classes share two flags: m_routedByFrame shortens the child's routing
 * while the frame drives it, and m_passingCommand makes the child decline a command that was
 * already routed.
 */
#include "appframe/MDIChildWnd.h"

#include "appframe/MDIFrameWnd.h"
#include "appframe/ModuleState.h"
#include "appframe/View.h"
#include "appframe/WinApp.h"
#include "appframe/detail/FrameClasses.h"
#include "appframe/detail/FrameHosts.h"
#include "appframe/detail/WndAccess.h"

namespace AppFrame
{
MDIChildWnd::MDIChildWnd() noexcept = default;

MDIChildWnd::~MDIChildWnd() = default;

BOOL MDIChildWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                         MDIFrameWnd* parent, void* context)
{
    if (!parent)
        parent = dynamic_cast<MDIFrameWnd*>(GetApp() ? GetApp()->GetMainWnd() : nullptr);
    // The client must exist first, so a frame still being created cannot take children. Failing
    // here runs PostNcDestroy, as a failure in FrameWnd::Create does, so a caller must not touch
    // the object after FALSE.
    if (!parent || !parent->m_hWndMDIClient)
    {
        PostNcDestroy();
        return FALSE;
    }
    // Set before the base call, because CreateNativeWindow dereferences it during creation.
    m_mdiFrame = parent;
    return FrameWnd::Create(className, title, style, rect, parent, nullptr, 0, context);
}

BOOL MDIChildWnd::CreateNativeWindow(CREATESTRUCTW& cs)
{
    // Only the default frame class is swapped; a class chosen by PreCreateWindow stays.
    if (cs.lpszClass == Detail::FrameworkClass(Detail::FrameClassKind::Frame, cs.hInstance))
        cs.lpszClass = Detail::FrameworkClass(Detail::FrameClassKind::MDIChild, cs.hInstance);
    return Detail::CreateMDIChildWindow(*this, cs, *m_mdiFrame);
}

BOOL MDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // PostNcDestroy may delete this object during the call, so no member is read afterwards.
    MDIDestroy();
    return TRUE;
}

void MDIChildWnd::ActivateFrame(int show)
{
    if (show == -1)
    {
        BOOL maximized = FALSE;
        MDIChildWnd* active = m_mdiFrame ? m_mdiFrame->MDIGetActive(&maximized) : nullptr;
        // With -1, a visible child keeps its state unless another child is active and maximised;
        // then show stays -1 and ShowWindow is skipped.
        if (active && active != this && maximized)
            show = SW_SHOWMAXIMIZED;
        else if (!IsWindowVisible())
            show = SW_SHOWNORMAL;
    }
    if (show != -1)
        ShowWindow(show);
    MDIActivate();
}

void MDIChildWnd::MDIActivate() const
{
    if (m_mdiFrame)
        m_mdiFrame->MDIActivate(const_cast<MDIChildWnd*>(this));
}

void MDIChildWnd::MDIMaximize() const
{
    if (m_mdiFrame)
        m_mdiFrame->MDIMaximize(const_cast<MDIChildWnd*>(this));
}

void MDIChildWnd::MDIRestore() const
{
    if (m_mdiFrame)
        m_mdiFrame->MDIRestore(const_cast<MDIChildWnd*>(this));
}

void MDIChildWnd::MDIDestroy() const
{
    if (m_mdiFrame && m_mdiFrame->m_hWnd)
        m_mdiFrame->MDIDestroy(const_cast<MDIChildWnd*>(this));
    else if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

BOOL MDIChildWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_mdiFrame && m_mdiFrame->m_passingCommand)
        return FALSE;
    return FrameWnd::OnCommand(wParam, lParam);
}

BOOL MDIChildWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    if (!m_routedByFrame)
        return FrameWnd::OnCmdMsg(id, code, extra);
    // The MDI frame asks the application itself after its own handlers.
    Detail::LifeGuard life(*this);
    if (View* view = GetActiveView())
        if (RouteCmdMsg(*view, id, code, extra))
            return TRUE;
    // The view's handler may have destroyed this frame; TRUE ends the routing before a member is
    // touched.
    if (life.deleted)
        return TRUE;
    return Detail::LinkAnswer(OnOwnCmdMsg(id, code, extra), code, extra);
}
} // namespace AppFrame
