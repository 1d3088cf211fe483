/*
 * Draws text boxes onto a private copy of the splash picture through a memory device context, and
 * picks how the result goes to the layered window. The constructor selects the copy into the
 * context, and both the drawing and the destructor rely on that selection. A canvas whose setup
 * failed ignores drawing calls.
 */
#include "splash/SplashCanvas.h"

#include "splash/SplashGeometry.h"

namespace Harbor_Base
{
SplashCanvas::SplashCanvas(const SplashBitmap& picture) : m_bitmap(picture.Copy())
{
    if (!m_bitmap)
        return;
    m_dc = CreateCompatibleDC(nullptr);
    if (m_dc)
        m_previous = SelectObject(m_dc, m_bitmap.Handle());
}

SplashCanvas::~SplashCanvas()
{
    if (m_dc)
    {
        // The earlier bitmap goes back first: a bitmap still selected into a device context cannot
        // be deleted, and m_bitmap is destroyed after this body.
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
}

void SplashCanvas::DrawTextBox(const HB_TextBox& box, const std::wstring& text)
{
    if (!m_dc)
        return;
    const std::optional<RECT> area = ClipTextBox(box.Rect, m_bitmap.Size());
    if (!area)
        return;
    RECT rect = *area;

    SetBkMode(m_dc, TRANSPARENT);
    SetTextColor(m_dc, box.Font.color);
    HFONT font = CreateFontIndirectW(&box.Font.font);
    HGDIOBJ previous = font ? SelectObject(m_dc, font) : nullptr;
    DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &rect, TextAlignFormat(box.align));
    if (font)
    {
        SelectObject(m_dc, previous);
        DeleteObject(font);
    }
    m_bitmap.MakeOpaque(*area);
}

LayeredUpdate LayeredUpdateFor(bool alpha) noexcept
{
    if (alpha)
        return LayeredUpdate{ULW_ALPHA, 0, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}};
    return LayeredUpdate{ULW_COLORKEY, RGB(0, 0, 0), BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}};
}

UINT TextAlignFormat(TextBoxAlign align) noexcept
{
    switch (align)
    {
    case TextBoxAlign::Center:
        return DT_CENTER;
    case TextBoxAlign::Right:
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}
} // namespace Harbor_Base
