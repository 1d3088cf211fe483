#pragma once
// The working copy of a splash picture: the texts are drawn on it, then it is handed to the
// layered window.
#include "splash/SplashBitmap.h"

#include "Splash.h"

#include <windows.h>

#include <string>

namespace Harbor_Base
{
class SplashCanvas
{
public:
    // A copy of the picture selected into a memory device context; empty when either fails.
    explicit SplashCanvas(const SplashBitmap& picture);
    ~SplashCanvas();
    SplashCanvas(const SplashCanvas&) = delete;
    SplashCanvas& operator=(const SplashCanvas&) = delete;

    explicit operator bool() const noexcept { return m_dc != nullptr; }
    HDC Dc() const noexcept { return m_dc; }
    const SplashBitmap& Bitmap() const noexcept { return m_bitmap; }

    // Draws the text in the box's font, colour and alignment, clipped to the picture; a box
    // outside the picture or without area is skipped. With alpha the whole box then becomes
    // opaque, since GDI text leaves the alpha channel undefined.
    void DrawTextBox(const HB_TextBox& box, const std::wstring& text);

private:
    SplashBitmap m_bitmap;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// How the working bitmap goes to the layered window: per-pixel alpha when the picture has it,
// otherwise black as the transparent colour.
struct LayeredUpdate
{
    DWORD flags;
    COLORREF colorKey;
    BLENDFUNCTION blend;
};
LayeredUpdate LayeredUpdateFor(bool alpha) noexcept;

// DrawText's horizontal alignment for a box.
UINT TextAlignFormat(TextBoxAlign align) noexcept;
} // namespace Harbor_Base
