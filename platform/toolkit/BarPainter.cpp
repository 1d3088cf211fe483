/*
 * Draws a bar from a finished BarGeometry, back to front: background, border, gripper, then the
 * controls one by one, and the expand button last. Positions come from the layout, while ShowsIcon
 * and ShowsCaption are asked again to decide what goes into each button. Colours and the font come
 * from the global paint manager, and the hot and pressed items from BarPaintState. Edit and combo
 * boxes get only their label here. Nothing is kept between calls, and the helpers release the GDI
 * objects they create.
 */
#include "toolkit/BarPainter.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"

#include <algorithm>

namespace Toolkit::Detail
{
namespace
{
// These must equal SplitArrowWidth and ArrowWidth in the layout, because ControlSize reserves
// exactly this room for the arrows.
constexpr int SplitArrow = 12;
constexpr int Arrow = 11;

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Gradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical)
{
    if (from == to)
    {
        Fill(dc, rect, from);
        return;
    }
    // GradientFill takes 16-bit channels, hence the shift: 0x80 becomes 0x8000. The two vertices
    // are opposite corners of the rectangle.
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
         static_cast<COLOR16>(GetBValue(from) << 8), 0},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
         static_cast<COLOR16>(GetBValue(to) << 8), 0},
    };
    GRADIENT_RECT index{0, 1};
    GradientFill(dc, vertices, 2, &index, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// LineTo leaves out its end point, so x2 and y2 are exclusive, and callers can pass a rectangle's
// right or bottom edge as it stands.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // A pen still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A small filled triangle pointing down (or right), centred in the rectangle.
void DropArrow(HDC dc, const RECT& rect, COLORREF color, bool right = false)
{
    // Three strokes of 5, 3 and 1 pixels form the triangle. Pointing down from cx, the first
    // covers cx - 2 to cx + 2 at cy - 1 and the last is the single pixel at cy + 1.
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    for (int i = 0; i < 3; ++i)
        if (right)
            Line(dc, cx - 1 + i, cy - 2 + i, cx - 1 + i, cy + 3 - i, color);
        else
            Line(dc, cx - 2 + i, cy - 1 + i, cx + 3 - i, cy - 1 + i, color);
}

// Paints nothing for a button at rest, so the bar's background shows through. In the flat look
// pressed wins, then hot, then checked, so a checked button under the pointer takes the hot
// colour.
void ButtonFace(HDC dc, const RECT& rect, const XTPBarColors& colors, bool hot, bool pressed, bool checked)
{
    if (!hot && !pressed && !checked)
        return;
    if (colors.raisedButtons)
    {
        // DrawEdge wants a rectangle it may modify, so it gets a copy.
        RECT edge = rect;
        if (checked && !hot)
            Fill(dc, rect, colors.buttonChecked);
        DrawEdge(dc, &edge, pressed || checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        return;
    }
    Fill(dc, rect, pressed ? colors.buttonPressed : checked && !hot ? colors.buttonChecked : colors.buttonHot);
    Frame(dc, rect, colors.buttonHotBorder);
}

void Text(HDC dc, const wchar_t* text, RECT rect, UINT format, COLORREF color, bool mnemonics)
{
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    // The caption is passed with its ampersands: DrawTextW takes them as mnemonic marks, and
    // DT_HIDEPREFIX only suppresses the underline. The DC's current font is used, so the caller
    // selects it first.
    DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOCLIP | (mnemonics ? 0 : DT_HIDEPREFIX));
}

// Can return null, in which case PaintBar leaves the icon out.
const CXTPImageManagerIcon* IconOf(const CXTPControl& control, const CXTPCommandBar& bar, int width)
{
    CXTPCommandBars* bars = bar.GetCommandBars();
    const CXTPImageManager* images = bars ? bars->GetImageManager() : XTPImageManager();
    return images ? images->GetImage(static_cast<UINT>(control.GetIconId()), width) : nullptr;
}
} // namespace

// The arrow part is the last 12 pixels along the bar: a control from 10 to 50 in a horizontal bar
// has its arrow at 38 to 50.
RECT SplitArrowRect(const RECT& control, bool horizontal)
{
    return horizontal ? RECT{control.right - SplitArrow, control.top, control.right, control.bottom}
                      : RECT{control.left, control.bottom - SplitArrow, control.right, control.bottom};
}

void DrawCommandIcon(HDC dc, const CXTPImageManagerIcon& icon, const RECT& at, bool enabled, XTPImageState state)
{
    // A disabled icon uses the faded bitmap whatever the state argument says.
    HBITMAP bitmap = enabled ? icon.GetAlphaBitmap(state) : icon.GetFadedBitmap();
    if (!bitmap)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    // AC_SRC_ALPHA expects colours already multiplied by alpha. The constant 255 adds no further
    // fading, and the bitmap is stretched if the target differs from the icon's size.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, source, 0, 0, icon.GetWidth(),
               icon.GetHeight(), blend);
    // A bitmap can be selected into only one DC at a time, so it is released here for the next
    // draw.
    SelectObject(source, previous);
    DeleteDC(source);
}

void PaintBar(HDC dc, const RECT& client, const CXTPCommandBar& bar, const BarGeometry& geometry,
              const BarPaintState& state)
{
    const XTPBarColors& colors = XTPPaintManager()->GetBarColors();
    const bool horizontal = geometry.horizontal;
    const bool menuBar = bar.GetType() == xtpBarTypeMenuBar;
    const BarMetrics metrics = MetricsOf(bar);

    // The gradient runs across the bar: top to bottom when horizontal, left to right when
    // vertical.
    if (menuBar)
        Fill(dc, client, colors.menuBarFace);
    else
        Gradient(dc, client, colors.barFace, colors.barFaceEnd, horizontal);
    if (!menuBar && bar.GetType() != xtpBarTypeRibbon)
    {
        // A bar stands out from the dock bar by its lower (right) border.
        if (horizontal)
            Line(dc, client.left, client.bottom - 1, client.right, client.bottom - 1, colors.barBorder);
        else
            Line(dc, client.right - 1, client.top, client.right - 1, client.bottom, colors.barBorder);
    }

    if (!IsRectEmpty(&geometry.gripper))
    {
        const RECT& g = geometry.gripper;
        // Dots are 2 pixels square and 4 apart, and the bound keeps room for their highlight. A
        // gripper from 2 to 24 gets five, at 4, 8, 12, 16 and 20.
        for (int along = (horizontal ? g.top : g.left) + 2; along + 2 <= (horizontal ? g.bottom : g.right) - 1;
             along += 4)
        {
            RECT dot = horizontal ? RECT{g.left + 2, along, g.left + 4, along + 2} : RECT{along, g.top + 2, along + 2, g.top + 4};
            Fill(dc, dot, colors.gripper);
            OffsetRect(&dot, 1, 1);
            Fill(dc, dot, RGB(255, 255, 255));
            OffsetRect(&dot, -1, -1);
            // The white highlight, one pixel down and right, covers a corner of the dot, so the
            // dot is painted again on top.
            Fill(dc, dot, colors.gripper);
        }
    }

    HGDIOBJ oldFont = SelectObject(dc, XTPPaintManager()->GetRegularFont());
    for (const ControlPlace& place : geometry.controls)
    {
        // Controls that did not fit have an empty rectangle and must not be drawn.
        if (!place.fits)
            continue;
        const CXTPControl& control = *place.control;
        const RECT& r = place.rect;
        if (place.hasSeparator)
        {
            const RECT& s = place.separator;
            if (horizontal)
            {
                // A dark and a white line side by side look engraved. Both lie within the 6-pixel
                // gap the layout leaves before the control.
                Line(dc, s.left, s.top + 2, s.left, s.bottom - 2, colors.separator);
                Line(dc, s.left + 1, s.top + 2, s.left + 1, s.bottom - 2, RGB(255, 255, 255));
            }
            else
            {
                Line(dc, s.left + 2, s.top, s.right - 2, s.top, colors.separator);
                Line(dc, s.left + 2, s.top + 1, s.right - 2, s.top + 1, RGB(255, 255, 255));
            }
        }
        const bool enabled = control.GetEnabled() != FALSE;
        const bool checked = control.GetChecked() != 0;
        // A disabled control shows neither hot nor pressed, even if the state points to it.
        const bool hot = enabled && state.hot == &control;
        const bool pressed = enabled && state.pressed == &control;
        const COLORREF textColor = enabled ? colors.text : colors.textDisabled;
        const XTPControlType type = control.GetType();

        if (type == xtpControlTypeLabel)
        {
            Text(dc, control.GetCaption(), r, DT_LEFT | DT_VCENTER, textColor, state.showMnemonics);
            continue;
        }
        if (type == xtpControlTypeComboBox || type == xtpControlTypeEdit)
        {
            // The box is a window of its own; its label stands before it.
            const auto* edit = dynamic_cast<const CXTPControlEdit*>(&control);
            const auto* combo = dynamic_cast<const CXTPControlComboBox*>(&control);
            const int width = edit ? edit->GetWidth() : combo ? combo->GetWidth() : 0;
            const bool label = edit ? edit->IsLabelShown() != FALSE : combo && combo->GetLabelWidth() > 0;
            if (label)
            {
                // The box takes the last width pixels of the place. In a place of 144 with a box
                // of 100, the label gets the first 44, which include the gap.
                RECT labelRect{r.left, r.top, r.right - width, r.bottom};
                Text(dc, control.GetCaption(), labelRect, DT_LEFT | DT_VCENTER, textColor, state.showMnemonics);
            }
            continue;
        }

        ButtonFace(dc, r, colors, hot, pressed, checked);
        // The line between button and arrow appears only while the button is hot or pressed.
        if (type == xtpControlTypeSplitButtonPopup && (hot || pressed) && !menuBar)
        {
            const RECT arrow = SplitArrowRect(r, horizontal);
            if (horizontal)
                Line(dc, arrow.left, r.top + 1, arrow.left, r.bottom - 1, colors.buttonHotBorder);
            else
                Line(dc, r.left + 1, arrow.top, r.right - 1, arrow.top, colors.buttonHotBorder);
        }

        RECT content = r;
        InflateRect(&content, -3, -3);
        const bool popupArrow = !menuBar && (type == xtpControlTypePopup || type == xtpControlTypeButtonPopup ||
                                             type == xtpControlTypeSplitButtonPopup);
        if (popupArrow)
        {
            RECT arrow = type == xtpControlTypeSplitButtonPopup ? SplitArrowRect(r, horizontal)
                         : horizontal ? RECT{r.right - Arrow, r.top, r.right, r.bottom}
                                      : RECT{r.left, r.bottom - Arrow, r.right, r.bottom};
            DropArrow(dc, arrow, textColor);
            // Taking the arrow's part off the content first keeps the icon centred in what
            // remains: a popup from 0 to 33 leaves 3 to 22, and a 16-pixel icon starts at 4.
            if (horizontal)
                content.right = arrow.left;
            else
                content.bottom = arrow.top;
        }
        const bool icon = ShowsIcon(control, bar);
        // In a vertical bar a caption is drawn only for a control without an icon; one with both
        // shows just the icon.
        const bool caption = ShowsCaption(control, bar) && *control.GetCaption() && (horizontal || !icon);
        const bool below = icon && caption &&
                           (control.GetStyle() == xtpButtonStyleIconAndCaptionBelow ||
                            (control.GetStyle() == xtpButtonStyleAutomatic && bar.IsTextBelowIcons()));
        if (icon)
            if (const CXTPImageManagerIcon* picture = IconOf(control, bar, metrics.icon.cx))
            {
                RECT at{};
                // Under the icon the caption needs the rest of the height, so the icon sits at the
                // top; beside a caption it stands at the left, and alone it is centred both ways.
                if (below)
                    at.left = (content.left + content.right - metrics.icon.cx) / 2, at.top = content.top;
                else if (caption)
                    at.left = content.left, at.top = (content.top + content.bottom - metrics.icon.cy) / 2;
                else
                    at.left = (content.left + content.right - metrics.icon.cx) / 2,
                    at.top = (content.top + content.bottom - metrics.icon.cy) / 2;
                at.right = at.left + metrics.icon.cx;
                at.bottom = at.top + metrics.icon.cy;
                const XTPImageState imageState = !enabled         ? xtpImageDisabled
                                                 : pressed        ? xtpImagePressed
                                                 : hot            ? xtpImageHot
                                                 : checked        ? xtpImageChecked
                                                                  : xtpImageNormal;
                // An icon without a picture for this state falls back to its normal one.
                DrawCommandIcon(dc, *picture, at, enabled, picture->HasState(imageState) ? imageState : xtpImageNormal);
                // The caption gets what the icon leaves, so this step has to come before the text
                // is drawn.
                if (below)
                    content.top = at.bottom + 2;
                else if (caption)
                    content.left = at.right + 4;
            }
        // DT_VCENTER works only for single-line text, a flag that Text adds itself.
        if (caption)
            Text(dc, control.GetCaption(), content, (below ? DT_CENTER | DT_TOP : (icon ? DT_LEFT : DT_CENTER) | DT_VCENTER),
                 textColor, state.showMnemonics);
    }
    // The caller gets its DC back with the font it had selected.
    SelectObject(dc, oldFont);

    if (!IsRectEmpty(&geometry.expandButton))
    {
        const RECT& e = geometry.expandButton;
        ButtonFace(dc, e, colors, state.expandHot, state.expandPressed, false);
        // The expand button: a chevron when controls are hidden, and the drop arrow.
        RECT arrow = e;
        // The arrow sits in the last 12 pixels across the bar, which leaves the other end free for
        // the chevron.
        if (horizontal)
            arrow.top = arrow.bottom - 12;
        else
            arrow.left = arrow.right - 12;
        DropArrow(dc, arrow, colors.text);
        if (geometry.anyHidden)
        {
            // Two marks, 4 pixels apart, each of two strokes. The second stroke aims at x - 1
            // because LineTo omits the end point: with x 124 and y 6 the mark starts at (124, 6),
            // turns at (126, 8) and ends at (124, 10).
            const int x = (e.left + e.right) / 2 - 3, y = e.top + 5;
            for (int i = 0; i < 2; ++i)
            {
                Line(dc, x + 4 * i, y, x + 4 * i + 2, y + 2, colors.text);
                Line(dc, x + 4 * i + 2, y + 2, x + 4 * i - 1, y + 5, colors.text);
            }
        }
    }
}
} // namespace Toolkit::Detail
