/*
 * Shows the changed documents as report rows and saves the ticked ones on Yes. OnInitDialog loads
 * the icons, fills the texts, columns and records, and then groups the rows by caption. OnOK later
 * walks those rows and keeps its progress in the check boxes themselves, so a repeated Yes
 * continues where the last one failed. The documents are borrowed from the DocumentList, which
 * must outlive the dialog.
 */
#include "dialogs/DocumentSelector.h"

#include "AppSettings.h"
#include "dialogs/DocumentRecord.h"
#include "strings/StringTable.h"

#include "appframe/ModuleState.h"
#include "appframe/Resources.h"

#include <memory>
#include <string>

namespace Harbor_Base
{
namespace
{
constexpr int kApplicationIconId = 1;

std::wstring TextOf(const wchar_t* text)
{
    return text ? text : L"";
}
} // namespace

DocumentSelector::DocumentSelector(DocumentList& documents) : CXTPResizeDialog(kTemplateId), m_documents(documents) {}

// LoadImageW without LR_SHARED hands over icons that the dialog must destroy. The handles are
// still null when OnInitDialog never ran, hence the checks.
DocumentSelector::~DocumentSelector()
{
    if (m_images)
        ImageList_Destroy(m_images);
    if (m_icon)
        DestroyIcon(m_icon);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
}

// The scope object lives until the base call returns, so it covers the whole modal run,
// OnInitDialog included.
INT_PTR DocumentSelector::DoModal()
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    return CXTPResizeDialog::DoModal();
}

void DocumentSelector::DoDataExchange()
{
    CXTPResizeDialog::DoDataExchange();
    BindControl(kReportId, m_report);
}

BOOL DocumentSelector::OnInitDialog()
{
    CXTPResizeDialog::OnInitDialog();

    SetWindowText(HB_GlobalAppSettings::Instance().GUIParams.MainWindowCaption.c_str());
    const HINSTANCE resources = AppFrame::ResourceHandle();
    m_icon = static_cast<HICON>(LoadImageW(resources, MAKEINTRESOURCEW(kApplicationIconId), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    m_smallIcon = static_cast<HICON>(LoadImageW(resources, MAKEINTRESOURCEW(kApplicationIconId), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SetIcon(m_icon, TRUE);
    SetIcon(m_smallIcon, FALSE);

    if (m_images)
        ImageList_Destroy(m_images);
    m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    SetTexts();
    AddColumns();
    AddDocuments();

    // The caption column serves only as the group heading: it is looked up by its item index, made
    // the grouping key and then hidden. Populate follows once records, image list and grouping are
    // in place.
    CXTPReportColumn* caption = m_report.GetColumns()->Find(kDocumentCaptionItem);
    m_report.SetImageList(m_images);
    m_report.GetColumns()->GetGroupsOrder()->Add(caption);
    caption->SetVisible(FALSE);
    m_report.ShowHeader(FALSE);
    m_report.Populate();

    SetResize(kReportId, XTP_ANCHOR_TOPLEFT, XTP_ANCHOR_BOTTOMRIGHT);
    for (int button : {kYes, kNo, kCancel})
        SetResize(button, XTP_ANCHOR_BOTTOMRIGHT, XTP_ANCHOR_BOTTOMRIGHT);
    // A placement that lies on no monitor (one taken away since) is not used.
    LoadPlacement(kPlacementName);
    return TRUE;
}

void DocumentSelector::SetTexts()
{
    const HB_StringTable& strings = HB_StringTable::Instance();
    // When the string is missing, the text control keeps what the template gave it; the buttons
    // below have English fallbacks instead.
    if (const std::shared_ptr<std::wstring> question = strings.GetString(L"System.GUI.ChangedDocs.Save"))
        SetDlgItemTextW(m_hWnd, kTextId, question->c_str());
    SetDlgItemTextW(m_hWnd, kYes, strings.GetStringOr(L"System.GUI.MessageBox.Yes", L"&Yes").c_str());
    SetDlgItemTextW(m_hWnd, kNo, strings.GetStringOr(L"System.GUI.MessageBox.No", L"&No").c_str());
    SetDlgItemTextW(m_hWnd, kCancel, strings.GetStringOr(L"System.GUI.MessageBox.Cancel", L"&Cancel").c_str());
}

void DocumentSelector::AddColumns()
{
    m_report.AddColumn(new CXTPReportColumn(kDocumentIconItem, L"", 24, FALSE));
    m_report.AddColumn(new CXTPReportColumn(kDocumentCheckItem, L"", 24, FALSE));
    m_report.AddColumn(new CXTPReportColumn(kDocumentCaptionItem, L"", 0, FALSE));
    m_report.AddColumn(new CXTPReportColumn(kDocumentTextItem, L"", 350, TRUE));
}

void DocumentSelector::AddDocuments()
{
    const std::wstring documents = HB_StringTable::Instance().GetStringOr(L"System.GUI.ChangedDocs");
    for (IHBDocument* document : m_documents.Documents())
    {
        // The dialog owns the icon: it goes into the image list and is destroyed.
        int iconIndex = -1;
        if (HICON icon = document->GetIcon())
        {
            // The image list keeps its own copy, so the icon can be destroyed right after. Indices
            // count added icons, not documents: with three documents of which the second has no
            // icon, the rows get 0, -1 and 1.
            iconIndex = ImageList_AddIcon(m_images, icon);
            DestroyIcon(icon);
        }
        // Texts are borrowed for the call only: each is copied at once; null shows as empty.
        std::wstring caption = TextOf(document->GetCaption());
        const std::wstring description = TextOf(document->GetDescription());
        const std::wstring group = TextOf(document->GetGroup());
        // The caption is the grouping key, so documents without one gather under this common
        // heading.
        if (caption.empty())
            caption = documents;
        m_report.AddRecord(new CIHBDocumentRecord(document, iconIndex, caption, description, group));
    }
}

void DocumentSelector::OnOK()
{
    bool failed = false;
    CXTPReportRows* rows = m_report.GetRows();
    for (int i = 0; i < rows->GetCount(); ++i)
    {
        // A row without a record gives null here, as dynamic_cast passes null through, and is
        // skipped.
        auto* record = dynamic_cast<CIHBDocumentRecord*>(rows->GetAt(i)->GetRecord());
        if (!record || !record->Check()->IsChecked() || !record->Check()->IsEditable())
            continue;
        if (record->Document()->Save() != HB_OK)
        {
            // One failure does not stop the loop. With three ticked documents and a failing
            // second, the first and third are saved and locked, and the next Yes tries the second
            // alone. If the user unticks it, or nothing was ticked at all, failed stays false and
            // the dialog closes with kYes.
            failed = true;
            continue;
        }
        // Saved: not saved again when Yes is pressed once more.
        record->Check()->SetChecked(FALSE);
        record->Check()->SetEditable(FALSE);
    }
    if (failed)
    {
        // The unsaved documents' changes would be lost: the shell stays open for now.
        m_report.RedrawControl();
        return;
    }
    SavePlacement(kPlacementName);
    EndDialog(kYes);
}

void DocumentSelector::OnCancel()
{
    SavePlacement(kPlacementName);
    EndDialog(kCancel);
}

// kNo is an ordinary control id (1006) without a handler such as OnOK or OnCancel, so its click is
// caught here. Other commands and notifications go on to the base class.
BOOL DocumentSelector::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kNo && HIWORD(wParam) == BN_CLICKED)
    {
        EndDialog(kNo);
        return TRUE;
    }
    return CXTPResizeDialog::OnCommand(wParam, lParam);
}
} // namespace Harbor_Base
