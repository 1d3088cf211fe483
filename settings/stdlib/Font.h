#pragma once
// A font as Windows describes it, with a text colour. Stored as the attribute "color" and the
// LOGFONTW's elements directly inside the font's element.
#include <windows.h>

#include "stdlib/Color.h"
#include "stdlib/ForeignLayouts.h"

namespace Harbor::StdLib
{
struct Font
{
    LOGFONTW font;
    Color color;

    // 8-point Tahoma on the screen: weight 400, default character set, black, all else 0.
    Font();

    struct DefaultLayout : Layout<Font>
    {
        DefaultLayout();
    };
};

// Minus the pixel height of an 8-point font at that many pixels per logical inch.
int DefaultFontHeight(int pixelsPerInch);
} // namespace Harbor::StdLib
