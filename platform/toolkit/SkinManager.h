#pragma once
// The skin of the kit's windows: which skin file (with its section file) is loaded. The skin's
// drawing comes with the kit's bars; here the choice is kept.
#include <windows.h>

#include <string>

class CXTPSkinManager
{
public:
    // Loads the skin file with its section file (null or empty: the file's default). An empty or
    // null path removes the skin and answers TRUE; a file that does not exist leaves no skin and
    // answers FALSE.
    BOOL LoadSkin(const wchar_t* skinPath, const wchar_t* iniFileName = nullptr);
    void RemoveSkin() noexcept;
    // Removes the skin and forgets every skin file seen.
    void RemoveAll() noexcept;

    BOOL IsSkinLoaded() const noexcept { return !m_skinPath.empty(); }
    const wchar_t* GetSkinPath() const noexcept { return m_skinPath.c_str(); }
    const wchar_t* GetIniFileName() const noexcept { return m_iniFileName.c_str(); }

private:
    std::wstring m_skinPath;
    std::wstring m_iniFileName;
};

// The process-wide skin manager.
CXTPSkinManager* XTPSkinManager();
