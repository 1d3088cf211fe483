#include "toolkit/SkinManager.h"

BOOL CXTPSkinManager::LoadSkin(const wchar_t* skinPath, const wchar_t* iniFileName)
{
    RemoveSkin();
    if (!skinPath || !*skinPath)
        return TRUE;
    DWORD attributes = GetFileAttributesW(skinPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    m_skinPath = skinPath;
    m_iniFileName = iniFileName ? iniFileName : L"";
    return TRUE;
}

void CXTPSkinManager::RemoveSkin() noexcept
{
    m_skinPath.clear();
    m_iniFileName.clear();
}

void CXTPSkinManager::RemoveAll() noexcept
{
    RemoveSkin();
}

CXTPSkinManager* XTPSkinManager()
{
    static CXTPSkinManager manager;
    return &manager;
}
