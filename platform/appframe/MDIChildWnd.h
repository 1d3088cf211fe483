#pragma once
// A document's frame inside an MDI frame's client; its view is its child with id 0xE900.
#include "appframe/FrameWnd.h"

namespace AppFrame
{
class MDIFrameWnd;

class MDIChildWnd : public FrameWnd
{
public:
    MDIChildWnd() noexcept;
    ~MDIChildWnd() override;

    // As FrameWnd::Create, as a child of the MDI frame's client (null: the application's main
    // window, which must be an MDIFrameWnd).
    BOOL Create(const wchar_t* className, const wchar_t* title,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                MDIFrameWnd* parent = nullptr, void* context = nullptr);

    MDIFrameWnd* GetMDIFrame() const noexcept { return m_mdiFrame; }

    // Destroyed through the MDI client, as the MDI rules want.
    BOOL DestroyWindow() override;
    // Shows the frame with the command (-1: maximised when the active child is, else normal) and
    // activates it.
    void ActivateFrame(int show = -1) override;
    void MDIActivate() const;
    void MDIMaximize() const;
    void MDIRestore() const;
    void MDIDestroy() const;

    // Routing: the view, the frame's own handlers, and the application unless the MDI frame is
    // routing through this child (it asks the application itself).
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    // A command the MDI frame passes on after routing it is not routed again.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL CreateNativeWindow(CREATESTRUCTW& cs) override;

private:
    friend class MDIFrameWnd;
    MDIFrameWnd* m_mdiFrame = nullptr;
    bool m_routedByFrame = false;
};
} // namespace AppFrame
