// The wx frames behind the framework's frames: each window is made here with the creation
// record's class, styles, rectangle and caption (wx would choose its own class).
#include "appframe/FrameWnd.h"
#include "appframe/MDIChildWnd.h"
#include "appframe/MDIFrameWnd.h"
#include "appframe/WxBridge.h"
#include "appframe/detail/FrameHosts.h"
#include "appframe/detail/WxHost.h"

#include <wx/mdi.h>
#include <wx/msw/private.h>

// wx's window procedure (in wx's window.cpp, not in its headers).
LRESULT APIENTRY wxWndProc(HWND, UINT, WPARAM, LPARAM);

namespace AppFrame::Detail
{
WNDPROC WxWindowProc() noexcept
{
    return &wxWndProc;
}

UINT& RoutedCommand() noexcept
{
    static UINT command = UINT(-1);
    return command;
}

namespace
{
class TopFrameHost final : public FrameHost<wxFrame>
{
public:
    using FrameHost::FrameHost;

    // wxFrame::Create with the record's window (the part of it that concerns a frame).
    bool Create(CREATESTRUCTW& cs, wxWindow* parent)
    {
        wxTopLevelWindows.Append(this);
        if (!CreateBase(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, WxStyleOf(cs.style), wxFrameNameStr))
            return false;
        if (parent)
            parent->AddChild(this);
        return MakeWindow(cs);
    }
};

class MDIFrameHost final : public FrameHost<wxMDIParentFrame>
{
public:
    using FrameHost::FrameHost;

    // wxMDIParentFrame::Create without the window menu; the client comes with OnCreateClient.
    bool Create(CREATESTRUCTW& cs, wxWindow* parent)
    {
        wxTopLevelWindows.Append(this);
        SetName(wxFrameNameStr);
        m_windowStyle = WxStyleOf(cs.style) | wxFRAME_NO_WINDOW_MENU;
        m_windowId = NewControlId();
        if (parent)
            parent->AddChild(this);
        return MakeWindow(cs);
    }

    HWND CreateClient()
    {
        if (m_clientWindow)
            return static_cast<HWND>(m_clientWindow->GetHWND());
        auto* client = static_cast<wxMDIClientWindow*>(OnCreateClient());
        m_clientWindow = client;
        if (!client->CreateClient(this, GetWindowStyleFlag()))
        {
            m_clientWindow = nullptr;
            delete client;
            return nullptr;
        }
        return static_cast<HWND>(client->GetHWND());
    }

protected:
    // wx keeps its MDI client outside the frame's children.
    void ForgetOtherHandles() override
    {
        if (m_clientWindow)
            ForgetHandles(*m_clientWindow);
    }

    LRESULT BaseProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wx would make its client here; the owner's OnCreateClient does.
        if (message == WM_CREATE)
            return wxFrame::MSWWindowProc(message, wParam, lParam);
        return wxMDIParentFrame::MSWWindowProc(message, wParam, lParam);
    }
};

class MDIChildHost final : public FrameHost<wxMDIChildFrame>
{
public:
    using FrameHost::FrameHost;

    // wxMDIChildFrame::Create, with the record's window as an MDI child of the client.
    bool Create(CREATESTRUCTW& cs, wxMDIParentFrame& parent)
    {
        m_mdiParent = &parent;
        SetName(wxFrameNameStr);
        m_windowId = NewControlId();
        parent.AddChild(this);
        cs.dwExStyle |= WS_EX_MDICHILD;
        cs.hwndParent = static_cast<HWND>(parent.GetClientWindow()->GetHWND());
        if (!MakeWindow(cs))
            return false;
        parent.AddMDIChild(this);
        return true;
    }

protected:
    // wx offers the MDI frame's menu events to the active child first; the frame's routing asks
    // the child itself. Only events from inside the child are the child's.
    bool RoutesEventsFrom(const wxEvent& event) const override
    {
        for (auto* window = dynamic_cast<const wxWindow*>(event.GetEventObject()); window; window = window->GetParent())
            if (window == this)
                return true;
        return false;
    }
};

wxWindow* WxParentOf(HWND parent)
{
    Wnd* owner = Wnd::FromHandlePermanent(parent);
    return owner ? WxWindowOf(*owner) : nullptr;
}

// Makes the host and its window; a host without a window is deleted here unless its window
// came and went (then it is scheduled already).
template <class Host, class... Args>
bool CreateHost(FrameWnd& owner, CREATESTRUCTW& cs, Args&&... args)
{
    auto* host = new Host(owner);
    WndAccess::SetNative(owner, host);
    LifeGuard life(owner);
    const bool created = host->Create(cs, std::forward<Args>(args)...);
    if (created)
        return true;
    if (!life.deleted && WndAccess::Native(owner) == host)
        WndAccess::SetNative(owner, nullptr);
    if (!host->SawNcDestroy())
    {
        host->OwnerGone();
        delete host;
    }
    return false;
}
} // namespace

bool CreateFrameWindow(FrameWnd& owner, CREATESTRUCTW& cs)
{
    return CreateHost<TopFrameHost>(owner, cs, WxParentOf(cs.hwndParent));
}

bool CreateMDIFrameWindow(MDIFrameWnd& owner, CREATESTRUCTW& cs)
{
    return CreateHost<MDIFrameHost>(owner, cs, WxParentOf(cs.hwndParent));
}

bool CreateMDIChildWindow(MDIChildWnd& owner, CREATESTRUCTW& cs, MDIFrameWnd& frame)
{
    auto* parent = dynamic_cast<wxMDIParentFrame*>(WxFrameOf(frame));
    if (!parent || !parent->GetClientWindow())
        return false;
    return CreateHost<MDIChildHost>(owner, cs, *parent);
}

HWND CreateMDIClientWindow(MDIFrameWnd& owner)
{
    auto* host = dynamic_cast<MDIFrameHost*>(WxFrameOf(owner));
    return host ? host->CreateClient() : nullptr;
}
} // namespace AppFrame::Detail

namespace AppFrame
{
wxWindow* WxWindowOf(const Wnd& window) noexcept
{
    Detail::NativeWindow* native = Detail::WndAccess::Native(window);
    return native ? static_cast<wxWindow*>(native->WxWindow()) : nullptr;
}

wxWindow* WxWindowOf(HWND window) noexcept
{
    if (Wnd* frame = Wnd::FromHandlePermanent(window))
        if (wxWindow* wx = WxWindowOf(*frame))
            return wx;
    return wxFindWinFromHandle(window);
}

wxFrame* WxFrameOf(const FrameWnd& frame) noexcept
{
    return dynamic_cast<wxFrame*>(WxWindowOf(frame));
}
} // namespace AppFrame
