#pragma once
// One document's frame inside the MDI main window: it holds the plug-in view of the module's
// window and its caption in the window-select list.
#include "frames/PluginView.h"

#include "appframe/MDIChildWnd.h"

#include <string>

namespace Harbor_Base
{
class HB_ChildFrame final : public AppFrame::MDIChildWnd
{
public:
    // The toolkit's query for the caption of a document window in the window-select list.
    static constexpr UINT kQuerySelectCaption = 0x286B;

    // Throws Harbor::StdLib::Exception 2 when the document has a view already.
    HB_ChildFrame(IHBView* document, const wchar_t* selectCaption);
    ~HB_ChildFrame() override;

    HB_PluginView& View() noexcept { return m_view; }
    const std::wstring& SelectCaption() const noexcept { return m_selectCaption; }

    void ActivateFrame(int show = -1) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(LPCREATESTRUCTW cs) override;
    void OnClose() override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override;

private:
    // The view's window is gone: the frame goes too, unless it is going already.
    void OnViewClosed();

    HB_PluginView m_view;
    std::wstring m_selectCaption;
    bool m_destroying = false;
};
} // namespace Harbor_Base
