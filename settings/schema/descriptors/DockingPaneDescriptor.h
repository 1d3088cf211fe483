#pragma once
// One docking pane of a layout.
#include "descriptors/SchemaBase.h"
#include "descriptors/ToolkitEnums.h"

#include <windows.h>

#include <cstdint>
#include <string>

class CXTPDockingPane;

struct HB_DockingPane_Descriptor
{
    std::uint32_t id = 0;
    std::uint32_t NeighbourID = 0; // 0: no neighbour
    bool DockOnTab = false;
    std::uint32_t Options = 0; // the kit's pane options, handed over unchanged
    std::wstring Title;
    std::wstring Description; // the pane's entry in the window-select popup
    XTPDockingPaneDirection DockDirection = xtpDockingPaneDirectionTop;
    SIZE Dimensions{0, 0}; // initial size in pixels
    bool Visible = false;
    bool AutoHide = false;
    bool Selected = false;
    std::uint32_t IconId = 0;
    std::uint32_t HelpId = 0;
    CXTPDockingPane* pane = nullptr; // the kit pane while the layout is active; not owned

    struct DefaultLayout : Harbor::StdLib::Layout<HB_DockingPane_Descriptor>
    {
        DefaultLayout();
    };
};
