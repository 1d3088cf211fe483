#pragma once
// 32-bit pixel buffers and DIB sections behind the image manager. Pixels are 0xAARRGGBB words,
// rows top down.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace Toolkit::Detail
{
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

// A 32-bit top-down DIB section; bits receives its first row. Null on failure.
HBITMAP CreateDib32(int width, int height, std::uint32_t** bits);
// A DIB section holding the pixels; null on failure.
HBITMAP DibFromPixels(const Pixels& pixels);
// The bitmap's pixels; a bitmap of fewer than 32 bits comes out opaque. False on failure.
bool ReadPixels(HBITMAP bitmap, Pixels& pixels);

inline std::uint8_t AlphaOf(std::uint32_t pixel) noexcept { return static_cast<std::uint8_t>(pixel >> 24); }
// Each colour byte becomes c * a / 255, rounded; true when any pixel is not opaque.
bool PreMultiply(Pixels& pixels) noexcept;
// Area-averaged scaling of premultiplied pixels.
Pixels Scale(const Pixels& source, int width, int height);
// An icon's picture with straight alpha: its own alpha when it has one, else from its mask.
bool IconPixels(HICON icon, Pixels& pixels);
} // namespace Toolkit::Detail
