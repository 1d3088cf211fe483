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
              xtpControlTypeRadioButton == 11 && xtpControlTypeToolbars == 100 &&
              xtpControlTypeWindowsList == 101 && xtpControlTypePaneSwitch == 102);
static_assert(xtpButtonStyleUndefined == -1 && xtpButtonStyleAutomatic == 0 && xtpButtonStyleCaption == 1 &&
              xtpButtonStyleIcon == 2 && xtpButtonStyleIconAndCaption == 3 &&
              xtpButtonStyleIconAndCaptionBelow == 4 && xtpButtonStyleCaptionAndDescription == 5);

// States in which the image manager keeps a command's picture.
enum XTPImageState : std::int32_t
{
    xtpImageNormal = 0,
    xtpImageDisabled = 1,
    xtpImageHot = 2,
    xtpImageChecked = 3,
    xtpImagePressed = 4,
};
