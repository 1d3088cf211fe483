#pragma once
// The changed-documents dialog of the quit check: one row per changed document under its
// caption, with a check box. Yes saves the ticked documents, No saves nothing, both let the shell
// quit; Cancel keeps it running. Its size and place are kept in the application's profile.
#include "dialogs/DocumentList.h"

#include "toolkit/ReportControl.h"
#include "toolkit/ResizeDialog.h"

#include <commctrl.h>

namespace Harbor_Base
{
class DocumentSelector final : public CXTPResizeDialog
{
public:
    static constexpr UINT kTemplateId = 148;
    static constexpr int kTextId = 1000;
    static constexpr int kReportId = 1004;
    static constexpr int kYes = IDOK;
    static constexpr int kNo = 1006;
    static constexpr int kCancel = IDCANCEL;
    // The profile section of the dialog's placement.
    static constexpr const wchar_t* kPlacementName = L"DocumentSelector";

    explicit DocumentSelector(DocumentList& documents);
    ~DocumentSelector() override;

    // The button that closed the dialog (kYes, kNo, kCancel); -1 when it could not be shown.
    INT_PTR DoModal() override;

    BOOL OnInitDialog() override;
    void DoDataExchange() override;
    // Yes: saves the ticked documents. A document whose save fails keeps the dialog open (the
    // shell does not quit); the saved ones are cleared and can no longer be ticked.
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CXTPReportControl& Report() noexcept { return m_report; }

private:
    void SetTexts();
    void AddColumns();
    void AddDocuments();

    DocumentList& m_documents;
    CXTPReportControl m_report;
    HIMAGELIST m_images = nullptr;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
};
} // namespace Harbor_Base
