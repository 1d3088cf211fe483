#pragma once
// Drawing a command bar from its geometry in the paint theme's colours (plain GDI). Private to
// the kit.
#include "toolkit/BarLayout.h"
#include "toolkit/ImageManager.h"

namespace Toolkit::Detail
{
struct BarPaintState
{
    const CXTPControl* hot = nullptr;     // under the mouse
    const CXTPControl* pressed = nullptr; // held down, or its drop-down open
    bool hotArrow = false;                // the hot split button's arrow part
    bool expandHot = false;
    bool expandPressed = false;
    bool showMnemonics = true;            // underline the menu mnemonics
};

void PaintBar(HDC dc, const RECT& client, const CXTPCommandBar& bar, const BarGeometry& geometry,
              const BarPaintState& state);
// The part of a split button popup that opens its drop-down.
RECT SplitArrowRect(const RECT& control, bool horizontal);
// Draws the picture of the command at the rectangle, faded when disabled.
void DrawCommandIcon(HDC dc, const CXTPImageManagerIcon& icon, const RECT& at, bool enabled, XTPImageState state);
} // namespace Toolkit::Detail
