/*
 * Subclasses a frame window so that its side and bottom borders are painted over in the paint
 * manager's frame colour after the system has drawn them. ThemeFrame installs the subclass and
 * registers the window; UnthemeFrame, or the window's own WM_NCDESTROY, undoes both. No flag is
 * kept: a frame counts as themed exactly while the subclass is on it, which makes repeated calls
 * harmless.
 */
#include "toolkit/FrameTheme.h"

#include "toolkit/PaintManager.h"

#include <commctrl.h>

namespace Toolkit::Detail
{
namespace
{
constexpr UINT_PTR FrameThemeSubclass = 0x58545046; // 'XTPF'

// Paints the window's border (the non-client area outside the caption) in the frame colour.
void PaintBorder(HWND frame)
{
    RECT window{}, client{};
    GetWindowRect(frame, &window);
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // A window DC has its origin at the window's corner, so both rectangles move there. The client
    // goes first, because the next line zeroes the window's left and top. A window at
    // (100,100)-(500,400) with its client at (108,131)-(492,392) gives (0,0)-(400,300) and
    // (8,31)-(392,292).
    OffsetRect(&client, -window.left, -window.top);
    OffsetRect(&window, -window.left, -window.top);
    if (EqualRect(&window, &client))
        return;
    HDC dc = GetWindowDC(frame);
    if (!dc)
        return;
    HRGN outer = CreateRectRgnIndirect(&window), inner = CreateRectRgnIndirect(&client);
    CombineRgn(outer, outer, inner, RGN_DIFF);
    // The caption keeps its system look; the sides and the bottom take the theme's colour.
    RECT caption = window;
    // Everything above the client is left out, a menu bar included, not just the title. With a
    // client top of 31, painting starts at y = 31.
    caption.bottom = client.top;
    HRGN top = CreateRectRgnIndirect(&caption);
    CombineRgn(outer, outer, top, RGN_DIFF);
    HBRUSH brush = CreateSolidBrush(XTPPaintManager()->GetColors().frameBorder);
    FillRgn(dc, outer, brush);
    DeleteObject(brush);
    DeleteObject(top);
    DeleteObject(inner);
    DeleteObject(outer);
    ReleaseDC(frame, dc);
}

LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // Default handling comes first: it draws the system border, which would otherwise cover the
    // themed one.
    LRESULT result = DefSubclassProc(frame, message, wParam, lParam);
    switch (message)
    {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        PaintBorder(frame);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(frame, FrameProc, FrameThemeSubclass);
        XTPUnregisterThemedWindow(frame);
        break;
    }
    return result;
}

void Refresh(HWND frame)
{
    // SWP_FRAMECHANGED makes the window recalculate its non-client area without moving; the redraw
    // then brings a WM_NCPAINT, so the border changes at once.
    SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}
} // namespace

void ThemeFrame(HWND frame)
{
    if (!IsWindow(frame) || IsFrameThemed(frame))
        return;
    if (SetWindowSubclass(frame, FrameProc, FrameThemeSubclass, 0))
    {
        XTPRegisterThemedWindow(frame);
        Refresh(frame);
    }
}

void UnthemeFrame(HWND frame) noexcept
{
    if (!IsWindow(frame) || !IsFrameThemed(frame))
        return;
    RemoveWindowSubclass(frame, FrameProc, FrameThemeSubclass);
    XTPUnregisterThemedWindow(frame);
    Refresh(frame);
}

bool IsFrameThemed(HWND frame) noexcept
{
    DWORD_PTR data = 0;
    return GetWindowSubclass(frame, FrameProc, FrameThemeSubclass, &data) != FALSE;
}
} // namespace Toolkit::Detail
