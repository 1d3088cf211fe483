/*
 * Converts between GDI bitmaps and plain 32-bit pixel buffers, and does the alpha arithmetic on
 * those buffers. ReadPixels and IconPixels fill a buffer, PreMultiply and Scale work on it, and
 * DibFromPixels copies it into a new DIB section that the caller owns. IconPixels yields straight
 * alpha while Scale expects premultiplied colour, so PreMultiply belongs between the two. Buffers
 * and sections share the top-down layout set by Header32.
 */
#include "toolkit/AlphaBitmap.h"

#include <algorithm>
#include <cstring>

namespace Toolkit::Detail
{
namespace
{
BITMAPINFO Header32(int width, int height) noexcept
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Pixels of a device-dependent bitmap (or a DIB section of other depth) through GetDIBits.
bool ReadThroughGdi(HBITMAP bitmap, const BITMAP& shape, Pixels& pixels)
{
    pixels.width = shape.bmWidth;
    pixels.height = shape.bmHeight;
    pixels.data.assign(static_cast<size_t>(pixels.width) * pixels.height, 0);
    BITMAPINFO info = Header32(pixels.width, pixels.height);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, pixels.height, pixels.data.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != pixels.height)
        return false;
    // At these depths the fourth byte carries no alpha and would stay 0, which the rest of the
    // code reads as fully transparent.
    if (shape.bmBitsPixel < 32)
        for (auto& pixel : pixels.data)
            pixel |= 0xFF000000u;
    return true;
}
} // namespace

HBITMAP CreateDib32(int width, int height, std::uint32_t** bits)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info = Header32(width, height);
    void* first = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &first, nullptr, 0);
    // On failure the caller's pointer is left untouched, so it has to be initialised before the
    // call.
    if (bitmap && bits)
        *bits = static_cast<std::uint32_t*>(first);
    return bitmap;
}

HBITMAP DibFromPixels(const Pixels& pixels)
{
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib32(pixels.width, pixels.height, &bits);
    // Rows of 32-bit pixels need no padding, so one copy moves them all. The length comes from the
    // vector, which therefore must not hold more than width * height words.
    if (bitmap)
        std::memcpy(bits, pixels.data.data(), pixels.data.size() * sizeof(std::uint32_t));
    return bitmap;
}

bool ReadPixels(HBITMAP bitmap, Pixels& pixels)
{
    BITMAP shape{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(shape), &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0)
        return false;
    // GetDIBits copies a 32-bit bitmap's fourth byte as it stands, and knows the source's row
    // order (which GetObject does not report the same way everywhere).
    GdiFlush();
    // The flush above lets batched drawing into a DIB section land before its memory is read.
    return ReadThroughGdi(bitmap, shape, pixels);
}

bool PreMultiply(Pixels& pixels) noexcept
{
    bool translucent = false;
    for (auto& pixel : pixels.data)
    {
        std::uint32_t a = AlphaOf(pixel);
        if (a == 255)
            continue;
        translucent = true;
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100. A second pass over the same buffer would darken it again.
        auto channel = [&](int shift) { return ((((pixel >> shift) & 0xFFu) * a + 127) / 255) << shift; };
        pixel = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    return translucent;
}

Pixels Scale(const Pixels& source, int width, int height)
{
    Pixels target;
    target.width = width;
    target.height = height;
    target.data.assign(static_cast<size_t>(width) * height, 0);
    if (source.width <= 0 || source.height <= 0)
        return target;
    for (int y = 0; y < height; ++y)
    {
        int y0 = y * source.height / height;
        // Each target row averages source rows y0 to y1 - 1. Shrinking 3 rows to 2 takes row 0,
        // then rows 1 and 2. When enlarging, the max keeps at least one row, so count below cannot
        // be 0.
        int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x)
        {
            int x0 = x * source.width / width;
            int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            std::uint32_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                {
                    std::uint32_t pixel = source.data[static_cast<size_t>(sy) * source.width + sx];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (pixel >> (c * 8)) & 0xFFu;
                }
            std::uint32_t count = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0)), value = 0;
            for (int c = 0; c < 4; ++c)
                value |= ((sum[c] + count / 2) / count) << (c * 8);
            target.data[static_cast<size_t>(y) * width + x] = value;
        }
    }
    return target;
}

bool IconPixels(HICON icon, Pixels& pixels)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return false;
    Pixels mask;
    bool ok = ReadPixels(info.hbmMask, mask);
    if (ok && info.hbmColor)
    {
        // ReadPixels does not report the source depth, yet only a 32-bit colour bitmap can bring
        // its own alpha.
        BITMAP shape{};
        GetObjectW(info.hbmColor, sizeof(shape), &shape);
        ok = ReadPixels(info.hbmColor, pixels) && mask.width == pixels.width && mask.height >= pixels.height;
        bool ownAlpha = false;
        if (ok && shape.bmBitsPixel == 32)
            for (auto pixel : pixels.data)
                if (AlphaOf(pixel) != 0)
                {
                    ownAlpha = true;
                    break;
                }
        // With no alpha found, the mask decides: white is transparent, black opaque.
        if (ok && !ownAlpha)
            for (size_t i = 0; i < pixels.data.size(); ++i)
                pixels.data[i] = (pixels.data[i] & 0x00FFFFFFu) | ((mask.data[i] & 0x00FFFFFFu) ? 0u : 0xFF000000u);
    }
    else if (ok)
    {
        // A monochrome icon: the mask's upper half is the transparency, the lower half the picture.
        int height = mask.height / 2;
        pixels.width = mask.width;
        pixels.height = height;
        pixels.data.resize(static_cast<size_t>(mask.width) * height);
        for (size_t i = 0; i < pixels.data.size(); ++i)
        {
            bool transparent = (mask.data[i] & 0x00FFFFFFu) != 0;
            // In a 32 x 64 mask, pixel 0 takes its colour from word 1024, the start of row 32.
            // Pixels set in both halves come out transparent.
            std::uint32_t colour = mask.data[i + pixels.data.size()] & 0x00FFFFFFu;
            pixels.data[i] = transparent ? 0u : (0xFF000000u | colour);
        }
        ok = height > 0;
    }
    // GetIconInfo hands over copies of both bitmaps, so they are deleted whether or not reading
    // succeeded.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return ok;
}
} // namespace Toolkit::Detail
