/*
 * Lists the stored settings of a docking pane with their defaults and lets go of a held view when
 * the descriptor dies.
 */
#include "descriptors/DockingPaneDescriptor.h"

#include "stdlib/ForeignLayouts.h"

// Passing false means that the view is not told OnWindowDestroyed.
HB_DockingPane_Descriptor::~HB_DockingPane_Descriptor()
{
    // A view still held goes; its window (if any) is no longer watched.
    DetachWindow(false);
}

// The pointers `pane`, `view` and `frameWindow` are run-time state and have no field; DockOnTab
// and Visible default to true here, though the members start as false.
HB_DockingPane_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_DockingPane_Descriptor;
    AddField(L"id", Attribute, &D::id);
    AddFieldEx(L"NeighbourID", Element, &D::NeighbourID, 0u);
    AddFieldEx(L"DockDirection", Element, &D::DockDirection, xtpDockingPaneDirectionTop);
    AddFieldEx(L"DockOnTab", Element, &D::DockOnTab, true);
    AddFieldEx(L"Visible", Element, &D::Visible, true);
    AddFieldEx(L"AutoHide", Element, &D::AutoHide, false);
    AddFieldEx(L"Selected", Element, &D::Selected, false);
    AddFieldEx(L"Options", Element, &D::Options, 0u);
    AddFieldEx(L"Title", Element, &D::Title, L"");
    AddFieldEx(L"Description", Element, &D::Description, L"");
    AddFieldEx(L"IconId", Element, &D::IconId, 0u);
    AddFieldEx(L"HelpId", Element, &D::HelpId, 0u);
    AddField(L"Dimensions", Element, &D::Dimensions);
}
