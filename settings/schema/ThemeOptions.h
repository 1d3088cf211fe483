/*
 * Holds the look and behaviour options as plain values and declares the layouts that store them.
 * HB_ThemeOptions is the root and contains the command-bar options, the docking-pane options and
 * the kit's icon info. Each structure carries a nested DefaultLayout whose constructor registers
 * the fields, so a new option needs a member here and a registration there. Where both places
 * state a default, a change to one usually calls for the same change to the other.
 */
#pragma once
// Look and behaviour options of the GUI kit's command bars and docking panes.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "ThemeKitEnums.h"
#include "stdlib/ForeignLayouts.h"
#include "stdlib/Layout.h"

// These overloads share the global namespace with their enumerations, so argument-dependent lookup
// on the pointer type can find them from code inside Harbor::StdLib.
void DescribeEnum(XTPPaintTheme*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPAnimationType*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPKeyboardCuesUse*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPKeyboardCuesShow*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPDockingPanePaintTheme*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPDockingPaneCaptionDirection*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(XTPDockingContextStickerStyle*, Harbor::StdLib::EnumNameTableBase& table);

// Command ids of the personalised menus, each with a flag.
using HB_CommandSet = std::map<std::uint32_t, bool>;

struct HB_CommandBarsOptions
{
    XTPPaintTheme theme = XTPPaintTheme::Ribbon;
    // Empty in a new object; the layout's default is default.theme.
    std::wstring ThemeFile;
    std::wstring ThemeIniFile;
    bool AlwaysShowFullMenus = true;
    bool ShowFullAfterDelay = true;
    bool ToolBarScreenTips = true;
    bool ToolBarAccelTips = false;
    bool LargeIcons = false; // the flag; the size of the same XML name is LargeIconsSize
    bool SyncFloatingBars = true;
    bool ShowExpandButtonAlways = true;
    bool DblClickFloat = true;
    bool ShowTextBelowIcons = false;
    bool AltDragCustomization = true;
    bool AutoHideUnusedPopups = true;
    bool ShowPopupBarToolTips = true;
    XTPAnimationType AnimationType = XTPAnimationType::WindowsDefault;
    bool AutoUpdateShortcuts = true;
    XTPKeyboardCuesUse KeyboardCuesUse = XTPKeyboardCuesUse::All;
    bool FlyByStatus = true;
    // The three sizes are 0 by 0 in a new object. The defaults of 16 by 16 for normal and popup
    // icons and 32 by 32 for large ones come from the layout.
    SIZE Icons{};
    SIZE LargeIconsSize{};
    SIZE PopupIcons{};
    bool UseAltNumPadKeys = false;
    bool UseSystemSaveBitsStyle = true;
    bool WrapLargePopups = false;
    HB_CommandSet HiddenCommands;
    HB_CommandSet UsedCommands;
    bool ShowKeyboardTips = true;
    XTPKeyboardCuesShow KeyboardCuesShow = XTPKeyboardCuesShow::Always;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_CommandBarsOptions>
    {
        DefaultLayout();
    };
};

struct HB_DockingPaneOptions
{
    XTPDockingPanePaintTheme theme = XTPDockingPanePaintTheme::Office2007;
    std::int32_t ClientMargin = 0;
    bool StickyFloatingFrames = false;
    bool HideClient = false;
    bool UseSplitterTracker = true;
    bool ShowMaximizeButton = false;
    bool LockSplitters = false;
    bool AlphaDockingContext = true;
    bool ShowDockingContextStickers = true;
    bool ShowContentsWhileDragging = true;
    bool ThemedFloatingFrames = true;
    // Fully opaque is 255 on the usual Windows alpha scale; ElementDefault replaces this
    // initialiser.
    std::int32_t FloatingFramesOpacity = 255;
    std::uint32_t KeyboardNavigate = 15; // bit set of the kit's keyboard navigation flags
    std::uint32_t DefaultPaneOptions = 0;
    XTPDockingPaneCaptionDirection CaptionDirection = XTPDockingPaneCaptionDirection::Horizontal;
    XTPDockingContextStickerStyle DockingContextStickerStyle = XTPDockingContextStickerStyle::Whidbey;

    // What an absent DockingPanes element reads as: the field defaults except FloatingFramesOpacity
    // 0 and KeyboardNavigate 1.
    static const HB_DockingPaneOptions& ElementDefault();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_DockingPaneOptions>
    {
        DefaultLayout();
    };
};

struct HB_ThemeOptions
{
    HB_CommandBarsOptions CommandBars;
    // Starting from ElementDefault makes a new object agree with one read from settings that have
    // no DockingPanes element; the plain member initialisers would give other values for two
    // fields.
    HB_DockingPaneOptions DockingPanes = HB_DockingPaneOptions::ElementDefault();
    XTP_COMMANDBARS_ICONSINFO IconInfo;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ThemeOptions>
    {
        DefaultLayout();
    };
};
