/*
 * Tool bars report where they stand and which way they run, and a dock bar arranges them in rows
 * along one frame edge. Docking and removing edit only the rows of bar-and-offset entries; the
 * bars' rectangles follow when Layout next runs. Each docked bar also points back to its dock bar,
 * so the entry and the pointer have to change together. Layout writes the offsets it settled on
 * back into the entries, and later docking compares against those.
 */
#include "toolkit/ToolBar.h"

#include "toolkit/BarLayout.h"
#include "toolkit/CommandBars.h"
#include "toolkit/PropExchange.h"

#include <algorithm>

XTP_IMPLEMENT_BAR_CLASS(CXTPToolBar)
XTP_IMPLEMENT_BAR_CLASS(CXTPMenuBar)

void CXTPToolBar::ShowExpandButton(BOOL on) noexcept
{
    m_expandButton = on ? TRUE : FALSE;
    NotifyChanged();
}

void CXTPToolBar::SetVisible(BOOL visible) noexcept
{
    CXTPCommandBar::SetVisible(visible);
}

void CXTPToolBar::GetWindowRect(RECT* rect) const noexcept
{
    if (!rect)
        return;
    *rect = m_dockBar ? m_rect : m_floatRect;
    CXTPCommandBars* bars = GetCommandBars();
    HWND site = bars ? bars->GetSite() : nullptr;
    if (m_dockBar && site && IsWindow(site))
        MapWindowPoints(site, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

BOOL CXTPToolBar::IsVerticalPosition() const noexcept
{
    if (m_dockBar)
        return m_dockBar->IsVerticalPosition();
    const XTPBarPosition position = GetPosition();
    return position == xtpBarPositionLeft || position == xtpBarPositionRight;
}

void CXTPToolBar::Copy(const CXTPCommandBar* from, BOOL recursive)
{
    CXTPCommandBar::Copy(from, recursive);
    if (auto* bar = dynamic_cast<const CXTPToolBar*>(from); bar && bar != this)
    {
        // Only the switches are taken over. The dock bar and both rectangles stay this bar's own,
        // so a copy never claims a place in a dock bar that has no entry for it.
        m_closeable = bar->m_closeable;
        m_customizeDialogPresent = bar->m_customizeDialogPresent;
        m_expandButton = bar->m_expandButton;
    }
}

void CXTPToolBar::DoPropExchange(CXTPPropExchange* px)
{
    CXTPCommandBar::DoPropExchange(px);
    PX_Bool(px, L"Closeable", m_closeable, TRUE);
    PX_Bool(px, L"CustomizeDialogPresent", m_customizeDialogPresent, TRUE);
    PX_Bool(px, L"ExpandButton", m_expandButton, TRUE);
}

// --- dock bar --------------------------------------------------------------------------------

std::vector<CXTPToolBar*> CXTPDockBar::GetRow(int row) const
{
    std::vector<CXTPToolBar*> bars;
    if (row >= 0 && row < GetRowCount())
        for (const Entry& entry : m_rows[static_cast<size_t>(row)])
            bars.push_back(entry.bar);
    return bars;
}

int CXTPDockBar::FindRow(const CXTPToolBar* bar) const noexcept
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        for (const Entry& entry : m_rows[row])
            if (entry.bar == bar)
                return static_cast<int>(row);
    return -1;
}

int CXTPDockBar::GetOffset(const CXTPToolBar* bar) const noexcept
{
    for (const auto& row : m_rows)
        for (const Entry& entry : row)
            if (entry.bar == bar)
                return entry.offset;
    return 0;
}

int CXTPDockBar::GetBarCount() const noexcept
{
    int count = 0;
    for (const auto& row : m_rows)
        count += static_cast<int>(row.size());
    return count;
}

// With rows {A}, {B}, {C}, docking A at row 2, offset 0, empties the first row for the moment, so
// 2 still means C's row and the result is {B}, {A, C}. Dropping the empty row first would put 2
// past the end and give A a new row of its own. No rectangle changes here; that takes a Layout.
void CXTPDockBar::DockBar(CXTPToolBar* bar, int row, int offset, bool newRow)
{
    if (!bar)
        return;
    // Out of its old place first, keeping an emptied row for now, so that `row` still counts
    // the rows as the caller saw them.
    if (bar->m_dockBar == this)
        for (auto& entries : m_rows)
            entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.bar == bar; }),
                          entries.end());
    else if (bar->m_dockBar)
        bar->m_dockBar->RemoveBar(bar);
    // A row past the end becomes the row count, which the next test turns into a new last row; a
    // negative one becomes 0.
    row = std::clamp(row, 0, GetRowCount());
    if (newRow || row >= GetRowCount())
        m_rows.insert(m_rows.begin() + row, std::vector<Entry>{});
    auto& entries = m_rows[static_cast<size_t>(row)];
    // A bar put where another stands takes its place: it goes before it (an offset before the
    // row's start counts as its start).
    auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.offset >= offset; });
    entries.insert(at, Entry{bar, std::max(offset, 0)});
    // This can shift the rows, so the `entries` reference must not be used after it.
    DropEmptyRows();
    bar->m_dockBar = this;
    bar->CXTPCommandBar::SetPosition(m_side);
}

void CXTPDockBar::DockBarAt(CXTPToolBar* bar, const RECT& rect)
{
    if (!bar)
        return;
    // Docking and removing leave the bands as the last layout made them, so they are computed
    // afresh, without moving a bar. A band includes its start but not its end: with bands 0 to 26
    // and 26 to 52, a middle of 26 or 30 joins row 1, -5 opens a new row before row 0, and 60
    // opens one after the last.
    LayoutRows(m_rect, false);
    const bool vertical = IsVerticalPosition();
    const int middle = vertical ? (rect.left + rect.right) / 2 : (rect.top + rect.bottom) / 2;
    const int offset = vertical ? rect.top - m_rect.top : rect.left - m_rect.left;
    int row = 0;
    bool newRow = true;
    for (size_t i = 0; i < m_bands.size(); ++i)
    {
        if (middle < m_bands[i].first)
            break;
        row = static_cast<int>(i) + 1;
        if (middle < m_bands[i].second)
        {
            row = static_cast<int>(i);
            newRow = false;
            break;
        }
    }
    DockBar(bar, row, offset, newRow);
}

void CXTPDockBar::RemoveBar(CXTPToolBar* bar) noexcept
{
    for (auto& row : m_rows)
        row.erase(std::remove_if(row.begin(), row.end(), [&](const Entry& e) { return e.bar == bar; }), row.end());
    DropEmptyRows();
    // The back pointer is cleared only if it names this dock bar, so a bar docked elsewhere keeps
    // its own.
    if (bar && bar->m_dockBar == this)
        bar->m_dockBar = nullptr;
}

void CXTPDockBar::DropEmptyRows() noexcept
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row.empty(); }),
                 m_rows.end());
}

int CXTPDockBar::RowThickness(const std::vector<Entry>& row, int length) const
{
    int thickness = 0;
    const bool horizontal = !IsVerticalPosition();
    for (const Entry& entry : row)
    {
        // Hidden bars take no space. A row of nothing but hidden bars has thickness 0, yet it is
        // not empty and keeps its place among the rows.
        if (!entry.bar->IsVisible())
            continue;
        const SIZE size = Toolkit::Detail::BarExtent(*entry.bar, horizontal, length);
        thickness = std::max<int>(thickness, horizontal ? size.cy : size.cx);
    }
    return thickness;
}

int CXTPDockBar::CalcThickness(int length) const
{
    int thickness = 0;
    for (const auto& row : m_rows)
        thickness += RowThickness(row, length);
    return thickness;
}

void CXTPDockBar::Layout(const RECT& rect)
{
    LayoutRows(rect, true);
}

void CXTPDockBar::LayoutRows(const RECT& rect, bool place)
{
    m_rect = rect;
    m_bands.clear();
    const bool horizontal = !IsVerticalPosition();
    const int length = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    int across = horizontal ? rect.top : rect.left;
    for (auto& row : m_rows)
    {
        const int thickness = RowThickness(row, length);
        m_bands.emplace_back(across, across + thickness);
        if (place)
        {
            // Bars stand at their offsets, pushed along by the bar before them, and pulled back
            // so that the row's last bar ends inside the row while there is room.
            int along = 0;
            // Two passes settle the row. Take a length of 300 and three bars that each measure
            // 100, at offsets 0, 150 and 180: the forward pass gives 0, 150 and 250, and the
            // backward pass, starting from the end at 300, pulls them to 200, 100 and 0.
            std::vector<std::pair<CXTPToolBar*, std::pair<int, SIZE>>> placed;
            for (Entry& entry : row)
            {
                CXTPToolBar* bar = entry.bar;
                if (!bar->IsVisible())
                {
                    // A hidden bar gets an empty rectangle, but its entry keeps the offset for
                    // when it is shown again.
                    bar->m_rect = {};
                    continue;
                }
                const bool stretched = (bar->GetFlags() & xtpFlagStretched) || bar->GetType() == xtpBarTypeRibbon;
                int at = stretched ? 0 : std::max(entry.offset, along);
                SIZE size = Toolkit::Detail::BarExtent(*bar, horizontal, stretched ? length : length - at);
                placed.push_back({bar, {at, size}});
                along = at + (horizontal ? size.cx : size.cy);
            }
            int end = length;
            for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            {
                int& at = it->second.first;
                const SIZE size = it->second.second;
                const int extent = horizontal ? size.cx : size.cy;
                if (at + extent > end)
                    at = std::max(0, end - extent);
                end = at;
            }
            for (auto& [bar, where] : placed)
            {
                const int at = where.first;
                const SIZE size = where.second;
                bar->m_rect = horizontal ? RECT{rect.left + at, across, rect.left + at + size.cx, across + thickness}
                                         : RECT{across, rect.top + at, across + thickness, rect.top + at + size.cy};
                // The place reached becomes the stored offset, so a bar that was pushed along or
                // pulled back does not return to its earlier offset when room appears later.
                for (Entry& entry : row)
                    if (entry.bar == bar)
                        entry.offset = at;
            }
        }
        across += thickness;
    }
}
