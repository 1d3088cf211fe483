#pragma once
// The skin of the kit's windows: a skin file (with its ini section file) from the themes folder,
// or none. The process has one skin manager.
#include <windows.h>

#include <string>

class CXTPSkinManager
{
public:
    CXTPSkinManager() = default;
    CXTPSkinManager(const CXTPSkinManager&) = delete;
    CXTPSkinManager& operator=(const CXTPSkinManager&) = delete;

    // An empty path takes the skin away. FALSE, and no skin, when the file cannot be read.
    BOOL LoadSkin(const wchar_t* path, const wchar_t* iniFile = nullptr);
    // No skin any more.
    void RemoveAll();

    BOOL IsSkinLoaded() const noexcept { return m_loaded; }
    // What the last LoadSkin asked for, loaded or not.
    const std::wstring& RequestedSkin() const noexcept { return m_requested; }
    const std::wstring& RequestedIniFile() const noexcept { return m_requestedIni; }

private:
    std::wstring m_requested;
    std::wstring m_requestedIni;
    BOOL m_loaded = FALSE;
};

// The process-wide skin manager.
CXTPSkinManager* XTPSkinManager();
