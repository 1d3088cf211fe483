#pragma once
// A colour as Windows holds it: red in the low byte, then green, then blue.
#include <windows.h>

namespace Harbor::StdLib
{
struct Color
{
    COLORREF value = 0;

    constexpr Color() = default;
    constexpr Color(COLORREF rgb) : value(rgb) {}
    constexpr operator COLORREF() const { return value; }
    constexpr bool operator==(const Color&) const = default;
};
} // namespace Harbor::StdLib
