#pragma once
// A splash picture in memory: a top-down device-independent bitmap of 24 or 32 bits per pixel
// whose bits the splash reads and writes directly. With alpha it is 32-bit, premultiplied.
#include <windows.h>

#include <cstdint>

namespace Harbor_Base
{
class SplashBitmap
{
public:
    SplashBitmap() = default;
    ~SplashBitmap() { Reset(); }
    SplashBitmap(SplashBitmap&& other) noexcept { *this = static_cast<SplashBitmap&&>(other); }
    SplashBitmap& operator=(SplashBitmap&& other) noexcept;
    SplashBitmap(const SplashBitmap&) = delete;
    SplashBitmap& operator=(const SplashBitmap&) = delete;

    // A new bitmap, every byte 0; empty when it cannot be made.
    static SplashBitmap Create(int width, int height, int bitsPerPixel, bool alpha);
    // Takes over any bitmap; one that is not a top-down section of 24 or 32 bits is copied into
    // one (32 bits when it has alpha) and deleted. Empty, and the bitmap deleted, on failure.
    static SplashBitmap Adopt(HBITMAP bitmap, bool alpha);
    // A copy of the same size, depth and alpha, row by row.
    SplashBitmap Copy() const;

    void Reset() noexcept;
    explicit operator bool() const noexcept { return m_bitmap != nullptr; }

    HBITMAP Handle() const noexcept { return m_bitmap; }
    std::uint8_t* Bits() const noexcept { return m_bits; }
    std::uint8_t* Row(int y) const noexcept { return m_bits + static_cast<std::ptrdiff_t>(y) * m_pitch; }
    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    SIZE Size() const noexcept { return SIZE{m_width, m_height}; }
    int Pitch() const noexcept { return m_pitch; }
    int BitsPerPixel() const noexcept { return m_bitsPerPixel; }
    bool HasAlpha() const noexcept { return m_alpha; }

    // Alpha 255 over a rectangle inside the bitmap (a 32-bit bitmap with alpha only).
    void MakeOpaque(const RECT& area) noexcept;

private:
    HBITMAP m_bitmap = nullptr;
    std::uint8_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int m_bitsPerPixel = 0;
    bool m_alpha = false;
};
} // namespace Harbor_Base
