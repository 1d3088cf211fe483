// What the command bars keep in the profile and get back: options, shortcuts and the bar state,
// with customisation on (the stored bars themselves) and off (their places only); the options
// transfer from the settings; the skin file; the customise sheet's categories.
#include "BuildingSupport.h"

#include "building/CommandBarsOptions.h"
#include "building/SwitchButton.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"

#include "toolkit/BarLayout.h"
#include "toolkit/CustomizeSheet.h"
#include "toolkit/PaintManager.h"
#include "toolkit/PopupBar.h"
#include "toolkit/PropExchange.h"
#include "toolkit/RibbonBar.h"
#include "toolkit/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace BuildingTest;

// The tests here that save and load use this one profile section, so what one CXTPCommandBars
// writes under it a second one can read back.
constexpr const wchar_t* Section = L"CommandBarLayouts\\Layout 7\\7";

TEST(OptionsState, EveryOptionComesBackFromTheProfile)
{
    // Declared ahead of the command bars, so that it is destroyed after them: locals go in reverse
    // order.
    TestProfile profile;
    CXTPCommandBars saved;
    CXTPCommandBarsOptions& o = *saved.GetCommandBarsOptions();
    // FALSE is the telling value here: a new object has TRUE, as the last check of this test
    // shows, so FALSE in the loaded object must have come from the profile.
    o.bAlwaysShowFullMenus = FALSE;
    o.bToolBarAccelTips = TRUE;
    o.bLargeIcons = TRUE;
    o.animationType = 4;
    o.keyboardCuesUse = 2;
    o.szIcons = {20, 20};
    // Width and height differ on purpose: with 40 by 36, a load that swapped or doubled one of
    // them would fail the checks on cx and cy.
    o.szLargeIcons = {40, 36};
    o.szPopupIcons = {18, 18};
    o.bShowKeyboardTips = FALSE;
    // The entry 300 with FALSE must be stored too. The maps are compared whole, by key and value,
    // so a save that wrote just the TRUE entries would lose 300 and fail.
    o.m_mapHiddenCommands = {{100, TRUE}, {300, FALSE}};
    o.m_mapUsedCommands = {{200, TRUE}};
    o.ShowKeyboardCues(1);
    ASSERT_TRUE(saved.SaveOptions(Section));

    // A second object does the loading; checking the first again would pass even if nothing had
    // reached the profile.
    CXTPCommandBars loaded;
    ASSERT_TRUE(loaded.LoadOptions(Section));
    const CXTPCommandBarsOptions& l = *loaded.GetCommandBarsOptions();
    EXPECT_FALSE(l.bAlwaysShowFullMenus);
    EXPECT_TRUE(l.bToolBarAccelTips);
    EXPECT_TRUE(l.bLargeIcons);
    EXPECT_EQ(l.animationType, 4);
    EXPECT_EQ(l.keyboardCuesUse, 2);
    EXPECT_EQ(l.szIcons.cx, 20);
    EXPECT_EQ(l.szLargeIcons.cx, 40);
    EXPECT_EQ(l.szLargeIcons.cy, 36);
    EXPECT_EQ(l.szPopupIcons.cy, 18);
    EXPECT_FALSE(l.bShowKeyboardTips);
    EXPECT_EQ(l.m_mapHiddenCommands, o.m_mapHiddenCommands);
    EXPECT_EQ(l.m_mapUsedCommands, o.m_mapUsedCommands);
    EXPECT_EQ(l.GetShowKeyboardCues(), 1);

    CXTPCommandBars fresh;
    // This section was not written, so the load has to report failure and leave the options at
    // what the constructor gave them.
    EXPECT_FALSE(fresh.LoadOptions(L"CommandBarLayouts\\Layout 8\\8")) << "nothing stored";
    EXPECT_TRUE(fresh.GetCommandBarsOptions()->bAlwaysShowFullMenus) << "unchanged";
}

TEST(ShortcutState, TheTableComesBackAndDamagedDataLoadsNothing)
{
    TestProfile profile;
    CXTPCommandBars saved;
    saved.GetShortcutManager()->AddShortcut(200, L"Ctrl+1");
    saved.GetShortcutManager()->AddShortcut(32773, L"F11");
    ASSERT_TRUE(saved.GetShortcutManager()->SaveShortcuts(Section));
    CXTPCommandBars loaded;
    // This shortcut exists before the load and is absent from the saved table. The tables can be
    // equal afterwards only if loading replaces the old table; merging would leave Ctrl+2 behind.
    loaded.GetShortcutManager()->AddShortcut(201, L"Ctrl+2");
    ASSERT_TRUE(loaded.GetShortcutManager()->LoadShortcuts(Section));
    EXPECT_TRUE(*loaded.GetShortcutManager()->GetDefaultAccelerator() == *saved.GetShortcutManager()->GetDefaultAccelerator());

    const BYTE damaged[] = {9, 0, 0, 0, 1, 2, 3};
    // Overwrites the value that SaveShortcuts wrote in the same section, so the next load meets
    // the damaged bytes instead of the good table.
    profile.App().WriteProfileBinary(Section, L"Shortcuts", damaged, sizeof(damaged));
    EXPECT_FALSE(loaded.GetShortcutManager()->LoadShortcuts(Section));
    // Ctrl+1 came from the earlier good load. Finding it still here shows that a failed load
    // neither empties the table nor leaves it half replaced.
    EXPECT_EQ(loaded.GetShortcutManager()->FindShortcut(200), L"Ctrl+1") << "unchanged";
}

// A layout with a tool bar of several kinds, a second bar and a ribbon.
const char* const StateBars = R"(
<CommandBar type="Normal" id="100"><Title>Стандартная</Title><Controls>
  <Control type="Button" id="200"><Caption>Свет</Caption><Category>C</Category></Control>
  <Control type="PaneSwitch" id="201" paneID="5001" toggleMode="true"><Category>C</Category></Control>
  <Control type="Popup" id="202"><Category>C</Category><CommandBar type="Popup" id="300"><Controls>
    <Control type="Button" id="203"><Category>C</Category></Control></Controls></CommandBar></Control>
  <Control type="ComboBox" id="204"><Category>C</Category><Width>77</Width></Control>
</Controls></CommandBar>
<CommandBar type="Normal" id="101"><Title>Вторая</Title><Controls>
  <Control type="Button" id="205"><Category>C</Category></Control></Controls></CommandBar>
<CommandBar type="Ribbon" id="102"><Controls /><Tabs><Tab id="1" name="Главная"><Groups>
  <Group id="11" name="Группа"><Options visible="true" /><Controls>
    <Control type="Button" id="206"><Category>C</Category></Control></Controls></Group></Groups></Tab></Tabs></CommandBar>)";

// The first set of bars is changed, saved and destroyed inside its own block; the second is filled
// by LoadBarState alone, without activating the layout. Whatever the checks find in the second set
// therefore comes from the stored state.
TEST(BarState, WithCustomisationOnTheStoredBarsComeBackAsTheUserLeftThem)
{
    TestProfile profile;
    auto layout = LayoutWith(StateBars);
    {
        CXTPCommandBars bars;
        ASSERT_EQ(Activate(*layout, bars), 1);
        // The user hides the second bar, moves it left, and deletes the plain button.
        CXTPToolBar* second = bars.GetToolBar(101);
        bars.DockCommandBar(second, xtpBarPositionLeft);
        second->SetVisible(FALSE);
        // Bar 100 starts with controls 200, 201, 202 and 204. Without 200 the others move up, so
        // below index 0 is 201, index 1 is 202 and index 2 is 204.
        bars.GetToolBar(100)->GetControls()->Remove(bars.GetToolBar(100)->GetControls()->FindControl(200));
        bars.RecalcFrameLayout();
        ASSERT_TRUE(bars.SaveBarState(Section));
        // The layout outlives this block while the bars do not, so it is deactivated while they
        // still exist. The check at the end of the test relies on its descriptors having let go of
        // their bars.
        Deactivate(*layout, bars);
    }
    CXTPCommandBars bars;
    // Must come before the load: with customisation off, LoadBarState succeeds but creates no
    // bars, as the next test shows.
    bars.EnableCustomization(TRUE);
    ASSERT_TRUE(bars.LoadBarState(Section));
    // Bars 100, 101 and 102. The popup bar 300 is not counted, since it belongs to control 202 and
    // is reached through that control.
    ASSERT_EQ(bars.GetCount(), 3);
    CXTPToolBar* first = bars.GetToolBar(100);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetTitle(), L"Стандартная");
    EXPECT_EQ(first->GetDockBar(), bars.GetDockBar(xtpBarPositionTop));
    CXTPControls* controls = first->GetControls();
    ASSERT_EQ(controls->GetCount(), 3) << "the deleted button stays deleted";
    // The cast fails if the load makes a plain button instead of the derived class, and with it
    // the pane number and toggle mode would have nowhere to go.
    auto* button = dynamic_cast<Harbor_Base::HB_SwitchButton*>(controls->GetAt(0));
    ASSERT_NE(button, nullptr) << "made again by its class name";
    EXPECT_EQ(button->GetPaneId(), 5001u);
    EXPECT_TRUE(button->IsToggleMode());
    ASSERT_NE(controls->GetAt(1)->GetCommandBar(), nullptr);
    EXPECT_STREQ(controls->GetAt(1)->GetCommandBar()->GetRuntimeClass()->className, L"CXTPPopupToolBar");
    EXPECT_EQ(controls->GetAt(1)->GetCommandBar()->GetControls()->GetAt(0)->GetID(), 203);
    // A control inside the restored bar must point to the command bars that loaded it; the ones
    // that saved it are already destroyed.
    EXPECT_EQ(controls->GetAt(1)->GetCommandBars(), &bars);
    auto* combo = dynamic_cast<CXTPControlComboBox*>(controls->GetAt(2));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetWidth(), 77);
    CXTPToolBar* second = bars.GetToolBar(101);
    EXPECT_FALSE(second->IsVisible());
    // The dock bar is compared by address with the one owned by the new command bars, so the
    // stored side has to be resolved to an object of this set.
    EXPECT_EQ(second->GetDockBar(), bars.GetDockBar(xtpBarPositionLeft));
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bars.GetToolBar(102));
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->GetTabCount(), 1);
    ASSERT_EQ(ribbon->GetTab(0)->GetGroupCount(), 1);
    EXPECT_TRUE(ribbon->GetTab(0)->GetGroup(0)->IsOptionButtonVisible());
    EXPECT_EQ(ribbon->GetTab(0)->GetGroup(0)->GetAt(0)->GetID(), 206);
    // The ribbon's own Controls element is empty, so the one control counted here is 206 from the
    // group. A load that added it both for the ribbon and for the group would give 2.
    EXPECT_EQ(ribbon->GetControls()->GetCount(), 1) << "the group's control once";
    // The descriptors built nothing: they hold no kit pointers.
    for (HB_CommandBar_Descriptor* bar : layout->CommandBars)
        EXPECT_EQ(bar->bar, nullptr);
}

TEST(BarState, WithCustomisationOffTheBarsFromTheSettingsTakeTheStoredPlaces)
{
    TestProfile profile;
    auto layout = LayoutWith(StateBars);
    // With Customizable off on the layout's bars, activation leaves customisation off for the
    // whole set, which the assertion after Activate confirms.
    for (HB_CommandBar_Descriptor* bar : layout->CommandBars)
        bar->Customizable = false;
    {
        CXTPCommandBars bars;
        ASSERT_EQ(Activate(*layout, bars), 1);
        ASSERT_FALSE(bars.IsCustomizationEnabled());
        bars.DockCommandBar(bars.GetToolBar(101), xtpBarPositionBottom);
        bars.GetToolBar(100)->SetVisible(FALSE);
        // Removing the button makes the two sources differ: the bars in use lack 200 while the
        // settings still have it. Finding 200 at the end shows which source the controls came
        // from.
        bars.GetToolBar(100)->GetControls()->Remove(bars.GetToolBar(100)->GetControls()->FindControl(200));
        bars.RecalcFrameLayout();
        ASSERT_TRUE(bars.SaveBarState(Section));
        Deactivate(*layout, bars);
    }
    CXTPCommandBars bars;
    bars.EnableCustomization(FALSE);
    // The load comes before Activate. It returns success with no bars present, and the stored
    // places are applied to the bars that activation brings afterwards, matched by id: 101 goes to
    // the bottom and 100 is hidden.
    ASSERT_TRUE(bars.LoadBarState(Section));
    EXPECT_EQ(bars.GetCount(), 0) << "no bar comes from the state";
    ASSERT_EQ(Activate(*layout, bars), 1);
    bars.RecalcFrameLayout();
    EXPECT_EQ(bars.GetToolBar(101)->GetDockBar(), bars.GetDockBar(xtpBarPositionBottom)) << "the stored place";
    EXPECT_FALSE(bars.GetToolBar(100)->IsVisible()) << "the stored visibility";
    EXPECT_NE(bars.GetToolBar(100)->GetControls()->FindControl(200), nullptr) << "the controls are the settings'";
    Deactivate(*layout, bars);
}

TEST(BarState, NothingStoredOrDamagedLoadsNothing)
{
    TestProfile profile;
    CXTPCommandBars bars;
    // The profile has no bar state yet, so this is the case of a missing value; the loop then
    // covers values that exist but cannot be read.
    EXPECT_FALSE(bars.LoadBarState(Section));
    // Three damaged values, of 12, 2 and 0 bytes. For each one the load must fail and leave no
    // partly built bar behind, hence the count of 0.
    for (const std::vector<BYTE>& bytes : {std::vector<BYTE>{'H', 'B', 'P', 'X', 1, 0, 0, 0, 200, 0, 0, 0},
                                           std::vector<BYTE>{'X', 'X'}, std::vector<BYTE>{}})
    {
        profile.App().WriteProfileBinary(Section, L"BarState", bytes.data(), static_cast<UINT>(bytes.size()));
        EXPECT_FALSE(bars.LoadBarState(Section));
        EXPECT_EQ(bars.GetCount(), 0);
    }
}

TEST(PropExchange, TruncatedTreesDoNotParse)
{
    CXTPPropExchange tree(false);
    int value = 5;
    // The value sits two sections deep, so the cuts below also fall inside nested data, not just
    // at the outer level.
    PX_Int(tree.GetSection(L"A")->GetSection(L"B"), L"Value", value);
    std::vector<BYTE> bytes = tree.Serialize();
    ASSERT_TRUE(CXTPPropExchange::Parse(bytes.data(), bytes.size()));
    // Tries each length from 0 to one byte short of the whole. The parser has to check what is
    // left before each read, because a cut can fall at any byte.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(CXTPPropExchange::Parse(bytes.data(), size)) << size;
    // One byte too many must fail as well: a parse counts as good only when it uses up the whole
    // buffer.
    bytes.push_back(0);
    EXPECT_FALSE(CXTPPropExchange::Parse(bytes.data(), bytes.size())) << "trailing bytes";
}

TEST(OptionsTransfer, EverySettingGoesToItsOptionAndTheCommandSetsAddUp)
{
    HB_CommandBarsOptions settings;
    settings.AlwaysShowFullMenus = false;
    settings.ToolBarAccelTips = true;
    settings.LargeIcons = true;
    settings.DblClickFloat = false;
    // The settings hold enumerations while the options hold plain numbers. The checks below fix
    // the numbers: Fade gives 4, AmpersandOnly gives 4, and Never for the cues gives 1.
    settings.AnimationType = XTPAnimationType::Fade;
    settings.KeyboardCuesUse = XTPKeyboardCuesUse::AmpersandOnly;
    settings.FlyByStatus = false;
    settings.Icons = {18, 18};
    settings.LargeIconsSize = {24, 24};
    settings.PopupIcons = {16, 16};
    settings.UseSystemSaveBitsStyle = false;
    settings.ShowKeyboardTips = false;
    settings.KeyboardCuesShow = XTPKeyboardCuesShow::Never;
    settings.HiddenCommands = {{100, true}, {101, false}};
    settings.UsedCommands = {{200, true}};
    CXTPCommandBarsOptions options;
    // The options start with entries of their own to show the merge. Key 100 turns from FALSE to
    // TRUE, 101 is added as FALSE, and 999, which the settings do not mention, keeps TRUE.
    options.m_mapHiddenCommands = {{100, FALSE}, {999, TRUE}};
    Harbor_Base::ApplyCommandBarsOptions(settings, options);
    EXPECT_FALSE(options.bAlwaysShowFullMenus);
    EXPECT_TRUE(options.bToolBarAccelTips);
    EXPECT_TRUE(options.bLargeIcons);
    EXPECT_FALSE(options.bDblClickFloat);
    EXPECT_EQ(options.animationType, 4);
    EXPECT_EQ(options.keyboardCuesUse, 4);
    EXPECT_FALSE(options.bFlyByStatus);
    EXPECT_EQ(options.szIcons.cx, 18);
    EXPECT_EQ(options.szLargeIcons.cy, 24);
    EXPECT_FALSE(options.bUseSystemSaveBitsStyle);
    EXPECT_FALSE(options.bShowKeyboardTips);
    EXPECT_EQ(options.GetShowKeyboardCues(), 1);
    const std::map<UINT, BOOL> hidden{{100, TRUE}, {101, FALSE}, {999, TRUE}};
    EXPECT_EQ(options.m_mapHiddenCommands, hidden) << "overwritten by key; others stay";
    EXPECT_EQ(options.m_mapUsedCommands, (std::map<UINT, BOOL>{{200, TRUE}}));
    // The file name is joined straight to the folder, which already ends in a backslash.
    EXPECT_EQ(Harbor_Base::DefaultThemeFilePath(L"C:\\app\\styles\\"), L"C:\\app\\styles\\default.theme");
}

TEST(Skin, TheSkinsColoursReplaceTheThemesAndASchemeItsOwn)
{
    CXTPPaintManager::SetTheme(6);
    // Taken by value before a skin is loaded, to be compared after the skin is dropped again.
    const COLORREF themed = XTPPaintManager()->GetBarColors().barFace;
    ASSERT_TRUE(XTPSkinManager()->LoadSkin(HB_DEFAULT_SKIN));
    EXPECT_STREQ(XTPSkinManager()->GetSkinName(), L"Harbor");
    EXPECT_EQ(XTPPaintManager()->GetBarColors().barFace, RGB(0xE3, 0xEF, 0xFF));
    EXPECT_EQ(XTPPaintManager()->GetColors().statusBarBack, RGB(0xBF, 0xDB, 0xFF));
    // The scheme file is laid over the skin's common colours: text comes from the scheme, while
    // buttonHot, absent there, falls back to the common section.
    ASSERT_TRUE(XTPSkinManager()->LoadSkin(HB_DEFAULT_SKIN, L"Black.ini"));
    EXPECT_EQ(XTPPaintManager()->GetBarColors().text, RGB(255, 255, 255));
    EXPECT_EQ(XTPPaintManager()->GetBarColors().buttonHot, RGB(0xFF, 0xE7, 0xA2)) << "from [Colors]";
    // A null path unloads the skin and counts as success; the theme's own bar colour must then be
    // back.
    EXPECT_TRUE(XTPSkinManager()->LoadSkin(nullptr));
    EXPECT_EQ(XTPPaintManager()->GetBarColors().barFace, themed);
    EXPECT_FALSE(XTPSkinManager()->LoadSkin(HB_TEST_ICON)) << "no [Skin] section";
    // The theme was set through a static call and would outlast this test, so the paint manager is
    // shut down before the next one.
    CXTPPaintManager::Done();
}

TEST(CustomizeSheet, TheBarsControlsAreCategoriesWithAllCommandsAndANewMenu)
{
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(DefaultLayout(2000), bars), 1);
    CXTPCustomizeSheet sheet(&bars);
    CXTPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
    for (int i = 0; i < bars.GetCount(); ++i)
        commands->AddCategories(bars.GetAt(i)->GetControls());
    // The bars have given five categories, indices 0 to 4, so position -1 puts this one at the
    // end, index 5. The new menu category follows at index 6, which makes seven; calling these in
    // another order would change the indices.
    commands->InsertAllCommandsCategory(XTPResourceString(XTP_IDS_ALL_COMMANDS).c_str(), -1, TRUE);
    commands->InsertNewMenuCategory(XTPResourceString(XTP_IDS_NEW_MENU).c_str());
    CXTPCustomizeCategories& categories = commands->GetCategories();
    ASSERT_EQ(categories.GetCount(), 7);
    EXPECT_EQ(categories.GetName(0), L"Освещение");
    EXPECT_EQ(categories.GetName(5), L"All Commands");
    EXPECT_EQ(categories.GetName(6), L"New Menu");
    EXPECT_EQ(categories.GetControls(L"Освещение").size(), 3u);
    const auto& all = categories.GetControls(L"All Commands");
    EXPECT_EQ(all.size(), 18u);
    // Compares neighbours, starting at 1 so that i - 1 exists. Equal captions are allowed, and the
    // order is that of the plain captions, not the raw ones.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(Toolkit::Detail::PlainCaption(all[i - 1]->GetCaption()), Toolkit::Detail::PlainCaption(all[i]->GetCaption()));
    // Fatal on purpose, because the next check reads element 0.
    ASSERT_EQ(categories.GetControls(L"New Menu").size(), 1u);
    EXPECT_EQ(categories.GetControls(L"New Menu")[0]->GetType(), xtpControlTypePopup);
    // DefaultLayout hands out a layout that lives on between calls, so this second call reaches
    // the same one that was activated above.
    Deactivate(DefaultLayout(2000), bars);
}
} // namespace
