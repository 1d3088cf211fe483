#include "building/PaneImages.h"

// The pane manager comes with the docking panes' branch; until it is here no pane takes pictures.
#if __has_include("toolkit/DockingPaneManager.h")
#include "toolkit/DockingPaneManager.h"
#define HB_HAS_PANE_MANAGER 1
#endif

namespace Harbor_Base
{
CXTPImageManager* PaneImageManager(CXTPDockingPaneManager* panes) noexcept
{
#ifdef HB_HAS_PANE_MANAGER
    return panes ? panes->GetImageManager() : nullptr;
#else
    (void)panes;
    return nullptr;
#endif
}
} // namespace Harbor_Base
