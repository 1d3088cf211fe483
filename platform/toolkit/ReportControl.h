#pragma once
// The report control: a list of records in columns, grouped under headings by the columns of the
// groups order, with icons, check boxes and tooltips. Records, items and columns are plain state;
// Populate turns the records into rows (group headings and record rows) and the window draws them.
//
// The window is a raw window of the class "XTPReport" (RegisterWindowClass), so that dialog
// templates can name it; bind it with Dialog::BindControl or make one with Create. Keyboard: the
// arrows, Home, End, Page Up/Down move the focused row, Space ticks the focused record's check box.
// A click on a check box ticks it, a double click reaches the item's OnDblClick. GUI thread only.
#include "appframe/Wnd.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

class CXTPReportColumn;
class CXTPReportControl;
class CXTPReportRecord;
class CXTPReportRecordItem;
class CXTPReportRow;

struct XTP_REPORTRECORDITEM_CLICKARGS
{
    CXTPReportControl* pControl;
    CXTPReportRow* pRow;
    CXTPReportColumn* pColumn;
    CXTPReportRecordItem* pItem;
    POINT ptClient;
};

// One cell's value.
class CXTPReportRecordItem
{
public:
    CXTPReportRecordItem() = default;
    virtual ~CXTPReportRecordItem() = default;
    CXTPReportRecordItem(const CXTPReportRecordItem&) = delete;
    CXTPReportRecordItem& operator=(const CXTPReportRecordItem&) = delete;

    // The text the cell shows (the base: none).
    virtual std::wstring GetCaption(CXTPReportColumn* column);
    // The heading of the group the item puts its record in when its column groups: the column's
    // caption, a colon and the item's text (only the text when the column has no caption).
    virtual std::wstring GetGroupCaption(CXTPReportColumn* column);

    // Index into the control's image list, -1: none.
    int GetIconIndex() const noexcept { return m_iconIndex; }
    void SetIconIndex(int index) noexcept { m_iconIndex = index; }
    BOOL GetHasCheckbox() const noexcept { return m_hasCheckbox; }
    void HasCheckbox(BOOL hasCheckbox) noexcept { m_hasCheckbox = hasCheckbox; }
    BOOL IsChecked() const noexcept { return m_checked; }
    void SetChecked(BOOL checked) noexcept { m_checked = checked ? TRUE : FALSE; }
    // Only an editable item's check box changes by the user's hand.
    BOOL IsEditable() const noexcept { return m_editable; }
    void SetEditable(BOOL editable) noexcept { m_editable = editable; }
    const wchar_t* GetTooltip() const noexcept { return m_tooltip.c_str(); }
    void SetTooltip(const wchar_t* tooltip) { m_tooltip = tooltip ? tooltip : L""; }

    CXTPReportRecord* GetRecord() const noexcept { return m_record; }
    int GetIndex() const noexcept { return m_index; }

    // The user double-clicked the cell; the base does nothing.
    virtual void OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* args);

private:
    friend class CXTPReportRecord;
    CXTPReportRecord* m_record = nullptr;
    int m_index = -1;
    int m_iconIndex = -1;
    BOOL m_hasCheckbox = FALSE;
    BOOL m_checked = FALSE;
    BOOL m_editable = TRUE;
    std::wstring m_tooltip;
};

class CXTPReportRecordItemText : public CXTPReportRecordItem
{
public:
    explicit CXTPReportRecordItemText(const wchar_t* text = nullptr) : m_value(text ? text : L"") {}
    const wchar_t* GetValue() const noexcept { return m_value.c_str(); }
    void SetValue(const wchar_t* text) { m_value = text ? text : L""; }
    std::wstring GetCaption(CXTPReportColumn* column) override;

private:
    std::wstring m_value;
};

// A row's items, by index.
class CXTPReportRecord
{
public:
    CXTPReportRecord() = default;
    virtual ~CXTPReportRecord() = default;
    CXTPReportRecord(const CXTPReportRecord&) = delete;
    CXTPReportRecord& operator=(const CXTPReportRecord&) = delete;

    // Takes the item over; answers it.
    CXTPReportRecordItem* AddItem(CXTPReportRecordItem* item);
    int GetItemCount() const noexcept { return static_cast<int>(m_items.size()); }
    CXTPReportRecordItem* GetItem(int index) const noexcept;
    CXTPReportRecordItem* GetItem(CXTPReportColumn* column) const noexcept;
    int GetIndex() const noexcept { return m_index; }

private:
    friend class CXTPReportRecords;
    std::vector<std::unique_ptr<CXTPReportRecordItem>> m_items;
    int m_index = -1;
};

class CXTPReportRecords
{
public:
    // Takes the record over; answers it.
    CXTPReportRecord* Add(CXTPReportRecord* record);
    int GetCount() const noexcept { return static_cast<int>(m_records.size()); }
    CXTPReportRecord* GetAt(int index) const noexcept;
    void RemoveAll() noexcept { m_records.clear(); }

private:
    std::vector<std::unique_ptr<CXTPReportRecord>> m_records;
};

class CXTPReportColumn
{
public:
    // itemIndex: the records' item the column shows. An auto-size column takes the width the
    // fixed ones leave (shared among the auto-size ones in proportion to their widths).
    CXTPReportColumn(int itemIndex, const wchar_t* caption, int width, BOOL autoSize = TRUE, int iconId = -1,
                     BOOL sortable = TRUE, BOOL visible = TRUE);

    int GetItemIndex() const noexcept { return m_itemIndex; }
    int GetIndex() const noexcept { return m_index; }
    const wchar_t* GetCaption() const noexcept { return m_caption.c_str(); }
    int GetWidth() const noexcept { return m_width; }
    void SetWidth(int width) noexcept { m_width = width; }
    BOOL IsAutoSize() const noexcept { return m_autoSize; }
    BOOL IsSortable() const noexcept { return m_sortable; }
    void SetSortable(BOOL sortable) noexcept { m_sortable = sortable; }
    int GetIconID() const noexcept { return m_iconId; }
    BOOL IsVisible() const noexcept { return m_visible; }
    void SetVisible(BOOL visible = TRUE) noexcept { m_visible = visible; }

private:
    friend class CXTPReportColumns;
    int m_itemIndex;
    int m_index = -1;
    std::wstring m_caption;
    int m_width;
    BOOL m_autoSize;
    int m_iconId;
    BOOL m_sortable;
    BOOL m_visible;
};

// The columns the records are grouped by, outermost first.
class CXTPReportColumnOrder
{
public:
    void Add(CXTPReportColumn* column);
    void Clear() noexcept { m_columns.clear(); }
    int GetCount() const noexcept { return static_cast<int>(m_columns.size()); }
    CXTPReportColumn* GetAt(int index) const noexcept;

private:
    std::vector<CXTPReportColumn*> m_columns;
};

class CXTPReportColumns
{
public:
    // Takes the column over; answers it.
    CXTPReportColumn* Add(CXTPReportColumn* column);
    int GetCount() const noexcept { return static_cast<int>(m_columns.size()); }
    CXTPReportColumn* GetAt(int index) const noexcept;
    // The first column showing the item index, or null.
    CXTPReportColumn* Find(int itemIndex) const noexcept;
    CXTPReportColumnOrder* GetGroupsOrder() noexcept { return &m_groupsOrder; }

private:
    std::vector<std::unique_ptr<CXTPReportColumn>> m_columns;
    CXTPReportColumnOrder m_groupsOrder;
};

// A row of the populated report: a group heading or a record.
class CXTPReportRow
{
public:
    CXTPReportRow(CXTPReportRecord* record, std::wstring groupCaption, int depth)
        : m_record(record), m_groupCaption(std::move(groupCaption)), m_depth(depth)
    {
    }
    BOOL IsGroupRow() const noexcept { return m_record == nullptr; }
    // Null for a group heading.
    CXTPReportRecord* GetRecord() const noexcept { return m_record; }
    const wchar_t* GetGroupCaption() const noexcept { return m_groupCaption.c_str(); }
    // 0 for the outermost headings; records are one deeper than their heading.
    int GetTreeDepth() const noexcept { return m_depth; }
    int GetIndex() const noexcept { return m_index; }

private:
    friend class CXTPReportRows;
    CXTPReportRecord* m_record;
    std::wstring m_groupCaption;
    int m_depth;
    int m_index = -1;
};

class CXTPReportRows
{
public:
    int GetCount() const noexcept { return static_cast<int>(m_rows.size()); }
    CXTPReportRow* GetAt(int index) const noexcept;
    void Add(std::unique_ptr<CXTPReportRow> row);
    void Clear() noexcept { m_rows.clear(); }

private:
    std::vector<std::unique_ptr<CXTPReportRow>> m_rows;
};

// Where a point of the window lies.
struct XTP_REPORT_HITTEST
{
    CXTPReportRow* row;
    CXTPReportColumn* column;
    CXTPReportRecordItem* item;
    BOOL onCheckbox;
};

class CXTPReportControl : public AppFrame::Wnd
{
public:
    static constexpr const wchar_t* kClassName = L"XTPReport";
    // Registers the window class "XTPReport" in the process (again: nothing); done by every
    // constructor, so a dialog whose template names the class must construct its control first.
    static BOOL RegisterWindowClass();

    CXTPReportControl();
    ~CXTPReportControl() override;

    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);

    CXTPReportColumn* AddColumn(CXTPReportColumn* column);
    CXTPReportColumns* GetColumns() noexcept { return &m_columns; }
    CXTPReportRecord* AddRecord(CXTPReportRecord* record);
    CXTPReportRecords* GetRecords() noexcept { return &m_records; }
    // Removes the rows and the records.
    void ResetContent();
    // The rows from the records: groups by the groups order (headings sorted by their text,
    // records in the order they came), then the window shows them.
    void Populate();
    CXTPReportRows* GetRows() noexcept { return &m_rows; }

    void ShowHeader(BOOL show = TRUE);
    BOOL IsHeaderVisible() const noexcept { return m_header; }
    // The images the items' icon indexes refer to; the caller keeps the list.
    void SetImageList(HIMAGELIST images);
    HIMAGELIST GetImageList() const noexcept { return m_images; }

    CXTPReportRow* GetFocusedRow() const noexcept;
    void SetFocusedRow(CXTPReportRow* row);
    // Draws the control again.
    void RedrawControl();

    // Geometry in client coordinates: a row's rectangle (empty when scrolled out of sight), a
    // cell's, and what lies under a point.
    RECT GetRowRect(const CXTPReportRow* row) const;
    RECT GetCellRect(const CXTPReportRow* row, const CXTPReportColumn* column) const;
    XTP_REPORT_HITTEST HitTest(POINT point) const;
    int GetRowHeight() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ColumnPlace
    {
        CXTPReportColumn* column;
        int left;
        int right;
    };
    std::vector<ColumnPlace> ColumnPlaces() const;
    static RECT CellOf(const ColumnPlace& place, const RECT& row, int indent);
    int HeaderHeight() const;
    int VisibleRows() const;
    void UpdateScrollBar();
    void ScrollTo(int top);
    void EnsureVisible(int row);
    void MoveFocus(int row);
    void ToggleCheck(CXTPReportRow* row, CXTPReportRecordItem* item);
    CXTPReportRecordItem* CheckItemOf(const CXTPReportRow* row) const;
    void Paint(HDC dc);
    void PaintRow(HDC dc, const CXTPReportRow& row, const RECT& rect, const std::vector<ColumnPlace>& places);
    void UpdateTooltip(POINT point);
    HFONT Font() const;

    CXTPReportColumns m_columns;
    CXTPReportRecords m_records;
    CXTPReportRows m_rows;
    BOOL m_header = TRUE;
    HIMAGELIST m_images = nullptr;
    int m_focused = -1;
    int m_top = 0; // first row shown
    HFONT m_boldFont = nullptr;
    HFONT m_boldOf = nullptr;
    HWND m_tooltip = nullptr;
    const CXTPReportRecordItem* m_tipItem = nullptr;
    std::wstring m_tipText;
};
