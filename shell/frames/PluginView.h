#pragma once
// The shell's side of a module's document window: it holds the module's IHBView, subclasses the
// window the module creates, mirrors its text and icon to whatever shows it, and runs its print
// phases. A document has at most one plug-in view at a time.
#include "appframe/View.h"

#include <harbor/HBView.h>

#include <functional>

namespace Harbor_Base
{
class HB_PluginView final : public AppFrame::View
{
public:
    using CloseCallback = std::function<void(HB_PluginView&)>;
    using TitleCallback = std::function<void(const wchar_t*)>;
    using IconCallback = std::function<void(HICON icon, bool big)>;

    // Takes a reference of the document. Throws Harbor::StdLib::Exception 2 (nothing held) when
    // the document has a view already.
    HB_PluginView(IHBView* document, CloseCallback close, TitleCallback title, IconCallback icon);
    ~HB_PluginView() override;

    IHBView* Document() const noexcept { return m_document; }

    // Asks the module for its window under the parent and adopts it: TRUE when it exists.
    BOOL CreateModuleWindow(HWND parent);

    // The print preview of this view; a preview that cannot start shows the framework's message.
    void PrintPreview();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(AppFrame::DC* dc) override;
    BOOL OnPreparePrinting(AppFrame::PrintInfo* info) override;
    void OnBeginPrinting(AppFrame::DC* dc, AppFrame::PrintInfo* info) override;
    void OnPrepareDC(AppFrame::DC* dc, AppFrame::PrintInfo* info) override;
    void OnPrint(AppFrame::DC* dc, AppFrame::PrintInfo* info) override;
    void OnEndPrinting(AppFrame::DC* dc, AppFrame::PrintInfo* info) override;

private:
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    HBSTATUS PrintPhase(AppFrame::DC* dc, AppFrame::PrintInfo& info, std::uint32_t phase);

    CloseCallback m_close;
    TitleCallback m_title;
    IconCallback m_icon;
    IHBView* m_document;
};
} // namespace Harbor_Base
