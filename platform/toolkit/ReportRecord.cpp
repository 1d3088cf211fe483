// The report control's model: items, records, columns, and the rows Populate makes of them.
#include "toolkit/ReportControl.h"

// An item without a text of its own gives an empty caption; CXTPReportRecordItemText returns its
// stored value instead.
std::wstring CXTPReportRecordItem::GetCaption(CXTPReportColumn*)
{
    return std::wstring();
}

// Puts the column's caption before the item's own text: caption "Size" and text "10" give "Size:
// 10". Without a column, or with an empty caption, the text stands alone and no stray ": "
// appears.
std::wstring CXTPReportRecordItem::GetGroupCaption(CXTPReportColumn* column)
{
    std::wstring text = GetCaption(column);
    if (column && *column->GetCaption())
        return std::wstring(column->GetCaption()) + L": " + text;
    return text;
}

void CXTPReportRecordItem::OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS*) {}

std::wstring CXTPReportRecordItemText::GetCaption(CXTPReportColumn*)
{
    return m_value;
}

CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* item)
{
    if (!item)
        return nullptr;
    // Owned before push_back, which can throw while the vector grows: the item is then freed
    // instead of leaked. From here on the record owns it, and the caller must not delete it.
    std::unique_ptr<CXTPReportRecordItem> owned(item);
    item->m_record = this;
    item->m_index = static_cast<int>(m_items.size());
    m_items.push_back(std::move(owned));
    return item;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int index) const noexcept
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

// Goes by the column's item index, not by its place among the columns, so another column order
// still finds the same item. A null column or an index outside the record gives null.
CXTPReportRecordItem* CXTPReportRecord::GetItem(CXTPReportColumn* column) const noexcept
{
    return column ? GetItem(column->GetItemIndex()) : nullptr;
}

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* record)
{
    if (!record)
        return nullptr;
    std::unique_ptr<CXTPReportRecord> owned(record);
    // The count before the push is the new record's position: the third record gets index 2.
    record->m_index = GetCount();
    m_records.push_back(std::move(owned));
    return record;
}

CXTPReportRecord* CXTPReportRecords::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

CXTPReportColumn::CXTPReportColumn(int itemIndex, const wchar_t* caption, int width, BOOL autoSize, int iconId,
                                   BOOL sortable, BOOL visible)
    : m_itemIndex(itemIndex), m_caption(caption ? caption : L""), m_width(width), m_autoSize(autoSize),
      m_iconId(iconId), m_sortable(sortable), m_visible(visible)
{
}

// Keeps plain pointers, unlike CXTPReportColumns, which owns its columns: a column must outlive
// its entry here. Null is ignored, and a column added twice is listed twice.
void CXTPReportColumnOrder::Add(CXTPReportColumn* column)
{
    if (column)
        m_columns.push_back(column);
}

CXTPReportColumn* CXTPReportColumnOrder::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_columns[static_cast<size_t>(index)] : nullptr;
}

CXTPReportColumn* CXTPReportColumns::Add(CXTPReportColumn* column)
{
    if (!column)
        return nullptr;
    std::unique_ptr<CXTPReportColumn> owned(column);
    column->m_index = GetCount();
    m_columns.push_back(std::move(owned));
    return column;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_columns[static_cast<size_t>(index)].get() : nullptr;
}

// The first match wins when several columns share an item index.
CXTPReportColumn* CXTPReportColumns::Find(int itemIndex) const noexcept
{
    for (const auto& column : m_columns)
        if (column->GetItemIndex() == itemIndex)
            return column.get();
    return nullptr;
}

CXTPReportRow* CXTPReportRows::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

void CXTPReportRows::Add(std::unique_ptr<CXTPReportRow> row)
{
    // The index is set before the move, which leaves row empty. The row must not be null.
    row->m_index = GetCount();
    m_rows.push_back(std::move(row));
}
