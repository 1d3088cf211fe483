/*
 * Picks a layout from the settings, by its default mark or by id, and makes it the active one
 * through one shared switch. The old layout is taken down before the new one is built, since both
 * use the same command bars and pane manager, and the caller gets the new activation's result. The
 * exit pass visits every layout, active or not.
 */
#include "layouts/LayoutSelection.h"

#include "AppSettings.h"
#include "descriptors/DockingPaneDescriptor.h"

namespace Harbor_Base
{
namespace
{
HB_GUISettings& Gui()
{
    return HB_GlobalAppSettings::Instance().GUIParams;
}

int Switch(HB_AppLayout& layout, CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles)
{
    HB_GUISettings& gui = Gui();
    if (gui.ActiveLayout)
        gui.ActiveLayout->Deactivate(bars, panes);
    // Set before Activate runs: a layout whose activation returns 0 is still the active one, so
    // the next switch takes down what it built.
    gui.ActiveLayout = &layout;
    return layout.Activate(bars, panes, useFiles);
}
} // namespace

int SelectDefaultLayout(CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles)
{
    for (HB_AppLayout* layout : Gui().Layouts)
        if (layout && layout->isDefault)
            return Switch(*layout, panes, bars, useFiles);
    return 0;
}

int SelectLayoutById(std::uint32_t id, CXTPDockingPaneManager* panes, CXTPCommandBars* bars, bool useFiles,
                     std::uint32_t* previousId)
{
    HB_GUISettings& gui = Gui();
    // Equal ids keep file order: the first is taken.
    HB_AppLayout* found = gui.LayoutsById.First(id);
    if (!found)
        return 0;
    if (previousId)
        *previousId = gui.ActiveLayout ? gui.ActiveLayout->id : 0;
    return Switch(*found, panes, bars, useFiles);
}

int PersistLayoutState(HB_AppLayout& layout, CXTPCommandBars* bars, CXTPDockingPaneManager* panes, bool load)
{
    return layout.PersistState(bars, panes, load ? 1 : 0);
}

void ReleasePaneViews() noexcept
{
    for (HB_AppLayout* layout : Gui().Layouts)
        if (layout)
            for (HB_DockingPane_Descriptor* pane : layout->DockingPanes)
                if (pane)
                {
                    pane->ForgetPane();
                    pane->DetachWindow(false);
                }
}
} // namespace Harbor_Base
