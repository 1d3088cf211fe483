#pragma once
// The property-grid pane's window: the kit's grid showing the built-ins' current property list,
// with the two internal services through which the grid asks it to rebuild and to redraw. Lives on
// the GUI thread; its procedures called from another thread run there (a marshalled call).
#include "bus/Handler.h"

#include "toolkit/PropertyGrid.h"

#include <harbor/HBPropertyGrid.h>

#include <memory>

namespace Harbor_Base
{
class HB_PropertyGridItem;

// The grid's look for the settings' docking-pane theme.
XTPPropertyGridPaintTheme MapDockingThemeToGridTheme(uint32_t dockingTheme) noexcept;

class HB_PropertyGrid_View final : public CXTPPropertyGrid, public Harbor::StdLib::HandlerEx<HB_PropertyGrid_View>
{
public:
    // Publishes "BuiltIn::Internal::UpdatePropGridView" and "BuiltIn::Internal::RefreshPropGridView";
    // throws their failure (2 while another view has them).
    HB_PropertyGrid_View();
    ~HB_PropertyGrid_View() override;

    // The pane's view: made, its window a child of parent with the id and an empty rectangle, its
    // tool bar shown, set up for the docking-pane theme. Null when any of that fails.
    static std::unique_ptr<HB_PropertyGrid_View> Make(HWND parent, UINT id, uint32_t dockingTheme);

    // The theme for the docking-pane theme, then one rebuild.
    void Setup(uint32_t dockingTheme);

    // The procedures: rebuild the rows from the built-ins' current list (its status: 0, or the code
    // of the failure that stopped it, rows made before staying), and redraw.
    HBSTATUS Update();
    HBSTATUS Refresh();

private:
    friend class Harbor::StdLib::Handler<HB_PropertyGrid_View>;

    bool OnOwnThread() const noexcept { return GetCurrentThreadId() == m_thread; }
    HBSTATUS Rebuild();
    HBSTATUS AddProperties(IHBPropertyEnum& list, CXTPPropertyGridItem* parent);

    DWORD m_thread;
    uint32_t m_updateProc = 0;
    uint32_t m_refreshProc = 0;
    bool m_updating = false;
    bool m_again = false;
};
} // namespace Harbor_Base
