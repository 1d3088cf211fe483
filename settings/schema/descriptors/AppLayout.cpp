/*
 * Destroys the descriptors that a layout owns and describes how the layout is stored. The
 * descriptor headers are needed because delete must see the complete types to run their
 * destructors.
 */
#include "descriptors/AppLayout.h"

#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "descriptors/ResourceDescriptors.h"

// Bars first, then panes, then resources; the indexes only point into these lists.
HB_AppLayout::~HB_AppLayout()
{
    for (HB_CommandBar_Descriptor* bar : CommandBars)
        delete bar;
    for (HB_DockingPane_Descriptor* pane : DockingPanes)
        delete pane;
    for (HB_Resource_Descriptor* resource : Resources)
        delete resource;
    // The indexed objects are gone by now; clearing drops the stale pointers without following
    // them.
    StringsById.clear();
    PanesById.clear();
}

HB_AppLayout::DefaultLayout::DefaultLayout()
{
    using D = HB_AppLayout;
    AddField(L"id", Attribute, &D::id);
    AddField(L"version", Attribute, &D::version);
    AddFieldEx(L"name", Attribute, &D::name, "");
    AddFieldEx(L"default", Attribute, &D::isDefault, false);
    AddFieldEx(L"fullscreen", Attribute, &D::fullscreen, false);
    // The three lists hold owning pointers, so items read into them are freed by the destructor
    // above.
    AddList(L"CommandBars", &D::CommandBars, L"CommandBar");
    AddList(L"DockingPanes", &D::DockingPanes, L"Pane");
    AddList(L"Resources", &D::Resources, L"Resource");
}
