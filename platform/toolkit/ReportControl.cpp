/*
 * Draws a list of records in columns, with optional group headings, and handles its scrolling,
 * focus, check boxes and tooltips directly on the Windows API. Records and columns are only
 * collected as they are added; Populate sorts the records by their group captions and lays
 * headings and records out as one flat list of rows. Painting, hit testing, scrolling and the keys
 * work with indexes into that list, counted from m_top, the first row in view. Positions are
 * worked out from the client area and the font each time, but the rows are not, so Populate must
 * follow a change of records or grouping.
 */
#include "toolkit/ReportControl.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr int kIndent = 16;       // per group level
constexpr int kTextMargin = 4;
constexpr int kCheckSize = 13;
constexpr UINT_PTR kTooltipId = 1;

POINT PointOf(LPARAM lParam)
{
    // The coordinates are signed: 0xFFFF is -1, a point just left of or above the client area, and
    // would become 65535 without the casts to short.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The class's own procedure: keeps the font the dialog gives before an object binds the window.
LRESULT CALLBACK ReportClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETFONT:
        // Offset 0 is the one slot that cbWndExtra reserves in RegisterWindowClass; WM_GETFONT
        // reads the handle back from it.
        SetWindowLongPtrW(window, 0, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(window, 0);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int Compare(const std::wstring& a, const std::wstring& b)
{
    const int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                                     b.c_str(), static_cast<int>(b.size()));
    // CompareStringW gives 1, 2 or 3, so subtracting CSTR_EQUAL (2) leaves -1, 0 or 1. An order of
    // 0 means that the call failed, and the plain comparison then decides. Case is ignored, so
    // "Open" and "OPEN" fall under one heading.
    return order == 0 ? a.compare(b) : order - CSTR_EQUAL;
}

} // namespace

// Records under headings are indented; the columns move right with them, cut at the right edge.
RECT CXTPReportControl::CellOf(const ColumnPlace& place, const RECT& row, int indent)
{
    // With a row 400 wide and an indent of 32, a column from 300 to 400 becomes 332 to 400; one
    // that would start past the edge gets zero width.
    return RECT{std::min(place.left + indent, static_cast<int>(row.right)), row.top,
                std::min(place.right + indent, static_cast<int>(row.right)), row.bottom};
}

namespace
{
void DrawCellText(HDC dc, const std::wstring& text, RECT rect)
{
    rect.left += kTextMargin;
    rect.right -= kTextMargin;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}
} // namespace

BOOL CXTPReportControl::RegisterWindowClass()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, kClassName, &existing))
        return TRUE;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Global: dialog templates of any module of the process may name it.
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = ReportClassProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

CXTPReportControl::CXTPReportControl()
{
    // Registered with the first object, so a dialog whose template names the class can be created
    // only once a control object exists or the class has been registered separately.
    RegisterWindowClass();
}

CXTPReportControl::~CXTPReportControl()
{
    if (m_tooltip && IsWindow(m_tooltip))
        ::DestroyWindow(m_tooltip);
    if (m_boldFont)
        DeleteObject(m_boldFont);
}

BOOL CXTPReportControl::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    const HWND window = CreateWindowExW(0, kClassName, nullptr, WS_CHILD | style, rect.left, rect.top,
                                        rect.right - rect.left, rect.bottom - rect.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr),
                                        nullptr);
    if (!window)
        return FALSE;
    // Messages reach WindowProc only after subclassing; a window that could not be bound is
    // destroyed rather than left without an object.
    if (!SubclassWindow(window))
    {
        ::DestroyWindow(window);
        return FALSE;
    }
    return TRUE;
}

CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* column)
{
    return m_columns.Add(column);
}

CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* record)
{
    return m_records.Add(record);
}

void CXTPReportControl::ResetContent()
{
    // The rows go first, since they point at the records. m_tipItem is reset below because its
    // item goes with them.
    m_rows.Clear();
    m_records.RemoveAll();
    m_focused = -1;
    m_top = 0;
    m_tipItem = nullptr;
    RedrawControl();
}

void CXTPReportControl::Populate()
{
    CXTPReportColumnOrder* order = m_columns.GetGroupsOrder();
    const int levels = order->GetCount();
    struct Entry
    {
        CXTPReportRecord* record;
        std::vector<std::wstring> captions;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(m_records.GetCount()));
    for (int i = 0; i < m_records.GetCount(); ++i)
    {
        Entry entry{m_records.GetAt(i), {}};
        for (int level = 0; level < levels; ++level)
        {
            CXTPReportColumn* column = order->GetAt(level);
            CXTPReportRecordItem* item = entry.record->GetItem(column);
            // A record without an item in a grouping column gets an empty caption, so such records
            // collect under a heading of their own.
            entry.captions.push_back(item ? item->GetGroupCaption(column) : std::wstring());
        }
        entries.push_back(std::move(entry));
    }
    // Headings in order of their text, the records of one heading in the order they came.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        for (size_t level = 0; level < a.captions.size(); ++level)
            if (const int order = Compare(a.captions[level], b.captions[level]); order != 0)
                return order < 0;
        return false;
    });

    // Remembered by record, as the rows are about to be cleared and the record's index may change.
    // If a heading had the focus, there is no record to look for and m_focused ends as -1.
    CXTPReportRecord* focused = GetFocusedRow() ? GetFocusedRow()->GetRecord() : nullptr;
    m_rows.Clear();
    m_focused = -1;
    m_tipItem = nullptr;
    const Entry* previous = nullptr;
    for (const Entry& entry : entries)
    {
        bool changed = previous == nullptr;
        for (int level = 0; level < levels; ++level)
        {
            // Once one level differs, all deeper levels get a new heading too: after (A, x) the
            // record (B, x) brings the headings B and x. For the first record changed is already
            // true, so the null previous is not read. Sorting has put equal captions next to each
            // other, so a group is not split over several headings.
            changed = changed || Compare(entry.captions[level], previous->captions[level]) != 0;
            if (changed)
                m_rows.Add(std::make_unique<CXTPReportRow>(nullptr, entry.captions[level], level));
        }
        m_rows.Add(std::make_unique<CXTPReportRow>(entry.record, std::wstring(), levels));
        if (entry.record == focused)
            m_focused = m_rows.GetCount() - 1;
        previous = &entry;
    }
    // Needed even though UpdateScrollBar limits m_top more tightly, because that returns at once
    // when there is no window.
    m_top = std::clamp(m_top, 0, std::max(0, m_rows.GetCount() - 1));
    UpdateScrollBar();
    RedrawControl();
}

void CXTPReportControl::ShowHeader(BOOL show)
{
    m_header = show ? TRUE : FALSE;
    UpdateScrollBar();
    RedrawControl();
}

void CXTPReportControl::SetImageList(HIMAGELIST images)
{
    m_images = images;
    RedrawControl();
}

CXTPReportRow* CXTPReportControl::GetFocusedRow() const noexcept
{
    // m_focused is -1 when nothing has the focus, so GetAt has to answer null for it; callers test
    // the result.
    return m_rows.GetAt(m_focused);
}

void CXTPReportControl::SetFocusedRow(CXTPReportRow* row)
{
    MoveFocus(row ? row->GetIndex() : -1);
}

void CXTPReportControl::RedrawControl()
{
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, FALSE);
}

// --- geometry --------------------------------------------------------------------------------

HFONT CXTPReportControl::Font() const
{
    HFONT font = m_hWnd ? reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int CXTPReportControl::GetRowHeight() const
{
    HDC dc = GetDC(m_hWnd);
    const HGDIOBJ old = SelectObject(dc, Font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    // Six pixels of air around the text, and no less than 18 in all: a font 13 high gives 19, one
    // 11 high gives 17 and so 18. The result is never zero, which VisibleRows and HitTest need, as
    // they divide by it.
    return std::max(static_cast<int>(metrics.tmHeight) + 6, 18);
}

int CXTPReportControl::HeaderHeight() const
{
    return m_header ? GetRowHeight() + 2 : 0;
}

int CXTPReportControl::VisibleRows() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Counts whole rows only. With 200 pixels, a header of 21 and rows of 19, (200 - 21) / 19
    // gives 9. A window too small for one row still counts as 1, so paging keeps moving.
    return std::max(1, (static_cast<int>(client.bottom) - HeaderHeight()) / GetRowHeight());
}

std::vector<CXTPReportControl::ColumnPlace> CXTPReportControl::ColumnPlaces() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    std::vector<CXTPReportColumn*> shown;
    int fixed = 0, automatic = 0;
    for (int i = 0; i < m_columns.GetCount(); ++i)
    {
        CXTPReportColumn* column = m_columns.GetAt(i);
        if (!column->IsVisible())
            continue;
        shown.push_back(column);
        (column->IsAutoSize() ? automatic : fixed) += std::max(0, column->GetWidth());
    }
    const int autoCount = static_cast<int>(std::count_if(shown.begin(), shown.end(), [](CXTPReportColumn* c) {
        return c->IsAutoSize() != FALSE;
    }));
    const int spare = std::max(0, static_cast<int>(client.right) - fixed);
    std::vector<ColumnPlace> places;
    int left = 0, autoLeft = spare, autoSeen = 0;
    for (CXTPReportColumn* column : shown)
    {
        int width = std::max(0, column->GetWidth());
        if (column->IsAutoSize())
        {
            // The auto-size columns share what the fixed ones leave; the last takes the rest.
            ++autoSeen;
            // The share is in proportion to the column's own width: with 300 spare and widths 50
            // and 100, the first gets 300 * 50 / 150 = 100 and the last the remaining 200. Giving
            // the last one the rest keeps rounding from leaving a gap. If all these widths are 0,
            // the space is split evenly, which also avoids dividing by zero.
            width = autoSeen == autoCount ? autoLeft
                    : automatic > 0       ? spare * width / automatic
                                          : spare / autoCount;
            autoLeft -= width;
        }
        places.push_back({column, left, left + width});
        left += width;
    }
    return places;
}

RECT CXTPReportControl::GetRowRect(const CXTPReportRow* row) const
{
    // The extra 1 lets in the row that is cut off by the bottom edge. A null row, or one out of
    // view, gives an empty rectangle.
    if (!row || !m_hWnd || row->GetIndex() < m_top || row->GetIndex() >= m_top + VisibleRows() + 1)
        return RECT{};
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int height = GetRowHeight();
    const int top = HeaderHeight() + (row->GetIndex() - m_top) * height;
    if (top >= client.bottom)
        return RECT{};
    return RECT{0, top, client.right, top + height};
}

RECT CXTPReportControl::GetCellRect(const CXTPReportRow* row, const CXTPReportColumn* column) const
{
    RECT rect = GetRowRect(row);
    // A null row ends here too, because GetRowRect answers it with an empty rectangle, and so row
    // is not read.
    if (IsRectEmpty(&rect) || row->IsGroupRow())
        return RECT{};
    for (const ColumnPlace& place : ColumnPlaces())
        if (place.column == column)
            return CellOf(place, rect, row->GetTreeDepth() * kIndent);
    return RECT{};
}

XTP_REPORT_HITTEST CXTPReportControl::HitTest(POINT point) const
{
    XTP_REPORT_HITTEST hit{};
    if (!m_hWnd || point.y < HeaderHeight())
        return hit;
    const int index = m_top + (point.y - HeaderHeight()) / GetRowHeight();
    hit.row = m_rows.GetAt(index);
    if (!hit.row || hit.row->IsGroupRow())
        return hit;
    // Mouse moves come here: the row's place is measured once, not once per column.
    const RECT rowRect = GetRowRect(hit.row);
    if (IsRectEmpty(&rowRect))
        return hit;
    const int indent = hit.row->GetTreeDepth() * kIndent;
    for (const ColumnPlace& place : ColumnPlaces())
    {
        const RECT cell = CellOf(place, rowRect, indent);
        // The left edge is included and the right one is not, so a point on a border belongs to
        // one cell and a cell of zero width to none.
        if (point.x < cell.left || point.x >= cell.right)
            continue;
        hit.column = place.column;
        hit.item = hit.row->GetRecord()->GetItem(place.column);
        if (hit.item && hit.item->GetHasCheckbox())
        {
            // The same centring as in PaintRow, so the two must change together. A cell from 100
            // to 140 puts the box at (240 - 13) / 2 = 113, and with 2 pixels of tolerance x from
            // 111 to 127 counts as a hit.
            const int x = (cell.left + cell.right - kCheckSize) / 2, y = (cell.top + cell.bottom - kCheckSize) / 2;
            hit.onCheckbox = point.x >= x - 2 && point.x < x + kCheckSize + 2 && point.y >= y - 2 &&
                             point.y < y + kCheckSize + 2;
        }
        break;
    }
    return hit;
}

// --- scrolling and focus ---------------------------------------------------------------------

void CXTPReportControl::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    const int page = VisibleRows();
    m_top = std::clamp(m_top, 0, std::max(0, m_rows.GetCount() - page));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Windows lets the position go up to nMax - nPage + 1, the same limit as in ScrollTo: 50 rows
    // and a page of 9 give 49 - 9 + 1 = 41, which is 50 - 9.
    info.nMax = std::max(0, m_rows.GetCount() - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = m_top;
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CXTPReportControl::ScrollTo(int top)
{
    const int limit = std::max(0, m_rows.GetCount() - VisibleRows());
    top = std::clamp(top, 0, limit);
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBar();
    RedrawControl();
}

void CXTPReportControl::EnsureVisible(int row)
{
    if (row < 0)
        return;
    const int page = VisibleRows();
    // Scrolls by the least amount: with m_top 0 and 9 rows in view, row 9 needs a top of 1, which
    // makes it the last whole row.
    if (row < m_top)
        ScrollTo(row);
    else if (row >= m_top + page)
        ScrollTo(row - page + 1);
}

void CXTPReportControl::MoveFocus(int row)
{
    // The keys pass targets that may lie outside the list, and the clamp here brings them in: with
    // 10 rows, 12 becomes 9 and -1 becomes 0. With no rows the result is -1.
    if (m_rows.GetCount() == 0)
        row = -1;
    else
        row = std::clamp(row, 0, m_rows.GetCount() - 1);
    m_focused = row;
    EnsureVisible(row);
    RedrawControl();
}

CXTPReportRecordItem* CXTPReportControl::CheckItemOf(const CXTPReportRow* row) const
{
    CXTPReportRecord* record = row ? row->GetRecord() : nullptr;
    if (!record)
        return nullptr;
    for (int i = 0; i < record->GetItemCount(); ++i)
        if (record->GetItem(i)->GetHasCheckbox())
            return record->GetItem(i);
    return nullptr;
}

void CXTPReportControl::ToggleCheck(CXTPReportRow* row, CXTPReportRecordItem* item)
{
    if (!row || !item || !item->GetHasCheckbox() || !item->IsEditable())
        return;
    item->SetChecked(!item->IsChecked());
    RECT rect = GetRowRect(row);
    if (m_hWnd)
        InvalidateRect(m_hWnd, &rect, FALSE);
}

// --- tooltips --------------------------------------------------------------------------------

void CXTPReportControl::UpdateTooltip(POINT point)
{
    if (!m_tooltip)
    {
        m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        if (!m_tooltip)
            return;
        TTTOOLINFOW tool{};
        // The size without the structure's last member; common controls older than version 6
        // reject the full size.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_TRANSPARENT;
        tool.hwnd = m_hWnd;
        tool.uId = kTooltipId;
        ::GetClientRect(m_hWnd, &tool.rect);
        // The text is not given but asked for by TTN_GETDISPINFOW, which WindowProc answers from
        // m_tipText. One tool covers the whole client area and serves all cells.
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ::SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_hWnd;
    tool.uId = kTooltipId;
    ::GetClientRect(m_hWnd, &tool.rect);
    ::SendMessageW(m_tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    const XTP_REPORT_HITTEST hit = HitTest(point);
    if (hit.item != m_tipItem)
    {
        // Another cell: the shown tip goes, the next one asks for the new text.
        m_tipItem = hit.item;
        // Kept in a member because the tooltip is handed a pointer to these characters, which must
        // stay valid after this call.
        m_tipText = hit.item ? hit.item->GetTooltip() : L"";
        ::SendMessageW(m_tooltip, TTM_POP, 0, 0);
    }
}

// --- drawing ---------------------------------------------------------------------------------

void CXTPReportControl::Paint(HDC target)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Everything is drawn into a bitmap and copied in one step; with WM_ERASEBKGND answered
    // without erasing, this avoids flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1, static_cast<int>(client.right)),
                                            std::max(1, static_cast<int>(client.bottom)));
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HFONT font = Font();
    // The bold font for headings is made again only when the control's font handle changes.
    // PaintRow selects m_boldFont, so this has to come before the rows.
    if (m_boldOf != font)
    {
        if (m_boldFont)
            DeleteObject(m_boldFont);
        LOGFONTW description{};
        GetObjectW(font, sizeof(description), &description);
        description.lfWeight = FW_BOLD;
        m_boldFont = CreateFontIndirectW(&description);
        m_boldOf = font;
    }
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));

    const std::vector<ColumnPlace> places = ColumnPlaces();
    if (m_header)
    {
        const int height = HeaderHeight();
        for (const ColumnPlace& place : places)
        {
            RECT cell{place.left, 0, place.right, height};
            FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT | BF_SOFT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawCellText(dc, place.column->GetCaption(), cell);
        }
    }
    const int height = GetRowHeight();
    const int rowsTop = HeaderHeight();
    for (int index = m_top; index < m_rows.GetCount(); ++index)
    {
        const int top = rowsTop + (index - m_top) * height;
        if (top >= client.bottom)
            break;
        PaintRow(dc, *m_rows.GetAt(index), RECT{0, top, client.right, top + height}, places);
    }

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The old objects go back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void CXTPReportControl::PaintRow(HDC dc, const CXTPReportRow& row, const RECT& rect,
                                 const std::vector<ColumnPlace>& places)
{
    const bool focused = row.GetIndex() == m_focused;
    // Without the keyboard focus the row keeps a bar in the button colour and normal text, so the
    // user still sees where the focus will return.
    const bool active = GetFocus() == m_hWnd;
    const int indent = row.GetTreeDepth() * kIndent;
    if (row.IsGroupRow())
    {
        RECT text = rect;
        text.left += indent;
        if (focused)
            FillRect(dc, &text, GetSysColorBrush(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(focused && active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const HGDIOBJ old = SelectObject(dc, m_boldFont);
        DrawCellText(dc, row.GetGroupCaption(), text);
        SelectObject(dc, old);
        RECT line{text.left + kTextMargin, rect.bottom - 2, rect.right - kTextMargin, rect.bottom - 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    else
    {
        RECT full{rect.left + indent, rect.top, rect.right, rect.bottom};
        if (focused)
            FillRect(dc, &full, GetSysColorBrush(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(focused && active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CXTPReportRecord* record = row.GetRecord();
        for (const ColumnPlace& place : places)
        {
            const RECT cell = CellOf(place, rect, indent);
            CXTPReportRecordItem* item = record->GetItem(place.column);
            if (!item)
                continue;
            if (item->GetHasCheckbox())
            {
                RECT box{(cell.left + cell.right - kCheckSize) / 2, (cell.top + cell.bottom - kCheckSize) / 2, 0, 0};
                box.right = box.left + kCheckSize;
                box.bottom = box.top + kCheckSize;
                UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
                if (item->IsChecked())
                    state |= DFCS_CHECKED;
                if (!item->IsEditable())
                    state |= DFCS_INACTIVE;
                DrawFrameControl(dc, &box, DFC_BUTTON, state);
                continue;
            }
            int textLeft = cell.left;
            if (item->GetIconIndex() >= 0 && m_images)
            {
                int width = 16, iconHeight = 16;
                ImageList_GetIconSize(m_images, &width, &iconHeight);
                const int caption = static_cast<int>(item->GetCaption(place.column).size());
                // An icon without a caption is centred, one with a caption sits 2 pixels from the
                // left. In a cell from 100 to 140 a 16-pixel icon goes to 112 or 102; in the
                // second case the text area begins at 118.
                const int x = caption ? cell.left + 2 : (cell.left + cell.right - width) / 2;
                ImageList_Draw(m_images, item->GetIconIndex(), dc, x, (cell.top + cell.bottom - iconHeight) / 2,
                               ILD_TRANSPARENT);
                textLeft = x + width;
            }
            DrawCellText(dc, item->GetCaption(place.column), RECT{textLeft, cell.top, cell.right, cell.bottom});
        }
        if (focused && active)
            DrawFocusRect(dc, &full);
    }
}

// --- messages --------------------------------------------------------------------------------

LRESULT CXTPReportControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        Paint(dc);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        UpdateScrollBar();
        RedrawControl();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        RedrawControl();
        break;
    case WM_VSCROLL:
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        // Asked for because nTrackPos has 32 bits, while the position in wParam has only 16 and
        // would go wrong past 65535 rows.
        GetScrollInfo(m_hWnd, SB_VERT, &info);
        switch (LOWORD(wParam))
        {
        case SB_LINEUP: ScrollTo(m_top - 1); break;
        case SB_LINEDOWN: ScrollTo(m_top + 1); break;
        case SB_PAGEUP: ScrollTo(m_top - VisibleRows()); break;
        case SB_PAGEDOWN: ScrollTo(m_top + VisibleRows()); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(m_rows.GetCount()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(info.nTrackPos); break;
        default: break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch is 120 and moves three rows, up for a positive delta: -240 adds 6 to m_top.
        ScrollTo(m_top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    case WM_GETDLGCODE:
        // Inside a dialog the arrow keys would otherwise go to the dialog's own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_UP: MoveFocus(m_focused - 1); return 0;
        case VK_DOWN: MoveFocus(m_focused + 1); return 0;
        case VK_HOME: MoveFocus(0); return 0;
        case VK_END: MoveFocus(m_rows.GetCount() - 1); return 0;
        case VK_PRIOR: MoveFocus(m_focused - VisibleRows()); return 0;
        case VK_NEXT: MoveFocus(m_focused + VisibleRows()); return 0;
        case VK_SPACE: ToggleCheck(GetFocusedRow(), CheckItemOf(GetFocusedRow())); return 0;
        default: break;
        }
        break;
    case WM_CHAR:
        if (wParam == L' ')
            return 0; // ticked on the key's press
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (GetFocus() != m_hWnd)
            SetFocus(m_hWnd);
        const POINT point = PointOf(lParam);
        XTP_REPORT_HITTEST hit = HitTest(point);
        if (hit.row)
            MoveFocus(hit.row->GetIndex());
        // hit holds pointers, so it stays right even if MoveFocus has scrolled. The second press
        // of a quick pair comes as a double click and toggles the box again, so two fast clicks
        // count as two.
        if (hit.onCheckbox)
            ToggleCheck(hit.row, hit.item);
        else if (message == WM_LBUTTONDBLCLK && hit.item)
        {
            XTP_REPORTRECORDITEM_CLICKARGS args{this, hit.row, hit.column, hit.item, point};
            // Comes last, because the item's handler may refill the list and delete the row and
            // item that hit points at.
            hit.item->OnDblClick(&args);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        UpdateTooltip(PointOf(lParam));
        if (m_tooltip)
        {
            // The tool was added without TTF_SUBCLASS, so the tooltip learns of mouse moves only
            // if they are passed on.
            MSG relayed{m_hWnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
            ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
        break;
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == m_tooltip && header->code == TTN_GETDISPINFOW)
        {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            info->lpszText = const_cast<wchar_t*>(m_tipText.c_str());
            return 0;
        }
        break;
    }
    case WM_DESTROY:
        if (m_tooltip && IsWindow(m_tooltip))
            ::DestroyWindow(m_tooltip);
        // Keeps the destructor, and a later mouse move, from using the handle of a window that no
        // longer exists.
        m_tooltip = nullptr;
        break;
    default:
        break;
    }
    return Wnd::WindowProc(message, wParam, lParam);
}
