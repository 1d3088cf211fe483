#pragma once
// Where a splash stands on the screen, which part of its picture a text box may draw in, and how
// long it must still stay.
#include <windows.h>

#include <optional>

namespace Harbor_Base
{
// Top-left corner of a picture: centred on `centre` when both its coordinates are positive,
// otherwise centred on the screen (halves rounded toward zero).
POINT SplashPosition(POINT centre, SIZE picture, SIZE screen) noexcept;

// The part of the picture a text box draws in: right and bottom edges beyond the picture are
// pulled in to it. Nothing when a coordinate is negative or the box has no area (also after the
// clipping: a box that starts beyond the picture).
std::optional<RECT> ClipTextBox(const RECT& box, SIZE picture) noexcept;

// Milliseconds still to wait so that a splash made at tick `created` stays `delay` milliseconds;
// 0 once that time has passed. Tick counts wrap; the difference is taken modulo 2^32.
DWORD RemainingDisplayTime(DWORD created, DWORD now, DWORD delay) noexcept;
} // namespace Harbor_Base
