// A layout built in the main window's kit objects and taken down again.
#include "descriptors/AppLayout.h"

#include "building/LayoutBars.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "descriptors/ResourceDescriptors.h"

#include "toolkit/CommandBars.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/ImageManager.h"
#include "toolkit/ShortcutManager.h"

#include <algorithm>

int HB_AppLayout::Activate(CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes, bool useFiles)
{
    // Until the last step: a layout that stops early keeps what it built and stays active, but
    // its state is not saved over the stored one.
    activationFailed = true;
    for (HB_Resource_Descriptor* resource : Resources)
        if (resource && !resource->Apply(*this, commandBars, panes, useFiles))
            return 0;
    const bool customizable = std::any_of(CommandBars.begin(), CommandBars.end(),
                                          [](const HB_CommandBar_Descriptor* bar) { return bar && bar->Customizable; });
    if (commandBars)
    {
        // The shortcuts as the resources made them are what the user can reset to.
        commandBars->GetShortcutManager()->CreateOriginalAccelTable();
        commandBars->EnableCustomization(customizable ? TRUE : FALSE);
    }
    if (panes)
    {
        for (HB_DockingPane_Descriptor* pane : DockingPanes)
            if (pane && !pane->Create(*panes))
                return 0;
        for (HB_DockingPane_Descriptor* pane : DockingPanes)
            if (pane)
                pane->Place(*panes);
        for (HB_DockingPane_Descriptor* pane : DockingPanes)
            if (pane)
                pane->Select();
    }
    const bool loaded = PersistState(commandBars, panes, 1) != 0;
    if (loaded && panes)
        // The stored pane layout replaced the panes.
        for (HB_DockingPane_Descriptor* pane : DockingPanes)
            if (pane)
                pane->LookUp(*panes);
    if (!loaded || !customizable)
    {
        for (HB_CommandBar_Descriptor* bar : CommandBars)
            if (bar && !bar->Setup(commandBars))
                return 0;
        for (HB_CommandBar_Descriptor* bar : CommandBars)
            if (bar && !bar->Dock())
                return 0;
    }
    for (HB_DockingPane_Descriptor* pane : DockingPanes)
        if (pane)
            PanesById.emplace(pane->id, pane);
    activationFailed = false;
    return 1;
}

void HB_AppLayout::Deactivate(CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes)
{
    PersistState(commandBars, panes, 0);
    // What the descriptors built leaves through them, so that none keeps a pointer to it.
    Harbor_Base::DestroyLayoutBars(*this);
    if (commandBars)
        commandBars->RemoveAll();
    for (HB_DockingPane_Descriptor* pane : DockingPanes)
        if (pane)
            pane->CloseAndDestroy();
    PanesById.clear();
    StringsById.clear();
    if (commandBars)
        commandBars->GetImageManager()->RemoveAll();
    if (panes)
    {
        panes->GetImageManager()->RemoveAll();
        panes->RefreshIcons();
    }
    if (commandBars)
        commandBars->GetShortcutManager()->RemoveAll();
}
