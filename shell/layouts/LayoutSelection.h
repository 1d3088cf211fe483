#pragma once
// Choosing the active layout of the settings and keeping its state in the application profile.
// The main windows call these: creation selects the default layout, a layout switch one by id,
// closing saves the active layout's state.
#include <cstdint>

class CXTPCommandBars;
class CXTPDockingPaneManager;
struct HB_AppLayout;

namespace Harbor_Base
{
// 1 when a default layout was found and activated, else 0.
int SelectDefaultLayout(CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles);
// 1 when a layout with the id was found and activated, else 0 (previousId then untouched).
int SelectLayoutById(std::uint32_t id, CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles,
                     std::uint32_t* previousId);
// Saves (load false) or loads the layout's stored state; 1 or 0.
int PersistLayoutState(HB_AppLayout& layout, CXTPCommandBars* bars, CXTPDockingPaneManager* panes, bool load);
} // namespace Harbor_Base
