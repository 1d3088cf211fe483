#pragma once
// What a stored bar state keeps of a tool bar's place. Private to the kit.
#include "toolkit/ToolBar.h"

namespace Toolkit::Detail
{
struct StoredPlacement
{
    XTPBarPosition side = xtpBarPositionTop; // a dock side, Floating, or None (not placed)
    int row = 0;
    int offset = 0;
    RECT floatRect{};
    BOOL visible = TRUE;
};

// The bar's place now, and putting a bar there (its visibility too).
StoredPlacement PlacementOf(const CXTPToolBar& bar);
void ExchangePlacement(CXTPPropExchange* px, StoredPlacement& placement);
} // namespace Toolkit::Detail
