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
// The first layout marked default, activated after the active one (if any) was taken down; its
// activation's 1 or 0. 0 and nothing changed when no layout is marked default.
int SelectDefaultLayout(CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles);
// The first layout with the id, activated after the active one (also when it is the same one) was
// taken down; previousId receives the active one's id (0: none). 0 and nothing changed (previousId
// untouched) when no layout has the id.
int SelectLayoutById(std::uint32_t id, CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles,
                     std::uint32_t* previousId);
// Saves (load false) or loads the layout's stored state; 1 or 0.
int PersistLayoutState(HB_AppLayout& layout, CXTPCommandBars* bars, CXTPDockingPaneManager* panes, bool load);
// At exit, before the modules are unloaded: every view that a layout's pane still holds is let go.
void ReleasePaneViews() noexcept;
} // namespace Harbor_Base
