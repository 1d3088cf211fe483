#pragma once
// The kit's numbers for bar kinds, bar positions, control kinds and button styles.
// The settings schema defines the same enumerations for its descriptors (same guard), so that the
// shell can include both; the checks below hold whichever definition came first.
#include <cstdint>

#ifndef HB_XTP_COMMANDBAR_ENUMS_DEFINED
#define HB_XTP_COMMANDBAR_ENUMS_DEFINED
enum XTPBarType : std::int32_t
{
    xtpBarTypeMenuBar = 0,
    xtpBarTypeNormal = 1,
    xtpBarTypePopup = 2,
    xtpBarTypeRibbon = 3,
};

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

// 100 to 102 are kinds that the shell builds from its own control classes.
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

static_assert(xtpBarTypeMenuBar == 0 && xtpBarTypeNormal == 1 && xtpBarTypePopup == 2 && xtpBarTypeRibbon == 3);
static_assert(xtpBarPositionTop == 0 && xtpBarPositionBottom == 1 && xtpBarPositionLeft == 2 &&
              xtpBarPositionRight == 3 && xtpBarPositionFloating == 4 && xtpBarPositionPopup == 5 &&
              xtpBarPositionListBox == 6 && xtpBarPositionNone == 7);
static_assert(xtpControlTypeButton == 1 && xtpControlTypePopup == 2 && xtpControlTypeButtonPopup == 3 &&
              xtpControlTypeSplitButtonPopup == 4 && xtpControlTypeComboBox == 5 && xtpControlTypeEdit == 6 &&
              xtpControlTypeLabel == 8 && xtpControlTypeCheckBox == 9 && xtpControlTypeGallery == 10 &&
              xtpControlTypeRadioButton == 11 && xtpControlTypeToolbars == 100 && xtpControlTypeWindowsList == 101 &&
              xtpControlTypePaneSwitch == 102);
static_assert(xtpButtonStyleUndefined == -1 && xtpButtonStyleAutomatic == 0 && xtpButtonStyleCaption == 1 &&
              xtpButtonStyleIcon == 2 && xtpButtonStyleIconAndCaption == 3 && xtpButtonStyleIconAndCaptionBelow == 4 &&
              xtpButtonStyleCaptionAndDescription == 5);

// States in which the image manager keeps a command's picture.
enum XTPImageState : std::int32_t
{
    xtpImageNormal = 0,
    xtpImageDisabled = 1,
    xtpImageHot = 2,
    xtpImageChecked = 3,
    xtpImagePressed = 4,
};

// Bar flags (CXTPCommandBar::SetFlags): where a tool bar may dock, whether it may float and how it
// fits its controls into its row.
enum XTPBarFlags : std::uint32_t
{
    xtpFlagAlignTop = 0x0001,
    xtpFlagAlignBottom = 0x0002,
    xtpFlagAlignLeft = 0x0004,
    xtpFlagAlignRight = 0x0008,
    xtpFlagAlignAny = 0x000F,
    xtpFlagFloating = 0x0010,
    xtpFlagHideWrap = 0x0020,     // controls that do not fit go to the expand button, not a new line
    xtpFlagStretched = 0x0040,    // the bar takes a whole row
    xtpFlagSmartLayout = 0x0080,  // captions are dropped before controls are hidden
    xtpFlagAddMDISysPopup = 0x0100,
    xtpFlagIgnoreSetMenuMessage = 0x0200,
    xtpFlagNoMovable = 0x0400,    // the bar has no gripper to move it by
    xtpFlagStretchedShared = 0x0800,
};

// Control flags (CXTPControl::SetFlags).
enum XTPControlFlags : std::uint32_t
{
    xtpFlagRightAlign = 0x0001,      // stands at the far end of its bar
    xtpFlagSkipFocus = 0x0002,
    xtpFlagLeftPopup = 0x0004,       // its drop-down opens to the left
    xtpFlagManualUpdate = 0x0008,    // no idle-time command update
    xtpFlagNoMovableControl = 0x0010, // cannot be moved while customising
    xtpFlagControlStretched = 0x0020,
    xtpFlagShowPopupBarTip = 0x0040,
    xtpFlagWrapRow = 0x0080,         // starts a new line in its bar
};

// Hide flags (CXTPControl::SetHideFlags): any one hides the control.
enum XTPControlHideFlags : std::uint32_t
{
    xtpNoHide = 0x0000,
    xtpHideGeneric = 0x0001,
    xtpHideWrap = 0x0002,
    xtpHideCustomize = 0x0004,
    xtpHideExpand = 0x0008,
    xtpHideScroll = 0x0010,
    xtpHideDocTemplate = 0x0020,
    xtpHideRibbonTab = 0x0040,
};
