// Until the kit has its report list, the changed documents are offered in a Yes/No/Cancel box
// that lists them; Yes saves them all.
#include "dialogs/DocumentSelector.h"

#include "AppSettings.h"
#include "frames/MainWindow.h"
#include "strings/StringTable.h"

#include <string>

namespace Harbor_Base
{
int DocumentSelector::DoModal()
{
    const std::shared_ptr<std::wstring> heading = HB_StringTable::Instance().GetString(L"System.GUI.ChangedDocs.Save");
    std::wstring text = heading ? *heading : std::wstring();
    for (IHBDocument* document : m_documents.Documents())
    {
        const wchar_t* description = document->GetDescription();
        text += L"\n";
        text += description ? description : L"";
        if (HICON icon = document->GetIcon())
            DestroyIcon(icon);
    }
    HB_MainWindow* main = MainWindowOfCurrentThread();
    const int answer = MessageBoxW(main ? main->MainWindowHandle() : nullptr, text.c_str(),
                                   HB_GlobalAppSettings::Instance().GUIParams.MainWindowCaption.c_str(),
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
    switch (answer)
    {
    case IDYES:
        for (IHBDocument* document : m_documents.Documents())
            document->Save();
        return kYes;
    case IDNO:
        return kNo;
    case IDCANCEL:
        return kCancel;
    default:
        return answer;
    }
}
} // namespace Harbor_Base
