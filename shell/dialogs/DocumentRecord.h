#pragma once
// One row of the changed-documents dialog: a module's document with its icon, the check box that
// says whether Yes saves it, the caption it is grouped under and its description.
#include "toolkit/ReportControl.h"

#include <harbor/HBDocument.h>

#include <string>

namespace Harbor_Base
{
// The record's items by index.
enum DocumentRecordItem
{
    kDocumentIconItem = 0,
    kDocumentCheckItem = 1,
    kDocumentCaptionItem = 2,
    kDocumentTextItem = 3
};

// The document's icon (an index into the dialog's image list, -1 for none).
class CMessageRecordItemIcon final : public CXTPReportRecordItem
{
public:
    CMessageRecordItemIcon(int iconIndex, const std::wstring& tooltip);
};

// The check box the user ticks.
class CMessageRecordItemCheck final : public CXTPReportRecordItem
{
public:
    explicit CMessageRecordItemCheck(BOOL checked);
};

// The text whose group heading is the text alone.
class CXTPReportRecordItemTextWithoutCaption final : public CXTPReportRecordItemText
{
public:
    using CXTPReportRecordItemText::CXTPReportRecordItemText;
    std::wstring GetGroupCaption(CXTPReportColumn* column) override;
};

// The description: a double click ticks or clears the row's check box.
class CXTPReportRecordItemTextEx final : public CXTPReportRecordItemText
{
public:
    CXTPReportRecordItemTextEx(const wchar_t* text, const std::wstring& tooltip);
    void OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* args) override;
};

class CIHBDocumentRecord final : public CXTPReportRecord
{
public:
    // The record keeps the document without a reference of its own (the list holds one).
    CIHBDocumentRecord(IHBDocument* document, int iconIndex, const std::wstring& caption,
                       const std::wstring& description, const std::wstring& group);

    IHBDocument* Document() const noexcept { return m_document; }
    CXTPReportRecordItem* Check() const noexcept { return GetItem(kDocumentCheckItem); }

private:
    IHBDocument* m_document;
};
} // namespace Harbor_Base
