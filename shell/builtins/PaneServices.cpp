// The docking-pane services on the main window's pane manager, by pane id.
#include "builtins/KitAccess.h"

#include "toolkit/DockingPaneManager.h"

namespace Harbor_Base
{
// Hands the pane to the manager whatever its state; unlike ClosePane, it does not look first.
HBSTATUS ShowPane(CXTPDockingPaneManager& manager, std::uint32_t paneId)
{
    CXTPDockingPane* pane = manager.FindPane(paneId);
    if (!pane)
        return HB_NOTFOUND;
    manager.ShowPane(pane);
    return HB_OK;
}

HBSTATUS ClosePane(CXTPDockingPaneManager& manager, std::uint32_t paneId)
{
    CXTPDockingPane* pane = manager.FindPane(paneId);
    if (!pane)
        return HB_NOTFOUND;
    // A pane that is closed already is left alone, and the answer is still HB_OK.
    if (!pane->IsClosed())
        manager.ClosePane(pane);
    return HB_OK;
}

HBSTATUS SelectPane(CXTPDockingPaneManager& manager, std::uint32_t paneId)
{
    CXTPDockingPane* pane = manager.FindPane(paneId);
    if (!pane)
        return HB_NOTFOUND;
    // A closed pane is refused, not reopened: ShowPane has to come first.
    if (pane->IsClosed())
        return HB_REFUSED;
    pane->Select();
    return HB_OK;
}

HBSTATUS IsPaneClosed(CXTPDockingPaneManager& manager, std::uint32_t paneId, std::uint32_t& isClosed)
{
    CXTPDockingPane* pane = manager.FindPane(paneId);
    if (!pane)
        return HB_NOTFOUND;
    // Written for an existing pane only; on HB_NOTFOUND the caller's value stays.
    isClosed = manager.IsPaneClosed(pane) ? 1 : 0;
    return HB_OK;
}
} // namespace Harbor_Base
