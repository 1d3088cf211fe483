/*
 * Binds the settings structures to their XML names: the DefaultLayout constructors register
 * members as attributes, elements or lists, and the root's layout reaches the service and GUI
 * parts as nested elements. Once values are loaded, PrepareWindowClasses prepares the window
 * classes and indexes the layouts, which First then searches by id. The GUI settings own the
 * layouts; the index and ActiveLayout only borrow them.
 */
#include "AppSettings.h"

HB_ServiceSettings::DefaultLayout::DefaultLayout()
{
    using S = HB_ServiceSettings;
    AddField(L"name", Attribute, &S::name);
    AddField(L"displayName", Attribute, &S::displayName);
    // The last argument is the default. Saving leaves out values equal to it, so changing a
    // default also changes what existing files mean.
    AddFieldEx(L"interactive", Attribute, &S::interactive, false);
    AddFieldEx(L"Description", Element, &S::Description, L"");
    AddFieldEx(L"DependsOn", Element, &S::DependsOn, L"");
    // 5 is SERVICE_ACCEPT_STOP (1) plus SERVICE_ACCEPT_SHUTDOWN (4), matching the member's initial
    // value.
    AddFieldEx(L"ControlsAccepted", Element, &S::ControlsAccepted, 5);
    AddFieldEx(L"StartType", Element, &S::StartType, 2);
}

void HB_LayoutsById::AddAll(const HB_AppLayoutList& layouts)
{
    for (HB_AppLayout* layout : layouts)
        if (layout)
            emplace(layout->id, layout);
}

HB_AppLayout* HB_LayoutsById::First(std::uint32_t id) const
{
    // Equal ids keep their insertion order, so the lower bound is the first in list order.
    const auto found = lower_bound(id);
    // With ids 100 and 200, a search for 150 stops at 200, so the key must be compared too; the
    // end test comes first because end cannot be dereferenced.
    return found == end() || found->first != id ? nullptr : found->second;
}

HB_GUISettings::~HB_GUISettings()
{
    // Drop the borrowed pointers before their layouts are deleted.
    LayoutsById.clear();
    ActiveLayout = nullptr;
    for (HB_AppLayout* layout : Layouts)
        delete layout;
}

void HB_GUISettings::PrepareWindowClasses()
{
    MainFrameClass.PrepareHandles();
    ChildFrameClass.PrepareHandles();
    // AddAll appends, so a second call would index the same layouts twice.
    LayoutsById.AddAll(Layouts);
}

HB_GUISettings::DefaultLayout::DefaultLayout()
{
    using G = HB_GUISettings;
    AddFieldEx(L"configuration", Attribute, &G::configuration, L"default");
    AddFieldEx(L"mdiMode", Attribute, &G::mdiMode, true);
    AddFieldEx(L"AskForClose", Element, &G::AskForClose, false);
    AddFieldEx(L"AllowMultipleInstances", Element, &G::AllowMultipleInstances, true);
    // 0x10CF0000, that is WS_OVERLAPPEDWINDOW | WS_VISIBLE.
    AddFieldEx(L"Style", Element, &G::Style, 282001408u);
    AddFieldEx(L"ExStyle", Element, &G::ExStyle, 0u);
    AddFieldEx(L"Left", Element, &G::Left, static_cast<std::int32_t>(CW_USEDEFAULT));
    AddFieldEx(L"Top", Element, &G::Top, static_cast<std::int32_t>(CW_USEDEFAULT));
    AddFieldEx(L"Width", Element, &G::Width, static_cast<std::int32_t>(CW_USEDEFAULT));
    AddFieldEx(L"Height", Element, &G::Height, static_cast<std::int32_t>(CW_USEDEFAULT));
    AddFieldEx(L"MainFrameClass", Element, &G::MainFrameClass, HB_WindowClassSettings::MainFrameDefault());
    AddFieldEx(L"ChildFrameClass", Element, &G::ChildFrameClass, HB_WindowClassSettings::ChildFrameDefault());
    AddField(L"StatusBar", Element, &G::StatusBar);
    AddField(L"ThemeOptions", Element, &G::ThemeOptions);
    AddFieldEx(L"UseDockingPanes", Element, &G::UseDockingPanes, true);
    AddFieldEx(L"TabbedDocuments", Element, &G::TabbedDocuments, true);
    AddList(L"SplashScreens", &G::SplashScreens, L"Splash");
    AddList(L"Layouts", &G::Layouts, L"Layout");
}

HB_GlobalAppSettings& HB_GlobalAppSettings::Instance()
{
    static HB_GlobalAppSettings settings;
    return settings;
}

HB_GlobalAppSettings::DefaultLayout::DefaultLayout()
{
    using A = HB_GlobalAppSettings;
    AddFieldEx(L"version", Attribute, &A::version, L"");
    AddFieldEx(L"SettingsDir", Element, &A::SettingsDir, L"settings");
    AddFieldEx(L"SettingsFile", Element, &A::SettingsFile, L"general.conf");
    AddFieldEx(L"ThemesDir", Element, &A::ThemesDir, L"styles");
    AddFieldEx(L"PluginsDirs", Element, &A::PluginsDirs, L"extensions(*.fx)");
    AddField(L"ServiceParams", Element, &A::ServiceParams);
    AddField(L"GUIParams", Element, &A::GUIParams);
    AddList(L"Strings", &A::Strings, L"StringSet");
}
