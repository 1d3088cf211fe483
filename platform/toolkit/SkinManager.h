#pragma once
// The skin of the kit's windows: a skin file whose colours replace those of the paint theme in
// the bars, menus, ribbon, status bar, document tabs and frame border.
//
// Skin file format (the kit's own; "default.theme" in the program's themes folder is one):
//   A text file of Windows profile sections (UTF-16 or ANSI, as GetPrivateProfileString reads
//   them), lines "Name=Value"; ';' starts a comment line.
//   [Skin]       must be there: Name=<display name>, Version=1.
//   [Colors]     the default colour scheme.
//   [<scheme>]   further colour schemes. The ini-file name given with the skin (the settings'
//                ThemeIniFile, e.g. "Blue.ini" or "Blue") selects the section of that name,
//                without folder and extension; a name the file does not have selects [Colors].
//                A name missing in the chosen scheme is taken from [Colors], then from the theme.
//   Colours: #RRGGBB or R,G,B (decimal). Names: DockFace, BarFace, BarFaceEnd, BarBorder,
//   MenuBarFace, Text, TextDisabled, Gripper, Separator, ButtonHot, ButtonHotBorder,
//   ButtonPressed, ButtonChecked, PopupFace, PopupBorder, PopupIconColumn, RibbonPrimary,
//   RibbonSecondary, RibbonTertiary, StatusBarFace, StatusBarText, StatusBarBorder, TabStripFace,
//   TabActiveFace, TabInactiveFace, TabActiveText, TabInactiveText, TabBorder, FrameBorder; the
//   number RaisedButtons (1: classic raised button edges). Unknown names are ignored.
#include <windows.h>

#include <map>
#include <string>

class CXTPSkinManager
{
public:
    // Loads the skin file with its scheme (ini-file name; null or empty: [Colors]). An empty or
    // null path removes the skin and answers TRUE; a file that does not exist or has no [Skin]
    // section leaves no skin and answers FALSE. The kit's windows take the new colours at once.
    BOOL LoadSkin(const wchar_t* skinPath, const wchar_t* iniFileName = nullptr);
    void RemoveSkin() noexcept;
    // Removes the skin and forgets every skin file seen.
    void RemoveAll() noexcept;

    BOOL IsSkinLoaded() const noexcept { return !m_skinPath.empty(); }
    const wchar_t* GetSkinPath() const noexcept { return m_skinPath.c_str(); }
    const wchar_t* GetIniFileName() const noexcept { return m_iniFileName.c_str(); }
    const wchar_t* GetSkinName() const noexcept { return m_name.c_str(); }

    // A value of the loaded skin's scheme; false (value unchanged) when it has none or it does
    // not read.
    bool FindColor(const wchar_t* name, COLORREF& color) const;
    bool FindNumber(const wchar_t* name, DWORD& number) const;

private:
    void Changed() noexcept;

    std::wstring m_skinPath;
    std::wstring m_iniFileName;
    std::wstring m_name;
    std::map<std::wstring, std::wstring> m_values; // lower-case names
};

// The process-wide skin manager.
CXTPSkinManager* XTPSkinManager();
