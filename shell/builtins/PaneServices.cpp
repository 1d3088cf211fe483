// The docking-pane manager comes with the layouts; until then no main window has one, so the
// services answer before they get here.
#include "builtins/KitAccess.h"

namespace Harbor_Base
{
HBSTATUS ShowPane(CXTPDockingPaneManager&, std::uint32_t)
{
    return HB_NOTFOUND;
}

HBSTATUS ClosePane(CXTPDockingPaneManager&, std::uint32_t)
{
    return HB_NOTFOUND;
}

HBSTATUS SelectPane(CXTPDockingPaneManager&, std::uint32_t)
{
    return HB_NOTFOUND;
}

HBSTATUS IsPaneClosed(CXTPDockingPaneManager&, std::uint32_t, std::uint32_t&)
{
    return HB_NOTFOUND;
}
} // namespace Harbor_Base
