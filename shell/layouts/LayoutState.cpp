// A layout's state in the application profile: its version and full-screen flag, the command
// bars' options, bar state and shortcuts, and the docking-pane layout.
#include "descriptors/AppLayout.h"

#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"
#include "toolkit/DockingPaneLayout.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/ShortcutManager.h"

#include <cwchar>
#include <memory>
#include <string>

namespace
{
std::wstring Section(const wchar_t* format, std::uint32_t id)
{
    wchar_t text[96];
    std::swprintf(text, 96, format, id, id);
    return text;
}

std::wstring ParamsSection(std::uint32_t id)
{
    return Section(L"LayoutParams\\%u", id);
}

std::wstring BarsSection(std::uint32_t id)
{
    return Section(L"CommandBarLayouts\\Layout %u\\%u", id);
}

std::wstring PanesSection(std::uint32_t id)
{
    return Section(L"Layout %u", id);
}

// Whether the profile holds the value at all: two readings with different defaults agree.
bool HasValue(const AppFrame::WinApp& app, const wchar_t* section, const wchar_t* entry)
{
    return app.GetProfileInt(section, entry, 0) == app.GetProfileInt(section, entry, 1);
}
} // namespace

int HB_AppLayout::PersistState(CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes, int load)
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    if (!app)
        return 0;
    const std::wstring params = ParamsSection(id);
    const std::wstring bars = BarsSection(id);
    const std::wstring paneSection = PanesSection(id);
    if (!load)
    {
        // A layout whose activation stopped early would overwrite its good stored state.
        if (activationFailed)
            return 0;
        app->WriteProfileInt(params.c_str(), L"Version", version);
        app->WriteProfileInt(params.c_str(), L"FullScreen", fullscreen ? 1 : 0);
        if (commandBars)
        {
            commandBars->SaveOptions(bars.c_str());
            commandBars->SaveBarState(bars.c_str(), FALSE);
            commandBars->GetShortcutManager()->SaveShortcuts(bars.c_str());
        }
        if (panes)
        {
            std::unique_ptr<CXTPDockingPaneLayout> layout(panes->CreateLayout());
            panes->GetLayout(layout.get());
            layout->Save(paneSection.c_str());
        }
        return 1;
    }

    // No "Version" means nothing was stored: a fresh profile builds the layout from the settings.
    if (!HasValue(*app, params.c_str(), L"Version") ||
        app->GetProfileInt(params.c_str(), L"Version", 0) != version)
        return 0;
    // Everything that can fail is read before anything is applied, so that a state that does not
    // load leaves nothing half loaded (bars built from it and then from the settings again).
    std::unique_ptr<CXTPDockingPaneLayout> layout;
    if (panes)
    {
        layout.reset(panes->CreateLayout());
        if (!layout->Load(paneSection.c_str()))
            return 0;
    }
    if (commandBars && !commandBars->LoadBarState(bars.c_str(), FALSE) && commandBars->IsCustomizationEnabled())
        // With customisation on the bars come only from the stored state: without one they
        // must be built from the settings.
        return 0;
    fullscreen = app->GetProfileInt(params.c_str(), L"FullScreen", 0) != 0;
    if (commandBars)
    {
        commandBars->LoadOptions(bars.c_str());
        commandBars->GetShortcutManager()->LoadShortcuts(bars.c_str());
    }
    if (panes)
        panes->SetLayout(layout.get());
    return 1;
}
