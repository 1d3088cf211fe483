/*
 * Copies the command-bar settings into the toolkit's options record and builds the path of the
 * default theme file. ApplyCommandBarsOptions overwrites the single options on each call but
 * merges the two command maps, and sets the visibility of keyboard cues last through the record's
 * own method. Neither function keeps any state.
 */
#include "building/CommandBarsOptions.h"

#include "ThemeOptions.h"

#include "toolkit/CommandBarsOptions.h"

namespace Harbor_Base
{
namespace
{
BOOL Flag(bool on) noexcept
{
    return on ? TRUE : FALSE;
}
} // namespace

void ApplyCommandBarsOptions(const HB_CommandBarsOptions& settings, CXTPCommandBarsOptions& options)
{
    // Each option by name: the kit's record is never written by position.
    options.bAlwaysShowFullMenus = Flag(settings.AlwaysShowFullMenus);
    options.bShowFullAfterDelay = Flag(settings.ShowFullAfterDelay);
    options.bToolBarScreenTips = Flag(settings.ToolBarScreenTips);
    options.bToolBarAccelTips = Flag(settings.ToolBarAccelTips);
    options.bLargeIcons = Flag(settings.LargeIcons);
    options.bSyncFloatingBars = Flag(settings.SyncFloatingBars);
    options.bShowExpandButtonAlways = Flag(settings.ShowExpandButtonAlways);
    options.bDblClickFloat = Flag(settings.DblClickFloat);
    options.bShowTextBelowIcons = Flag(settings.ShowTextBelowIcons);
    options.bAltDragCustomization = Flag(settings.AltDragCustomization);
    options.bAutoHideUnusedPopups = Flag(settings.AutoHideUnusedPopups);
    options.bShowPopupBarToolTips = Flag(settings.ShowPopupBarToolTips);
    options.animationType = static_cast<int>(settings.AnimationType);
    options.bAutoUpdateShortcuts = Flag(settings.AutoUpdateShortcuts);
    options.keyboardCuesUse = static_cast<int>(settings.KeyboardCuesUse);
    options.bFlyByStatus = Flag(settings.FlyByStatus);
    options.szIcons = settings.Icons;
    options.szLargeIcons = settings.LargeIconsSize;
    options.szPopupIcons = settings.PopupIcons;
    options.bUseAltNumPadKeys = Flag(settings.UseAltNumPadKeys);
    options.bUseSystemSaveBitsStyle = Flag(settings.UseSystemSaveBitsStyle);
    options.bWrapLargePopups = Flag(settings.WrapLargePopups);
    options.bShowKeyboardTips = Flag(settings.ShowKeyboardTips);
    // Entries are merged in: a false value is stored as FALSE, not erased, and a command the
    // settings do not mention keeps what the map already had.
    for (const auto& [command, hidden] : settings.HiddenCommands)
        options.m_mapHiddenCommands[command] = Flag(hidden);
    for (const auto& [command, used] : settings.UsedCommands)
        options.m_mapUsedCommands[command] = Flag(used);
    options.ShowKeyboardCues(static_cast<int>(settings.KeyboardCuesShow));
}

std::wstring DefaultThemeFilePath(const std::wstring& themesFolder)
{
    return themesFolder + L"default.theme";
}
} // namespace Harbor_Base
