#include "panes/DockingPaneFrameWindow.h"

#include "descriptors/DockingPaneDescriptor.h"

namespace Harbor_Base
{
void HB_DockingPaneFrameWindow::Release() noexcept
{
    UnsubclassWindow();
    delete this;
}

LRESULT HB_DockingPaneFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DESTROY)
        return Wnd::WindowProc(message, wParam, lParam);
    // The module destroyed its window: it sees its own WM_DESTROY first, then the pane lets go
    // (without OnWindowDestroyed: the module knows) and closes.
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    UnsubclassWindow();
    HB_DockingPane_Descriptor* pane = m_pane;
    m_pane = nullptr;
    delete this;
    if (pane)
        pane->WindowDestroyed();
    return result;
}
} // namespace Harbor_Base
