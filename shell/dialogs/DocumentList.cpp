#include "dialogs/DocumentList.h"

namespace Harbor_Base
{
DocumentList::~DocumentList()
{
    for (IHBDocument* document : m_documents)
        document->Release();
}

HBSTATUS __cdecl DocumentList::Add(IHBDocument* document)
{
    if (!document)
        return HB_INVALID;
    try
    {
        // The list holds one reference per document: a second one handed over is given back.
        if (!m_documents.insert(document).second)
            document->Release();
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}
} // namespace Harbor_Base
