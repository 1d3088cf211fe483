/*
 * Builds what the tests work on: layouts parsed from XML text, and the settings, profile and frame
 * around them. Layout text goes through the settings reader into descriptors, which Activate turns
 * into bars, pictures and shortcuts inside a CXTPCommandBars and Deactivate takes down again. The
 * default settings are one shared object for the whole process, so a change a test makes in them
 * is seen by later tests.
 */
#include "BuildingSupport.h"

#include "SchemaXml.h"
#include "SettingsFiles.h"

#include "building/CommandBarsOptions.h"
#include "building/LayoutBars.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ResourceDescriptors.h"

#include "appframe/CmdUI.h"
#include "appframe/Ids.h"
#include "toolkit/ImageManager.h"

#include <gtest/gtest.h>

namespace BuildingTest
{
namespace
{
constexpr const wchar_t* TestVendor = L"HarborBuildingTests";
} // namespace

std::unique_ptr<HB_AppLayout> ReadLayout(const std::string& xml)
{
    auto layout = std::make_unique<HB_AppLayout>();
    const HBSTATUS status = SchemaTest::Read(xml, L"Layout", *layout);
    return status == HB_OK ? std::move(layout) : nullptr;
}

std::unique_ptr<HB_AppLayout> LayoutWith(const std::string& commandBars, const std::string& resources)
{
    return ReadLayout("<Layout id=\"7\" version=\"1\"><CommandBars>" + commandBars +
                      "</CommandBars><DockingPanes /><Resources>" + resources + "</Resources></Layout>");
}

HB_GlobalAppSettings& DefaultSettings()
{
    // Loaded on first use and not deleted, so references into it stay valid to the end of the
    // process.
    static HB_GlobalAppSettings* settings = [] {
        auto* loaded = new HB_GlobalAppSettings;
        const HBSTATUS status = LoadSettingsFromFile(HB_DEFAULT_SETTINGS, loaded,
                                                     Harbor::StdLib::MetaClass_Struct<HB_GlobalAppSettings>::Instance());
        EXPECT_EQ(status, HB_OK) << "the default settings do not read";
        return loaded;
    }();
    return *settings;
}

HB_AppLayout& DefaultLayout(std::uint32_t id)
{
    for (HB_AppLayout* layout : DefaultSettings().GUIParams.Layouts)
        if (layout->id == id)
            return *layout;
    // The failure is recorded without stopping the test, so the caller still needs a valid object:
    // it gets an empty layout.
    ADD_FAILURE() << "no layout " << id;
    static HB_AppLayout none;
    return none;
}

int Activate(HB_AppLayout& layout, CXTPCommandBars& bars, bool useFiles)
{
    for (HB_Resource_Descriptor* resource : layout.Resources)
        if (!resource->Apply(layout, &bars, nullptr, useFiles))
            return 0;
    // The copy must follow the resources, because accelerator resources fill the default table
    // that is copied here.
    bars.GetShortcutManager()->CreateOriginalAccelTable();
    bool customizable = false;
    for (const HB_CommandBar_Descriptor* bar : layout.CommandBars)
        customizable = customizable || bar->Customizable;
    bars.EnableCustomization(customizable);
    for (HB_CommandBar_Descriptor* bar : layout.CommandBars)
        if (!bar->Setup(&bars))
            return 0;
    // Docking waits until every Setup has succeeded. A failure returns 0 with whatever was built
    // left in place, so Deactivate is still needed.
    for (HB_CommandBar_Descriptor* bar : layout.CommandBars)
        if (!bar->Dock())
            return 0;
    return 1;
}

void Deactivate(HB_AppLayout& layout, CXTPCommandBars& bars)
{
    Harbor_Base::DestroyLayoutBars(layout);
    bars.RemoveAll();
    // Texts left here would make the next activation fail, since a String resource refuses an id
    // that is already present.
    layout.StringsById.clear();
    bars.GetImageManager()->RemoveAll();
    bars.GetShortcutManager()->RemoveAll();
}

TestProfile::TestProfile()
{
    // Clears what an interrupted run may have left. The path spells out TestVendor, so the two
    // must change together.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\HarborBuildingTests");
    m_app.SetAppName(L"Product");
    m_app.SetRegistryKey(TestVendor);
}

TestProfile::~TestProfile()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\HarborBuildingTests");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\HarborBuildingTests");
}

int KitFrame::OnCreate(LPCREATESTRUCTW cs)
{
    if (CXTPFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!statusBar.Create(this, 0x56008200, AppFrame::kStatusBarId))
        return -1;
    for (UINT id : {32872u, 32868u, 32869u, 32870u, 59138u, 59137u, 59139u, 32871u})
        statusBar.AddIndicator(id);
    if (!InitCommandBars())
        return -1;
    Harbor_Base::ApplyCommandBarsOptions(DefaultSettings().GUIParams.ThemeOptions.CommandBars,
                                         *GetCommandBars()->GetCommandBarsOptions());
    return 0;
}

BOOL KitFrame::OnOwnCmdMsg(UINT id, int code, void* extra)
{
    // Returning TRUE ends the routing here, so a recorded command does not reach the base class.
    if (code == AppFrame::kCommand)
    {
        commands.push_back(id);
        return TRUE;
    }
    // Every command of the tests is there: updates enable them.
    if (code == AppFrame::kUpdateCommandUI && extra)
    {
        static_cast<AppFrame::CmdUI*>(extra)->Enable(TRUE);
        return TRUE;
    }
    return CXTPFrameWnd::OnOwnCmdMsg(id, code, extra);
}
} // namespace BuildingTest
