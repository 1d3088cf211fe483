#pragma once
// The list of changed documents that the quit check lends with "BuiltIn::GetChangedDocumentList".
// It takes over the references it is given and releases them when it goes.
#include <harbor/HBDocument.h>

#include <set>

namespace Harbor_Base
{
class DocumentList final : public IHBDocumentList
{
public:
    DocumentList() = default;
    ~DocumentList();
    DocumentList(const DocumentList&) = delete;
    DocumentList& operator=(const DocumentList&) = delete;

    HBSTATUS __cdecl Add(IHBDocument* document) override;

    bool Empty() const noexcept { return m_documents.empty(); }
    // In the list's order (by address).
    const std::set<IHBDocument*>& Documents() const noexcept { return m_documents; }

private:
    std::set<IHBDocument*> m_documents;
};
} // namespace Harbor_Base
