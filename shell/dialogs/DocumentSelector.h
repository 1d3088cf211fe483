#pragma once
// The changed-documents dialog of the quit check: Yes saves the ticked documents, No saves
// nothing, both let the shell quit; Cancel keeps it running.
#include "dialogs/DocumentList.h"

namespace Harbor_Base
{
class DocumentSelector
{
public:
    static constexpr int kYes = IDOK;
    static constexpr int kNo = 1006;
    static constexpr int kCancel = IDCANCEL;

    explicit DocumentSelector(DocumentList& documents) noexcept : m_documents(documents) {}

    // The button that closed the dialog; anything else when it could not be shown.
    int DoModal();

private:
    DocumentList& m_documents;
};
} // namespace Harbor_Base
