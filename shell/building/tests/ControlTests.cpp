// What each kind of control descriptor builds, in a bar and in a ribbon group.
#include "BuildingSupport.h"

#include "building/SwitchButton.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"

#include "appframe/CmdUI.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/PopupBar.h"
#include "toolkit/PropExchange.h"
#include "toolkit/RibbonBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using namespace BuildingTest;

// One row of the table: the control's XML and what the built control must be. The same rows are
// built singly in a bar and together in a ribbon group.
struct ControlCase
{
    const char* what;
    std::string xml; // one Control element
    XTPControlType type;
    const wchar_t* kitClass;
    // Called only by the bar test, after the type and class comparisons. It is empty where those
    // two comparisons are enough.
    std::function<void(CXTPControl&)> check;
};

// The layout gets exactly one bar with the controls directly in it, so a single control is found
// at CommandBars[0]->Controls[0].
std::string InBar(const std::string& controls)
{
    return R"(<CommandBar type="Normal" id="100"><Controls>)" + controls + "</Controls></CommandBar>";
}

// The order matters: the ribbon group test addresses the popup as position 8 and the first combo
// box as position 11, counted from 0. A row inserted before them shifts both numbers. The label
// stands last, so leaving it out of the group moves nothing.
const ControlCase BarCases[] = {
    {"a button takes every common property and its style",
     R"(<Control type="Button" id="200"><IconId>205</IconId><HelpId>7</HelpId><Wrap>false</Wrap>
        <BeginGroup>true</BeginGroup><Flags>9</Flags><Caption>&amp;Свет</Caption><TooltipText>Свет</TooltipText>
        <DescriptionText>Включить свет</DescriptionText><Category>Освещение</Category>
        <ButtonStyle>IconAndCaption</ButtonStyle></Control>)",
     xtpControlTypeButton, L"CXTPControlButton",
     [](CXTPControl& c) {
         EXPECT_EQ(c.GetID(), 200);
         EXPECT_EQ(c.GetIconId(), 205);
         EXPECT_EQ(c.GetHelpId(), 7);
         EXPECT_FALSE(c.GetWrap());
         EXPECT_TRUE(c.GetBeginGroup());
         EXPECT_EQ(c.GetFlags(), 9u);
         // The XML text holds &amp;, which the reader turns into a plain ampersand, so the caption
         // keeps its mnemonic mark while the tooltip has none.
         EXPECT_STREQ(c.GetCaption(), L"&Свет");
         EXPECT_STREQ(c.GetTooltip(), L"Свет");
         EXPECT_STREQ(c.GetDescription(), L"Включить свет");
         EXPECT_STREQ(c.GetCategory(), L"Освещение");
         EXPECT_EQ(c.GetStyle(), xtpButtonStyleIconAndCaption);
         EXPECT_TRUE(c.IsVisible());
     }},
    {"Enabled false takes no part in building",
     R"(<Control type="Button" id="201"><Enabled>false</Enabled><Category>C</Category></Control>)",
     xtpControlTypeButton, L"CXTPControlButton",
     [](CXTPControl& c) {
         EXPECT_TRUE(c.GetEnabled());
         EXPECT_TRUE(c.GetWrap()) << "the settings' default";
         // The first row has id 200 with icon 205, so there an explicit IconId wins; this one
         // gives none, and 201 serves as both.
         EXPECT_EQ(c.GetIconId(), 201) << "IconId 0: the control's own id";
     }},
    {"hide flags hide the control", R"(<Control type="Button" id="202"><HideFlags>1</HideFlags><Category>C</Category></Control>)",
     xtpControlTypeButton, L"CXTPControlButton",
     [](CXTPControl& c) {
         EXPECT_EQ(c.GetHideFlags(), 1u);
         // Visibility follows from the flags: the first row sets none and is visible, this one
         // sets 1 and is not.
         EXPECT_FALSE(c.IsVisible());
     }},
    {"check box", R"(<Control type="CheckBox" id="203"><Category>C</Category><ButtonStyle>Caption</ButtonStyle></Control>)",
     xtpControlTypeCheckBox, L"CXTPControlCheckBox", [](CXTPControl& c) { EXPECT_EQ(c.GetStyle(), xtpButtonStyleCaption); }},
    {"radio button", R"(<Control type="RadioButton" id="204"><Category>C</Category></Control>)", xtpControlTypeRadioButton,
     L"CXTPControlRadioButton", nullptr},
    {"tool-bar list", R"(<Control type="Toolbars" id="205"><Category>C</Category></Control>)", xtpControlTypeToolbars,
     L"CXTPControlToolbars", nullptr},
    {"window list", R"(<Control type="WindowsList" id="206"><Category>C</Category></Control>)", xtpControlTypeWindowsList,
     L"CXTPControlWindowList", nullptr},
    {"pane switch button with its pane and toggle mode",
     R"(<Control type="PaneSwitch" id="207" paneID="5001" toggleMode="true"><Category>C</Category><ButtonStyle>Icon</ButtonStyle></Control>)",
     xtpControlTypePaneSwitch, L"HB_SwitchButton",
     [](CXTPControl& c) {
         // A cast to a reference throws when the class is wrong. That matters because the class
         // name comparison before it does not stop the test.
         auto& button = dynamic_cast<Harbor_Base::HB_SwitchButton&>(c);
         EXPECT_EQ(button.GetPaneId(), 5001u);
         EXPECT_TRUE(button.IsToggleMode());
         EXPECT_EQ(c.GetStyle(), xtpButtonStyleIcon);
     }},
    {"popup with a popup tool bar (the settings' default mode)",
     R"(<Control type="Popup" id="208"><Category>C</Category><CommandBar type="Popup" id="300"><Title>Вид</Title>
        <Controls><Control type="Button" id="209"><Category>C</Category></Control></Controls></CommandBar></Control>)",
     xtpControlTypePopup, L"CXTPControlPopup",
     [](CXTPControl& c) {
         CXTPCommandBar* dropDown = c.GetCommandBar();
         // A failed ASSERT leaves only this lambda, so the test body goes on to its Deactivate
         // call.
         ASSERT_NE(dropDown, nullptr);
         // The XML has no ToolBarMode element, so the default gives the tool bar class. The next
         // row sets it to false and gets CXTPPopupBar instead.
         EXPECT_STREQ(dropDown->GetRuntimeClass()->className, L"CXTPPopupToolBar");
         EXPECT_EQ(dropDown->GetBarID(), 300u);
         // The nested bar is built together with its popup: button 209 stands in the drop-down and
         // not in the outer bar.
         EXPECT_EQ(dropDown->GetControls()->GetCount(), 1);
         EXPECT_EQ(dropDown->GetControls()->GetAt(0)->GetID(), 209);
         EXPECT_EQ(dropDown->GetCommandBars(), c.GetCommandBars()) << "made for the bar's command bars";
     }},
    {"button popup with a menu",
     R"(<Control type="ButtonPopup" id="210"><Category>C</Category><CommandBar type="Popup" id="301">
        <ToolBarMode>false</ToolBarMode><Controls /></CommandBar></Control>)",
     xtpControlTypeButtonPopup, L"CXTPControlPopup",
     [](CXTPControl& c) {
         ASSERT_NE(c.GetCommandBar(), nullptr);
         EXPECT_STREQ(c.GetCommandBar()->GetRuntimeClass()->className, L"CXTPPopupBar");
     }},
    {"split button popup without a drop-down bar", R"(<Control type="SplitButtonPopup" id="211"><Category>C</Category></Control>)",
     xtpControlTypeSplitButtonPopup, L"CXTPControlPopup", [](CXTPControl& c) { EXPECT_EQ(c.GetCommandBar(), nullptr); }},
    {"combo box with every setting, a drop-down list, auto-complete from PostCreate",
     R"(<Control type="ComboBox" id="212"><Category>C</Category><Width>150</Width><LabelWidth>40</LabelWidth>
        <EditHint>Поиск</EditHint><AutoComplete>true</AutoComplete><ShellAutoCompleteFlags>3</ShellAutoCompleteFlags>
        <EditStyle>128</EditStyle><DropDown>false</DropDown><ThumbWidth>9</ThumbWidth><EditIconId>44</EditIconId>
        <DropDownItemCount>7</DropDownItemCount></Control>)",
     xtpControlTypeComboBox, L"CXTPControlComboBox",
     [](CXTPControl& c) {
         auto& combo = dynamic_cast<CXTPControlComboBox&>(c);
         EXPECT_EQ(combo.GetWidth(), 150);
         EXPECT_EQ(combo.GetLabelWidth(), 40);
         EXPECT_STREQ(combo.GetEditHint(), L"Поиск");
         EXPECT_EQ(combo.GetEditStyle(), 128u);
         // The setting and the kit's property run opposite ways: DropDown false gives a list
         // without free text, DropDown true in the next row gives an editable box.
         EXPECT_TRUE(combo.GetDropDownListStyle()) << "DropDown false: a pure drop-down list";
         EXPECT_EQ(combo.GetThumbWidth(), 9);
         EXPECT_EQ(combo.GetEditIconId(), 44);
         EXPECT_EQ(combo.GetDropDownItemCount(), 7);
         // Holds only because this combo box stands directly in a bar; the ribbon group test
         // builds the same row and expects the opposite.
         EXPECT_TRUE(combo.IsAutoCompleteEnabled());
         EXPECT_EQ(combo.GetShellAutoComplete(), 3u);
     }},
    {"combo box of width 0 keeps the kit's width and is editable with DropDown",
     R"(<Control type="ComboBox" id="213"><Category>C</Category><DropDown>true</DropDown></Control>)",
     xtpControlTypeComboBox, L"CXTPControlComboBox",
     [](CXTPControl& c) {
         auto& combo = dynamic_cast<CXTPControlComboBox&>(c);
         // Without a Width element the setting is 0, which means the kit's own width and not an
         // invisible control.
         EXPECT_EQ(combo.GetWidth(), CXTPControlComboBox::DefaultWidth);
         EXPECT_FALSE(combo.GetDropDownListStyle());
         EXPECT_FALSE(combo.IsAutoCompleteEnabled());
     }},
    {"edit box with every setting",
     R"(<Control type="Edit" id="214"><Caption>Адрес</Caption><Category>C</Category><Label>true</Label>
        <ReadOnly>true</ReadOnly><Width>90</Width><LabelWidth>30</LabelWidth><EditHint>адрес</EditHint>
        <ShellAutoCompleteFlags>5</ShellAutoCompleteFlags><EditStyle>64</EditStyle><ShowSpinButtons>true</ShowSpinButtons></Control>)",
     xtpControlTypeEdit, L"CXTPControlEdit",
     [](CXTPControl& c) {
         auto& edit = dynamic_cast<CXTPControlEdit&>(c);
         EXPECT_TRUE(edit.IsLabelShown());
         EXPECT_TRUE(edit.GetReadOnly());
         EXPECT_EQ(edit.GetWidth(), 90);
         EXPECT_EQ(edit.GetLabelWidth(), 30);
         EXPECT_STREQ(edit.GetEditHint(), L"адрес");
         EXPECT_EQ(edit.GetShellAutoComplete(), 5u);
         EXPECT_EQ(edit.GetEditStyle(), 64u);
         EXPECT_TRUE(edit.IsSpinButtonsShown());
     }},
    {"edit box of width 0 keeps the kit's width", R"(<Control type="Edit" id="215"><Category>C</Category></Control>)",
     xtpControlTypeEdit, L"CXTPControlEdit",
     [](CXTPControl& c) { EXPECT_EQ(dynamic_cast<CXTPControlEdit&>(c).GetWidth(), CXTPControlEdit::DefaultWidth); }},
    {"label", R"(<Control type="Label" id="216"><Caption>Смена:</Caption><Category>C</Category></Control>)",
     xtpControlTypeLabel, L"CXTPControlLabel", [](CXTPControl& c) { EXPECT_STREQ(c.GetCaption(), L"Смена:"); }},
};

class BarControl : public ::testing::TestWithParam<ControlCase>
{
};

// Each row goes through a full life: text to descriptor, descriptor to control, comparison, then
// teardown. The descriptor belongs to the layout and outlives the control, so it can still be read
// after Deactivate.
TEST_P(BarControl, BuildsTheKindWithItsSettings)
{
    const ControlCase& c = GetParam();
    auto layout = LayoutWith(InBar(c.xml));
    ASSERT_TRUE(layout);
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    HB_Control_Descriptor* descriptor = layout->CommandBars[0]->Controls.at(0);
    CXTPControl* control = descriptor->control;
    ASSERT_NE(control, nullptr);
    // The control must sit in the very bar its descriptor's parent built, not merely exist.
    EXPECT_EQ(control->GetParent(), layout->CommandBars[0]->bar);
    EXPECT_EQ(control->GetType(), c.type);
    EXPECT_STREQ(control->GetRuntimeClass()->className, c.kitClass);
    if (c.check)
        c.check(*control);
    Deactivate(*layout, bars);
    // A pointer kept past the teardown would dangle, so the descriptor has to clear it.
    EXPECT_EQ(descriptor->control, nullptr);
}

// Test names may hold only letters, digits and underscores, so the rows' descriptions cannot
// serve. The index is used: the popup row becomes Case8.
INSTANTIATE_TEST_SUITE_P(Kinds, BarControl, ::testing::ValuesIn(BarCases),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return "Case" + std::to_string(info.index); });

// The kinds that stand in ribbon groups, and what a group control gets.
std::string InGroup(const std::string& controls)
{
    // The bar's own Controls element stays empty; the controls go into group 11 of tab 1, which
    // the tests reach as Tabs[0]->Groups[0].
    return R"(<CommandBar type="Ribbon" id="100"><Controls /><Tabs><Tab id="1" name="Главная"><Groups>
              <Group id="11" name="Группа"><Controls>)" +
           controls + "</Controls></Group></Groups></Tab></Tabs></CommandBar>";
}

// Puts the 15 rows that are not labels into one group and activates them at once, then walks
// table, descriptors and kit group side by side.
TEST(GroupControl, EveryKindButTheLabelStandsInARibbonGroup)
{
    std::string controls;
    for (const ControlCase& c : BarCases)
        if (c.type != xtpControlTypeLabel)
            controls += c.xml;
    auto layout = LayoutWith(InGroup(controls));
    ASSERT_TRUE(layout);
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    // The static cast checks nothing at run time; it relies on the bar's type="Ribbon" in InGroup.
    HB_RibbonGroup_Descriptor* group = static_cast<HB_RibbonBar_Descriptor*>(layout->CommandBars[0])->Tabs[0]->Groups[0];
    ASSERT_NE(group->group, nullptr);
    // Equal counts are required before the walk, because each index is used for both the
    // descriptors and the kit's group.
    ASSERT_EQ(group->group->GetCount(), static_cast<int>(group->Controls.size()));
    // Advances only for rows that were built. A loop counter over BarCases would drift from the
    // group's positions if a label came before other rows.
    size_t index = 0;
    for (const ControlCase& c : BarCases)
    {
        if (c.type == xtpControlTypeLabel)
            continue;
        SCOPED_TRACE(c.what);
        CXTPControl* control = group->Controls[index]->control;
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control, group->group->GetAt(static_cast<int>(index)));
        EXPECT_EQ(control->GetRibbonGroup(), group->group);
        EXPECT_EQ(control->GetType(), c.type);
        EXPECT_STREQ(control->GetRuntimeClass()->className, c.kitClass);
        ++index;
    }
    // PostCreate runs only for controls directly in a bar: the group's combo box has no
    // auto-complete although its settings ask for it.
    auto* combo = dynamic_cast<CXTPControlComboBox*>(group->Controls[11]->control);
    // Position 11 is the combo box with AutoComplete true, id 212. Null here would mean the
    // table's order has changed.
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->IsAutoCompleteEnabled());
    // A drop-down of a group control is made for the ribbon's command bars.
    ASSERT_NE(group->Controls[8]->control->GetCommandBar(), nullptr);
    // Position 8 is the popup with id 208. The comparison is with the command bars the ribbon was
    // activated in, so the drop-down shares their pictures and shortcuts.
    EXPECT_EQ(group->Controls[8]->control->GetCommandBar()->GetCommandBars(), &bars);
    Deactivate(*layout, bars);
    // Deactivate has to reach through bar, tab and group to the controls, and the group pointer is
    // cleared as well.
    for (HB_Control_Descriptor* control : group->Controls)
        EXPECT_EQ(control->control, nullptr);
    EXPECT_EQ(group->group, nullptr);
}

// The label stands second of three, which separates the cases: the first button is built, the
// label is refused, and the third control is not attempted.
TEST(GroupControl, ALabelInARibbonGroupFailsTheActivationAfterWhatCameBefore)
{
    auto layout = LayoutWith(InGroup(R"(<Control type="Button" id="200"><Category>C</Category></Control>
                                        <Control type="Label" id="201"><Category>C</Category></Control>
                                        <Control type="Button" id="202"><Category>C</Category></Control>)"));
    ASSERT_TRUE(layout);
    CXTPCommandBars bars;
    EXPECT_EQ(Activate(*layout, bars), 0);
    HB_RibbonGroup_Descriptor* group = static_cast<HB_RibbonBar_Descriptor*>(layout->CommandBars[0])->Tabs[0]->Groups[0];
    EXPECT_NE(group->Controls[0]->control, nullptr) << "what was built stays";
    EXPECT_EQ(group->Controls[1]->control, nullptr);
    EXPECT_EQ(group->Controls[2]->control, nullptr);
    // The refused label leaves no trace in the kit's group: only button 200 is counted.
    EXPECT_EQ(group->group->GetCount(), 1);
    // Deactivate must also cope with a half-built layout, where some descriptors hold a control
    // and others hold null.
    Deactivate(*layout, bars);
}

// Takes a control and then its bar away behind the descriptors' back, and checks that the later
// teardown still releases everything the descriptors hold.
TEST(ControlLife, AControlTheUserRemovedIsLetGoWithoutTouchingTheBar)
{
    auto layout = LayoutWith(InBar(R"(<Control type="Button" id="200"><Category>C</Category></Control>
                                      <Control type="Popup" id="201"><Category>C</Category><CommandBar type="Popup" id="300">
                                      <Controls><Control type="Button" id="202"><Category>C</Category></Control></Controls>
                                      </CommandBar></Control>)"));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    HB_CommandBar_Descriptor* bar = layout->CommandBars[0];
    CXTPControl* removed = bar->Controls[0]->control;
    // The user removes a control and then the whole bar while customising.
    bar->bar->GetControls()->Remove(removed);
    // Removal cuts the control's link to its collection, so teardown cannot go through that
    // collection to find it.
    EXPECT_EQ(removed->GetControls(), nullptr);
    EXPECT_EQ(bar->Controls[0]->control, removed) << "still a valid object the descriptor holds";
    bars.Remove(bar->bar);
    // The popup's drop-down, bar 300, is not counted among the command bars, so removing the outer
    // bar leaves zero.
    EXPECT_EQ(bars.GetCount(), 0);
    // The descriptor's hold on the removed control ends here, so the local pointer must not be
    // used afterwards.
    Deactivate(*layout, bars);
    EXPECT_EQ(bar->bar, nullptr);
    EXPECT_EQ(bar->Controls[0]->control, nullptr);
    auto* popup = static_cast<HB_ControlPopup_Descriptor*>(bar->Controls[1]);
    EXPECT_EQ(popup->control, nullptr);
    EXPECT_EQ(popup->CommandBar->bar, nullptr) << "the popup bar is released and forgotten";
}

// Activates the same layout twice without Deactivate in between. The descriptors still point at
// the first build when the second starts and must drop it themselves.
TEST(ControlLife, BuildingAgainLetsGoOfWhatTheLastBuildLeft)
{
    auto layout = LayoutWith(InBar(R"(<Control type="Popup" id="201"><Category>C</Category><CommandBar type="Popup" id="300">
                                      <Controls /></CommandBar></Control>)"));
    CXTPCommandBars bars;
    ASSERT_EQ(Activate(*layout, bars), 1);
    auto* popup = static_cast<HB_ControlPopup_Descriptor*>(layout->CommandBars[0]->Controls[0]);
    CXTPCommandBar* first = popup->CommandBar->bar;
    // The extra reference also keeps the old address occupied. Without it the new popup bar could
    // be allocated at the same place and the comparison for a new bar would fail by chance.
    first->InternalAddRef(); // the test's own, to see the bar through the rebuild
    // Empties the command bars only; the descriptors are not told and keep their pointers.
    bars.RemoveAll();
    ASSERT_EQ(Activate(*layout, bars), 1);
    EXPECT_NE(popup->CommandBar->bar, first) << "a new popup bar";
    EXPECT_EQ(first->GetControlPopup(), nullptr) << "the old one belongs to no control any more";
    // Given back after the last look at the old bar, which may be destroyed by this call.
    first->InternalRelease();
    Deactivate(*layout, bars);
}

// The switch button's own command update, copy and stored properties.
TEST(SwitchButton, WithoutToggleModeItStaysEnabledAndLetsTheRoutingGoOn)
{
    Harbor_Base::HB_SwitchButton button(5001, false);
    AppFrame::CmdUI update(207, &button);
    // False tells the caller that the update is not finished, so a command handler further on can
    // still have its say.
    EXPECT_FALSE(button.UpdateCmdUI(update));
    EXPECT_TRUE(update.AnySetterCalled()) << "so that no auto-disable applies";
    ASSERT_TRUE(update.Enabled().has_value());
    EXPECT_TRUE(*update.Enabled());
}

TEST(SwitchButton, InToggleModeTheCheckMarkShowsAPaneThatCountsAsOpen)
{
    // Without the pane services the query fails and leaves its flag at 0: the pane counts as open.
    Harbor_Base::HB_SwitchButton button(5001, true);
    AppFrame::CmdUI update(207, &button);
    // True, unlike the button without toggle mode: the button has answered the update itself and
    // the routing ends.
    EXPECT_TRUE(button.UpdateCmdUI(update));
    ASSERT_TRUE(update.Check().has_value());
    EXPECT_EQ(*update.Check(), 1);
    EXPECT_FALSE(update.Enabled().has_value()) << "nothing but the check mark";
}

// Follows pane 77 and toggle mode along two paths: a direct clone, and a byte stream loaded into a
// button created by class name.
TEST(SwitchButton, ACopyAndAStoredButtonKeepPaneAndToggleMode)
{
    Harbor_Base::HB_SwitchButton original(77, true);
    original.SetID(207);
    original.SetCaption(L"Группы");
    CXTPControl* copy = original.Clone(TRUE);
    auto* button = dynamic_cast<Harbor_Base::HB_SwitchButton*>(copy);
    ASSERT_NE(button, nullptr) << "made through its own class";
    EXPECT_EQ(button->GetPaneId(), 77u);
    EXPECT_TRUE(button->IsToggleMode());
    EXPECT_STREQ(button->GetCaption(), L"Группы");
    // The clone carries a reference of its own that the caller must release; the original stays a
    // local object.
    copy->InternalRelease();

    // The false selects storing. The values are written out as bytes and parsed back into a second
    // exchange, so the check covers the stored form and not just memory.
    CXTPPropExchange store(false);
    original.DoPropExchange(&store);
    const std::vector<BYTE> bytes = store.Serialize();
    auto load = CXTPPropExchange::Parse(bytes.data(), bytes.size());
    ASSERT_TRUE(load);
    DWORD pane = 0;
    // Reads the raw value under its name and size. Bar states already stored depend on both, so
    // changing either would lose the pane.
    EXPECT_TRUE(load->ExchangeBytes(L"PaneID", &pane, 4)) << "4 bytes";
    BYTE toggle = 0;
    EXPECT_TRUE(load->ExchangeBytes(L"ToggleMode", &toggle, 1)) << "1 byte";
    const CXTPControlClass* cls = XTPFindControlClass(L"HB_SwitchButton");
    ASSERT_NE(cls, nullptr) << "known by name for stored bar states";
    CXTPControl* made = cls->create();
    auto* loaded = dynamic_cast<Harbor_Base::HB_SwitchButton*>(made);
    ASSERT_NE(loaded, nullptr);
    // The new button starts with pane 0 and no toggle mode, so 77 and true after loading can only
    // come from the store.
    EXPECT_EQ(loaded->GetPaneId(), 0u);
    EXPECT_FALSE(loaded->IsToggleMode());
    // Reads the two values a second time from the same exchange: they are looked up by name, and
    // the direct reads before did not use them up.
    loaded->DoPropExchange(load.get());
    EXPECT_EQ(loaded->GetPaneId(), 77u);
    EXPECT_TRUE(loaded->IsToggleMode());
    // The id belongs to the general control properties, so this shows that they are stored along
    // with the button's own two.
    EXPECT_EQ(loaded->GetID(), 207);
    made->InternalRelease();
}
} // namespace
