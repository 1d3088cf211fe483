// What each kind of bar descriptor builds: tool bars, menu bars, popup bars and ribbons with
// their settings, bar flags, and docking beside a neighbour.
#include "BuildingSupport.h"

#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"

#include "toolkit/PopupBar.h"
#include "toolkit/RibbonBar.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace BuildingTest;

// The smallest control the tests use. Bars made by the helper below contain it unless a test
// passes other controls, which is why id 200 turns up in several checks.
const char* const Button = R"(<Control type="Button" id="200"><Category>C</Category></Control>)";

// Writes the layout text of one bar: the type and id as attributes, then the settings in `inner`,
// then the controls. An empty `inner` leaves every setting at its default.
std::string Bar(const char* type, int id, const std::string& inner, const std::string& controls = Button)
{
    return std::string("<CommandBar type=\"") + type + "\" id=\"" + std::to_string(id) + "\">" + inner +
           "<Controls>" + controls + "</Controls></CommandBar>";
}

// Only the title is given, so all other values checked here are the defaults of the settings.
TEST(ToolBar, TheSettingsDefaultsGiveAPlainDockedToolBar)
{
    auto layout = LayoutWith(Bar("Normal", 100, "<Title>Стандартная</Title>"));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    ASSERT_EQ(bars.GetCount(), 1);
    auto* bar = dynamic_cast<CXTPToolBar*>(bars.GetAt(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(layout->CommandBars[0]->bar, bar);
    // The cast above would also accept a class derived from CXTPToolBar; the class name pins the
    // exact one.
    EXPECT_STREQ(bar->GetRuntimeClass()->className, L"CXTPToolBar");
    EXPECT_EQ(bar->GetType(), xtpBarTypeNormal);
    EXPECT_EQ(bar->GetBarID(), 100u);
    EXPECT_STREQ(bar->GetTitle(), L"Стандартная");
    // 63 is 0x3F, the six lowest bits. The flag cases further down expect the same value when the
    // setting is left out.
    EXPECT_EQ(bar->GetFlags(), 63u);
    EXPECT_FALSE(bar->IsTextBelowIcons());
    EXPECT_TRUE(bar->IsCustomizable());
    EXPECT_TRUE(bar->GetShowGripper());
    EXPECT_TRUE(bar->IsCloseable());
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(bar->IsCustomizeDialogPresent());
    EXPECT_TRUE(bar->IsExpandButtonVisible());
    // Asserted rather than expected, because the next line goes through the pointer.
    ASSERT_NE(bar->GetDockBar(), nullptr);
    EXPECT_EQ(bar->GetDockBar()->GetPosition(), xtpBarPositionTop);
    // Customisation is on because this bar is customisable; the next test shows the opposite.
    EXPECT_TRUE(bars.IsCustomizationEnabled());
    Deactivate(*layout, bars);
    // Only the descriptor's pointer is checked: the local `bar` must not be used once the layout
    // is deactivated.
    EXPECT_EQ(layout->CommandBars[0]->bar, nullptr);
}

// Each switch gets the opposite of its default, and the position is Bottom instead of Top, so a
// setting that is not carried over shows up as the default seen in the previous test.
TEST(ToolBar, EverySettingReachesTheBar)
{
    auto layout = LayoutWith(Bar("Normal", 101,
                                 "<Title>Низ</Title><TextBelow>true</TextBelow><Customizable>false</Customizable>"
                                 "<ShowGripper>false</ShowGripper><Position>Bottom</Position><Closable>false</Closable>"
                                 "<Visible>false</Visible><CustomizeDialogPresent>false</CustomizeDialogPresent>"
                                 "<ShowExpandButton>false</ShowExpandButton>"));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    auto* bar = dynamic_cast<CXTPToolBar*>(bars.GetAt(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsTextBelowIcons());
    EXPECT_FALSE(bar->IsCustomizable());
    EXPECT_FALSE(bar->GetShowGripper());
    EXPECT_FALSE(bar->IsCloseable());
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(bar->IsCustomizeDialogPresent());
    EXPECT_FALSE(bar->IsExpandButtonVisible());
    EXPECT_EQ(bar->GetDockBar(), bars.GetDockBar(xtpBarPositionBottom));
    EXPECT_FALSE(bars.IsCustomizationEnabled()) << "no bar of the layout is customisable";
    Deactivate(*layout, bars);
}

struct FlagsCase
{
    const char* flags; // empty: the default
    // The whole flag word, not a mask.
    DWORD expected;
};

class BarFlags : public ::testing::TestWithParam<FlagsCase>
{
};

// The comparison is for equality over all bits, so a missing bit and an extra one both fail the
// case.
TEST_P(BarFlags, SetBitsAreOnAndAllOthersOff)
{
    const FlagsCase& c = GetParam();
    // An empty text leaves the Flags element out altogether instead of writing an empty one; that
    // is how the default is tested.
    const std::string inner = *c.flags ? std::string("<Flags>") + c.flags + "</Flags>" : "";
    auto layout = LayoutWith(Bar("Normal", 100, inner));
    CXTPCommandBars bars;
    // A bar whose flags were set before: the descriptor's flags replace them all.
    ASSERT_EQ(Activate(*layout, bars), 1);
    // None of the expected values uses the upper sixteen bits, so any of these left over would
    // break the comparison below.
    bars.GetAt(0)->SetFlags(0xFFFF0000u);
    Deactivate(*layout, bars);
    ASSERT_EQ(Activate(*layout, bars), 1);
    EXPECT_EQ(bars.GetAt(0)->GetFlags(), c.expected);
    Deactivate(*layout, bars);
}

// An explicit 0 must stay 0 and not fall back to the default 63. The last case ties the number in
// the file to the kit's names: 1088 is 1024 + 64, two bits.
INSTANTIATE_TEST_SUITE_P(Flags, BarFlags,
                         ::testing::Values(FlagsCase{"0", 0u}, FlagsCase{"63", 63u}, FlagsCase{"", 63u},
                                           FlagsCase{"1088", xtpFlagStretched | xtpFlagNoMovable}));

TEST(MenuBar, IsAMenuBarOfTheCommandBars)
{
    // A menu bar with one popup, whose nested popup bar holds button 200. This takes the building
    // through three levels: bar, popup control and drop-down bar.
    auto layout = LayoutWith(Bar("MenuBar", 59392, "<Title>Меню</Title>",
                                 R"(<Control type="Popup" id="1"><Caption>&amp;Файл</Caption><Category>C</Category>
                                    <CommandBar type="Popup" id="0"><ToolBarMode>false</ToolBarMode><Controls>)" +
                                     std::string(Button) + "</Controls></CommandBar></Control>"));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    CXTPCommandBar* menu = bars.GetMenuBar();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->GetRuntimeClass()->className, L"CXTPMenuBar");
    EXPECT_EQ(menu->GetType(), xtpBarTypeMenuBar);
    // Follows the link upwards: from button 200 to the drop-down bar it stands in, and from there
    // to the popup control that opens it, which must be the menu's first control. It fails if the
    // nested bar was built but never given to its control.
    EXPECT_EQ(bars.FindControl(xtpControlTypeButton, 200, FALSE, TRUE)->GetParent()->GetControlPopup(),
              menu->GetControls()->GetAt(0));
    Deactivate(*layout, bars);
}

struct TearOffCase
{
    const char* inner;
    bool toolBar;
    // 0 means that no tear-off is expected; otherwise it is the id the popup must report, here the
    // bar's own id 400.
    UINT tearOffId;
};

class PopupBar : public ::testing::TestWithParam<TearOffCase>
{
};

TEST_P(PopupBar, IsMadeOutsideTheListWithItsTearOff)
{
    const TearOffCase& c = GetParam();
    auto layout = LayoutWith(Bar("Popup", 400, std::string("<Title>Вид</Title>") + c.inner));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    EXPECT_EQ(bars.GetCount(), 0) << "nothing shows a popup bar of the layout itself";
    // The popup is not in the command bars' list, so the descriptor's pointer is the way to reach
    // it.
    auto* popup = dynamic_cast<CXTPPopupBar*>(layout->CommandBars[0]->bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IsPopupToolBar() != FALSE, c.toolBar);
    EXPECT_EQ(popup->GetCommandBars(), &bars);
    EXPECT_EQ(popup->GetControls()->GetCount(), 1);
    std::wstring caption;
    // Starts at a value no case expects, so the check for 0 proves that the call wrote the id even
    // without a tear-off.
    UINT id = 99;
    int width = 0;
    EXPECT_EQ(popup->IsTearOffPopup(&caption, &id, &width) != FALSE, c.tearOffId != 0);
    EXPECT_EQ(id, c.tearOffId);
    // Caption and width are compared only for a popup that can be torn off.
    if (c.tearOffId)
    {
        EXPECT_EQ(caption, L"Вид");
        EXPECT_EQ(width, 400);
    }
    Deactivate(*layout, bars);
    EXPECT_EQ(layout->CommandBars[0]->bar, nullptr);
}

// The first two cases expect the same result, which fixes the default of TearOffPopup as false.
// The last two differ only in ToolBarMode, so the tear-off must not depend on it.
INSTANTIATE_TEST_SUITE_P(TearOff, PopupBar,
                         ::testing::Values(TearOffCase{"", true, 0},
                                           TearOffCase{"<TearOffPopup>false</TearOffPopup>", true, 0},
                                           TearOffCase{"<TearOffPopup>true</TearOffPopup>", true, 400},
                                           TearOffCase{"<TearOffPopup>true</TearOffPopup><ToolBarMode>false</ToolBarMode>", false, 400}));

// Covers the different places in a ribbon: a control of the ribbon itself (32777), a group with an
// option button, a group without one, and a second tab that has no groups.
const char* const Ribbon = R"(<CommandBar type="Ribbon" id="300"><Title>Лента</Title>
  <Controls><Control type="Button" id="32777"><Category>C</Category></Control></Controls>
  <Tabs>
    <Tab id="1" name="Главная"><Groups>
      <Group id="11" name="Освещение"><Options visible="true"><TooltipText>Параметры</TooltipText>
        <DescriptionText>Параметры освещения</DescriptionText></Options>
        <Controls><Control type="Button" id="200"><Category>C</Category></Control></Controls></Group>
      <Group id="12" name="Журналы"><Controls><Control type="Button" id="206"><Category>C</Category></Control></Controls></Group>
    </Groups></Tab>
    <Tab id="2" name="Настройка"><Groups /></Tab>
  </Tabs></CommandBar>)";

// Checks the built ribbon from the outside in, and at each level that the descriptor points to the
// very object the kit returns. After deactivation the same pointers must be null.
TEST(RibbonBar, TabsGroupsOptionButtonsAndFrameTheme)
{
    auto layout = LayoutWith(Ribbon);
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    // The ribbon is found as the command bars' menu bar.
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bars.GetMenuBar());
    ASSERT_NE(ribbon, nullptr);
    // The static cast relies on the text above having a single bar, of type Ribbon.
    auto* descriptor = static_cast<HB_RibbonBar_Descriptor*>(layout->CommandBars[0]);
    ASSERT_EQ(ribbon->GetTabCount(), 2);
    EXPECT_EQ(descriptor->Tabs[0]->tab, ribbon->GetTab(0));
    EXPECT_STREQ(ribbon->GetTab(0)->GetCaption(), L"Главная");
    EXPECT_EQ(ribbon->GetTab(1)->GetID(), 2);
    CXTPRibbonTab* home = ribbon->GetTab(0);
    ASSERT_EQ(home->GetGroupCount(), 2);
    CXTPRibbonGroup* light = home->GetGroup(0);
    EXPECT_EQ(descriptor->Tabs[0]->Groups[0]->group, light);
    EXPECT_EQ(light->GetID(), 11);
    EXPECT_STREQ(light->GetCaption(), L"Освещение");
    EXPECT_TRUE(light->IsOptionButtonVisible());
    EXPECT_STREQ(light->GetControlGroupOption()->GetTooltip(), L"Параметры");
    EXPECT_STREQ(light->GetControlGroupOption()->GetDescription(), L"Параметры освещения");
    EXPECT_FALSE(home->GetGroup(1)->IsOptionButtonVisible()) << "a group without Options";
    EXPECT_EQ(light->GetAt(0)->GetID(), 200);
    // The ribbon's own control and its group controls all stand in its controls.
    EXPECT_EQ(ribbon->GetControls()->GetCount(), 3);
    // The three controls counted above are 32777, 200 and 206. A null group is what tells the
    // ribbon's own control from those of its groups.
    EXPECT_EQ(ribbon->GetControls()->FindControl(32777)->GetRibbonGroup(), nullptr);
    EXPECT_TRUE(ribbon->IsFrameThemeEnabled());

    Deactivate(*layout, bars);
    // One check for each level (bar, tab, group, group control, ribbon control), since a pointer
    // left behind at any of them would refer to an object the descriptor has let go.
    EXPECT_EQ(descriptor->bar, nullptr);
    EXPECT_EQ(descriptor->Tabs[0]->tab, nullptr);
    EXPECT_EQ(descriptor->Tabs[0]->Groups[0]->group, nullptr);
    EXPECT_EQ(descriptor->Tabs[0]->Groups[0]->Controls[0]->control, nullptr);
    EXPECT_EQ(descriptor->Controls[0]->control, nullptr);
}

// --- neighbour docking ---------------------------------------------------------------------------

struct NeighbourCase
{
    const char* what;
    const char* neighbourPosition; // where bar 100 stands
    const char* position;          // this bar's Position
    XTPBarPosition side;           // the dock bar this bar ends in
    int rowChange;                 // this bar's row minus the neighbour's: 0 the same row
    bool before;                   // in the same row: this bar stands before the neighbour
};

class Neighbour : public ::testing::TestWithParam<NeighbourCase>
{
};

// Bar 101 names bar 100 as its neighbour. It must end in the neighbour's dock bar, whatever its
// own Position says: that setting only chooses the side of the neighbour.
TEST_P(Neighbour, TheBarDocksWhereTheMovedRectangleFalls)
{
    const NeighbourCase& c = GetParam();
    // The neighbour comes later in the file: every Setup runs before any Dock.
    const std::string mover = Bar("Normal", 101,
                                  std::string("<Position>") + c.position + "</Position><NeighbourID>100</NeighbourID>");
    // A third bar on the neighbour's side, first in the file, so the neighbour is not alone there
    // and the rows have to be compared relative to each other.
    const std::string other = Bar("Normal", 102, std::string("<Position>") + c.neighbourPosition + "</Position>");
    const std::string neighbour = Bar("Normal", 100, std::string("<Position>") + c.neighbourPosition + "</Position>");
    auto layout = LayoutWith(other + mover + neighbour);
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    CXTPToolBar* moved = bars.GetToolBar(101);
    CXTPToolBar* beside = bars.GetToolBar(100);
    ASSERT_NE(moved->GetDockBar(), nullptr);
    EXPECT_EQ(moved->GetDockBar()->GetPosition(), c.side);
    CXTPDockBar* dock = beside->GetDockBar();
    // Asserted because the row numbers below only compare within one dock bar.
    ASSERT_EQ(moved->GetDockBar(), dock);
    // If bar 100 is in row 1 and bar 101 in row 0, the difference is -1: the moved bar stands
    // directly before its neighbour's row.
    EXPECT_EQ(dock->FindRow(moved) - dock->FindRow(beside), c.rowChange);
    if (c.rowChange == 0)
    {
        std::vector<CXTPToolBar*> row = dock->GetRow(dock->FindRow(beside));
        // The position within the row; a smaller index stands earlier. The order is checked only
        // for bars sharing a row, where `before` has a meaning.
        const auto at = [&](CXTPToolBar* bar) { return std::find(row.begin(), row.end(), bar) - row.begin(); };
        EXPECT_EQ(at(moved) < at(beside), c.before);
    }
    Deactivate(*layout, bars);
}

// In a horizontal dock bar, Top and Bottom choose the row before or after the neighbour, while
// Left and Right choose the place before or after it in the same row. In an upright dock bar the
// words keep these roles although the rows run downwards: "Top" puts the bar to the left of its
// neighbour and "Left" puts it above.
INSTANTIATE_TEST_SUITE_P(
    Positions, Neighbour,
    ::testing::Values(NeighbourCase{"above a bar at the top", "Top", "Top", xtpBarPositionTop, -1, false},
                      NeighbourCase{"below a bar at the top", "Top", "Bottom", xtpBarPositionTop, 1, false},
                      NeighbourCase{"left of a bar at the top", "Top", "Left", xtpBarPositionTop, 0, true},
                      NeighbourCase{"right of a bar at the top", "Top", "Right", xtpBarPositionTop, 0, false},
                      NeighbourCase{"left of an upright bar", "Left", "Top", xtpBarPositionLeft, -1, false},
                      NeighbourCase{"right of an upright bar", "Left", "Bottom", xtpBarPositionLeft, 1, false},
                      NeighbourCase{"above an upright bar", "Left", "Left", xtpBarPositionLeft, 0, true},
                      NeighbourCase{"below an upright bar", "Left", "Right", xtpBarPositionLeft, 0, false},
                      NeighbourCase{"beside a bar at the bottom", "Bottom", "Right", xtpBarPositionBottom, 0, false}),
    [](const ::testing::TestParamInfo<NeighbourCase>& info) { return "Case" + std::to_string(info.index); });

TEST(NeighbourDocking, AMissingOrOwnNeighbourLeavesTheBarWhereItWasMade)
{
    // Bar 101 names an id that no bar has, and bar 102 names itself. Both must build without
    // failing the layout, and bar 100, without a neighbour, gives the row to compare with.
    auto layout = LayoutWith(Bar("Normal", 100, "") + Bar("Normal", 101, "<NeighbourID>555</NeighbourID>") +
                             Bar("Normal", 102, "<Position>Left</Position><NeighbourID>102</NeighbourID>"));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    CXTPDockBar* top = bars.GetDockBar(xtpBarPositionTop);
    EXPECT_EQ(top->FindRow(bars.GetToolBar(100)), 0);
    EXPECT_EQ(top->FindRow(bars.GetToolBar(101)), 1) << "its own new row, as made";
    // The bar that names itself keeps the side its own Position asked for.
    EXPECT_EQ(bars.GetToolBar(102)->GetDockBar(), bars.GetDockBar(xtpBarPositionLeft));
    Deactivate(*layout, bars);
}
} // namespace
