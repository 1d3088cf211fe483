/*
 * Computes how large a bar's controls are and where they stand, without drawing anything.
 * LayoutBar fetches the metrics, asks ControlSize for each visible control, places the controls
 * line by line, and then settles separators, right alignment, gripper and expand button.
 * ControlSize relies on ShowsIcon and ShowsCaption, which the painter also calls, so the room
 * reserved and the content drawn follow the same decisions. BarExtent reduces a layout to its size
 * and treats ribbons separately.
 */
#include "toolkit/BarLayout.h"

#include "toolkit/BarsWindows.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"

#include <algorithm>
#include <unordered_map>

namespace Toolkit::Detail
{
namespace
{
// The painter insets a button's content by the same 3 pixels and leaves the same 4 between an icon
// and the caption beside it. Change these together with the literals in PaintBar.
constexpr int ButtonPadding = 3;  // around an icon or a caption, inside the button
constexpr int IconTextGap = 4;
constexpr int ArrowWidth = 11;    // a popup's drop-down arrow
constexpr int SplitArrowWidth = 12;

const CXTPCommandBarsOptions* OptionsOf(const CXTPCommandBar& bar)
{
    CXTPCommandBars* bars = bar.GetCommandBars();
    return bars ? bars->GetCommandBarsOptions() : nullptr;
}

// A bar that belongs to no command bars falls back to the global image manager, so it can still
// show icons.
const CXTPImageManager* ImagesOf(const CXTPCommandBar& bar)
{
    CXTPCommandBars* bars = bar.GetCommandBars();
    return bars ? bars->GetImageManager() : XTPImageManager();
}

bool StandsUprightOnly(const CXTPControl& control)
{
    // Boxes and labels do not stand in an upright bar: they go to the expand button there.
    const XTPControlType type = control.GetType();
    return type == xtpControlTypeComboBox || type == xtpControlTypeEdit || type == xtpControlTypeLabel;
}
} // namespace

// Drops single ampersands, keeps one of a doubled pair and stops at a tab: "Save &As\tF12" becomes
// "Save As" and "A && B" becomes "A & B". A null caption gives an empty string.
std::wstring PlainCaption(const wchar_t* caption)
{
    std::wstring plain;
    if (!caption)
        return plain;
    for (const wchar_t* c = caption; *c; ++c)
    {
        if (*c == L'&')
        {
            if (c[1] == L'&')
                plain += *++c;
            continue;
        }
        if (*c == L'\t')
            break; // a key text after the tab is not part of the caption
        plain += *c;
    }
    return plain;
}

SIZE TextExtent(const std::wstring& text, bool bold)
{
    // Bars are laid out often (docking, every frame layout, every bar window's size): the widths
    // of their captions are measured once per font. GUI thread only, as every bar.
    struct Measurer
    {
        // The memory DC lives as long as the static Measurer and keeps the current font selected
        // between calls, so a cache miss needs only the measuring call.
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = nullptr;
        int height = 0;
        std::unordered_map<std::wstring, LONG> widths;
    };
    // Regular and bold text have separate caches; with one, switching between the fonts would
    // clear the widths each time.
    static Measurer regular, strong;
    Measurer& m = bold ? strong : regular;
    CXTPPaintManager* paint = XTPPaintManager();
    HFONT font = bold ? paint->GetRegularBoldFont() : paint->GetRegularFont();
    // Widths are valid for one font only, so a new font handle empties the cache and renews the
    // line height. The 8192 limit keeps changing captions from growing it without end.
    if (font != m.font || m.widths.size() > 8192)
    {
        m.font = font;
        m.widths.clear();
        SelectObject(m.dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(m.dc, &metrics);
        m.height = metrics.tmHeight;
    }
    // Empty text still reports the line height with width 0, which MetricsOf uses to get the text
    // height.
    SIZE size{0, m.height};
    if (text.empty())
        return size;
    auto found = m.widths.find(text);
    if (found == m.widths.end())
    {
        SIZE measured{};
        GetTextExtentPoint32W(m.dc, text.c_str(), static_cast<int>(text.size()), &measured);
        found = m.widths.emplace(text, measured.cx).first;
    }
    size.cx = found->second;
    return size;
}

BarMetrics MetricsOf(const CXTPCommandBar& bar)
{
    BarMetrics metrics{};
    // These 16 x 16 icons apply when the bar has no options to ask. Margin, gripper, separator and
    // expand sizes keep the defaults of BarMetrics.
    metrics.icon = {16, 16};
    if (const CXTPCommandBarsOptions* options = OptionsOf(bar))
    {
        // Menus and popups keep the small icons; large icons are for tool bars.
        const bool large = options->bLargeIcons && bar.GetType() == xtpBarTypeNormal;
        metrics.icon = large ? options->szLargeIcons : options->szIcons;
        if (bar.GetType() == xtpBarTypePopup)
            metrics.icon = options->szPopupIcons;
    }
    // The clamp keeps an unset or extreme icon size in the options from collapsing or bloating the
    // bar.
    metrics.icon.cx = std::clamp<LONG>(metrics.icon.cx, 8, 128);
    metrics.icon.cy = std::clamp<LONG>(metrics.icon.cy, 8, 128);
    metrics.textHeight = TextExtent(L"").cy;
    return metrics;
}

bool ShowsIcon(const CXTPControl& control, const CXTPCommandBar& bar)
{
    const XTPButtonStyle style = control.GetStyle();
    if (style == xtpButtonStyleCaption || style == xtpButtonStyleCaptionAndDescription)
        return false;
    // A menu bar shows an icon only when the style asks for one explicitly; the automatic style
    // there gives text alone.
    if (bar.GetType() == xtpBarTypeMenuBar && style != xtpButtonStyleIcon && style != xtpButtonStyleIconAndCaption)
        return false;
    const CXTPImageManager* images = ImagesOf(bar);
    return images && images->Lookup(static_cast<UINT>(control.GetIconId()));
}

bool ShowsCaption(const CXTPControl& control, const CXTPCommandBar& bar)
{
    switch (control.GetStyle())
    {
    case xtpButtonStyleIcon:
        // An icon-only control whose icon cannot be found shows its caption instead of an empty
        // button.
        return !ShowsIcon(control, bar);
    case xtpButtonStyleCaption:
    case xtpButtonStyleIconAndCaption:
    case xtpButtonStyleIconAndCaptionBelow:
    case xtpButtonStyleCaptionAndDescription:
        return true;
    default:
        // Automatic: the menu bar and text-below bars show captions; tool bars show icons, and
        // captions only for controls without one.
        return bar.GetType() == xtpBarTypeMenuBar || bar.IsTextBelowIcons() || !ShowsIcon(control, bar);
    }
}

// Returns the size in bar coordinates, so for a vertical bar cx is across the bar and cy along it.
// Widths are first added up as for a horizontal bar and exchanged near the end.
SIZE ControlSize(const CXTPControl& control, const CXTPCommandBar& bar, bool horizontal, const BarMetrics& metrics)
{
    const XTPControlType type = control.GetType();
    // With a text height of 15 this is 15 + 6 + 2 = 23, against an iconBox of 22 for 16-pixel
    // icons. Taking the larger keeps labels and boxes in step with the buttons beside them.
    const int textBox = metrics.textHeight + 2 * ButtonPadding + 2;
    const int iconBox = metrics.icon.cy + 2 * ButtonPadding;
    const std::wstring caption = PlainCaption(control.GetCaption());
    const int textWidth = caption.empty() ? 0 : TextExtent(caption).cx;

    if (type == xtpControlTypeLabel)
        return {textWidth + 2 * ButtonPadding + 2, std::max(textBox, iconBox)};
    if (type == xtpControlTypeComboBox || type == xtpControlTypeEdit)
    {
        int width = 0;
        bool label = false;
        int labelWidth = 0;
        if (auto* combo = dynamic_cast<const CXTPControlComboBox*>(&control))
        {
            width = combo->GetWidth();
            labelWidth = combo->GetLabelWidth();
            label = labelWidth > 0;
        }
        else if (auto* edit = dynamic_cast<const CXTPControlEdit*>(&control))
        {
            width = edit->GetWidth();
            labelWidth = edit->GetLabelWidth();
            label = edit->IsLabelShown() != FALSE;
        }
        // The control's own width covers the box alone, and the label is added before it. A box of
        // 100 with a label of 40 takes 144. A label width of 0 on an edit means the caption's
        // measured width.
        if (label)
            width += (labelWidth > 0 ? labelWidth : textWidth) + IconTextGap;
        return {width, std::max(textBox + 2, iconBox)};
    }

    const bool icon = ShowsIcon(control, bar);
    const bool text = ShowsCaption(control, bar) && textWidth > 0;
    // PaintBar repeats this test to place the caption, so both must change together.
    const bool below = text && icon &&
                       (control.GetStyle() == xtpButtonStyleIconAndCaptionBelow ||
                        (control.GetStyle() == xtpButtonStyleAutomatic && bar.IsTextBelowIcons()));
    int width = 2 * ButtonPadding;
    int height = 2 * ButtonPadding;
    if (below)
    {
        // With a 16-pixel icon, a caption 30 wide and text 15 high, this branch gives 6 + 34 = 40
        // by 6 + 16 + 4 + 15 = 41. Beside the icon the same caption gives 62 by 22.
        width += std::max<int>(metrics.icon.cx, textWidth + 4);
        height += metrics.icon.cy + IconTextGap + metrics.textHeight;
    }
    else
    {
        if (icon)
            width += metrics.icon.cx;
        if (text && horizontal)
            width += textWidth + (icon ? IconTextGap : 0) + 6;
        // A button with nothing to show, or with only a caption in a vertical bar, still gets the
        // width of an icon.
        if (!icon && (!text || !horizontal))
            width += std::max<int>(metrics.icon.cx, text && horizontal ? 0 : metrics.icon.cx);
        height += std::max<int>(icon ? metrics.icon.cy : 0, metrics.textHeight);
        if (bar.GetType() == xtpBarTypeMenuBar)
            height = std::max(height, textBox);
    }
    if (bar.GetType() != xtpBarTypeMenuBar)
    {
        if (type == xtpControlTypeSplitButtonPopup)
            width += SplitArrowWidth;
        else if (type == xtpControlTypePopup || type == xtpControlTypeButtonPopup)
            width += ArrowWidth;
    }
    // The exchange turns the arrow's room into length along the bar: an icon popup of 33 by 22
    // becomes 22 wide and 33 high. Both expressions belong to the if, joined by the comma.
    if (!horizontal)
        std::swap(width, height), width = std::max<int>(width, iconBox);
    return {std::max(width, 8), std::max(height, 8)};
}

BarGeometry LayoutBar(const CXTPCommandBar& bar, bool horizontal, int length)
{
    BarGeometry geometry;
    geometry.horizontal = horizontal;
    const BarMetrics metrics = MetricsOf(bar);
    const auto* toolBar = dynamic_cast<const CXTPToolBar*>(&bar);
    const bool floating = toolBar && !toolBar->GetDockBar();
    const bool gripper = bar.GetShowGripper() && !floating && bar.GetType() != xtpBarTypePopup &&
                         bar.GetType() != xtpBarTypeRibbon && !(bar.GetFlags() & xtpFlagNoMovable);
    const bool hideWrap = (bar.GetFlags() & xtpFlagHideWrap) != 0;
    const CXTPCommandBarsOptions* options = OptionsOf(bar);
    const bool expandAlways = options && options->bShowExpandButtonAlways;
    const bool expandAllowed = toolBar && toolBar->IsExpandButtonVisible() && bar.GetType() == xtpBarTypeNormal;

    // Along (x for a horizontal bar) and across (y).
    int start = metrics.margin + (gripper ? metrics.gripper : 0);
    // A limit of 0 means unlimited. The expand button's room is held back whenever the button is
    // allowed, because only the loop finds out whether something gets hidden. A length of 200
    // leaves 200 - 2 - 13 = 185.
    const int limit = length > 0 ? length - metrics.margin - (expandAllowed ? metrics.expand : 0) : 0;
    int along = start;
    int lineStart = metrics.margin;
    int lineThickness = 0;
    int widest = 0;
    // Indexes rather than pointers, since geometry.controls may reallocate while the line grows.
    std::vector<size_t> line; // indexes of the current line's controls
    auto place = [&](ControlPlace& p, SIZE size, int at, int across) {
        p.rect = horizontal ? RECT{at, across, at + size.cx, across + size.cy}
                            : RECT{across, at, across + size.cx, at + size.cy};
    };
    auto endLine = [&] {
        // Every control of the line stands in the middle across it.
        for (size_t index : line)
        {
            RECT& r = geometry.controls[index].rect;
            const int thickness = horizontal ? r.bottom - r.top : r.right - r.left;
            const int shift = (lineThickness - thickness) / 2;
            if (horizontal)
                OffsetRect(&r, 0, shift);
            else
                OffsetRect(&r, shift, 0);
        }
        line.clear();
    };

    const CXTPControls* controls = bar.GetControls();
    for (int i = 0; i < controls->GetCount(); ++i)
    {
        CXTPControl* control = controls->GetAt(i);
        // A ribbon's group controls stand in its groups, not in its own row.
        if (!control->IsVisible() || control->GetRibbonGroup())
            continue;
        ControlPlace p{control, {}};
        SIZE size = ControlSize(*control, bar, horizontal, metrics);
        const int step = horizontal ? size.cx : size.cy;
        const int thickness = horizontal ? size.cy : size.cx;
        // The first control of a line gets no separator, even when it begins a group.
        const bool separator = control->GetBeginGroup() && along > start;
        int at = along + (separator ? metrics.separator : 0);
        // The last condition lets a control longer than the whole bar stand alone on its line
        // instead of wrapping again.
        const bool overflow = limit > 0 && at + step > limit && along > start;
        if (overflow && hideWrap)
        {
            p.fits = false;
            geometry.anyHidden = true;
            geometry.controls.push_back(p);
            along = limit; // nothing after it fits either
            continue;
        }
        if (!horizontal && StandsUprightOnly(*control))
        {
            p.fits = false;
            geometry.anyHidden = true;
            geometry.controls.push_back(p);
            continue;
        }
        if (overflow || (control->GetFlags() & xtpFlagWrapRow && along > start))
        {
            endLine();
            lineStart += lineThickness;
            lineThickness = 0;
            along = start;
            at = along;
        }
        else if (separator)
        {
            // The line has no extent across the bar yet, as centring may still move the control;
            // the loop after endLine fills it in. With along at 50, the separator stands at 53 and
            // the control starts at 56.
            const int mid = along + metrics.separator / 2;
            p.separator = horizontal ? RECT{mid, lineStart, mid + 1, lineStart} : RECT{lineStart, mid, lineStart, mid + 1};
            p.hasSeparator = true;
        }
        place(p, size, at, lineStart);
        along = at + step;
        widest = std::max(widest, along);
        lineThickness = std::max(lineThickness, thickness);
        // The index is taken before the push, when the vector's size equals the position the
        // control will get.
        line.push_back(geometry.controls.size());
        geometry.controls.push_back(p);
    }
    // The loop closes a line only when another begins, so the last one is centred here.
    endLine();
    // Separators run across their line.
    for (ControlPlace& p : geometry.controls)
    {
        if (!p.hasSeparator)
            continue;
        if (horizontal)
            p.separator.top = p.rect.top, p.separator.bottom = p.rect.bottom;
        else
            p.separator.left = p.rect.left, p.separator.right = p.rect.right;
    }

    // Reached only when no control was placed; the bar then keeps the height of one icon row.
    if (lineThickness == 0)
        lineThickness = metrics.icon.cy + 2 * ButtonPadding;
    const int across = lineStart + lineThickness + metrics.margin;
    const bool expand = expandAllowed && (expandAlways || geometry.anyHidden);
    int alongTotal = std::max(widest, start) + (expand ? metrics.expand : 0) + metrics.margin;
    // A stretched bar, or one that hides controls, fills the given length; others stay as long as
    // their content.
    if (length > 0 && ((bar.GetFlags() & xtpFlagStretched) || (hideWrap && geometry.anyHidden)))
        alongTotal = length;
    // Right-aligned controls go to the far end of the first line.
    if (length > 0 && horizontal)
    {
        // Walking backwards keeps the bar order. With end at 298, two buttons 22 wide land at 276
        // to 298 and 254 to 276. Controls are only moved towards the far end, never back.
        int end = alongTotal - metrics.margin - (expand ? metrics.expand : 0);
        for (auto p = geometry.controls.rbegin(); p != geometry.controls.rend(); ++p)
            if (p->fits && (p->control->GetFlags() & xtpFlagRightAlign) && p->rect.top == metrics.margin)
            {
                const int width = p->rect.right - p->rect.left;
                if (p->rect.left < end - width)
                    OffsetRect(&p->rect, end - width - p->rect.left, 0);
                end = p->rect.left;
            }
    }
    geometry.size = horizontal ? SIZE{alongTotal, across} : SIZE{across, alongTotal};
    if (gripper)
        geometry.gripper = horizontal ? RECT{1, metrics.margin, 1 + metrics.gripper - 2, across - metrics.margin}
                                      : RECT{metrics.margin, 1, across - metrics.margin, 1 + metrics.gripper - 2};
    // For an alongTotal of 135 the button spans 121 to 134, one pixel short of the bar's edge.
    if (expand)
        geometry.expandButton = horizontal ? RECT{alongTotal - metrics.expand - 1, 1, alongTotal - 1, across - 1}
                                           : RECT{1, alongTotal - metrics.expand - 1, across - 1, alongTotal - 1};
    return geometry;
}
SIZE BarExtent(const CXTPToolBar& bar, bool horizontal, int length)
{
    if (bar.GetType() == xtpBarTypeRibbon)
    {
        // A ribbon is measured by its window, not by LayoutBar, and the horizontal argument plays
        // no part. The minimum of 200 also covers a length of 0.
        CXTPCommandBars* bars = bar.GetCommandBars();
        BarsWindows* windows = bars ? bars->GetWindows() : nullptr;
        const int height = windows ? windows->RibbonHeight(bar) : 0;
        return {std::max(length, 200), height > 0 ? height : RibbonHeightEstimate};
    }
    return LayoutBar(bar, horizontal, length).size;
}
} // namespace Toolkit::Detail
