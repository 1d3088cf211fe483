/*
 * Builds the cells of one row in the changed-documents dialog and gives them their behaviour. The
 * record's constructor adds four items, and the description item reaches the check box through the
 * record by its index. The tick and the editable flag on that check box are the state that the
 * dialog reads when it saves.
 */
#include "dialogs/DocumentRecord.h"

namespace Harbor_Base
{
CMessageRecordItemIcon::CMessageRecordItemIcon(int iconIndex, const std::wstring& tooltip)
{
    SetIconIndex(iconIndex);
    SetTooltip(tooltip.c_str());
}

CMessageRecordItemCheck::CMessageRecordItemCheck(BOOL checked)
{
    HasCheckbox(TRUE);
    SetChecked(checked);
    SetEditable(TRUE);
}

std::wstring CXTPReportRecordItemTextWithoutCaption::GetGroupCaption(CXTPReportColumn*)
{
    return GetValue();
}

CXTPReportRecordItemTextEx::CXTPReportRecordItemTextEx(const wchar_t* text, const std::wstring& tooltip)
    : CXTPReportRecordItemText(text)
{
    SetTooltip(tooltip.c_str());
}

void CXTPReportRecordItemTextEx::OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* args)
{
    CXTPReportRecordItem* check = GetRecord() ? GetRecord()->GetItem(kDocumentCheckItem) : nullptr;
    if (!check || !check->IsEditable())
        return;
    check->SetChecked(!check->IsChecked());
    if (args && args->pControl)
        args->pControl->RedrawControl();
}

CIHBDocumentRecord::CIHBDocumentRecord(IHBDocument* document, int iconIndex, const std::wstring& caption,
                                       const std::wstring& description, const std::wstring& group)
    : m_document(document)
{
    // The order of these calls fixes the indices in DocumentRecordItem. The group text serves only
    // as a tooltip here.
    AddItem(new CMessageRecordItemIcon(iconIndex, group));
    AddItem(new CMessageRecordItemCheck(TRUE));
    AddItem(new CXTPReportRecordItemTextWithoutCaption(caption.c_str()));
    AddItem(new CXTPReportRecordItemTextEx(description.c_str(), group));
}
} // namespace Harbor_Base
