/*
 * Makes, takes over, copies and releases the pixel memory of a splash picture, held as a GDI
 * section whose bits are addressed directly. Create is the base: Adopt uses it when a foreign
 * bitmap must be converted, and Copy uses it for the target. An object owns its handle alone and
 * passes it on by move, and failure shows as an empty object rather than an error. Code that
 * touches the bits after GDI has drawn must flush GDI first, as Copy and MakeOpaque do.
 */
#include "splash/SplashBitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Harbor_Base
{
namespace
{
BITMAPINFO TopDownInfo(int width, int height, int bitsPerPixel)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which Row relies on when it counts down
    // from the start of the bits.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// DIB rows are padded to whole 32-bit words.
int RowPitch(int width, int bitsPerPixel)
{
    // A row of 5 pixels at 24 bits needs 15 bytes: (120 + 31) / 32 is 4 words, so the pitch is 16.
    return ((width * bitsPerPixel + 31) / 32) * 4;
}
} // namespace

SplashBitmap& SplashBitmap::operator=(SplashBitmap&& other) noexcept
{
    // Without this check a move onto itself would delete the bitmap in Reset and leave the object
    // empty.
    if (this != &other)
    {
        Reset();
        m_bitmap = std::exchange(other.m_bitmap, nullptr);
        m_bits = std::exchange(other.m_bits, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_pitch = std::exchange(other.m_pitch, 0);
        m_bitsPerPixel = std::exchange(other.m_bitsPerPixel, 0);
        m_alpha = std::exchange(other.m_alpha, false);
    }
    return *this;
}

// The bits belong to the section and vanish with it, so both pointers are cleared together. A
// second call does nothing.
void SplashBitmap::Reset() noexcept
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_pitch = m_bitsPerPixel = 0;
    m_alpha = false;
}

SplashBitmap SplashBitmap::Create(int width, int height, int bitsPerPixel, bool alpha)
{
    SplashBitmap result;
    // Alpha lives in the fourth byte of a pixel, so it needs 32 bits.
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32) || (alpha && bitsPerPixel != 32))
        return result;
    const BITMAPINFO info = TopDownInfo(width, height, bitsPerPixel);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
    {
        if (bitmap)
            DeleteObject(bitmap);
        return result;
    }
    result.m_bitmap = bitmap;
    result.m_bits = static_cast<std::uint8_t*>(bits);
    result.m_width = width;
    result.m_height = height;
    result.m_bitsPerPixel = bitsPerPixel;
    result.m_pitch = RowPitch(width, bitsPerPixel);
    result.m_alpha = alpha;
    // The cast comes before the product, so a large picture is not multiplied in int.
    std::memset(result.m_bits, 0, static_cast<std::size_t>(result.m_pitch) * height);
    return result;
}

// The handle belongs to this call from here on, even on failure: it ends up in the result or is
// deleted.
SplashBitmap SplashBitmap::Adopt(HBITMAP bitmap, bool alpha)
{
    SplashBitmap result;
    if (!bitmap)
        return result;
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a section; for a device-dependent bitmap it
    // returns just the size of BITMAP.
    const int got = GetObjectW(bitmap, sizeof(section), &section);
    const bool isSection = got == sizeof(section) && section.dsBm.bmBits != nullptr;
    // Only this layout fits Row and the pixel access as it is. A 24-bit section wanted with alpha
    // is converted instead, as it has no alpha byte.
    if (isSection && section.dsBmih.biHeight < 0 && section.dsBmih.biCompression == BI_RGB &&
        (section.dsBm.bmBitsPixel == 32 || (section.dsBm.bmBitsPixel == 24 && !alpha)))
    {
        result.m_bitmap = bitmap;
        result.m_bits = static_cast<std::uint8_t*>(section.dsBm.bmBits);
        result.m_width = section.dsBm.bmWidth;
        result.m_height = section.dsBm.bmHeight;
        result.m_pitch = section.dsBm.bmWidthBytes;
        result.m_bitsPerPixel = section.dsBm.bmBitsPixel;
        result.m_alpha = alpha;
        return result;
    }

    // Any other bitmap: its pixels read out into a new top-down section.
    if (got >= static_cast<int>(sizeof(BITMAP)))
    {
        const BITMAP& plain = section.dsBm;
        // Without alpha, a 16-bit bitmap becomes 24-bit, while a 32-bit one keeps its depth.
        const int depth = alpha || plain.bmBitsPixel == 32 ? 32 : 24;
        SplashBitmap copy = Create(plain.bmWidth, plain.bmHeight, depth, alpha);
        if (copy)
        {
            BITMAPINFO info = TopDownInfo(copy.m_width, copy.m_height, depth);
            HDC screen = GetDC(nullptr);
            // GetDIBits returns the number of rows it copied; fewer than the full height counts as
            // failure and the partial copy is dropped.
            const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(copy.m_height), copy.m_bits, &info,
                                       DIB_RGB_COLORS);
            ReleaseDC(nullptr, screen);
            if (rows == copy.m_height)
                result = std::move(copy);
        }
    }
    DeleteObject(bitmap);
    return result;
}

SplashBitmap SplashBitmap::Copy() const
{
    SplashBitmap copy = Create(m_width, m_height, m_bitsPerPixel, m_alpha);
    if (copy)
    {
        // GDI may batch its drawing, so pending calls must reach the bits before they are read.
        GdiFlush();
        // Only pixel bytes are copied, since an adopted source may have another pitch; the padding
        // stays 0 from Create. An empty source never gets here, as Create refuses its zero size.
        const std::size_t rowBytes = static_cast<std::size_t>(m_width) * (m_bitsPerPixel / 8);
        for (int y = 0; y < m_height; ++y)
            std::memcpy(copy.Row(y), Row(y), rowBytes);
    }
    return copy;
}

void SplashBitmap::MakeOpaque(const RECT& area) noexcept
{
    if (!m_alpha || m_bitsPerPixel != 32)
        return;
    // The area is clipped, with right and bottom exclusive: -10 to 20 on a width of 16 covers
    // columns 0 to 15. An area wholly outside leaves the loops nothing to do.
    const int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, m_width);
    const int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, m_height);
    GdiFlush();
    for (int y = top; y < bottom; ++y)
    {
        std::uint8_t* pixel = Row(y) + left * 4;
        for (int x = left; x < right; ++x, pixel += 4)
            pixel[3] = 255;
    }
}
} // namespace Harbor_Base
