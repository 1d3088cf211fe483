#include "toolkit/SkinManager.h"

BOOL CXTPSkinManager::LoadSkin(const wchar_t* path, const wchar_t* iniFile)
{
    m_requested = path ? path : L"";
    m_requestedIni = iniFile ? iniFile : L"";
    if (m_requested.empty())
    {
        m_loaded = FALSE;
        return TRUE;
    }
    const DWORD attributes = GetFileAttributesW(m_requested.c_str());
    m_loaded = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return m_loaded;
}

void CXTPSkinManager::RemoveAll()
{
    m_loaded = FALSE;
    m_requested.clear();
    m_requestedIni.clear();
}

CXTPSkinManager* XTPSkinManager()
{
    static CXTPSkinManager manager;
    return &manager;
}
