#pragma once
// Where a bar's controls stand: the geometry that the bar windows draw and hit-test, computed
// from the model alone (so that docking and tests need no window). Private to the kit.
#include "toolkit/ToolBar.h"

#include <vector>

namespace Toolkit::Detail
{
struct BarMetrics
{
    SIZE icon;        // the bar's icon size (large icons when the options ask for them)
    int textHeight;   // the regular font's line height
    int margin = 2;   // around the controls
    int gripper = 8;  // across a gripper
    int separator = 6;
    int expand = 13;  // across the expand button
};

struct ControlPlace
{
    CXTPControl* control;
    RECT rect;              // bar coordinates
    RECT separator{};       // the group line before it, when it begins a group and is not first
    bool hasSeparator = false;
    bool fits = true;       // false: shown in the expand button's menu instead
};

struct BarGeometry
{
    SIZE size{};
    bool horizontal = true;
    RECT gripper{};          // empty without one
    RECT expandButton{};     // empty without one
    std::vector<ControlPlace> controls; // the visible controls in bar order
    bool anyHidden = false;
};

BarMetrics MetricsOf(const CXTPCommandBar& bar);
// What the control shows in a bar: its icon (when it has one) and its caption.
bool ShowsIcon(const CXTPControl& control, const CXTPCommandBar& bar);
bool ShowsCaption(const CXTPControl& control, const CXTPCommandBar& bar);
// The caption without its mnemonic ampersands.
std::wstring PlainCaption(const wchar_t* caption);
SIZE TextExtent(const std::wstring& text, bool bold = false);
SIZE ControlSize(const CXTPControl& control, const CXTPCommandBar& bar, bool horizontal, const BarMetrics& metrics);
// The bar's controls laid out along `length` (0: as long as they need); controls that do not fit
// wrap into further lines, or with xtpFlagHideWrap go to the expand button.
BarGeometry LayoutBar(const CXTPCommandBar& bar, bool horizontal, int length);
// The room a docked bar takes at a length: its controls' layout, or for a ribbon its window's
// height (an estimate while it has none) over the whole length.
SIZE BarExtent(const CXTPToolBar& bar, bool horizontal, int length);

constexpr int RibbonHeightEstimate = 118;
} // namespace Toolkit::Detail
