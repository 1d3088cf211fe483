#pragma once
// The root of the settings tree (element Application) and its service and GUI parts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Splash.h"
#include "StatusBar.h"
#include "StringSets.h"
#include "ThemeOptions.h"
#include "WindowClass.h"
#include "descriptors/AppLayout.h"
#include "stdlib/Layout.h"

// Layouts by id, not owning; layouts of equal id stay in list order.
class HB_LayoutsById : public std::multimap<std::uint32_t, HB_AppLayout*>
{
public:
    // Adds every layout under its id; the map is not cleared first.
    void AddAll(const HB_AppLayoutList& layouts);
    // The first layout with the id, or null.
    HB_AppLayout* First(std::uint32_t id) const;
};

// Windows-service registration and status of service mode.
struct HB_ServiceSettings
{
    std::wstring name;
    std::wstring displayName;
    std::wstring Description;
    std::wstring DependsOn;
    std::int32_t StartType = SERVICE_AUTO_START;
    std::int32_t ControlsAccepted = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN;
    bool interactive = false;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ServiceSettings>
    {
        DefaultLayout();
    };
};

struct HB_GUISettings
{
    std::wstring configuration; // name of the mutex guarding a single instance
    bool mdiMode = true;
    bool AskForClose = false;
    bool AllowMultipleInstances = true;
    std::uint32_t Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    std::uint32_t ExStyle = 0;
    std::wstring MainWindowCaption; // not stored: filled by start-up from the string table
    std::int32_t Left = CW_USEDEFAULT;
    std::int32_t Top = CW_USEDEFAULT;
    std::int32_t Width = CW_USEDEFAULT;
    std::int32_t Height = CW_USEDEFAULT;
    HB_WindowClassSettings MainFrameClass;
    HB_WindowClassSettings ChildFrameClass;
    HB_StatusBarSettings StatusBar;
    HB_ThemeOptions ThemeOptions;
    std::vector<HB_SplashSettings> SplashScreens;
    bool UseDockingPanes = true;
    bool TabbedDocuments = true;
    HB_AppLayoutList Layouts; // owned
    HB_LayoutsById LayoutsById;
    HB_AppLayout* ActiveLayout = nullptr; // set by the layout activation

    HB_GUISettings() = default;
    HB_GUISettings(const HB_GUISettings&) = delete;
    HB_GUISettings& operator=(const HB_GUISettings&) = delete;
    ~HB_GUISettings();

    // After loading and before any window is made: rebuilds the window classes' handles from
    // the values read and indexes the layouts by id.
    void PrepareWindowClasses();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_GUISettings>
    {
        DefaultLayout();
    };
};

struct HB_GlobalAppSettings
{
    std::wstring version;      // "major.minor", or empty
    std::wstring SettingsDir;  // module configuration folder, relative to the program's folder
    std::wstring SettingsFile; // module configuration file inside SettingsDir
    std::wstring ThemesDir;    // skin files, relative to the program's folder
    std::wstring PluginsDirs;  // module folders and file patterns
    HB_ServiceSettings ServiceParams;
    HB_GUISettings GUIParams;
    std::vector<HB_StringSet_Settings> Strings;

    HB_GlobalAppSettings() = default;
    HB_GlobalAppSettings(const HB_GlobalAppSettings&) = delete;
    HB_GlobalAppSettings& operator=(const HB_GlobalAppSettings&) = delete;

    // The process's one settings object, built on first use and holding values only once loaded.
    static HB_GlobalAppSettings& Instance();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_GlobalAppSettings>
    {
        DefaultLayout();
    };
};
