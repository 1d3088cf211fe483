#pragma once
// The GUI kit's numbers for the theme and option enumerations that the settings store by name.
// Enumerators carry the names that the settings use.
#include <cstdint>

enum class XTPPaintTheme : std::int32_t
{
    Office2000 = 0,
    OfficeXP = 1,
    Office2003 = 2,
    NativeWinXP = 3,
    Whidbey = 4,
    Office2007 = 5,
    Ribbon = 6,
    VS2008 = 7,
    VS6 = 8,
    VS2010 = 9,
    Custom = 10,
};

enum class XTPAnimationType : std::int32_t
{
    WindowsDefault = 0,
    Random = 1,
    Unfold = 2,
    Slide = 3,
    Fade = 4,
    None = 5,
};

enum class XTPKeyboardCuesUse : std::int32_t
{
    MenuOnly = 0,
    All = 1,
    None = 2,
    AmpersandOnly = 4,
};

enum class XTPKeyboardCuesShow : std::int32_t
{
    Always = 0,
    Never = 1,
    WindowsDefault = 2,
};

// 13 has no name.
enum class XTPDockingPanePaintTheme : std::int32_t
{
    Default = 0,
    VS2003 = 1,
    Office2003 = 2,
    NativeWinXP = 3,
    Grippered = 4,
    Visio2002 = 5,
    VS2005b1 = 6,
    Outlook2003 = 7,
    Explorer = 8,
    VS2005 = 9,
    Office2007 = 10,
    Word2007 = 11,
    Outlook2007 = 12,
    VS2005b2 = 14,
    VS2008 = 15,
    VS2010 = 16,
    Visio2003 = 17,
    Visio2007 = 18,
};

enum class XTPDockingPaneCaptionDirection : std::int32_t
{
    Horizontal = 0,
    Vertical = 1,
    AutoByPosition = 2,
    AutoBySize = 3,
};

enum class XTPDockingContextStickerStyle : std::int32_t
{
    Whidbey = 0,
    VisualStudio2005 = 1,
};
