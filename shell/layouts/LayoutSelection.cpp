// Until layouts are built at run time, no layout becomes active: the main window starts without
// command bars, panes or resources, and a switch finds nothing to switch to.
#include "layouts/LayoutSelection.h"

namespace Harbor_Base
{
int SelectDefaultLayout(CXTPDockingPaneManager*, CXTPCommandBars*, bool)
{
    return 0;
}

int SelectLayoutById(std::uint32_t, CXTPDockingPaneManager*, CXTPCommandBars*, bool, std::uint32_t*)
{
    return 0;
}

int PersistLayoutState(HB_AppLayout&, CXTPCommandBars*, CXTPDockingPaneManager*, bool)
{
    return 0;
}
} // namespace Harbor_Base
