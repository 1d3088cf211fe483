#pragma once
// The GUI kit's enumerations that command-bar, control and docking-pane settings hold.
// The numbers are the kit's own: the bar and control builders hand them to the kit unchanged.
#include <cstdint>

namespace Harbor::StdLib
{
class EnumNameTableBase;
}

// The kit's own headers define the same four enumerations (platform/toolkit/XTPEnums.h); the
// guard lets the shell include both.
#ifndef HB_XTP_COMMANDBAR_ENUMS_DEFINED
#define HB_XTP_COMMANDBAR_ENUMS_DEFINED
// Kinds of command bar; also the `type` of a CommandBar element.
enum XTPBarType : std::int32_t
{
    xtpBarTypeMenuBar = 0,
    xtpBarTypeNormal = 1,
    xtpBarTypePopup = 2,
    xtpBarTypeRibbon = 3,
};

// Where a command bar stands.
enum XTPBarPosition : std::int32_t
{
    xtpBarPositionTop = 0,
    xtpBarPositionBottom = 1,
    xtpBarPositionLeft = 2,
    xtpBarPositionRight = 3,
    xtpBarPositionFloating = 4,
    xtpBarPositionPopup = 5,
    xtpBarPositionListBox = 6,
    xtpBarPositionNone = 7,
};

// Kinds of control; also the `type` of a Control element. 100 to 102 are the shell's own kinds.
enum XTPControlType : std::int32_t
{
    xtpControlTypeButton = 1,
    xtpControlTypePopup = 2,
    xtpControlTypeButtonPopup = 3,
    xtpControlTypeSplitButtonPopup = 4,
    xtpControlTypeComboBox = 5,
    xtpControlTypeEdit = 6,
    xtpControlTypeLabel = 8,
    xtpControlTypeCheckBox = 9,
    xtpControlTypeGallery = 10,
    xtpControlTypeRadioButton = 11,
    xtpControlTypeToolbars = 100,
    xtpControlTypeWindowsList = 101,
    xtpControlTypePaneSwitch = 102,
};

// What a button shows.
enum XTPButtonStyle : std::int32_t
{
    xtpButtonStyleUndefined = -1,
    xtpButtonStyleAutomatic = 0,
    xtpButtonStyleCaption = 1,
    xtpButtonStyleIcon = 2,
    xtpButtonStyleIconAndCaption = 3,
    xtpButtonStyleIconAndCaptionBelow = 4,
    xtpButtonStyleCaptionAndDescription = 5,
};
#endif

// The side on which a docking pane is docked. The kit defines the same enumeration
// (platform/toolkit/DockingPane.h) under the same guard.
#ifndef HB_XTP_DOCKINGPANE_DIRECTION_DEFINED
#define HB_XTP_DOCKINGPANE_DIRECTION_DEFINED
enum XTPDockingPaneDirection : std::int32_t
{
    xtpDockingPaneDirectionLeft = 0,
    xtpDockingPaneDirectionRight = 1,
    xtpDockingPaneDirectionTop = 2,
    xtpDockingPaneDirectionBottom = 3,
};
#endif

// Name tables: names without the kit's prefix, read in any case and written as listed.
void DescribeEnum(XTPBarType*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPBarPosition*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPControlType*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPButtonStyle*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPDockingPaneDirection*, Harbor::StdLib::EnumNameTableBase& table);
