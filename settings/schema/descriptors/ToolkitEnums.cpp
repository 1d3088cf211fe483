/*
 * Pairs the GUI kit's enumerators with the texts that settings use for them. The overload is
 * chosen by the enumeration type of the unnamed pointer, which is never read, and it adds its text
 * and value pairs to the caller's table. The overloads share nothing, so one text may stand for
 * different values in different enumerations.
 */
#include "descriptors/ToolkitEnums.h"

#include "stdlib/Enumerations.h"

void DescribeEnum(XTPBarType*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"MenuBar", xtpBarTypeMenuBar);
    table.AddNames(L"Normal", xtpBarTypeNormal);
    table.AddNames(L"Popup", xtpBarTypePopup);
    table.AddNames(L"Ribbon", xtpBarTypeRibbon);
}

// `Popup` is 5 here but 2 as a bar type, and `Floating` names a position only: as the `type` of a
// bar it fails with status 16.
void DescribeEnum(XTPBarPosition*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Top", xtpBarPositionTop);
    table.AddNames(L"Bottom", xtpBarPositionBottom);
    table.AddNames(L"Left", xtpBarPositionLeft);
    table.AddNames(L"Right", xtpBarPositionRight);
    table.AddNames(L"Floating", xtpBarPositionFloating);
    table.AddNames(L"Popup", xtpBarPositionPopup);
    table.AddNames(L"ListBox", xtpBarPositionListBox);
    table.AddNames(L"None", xtpBarPositionNone);
}

void DescribeEnum(XTPControlType*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Button", xtpControlTypeButton);
    table.AddNames(L"Popup", xtpControlTypePopup);
    table.AddNames(L"ButtonPopup", xtpControlTypeButtonPopup);
    table.AddNames(L"SplitButtonPopup", xtpControlTypeSplitButtonPopup);
    table.AddNames(L"ComboBox", xtpControlTypeComboBox);
    table.AddNames(L"Edit", xtpControlTypeEdit);
    table.AddNames(L"Label", xtpControlTypeLabel);
    table.AddNames(L"CheckBox", xtpControlTypeCheckBox);
    // Named although no control class goes with it, so a Gallery control fails with status 8 and
    // not with 16, as an unknown text does.
    table.AddNames(L"Gallery", xtpControlTypeGallery);
    table.AddNames(L"RadioButton", xtpControlTypeRadioButton);
    table.AddNames(L"Toolbars", xtpControlTypeToolbars);
    table.AddNames(L"WindowsList", xtpControlTypeWindowsList);
    table.AddNames(L"PaneSwitch", xtpControlTypePaneSwitch);
}

void DescribeEnum(XTPButtonStyle*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Undefined", xtpButtonStyleUndefined);
    table.AddNames(L"Automatic", xtpButtonStyleAutomatic);
    table.AddNames(L"Caption", xtpButtonStyleCaption);
    table.AddNames(L"Icon", xtpButtonStyleIcon);
    table.AddNames(L"IconAndCaption", xtpButtonStyleIconAndCaption);
    table.AddNames(L"IconAndCaptionBelow", xtpButtonStyleIconAndCaptionBelow);
    table.AddNames(L"CaptionAndDescription", xtpButtonStyleCaptionAndDescription);
}

// Left is 0 here but 2 in XTPBarPosition, so a number cannot be carried from one enumeration to
// the other.
void DescribeEnum(XTPDockingPaneDirection*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Left", xtpDockingPaneDirectionLeft);
    table.AddNames(L"Right", xtpDockingPaneDirectionRight);
    table.AddNames(L"Top", xtpDockingPaneDirectionTop);
    table.AddNames(L"Bottom", xtpDockingPaneDirectionBottom);
}
