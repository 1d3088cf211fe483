#pragma once
// Numbers of the window-class and status-bar enumerations, as stored in the settings.
#include <cstdint>

// How a window class's background brush is made.
enum class HB_BrushStyle : std::int32_t
{
    None = 0,   // no background brush
    System = 1, // solid brush of the system colour whose index is the colour
    User = 2,   // solid brush of the colour taken as a COLORREF
};

// A status-bar pane's id, also the id of the string resource holding its initial text.
enum class HB_IndicatorType : std::int32_t
{
    Sep = 0,
    Usr1 = 32868,
    Usr2 = 32869,
    Usr3 = 32870,
    Usr4 = 32871,
    Usr5 = 32872,
    Usr6 = 32873,
    Usr7 = 32874,
    Usr8 = 32875,
    Usr9 = 32876,
    // The standard framework indicator ids.
    Ext = 59136,
    Caps = 59137,
    Num = 59138,
    Scrl = 59139,
    Ovr = 59140,
    Rec = 59141,
};

namespace Harbor::StdLib
{
class EnumNameTableBase;
}
void DescribeEnum(HB_BrushStyle*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(HB_IndicatorType*, Harbor::StdLib::EnumNameTableBase& table);
