#pragma once
// How the command bars behave: menus, tips, floating bars, customisation, popup animation,
// shortcuts, keyboard cues, icon sizes and the two command sets of personalised menus.
#include <windows.h>

#include <map>

class CXTPCommandBarsOptions
{
public:
    BOOL bAlwaysShowFullMenus = TRUE;
    BOOL bShowFullAfterDelay = TRUE;
    BOOL bToolBarScreenTips = TRUE;
    BOOL bToolBarAccelTips = FALSE;
    BOOL bLargeIcons = FALSE;
    BOOL bSyncFloatingBars = TRUE;
    BOOL bShowExpandButtonAlways = TRUE;
    BOOL bDblClickFloat = TRUE;
    BOOL bShowTextBelowIcons = FALSE;
    BOOL bAltDragCustomization = TRUE;
    BOOL bAutoHideUnusedPopups = TRUE;
    BOOL bShowPopupBarToolTips = TRUE;
    int animationType = 0; // XTPAnimationType: 0 the system's default
    BOOL bAutoUpdateShortcuts = TRUE;
    int keyboardCuesUse = 1; // XTPKeyboardCuesUse: 1 everywhere
    BOOL bFlyByStatus = TRUE;
    SIZE szIcons{16, 16};
    SIZE szLargeIcons{32, 32};
    SIZE szPopupIcons{16, 16};
    BOOL bUseAltNumPadKeys = FALSE;
    BOOL bUseSystemSaveBitsStyle = TRUE;
    BOOL bWrapLargePopups = FALSE;
    BOOL bShowKeyboardTips = TRUE;
    std::map<UINT, BOOL> m_mapHiddenCommands; // commands hidden from personalised menus
    std::map<UINT, BOOL> m_mapUsedCommands;   // commands the user has used

    // XTPKeyboardCuesShow: 0 always, 1 never, 2 as the system says.
    void ShowKeyboardCues(int show) noexcept { m_keyboardCuesShow = show; }
    int GetShowKeyboardCues() const noexcept { return m_keyboardCuesShow; }

private:
    int m_keyboardCuesShow = 0;
};
