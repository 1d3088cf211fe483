#include "appframe/View.h"

#include "appframe/FrameWnd.h"

namespace AppFrame
{
View::View() noexcept = default;

View::~View() = default;

FrameWnd* View::GetParentFrame() const
{
    for (HWND window = m_hWnd ? ::GetParent(m_hWnd) : nullptr; window; window = ::GetParent(window))
        if (auto* frame = dynamic_cast<FrameWnd*>(FromHandlePermanent(window)))
            return frame;
    return nullptr;
}

void View::OnDraw(DC*)
{
}

BOOL View::OnPreparePrinting(PrintInfo* info)
{
    return DoPreparePrinting(info);
}

void View::OnBeginPrinting(DC*, PrintInfo*)
{
}

void View::OnPrepareDC(DC*, PrintInfo* info)
{
    // Without a known last page only the first one is printed, unless the view says more.
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void View::OnPrint(DC* dc, PrintInfo*)
{
    OnDraw(dc);
}

void View::OnEndPrinting(DC*, PrintInfo*)
{
}

void View::OnFilePrint()
{
    PrintInfo info;
    DoPrint(info);
}
} // namespace AppFrame
