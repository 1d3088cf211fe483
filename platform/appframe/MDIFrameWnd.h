#pragma once
// The frame of a multiple-document window: a native MDI frame with a real MDI client window,
// without a window menu; its child frames are MDIChildWnd.
#include "appframe/FrameWnd.h"

namespace AppFrame
{
class MDIChildWnd;

class MDIFrameWnd : public FrameWnd
{
public:
    MDIFrameWnd() noexcept;
    ~MDIFrameWnd() override;

    // Makes the MDI client (id 0xE900, so RecalcLayout gives it what the bars leave); no list of
    // child windows is added to any menu.
    BOOL OnCreateClient(LPCREATESTRUCTW cs, void* context) override;

    HWND m_hWndMDIClient = nullptr;
    HWND MDIClientHandle() const noexcept { return m_hWndMDIClient; }

    // The active child frame object (null when none, or when it is not ours).
    MDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(Wnd* child) const;
    void MDIMaximize(Wnd* child) const;
    void MDIRestore(Wnd* child) const;
    void MDIDestroy(Wnd* child) const;
    void MDINext() const;

    // Routing: the active child frame (its view, then its own handlers), then as FrameWnd.
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    FrameWnd* GetActiveFrame() override;
    // The active child's update sources are asked as well as the frame's.
    void OnIdleUpdateCmdUI() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL CreateNativeWindow(CREATESTRUCTW& cs) override;

private:
    friend class MDIChildWnd;
    // The system's MDI default hands a command nobody handled to the active child: it was
    // routed through the child already.
    bool m_passingCommand = false;
};
} // namespace AppFrame
