// Every kind of bar, control, resource, pane and layout read from XML and written back.
#include <gtest/gtest.h>

#include <typeinfo>

#include "DescriptorXml.h"
#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "descriptors/ResourceDescriptors.h"

using namespace DescriptorXml;

namespace
{
// Selects the pointer type and the element name for a case. A new family needs its own branch in
// ReadWriteBack, else its cases end with empty text and fail.
enum class Family
{
    Bar,
    Control,
    Resource,
    Pane,
    Layout
};

// `in` has to hold the element that ReadWriteBack asks for in the family: CommandBar, Control,
// Resource, Pane or Layout.
struct RoundTripCase
{
    const char* name;
    Family family;
    std::string in;
    std::string out; // empty: written back as read
};

// For bars, controls and resources P points to the family root, not to the concrete class. Reading
// picks the class from `type`, and writing has to find that `type` again from the object alone.
// The object is owned here until its text has been made.
template <class P>
std::wstring ReadAndWrite(const std::string& xml, const wchar_t* item)
{
    auto object = Read<P>(xml, item);
    return Write<P>(object.get(), item);
}

std::wstring ReadWriteBack(const RoundTripCase& c)
{
    switch (c.family)
    {
    case Family::Bar:
        return ReadAndWrite<HB_CommandBar_Descriptor*>(c.in, L"CommandBar");
    case Family::Control:
        return ReadAndWrite<HB_Control_Descriptor*>(c.in, L"Control");
    case Family::Resource:
        return ReadAndWrite<HB_Resource_Descriptor*>(c.in, L"Resource");
    case Family::Pane:
        return ReadAndWrite<HB_DockingPane_Descriptor*>(c.in, L"Pane");
    case Family::Layout:
        return ReadAndWrite<HB_AppLayout*>(c.in, L"Layout");
    }
    // Reached only for a value outside the enumeration. No expected text is empty, so such a case
    // cannot pass.
    return {};
}

// These two texts stay above the table: objects of one file are initialized in the order of their
// definitions, and the table joins the texts into its own. The button holds nothing but mandatory
// values, so it is also what a button with unreadable options is written back as.
const std::string kButton = R"(<Control type="Button" id="7"><Category>File</Category></Control>)";
// The mandatory child of a pane, used in each pane below; without it a pane gives status 3.
const std::string kDimensions = "<Dimensions><Width>200</Width><Height>150</Height></Dimensions>";

// Four rules lie behind rows with their own `out`. A value equal to its default is not written:
// Flags 63 vanishes. An unreadable optional value becomes the default: Position `Nowhere` gives
// Top, and `yes` is no truth value, so Visible falls to true and fullscreen to false. Names and
// numbers come back in one form: `rIBBON` as Ribbon, layout id -1 as 4294967295, `12abc` as 12. An
// optional part that cannot be read is dropped alone: a drop-down bar without `type` goes, its
// popup stays.
const RoundTripCase kRoundTrips[] = {
    // Command bars.
    {"MinimalToolBar", Family::Bar, R"(<CommandBar type="Normal" id="1"><Controls/></CommandBar>)", ""},
    {"FullToolBar", Family::Bar,
     R"(<CommandBar type="Normal" id="100"><Flags>7</Flags><Title>Главная</Title><TextBelow>true</TextBelow>)"
     R"(<Customizable>false</Customizable><ShowGripper>false</ShowGripper><Position>Left</Position>)"
     "<Controls>" + kButton + R"(<Control type="Label" id="8"><Category>View</Category></Control></Controls>)"
     "<Closable>false</Closable><Visible>false</Visible><CustomizeDialogPresent>false</CustomizeDialogPresent>"
     "<ShowExpandButton>false</ShowExpandButton><NeighbourID>7</NeighbourID></CommandBar>",
     ""},
    {"MinimalMenuBar", Family::Bar, R"(<CommandBar type="MenuBar" id="2"><Controls/></CommandBar>)", ""},
    {"MenuBarWithToolBarFields", Family::Bar,
     R"(<CommandBar type="MenuBar" id="2"><Position>Bottom</Position><Controls/><Visible>false</Visible></CommandBar>)",
     ""},
    {"MinimalPopupBar", Family::Bar, R"(<CommandBar type="Popup" id="3"><Controls/></CommandBar>)", ""},
    {"FullPopupBar", Family::Bar,
     R"(<CommandBar type="Popup" id="3"><Title>Меню</Title><Controls>)" + kButton +
         "</Controls><TearOffPopup>true</TearOffPopup><ToolBarMode>false</ToolBarMode></CommandBar>",
     ""},
    {"MinimalRibbon", Family::Bar, R"(<CommandBar type="Ribbon" id="4"><Controls/><Tabs/></CommandBar>)", ""},
    {"FullRibbon", Family::Bar,
     R"(<CommandBar type="Ribbon" id="4"><Controls/><ShowExpandButton>false</ShowExpandButton>)"
     R"(<FrameTheme>false</FrameTheme><Tabs>)"
     R"(<Tab id="1" name="Главная"><Groups>)"
     R"(<Group id="10" name="Plain"><Controls>)" + kButton + "</Controls></Group>"
     R"(<Group id="11" name="Option"><Options visible="true"/><Controls/></Group>)"
     R"(<Group id="12" name="Texts"><Options visible="false"><TooltipText>tip</TooltipText>)"
     R"(<DescriptionText>more</DescriptionText></Options><Controls/></Group>)"
     R"(</Groups></Tab><Tab id="2" name="Empty"><Groups/></Tab></Tabs></CommandBar>)",
     ""},
    {"BarTypeInAnyCase", Family::Bar, R"(<CommandBar type="rIBBON" id="4"><Controls/><Tabs/></CommandBar>)",
     R"(<CommandBar type="Ribbon" id="4"><Controls/><Tabs/></CommandBar>)"},
    {"BarDefaultsLeftOut", Family::Bar,
     R"(<CommandBar type="Normal" id="1"><Flags>63</Flags><Position>top</Position><Controls/>)"
     "<NeighbourID>-1</NeighbourID><Visible>yes</Visible></CommandBar>",
     R"(<CommandBar type="Normal" id="1"><Controls/></CommandBar>)"},
    {"BarUnreadablePositionTakesDefault", Family::Bar,
     R"(<CommandBar type="Normal" id="1"><Position>Nowhere</Position><Controls/></CommandBar>)",
     R"(<CommandBar type="Normal" id="1"><Controls/></CommandBar>)"},
    {"GroupOptionsWithoutVisibleAreDefault", Family::Bar,
     R"(<CommandBar type="Ribbon" id="4"><Controls/><Tabs><Tab id="1" name="T"><Groups>)"
     R"(<Group id="10" name="G"><Options><TooltipText>lost</TooltipText></Options><Controls/></Group>)"
     "</Groups></Tab></Tabs></CommandBar>",
     R"(<CommandBar type="Ribbon" id="4"><Controls/><Tabs><Tab id="1" name="T"><Groups>)"
     R"(<Group id="10" name="G"><Controls/></Group></Groups></Tab></Tabs></CommandBar>)"},

    // Controls.
    {"MinimalButton", Family::Control, kButton, ""},
    {"FullButton", Family::Control,
     R"(<Control type="Button" id="65535"><IconId>-3</IconId><HelpId>12</HelpId><Wrap>false</Wrap>)"
     "<BeginGroup>true</BeginGroup><Enabled>false</Enabled><HideFlags>4294967295</HideFlags><Flags>9</Flags>"
     "<Caption>&amp;Открыть</Caption><TooltipText>Open</TooltipText><DescriptionText>Opens</DescriptionText>"
     "<Category>File</Category><ButtonStyle>IconAndCaptionBelow</ButtonStyle></Control>",
     ""},
    {"Toolbars", Family::Control, R"(<Control type="Toolbars" id="1"><Category>C</Category></Control>)", ""},
    {"WindowsList", Family::Control, R"(<Control type="WindowsList" id="1"><Category>C</Category></Control>)", ""},
    {"CheckBox", Family::Control,
     R"(<Control type="CheckBox" id="1"><Category>C</Category><ButtonStyle>Caption</ButtonStyle></Control>)", ""},
    {"RadioButton", Family::Control, R"(<Control type="RadioButton" id="1"><Category>C</Category></Control>)", ""},
    {"Label", Family::Control, R"(<Control type="Label" id="0"><Caption>Text</Caption><Category>C</Category></Control>)",
     ""},
    {"MinimalPaneSwitch", Family::Control,
     R"(<Control type="PaneSwitch" id="9" paneID="300"><Category>View</Category></Control>)", ""},
    {"FullPaneSwitch", Family::Control,
     R"(<Control type="PaneSwitch" id="9" paneID="4294967295" toggleMode="true"><Category>View</Category>)"
     "<ButtonStyle>Icon</ButtonStyle></Control>",
     ""},
    {"PopupWithoutBar", Family::Control, R"(<Control type="Popup" id="2"><Category>C</Category></Control>)", ""},
    {"PopupWithBar", Family::Control,
     R"(<Control type="Popup" id="2"><Caption>Файл</Caption><Category>C</Category>)"
     R"(<CommandBar type="Popup" id="20"><Controls>)" + kButton + "</Controls></CommandBar></Control>",
     ""},
    {"ButtonPopup", Family::Control,
     R"(<Control type="ButtonPopup" id="3"><Category>C</Category><CommandBar type="Normal" id="21"><Controls/></CommandBar></Control>)",
     ""},
    {"SplitButtonPopup", Family::Control,
     R"(<Control type="SplitButtonPopup" id="4"><Category>C</Category><ButtonStyle>Undefined</ButtonStyle></Control>)",
     ""},
    {"MinimalComboBox", Family::Control, R"(<Control type="ComboBox" id="5"><Category>C</Category></Control>)", ""},
    {"FullComboBox", Family::Control,
     R"(<Control type="ComboBox" id="5"><Category>C</Category><ButtonStyle>CaptionAndDescription</ButtonStyle>)"
     R"(<CommandBar type="Popup" id="22"><Controls/></CommandBar><Width>120</Width><LabelWidth>40</LabelWidth>)"
     "<EditHint>Поиск</EditHint><AutoComplete>true</AutoComplete><ShellAutoCompleteFlags>3</ShellAutoCompleteFlags>"
     "<EditStyle>128</EditStyle><DropDown>true</DropDown><ThumbWidth>11</ThumbWidth><EditIconId>-1</EditIconId>"
     "<DropDownItemCount>8</DropDownItemCount></Control>",
     ""},
    {"MinimalEdit", Family::Control, R"(<Control type="Edit" id="6"><Category>C</Category></Control>)", ""},
    {"FullEditWritesWidthBeforeLabelWidth", Family::Control,
     R"(<Control type="Edit" id="6"><Category>C</Category><Label>true</Label><ReadOnly>true</ReadOnly>)"
     "<Width>90</Width><LabelWidth>30</LabelWidth><EditHint>hint</EditHint>"
     "<ShellAutoCompleteFlags>1</ShellAutoCompleteFlags><EditStyle>2</EditStyle>"
     "<ShowSpinButtons>true</ShowSpinButtons></Control>",
     ""},
    {"ControlTypeInAnyCase", Family::Control, R"(<Control type="buttonpopup" id="3"><Category>C</Category></Control>)",
     R"(<Control type="ButtonPopup" id="3"><Category>C</Category></Control>)"},
    {"PopupBarWithoutTypeIsDropped", Family::Control,
     R"(<Control type="Popup" id="2"><Category>C</Category><CommandBar id="20"><Controls/></CommandBar></Control>)",
     R"(<Control type="Popup" id="2"><Category>C</Category></Control>)"},
    {"GalleryInsideDropDownOnlyDropsTheBar", Family::Control,
     R"(<Control type="Popup" id="2"><Category>C</Category><CommandBar type="Popup" id="20"><Controls>)"
     R"(<Control type="Gallery" id="1"><Category>C</Category></Control></Controls></CommandBar></Control>)",
     R"(<Control type="Popup" id="2"><Category>C</Category></Control>)"},
    {"UnreadableControlValuesTakeDefaults", Family::Control,
     R"(<Control type="Button" id="7"><Wrap>no</Wrap><Category>File</Category><ButtonStyle>Fancy</ButtonStyle></Control>)",
     kButton},

    // Resources.
    {"MinimalIcon", Family::Resource, R"(<Resource type="Icon" id="1" cmdID="2"/>)", ""},
    {"IconWithSizes", Family::Resource,
     R"(<Resource type="Icon" id="65535" cmdID="65535"><Size>Small</Size><Size>Large</Size><Size>Popup</Size></Resource>)",
     ""},
    {"IconSizeInAnyCase", Family::Resource, R"(<Resource type="Icon" id="1" cmdID="2"><Size>small</Size></Resource>)",
     R"(<Resource type="Icon" id="1" cmdID="2"><Size>Small</Size></Resource>)"},
    {"MinimalImage", Family::Resource, R"(<Resource type="Image" id="105"><Commands/></Resource>)", ""},
    {"FullImage", Family::Resource,
     R"(<Resource type="Image" id="105" size="Large"><Commands><ID>32771</ID><ID>0</ID><ID>40001</ID></Commands></Resource>)",
     ""},
    {"ImageSmallAndUnreadableSizeLeftOut", Family::Resource,
     R"(<Resource type="Image" id="106" size="huge"><Commands><ID>12abc</ID><ID>x</ID></Commands></Resource>)",
     R"(<Resource type="Image" id="106"><Commands><ID>12</ID><ID>0</ID></Commands></Resource>)"},
    {"Accel", Family::Resource, R"(<Resource type="Accel" id="200" shortcut="Alt+Left Arrow"/>)", ""},
    {"AccelKeepsOnlyItsOwnFields", Family::Resource, R"(<Resource type="Accel" id="200" shortcut="Ctrl+X" text="t" cmdID="3"/>)",
     R"(<Resource type="Accel" id="200" shortcut="Ctrl+X"/>)"},
    {"StringIdIsNoWin32Id", Family::Resource, R"(<Resource type="String" id="4000000000" text="Привет &amp; &quot;мир&quot;"/>)",
     ""},

    // Docking panes.
    {"MinimalPane", Family::Pane, R"(<Pane id="1">)" + kDimensions + "</Pane>", ""},
    {"FullPane", Family::Pane,
     R"(<Pane id="2"><NeighbourID>1</NeighbourID><DockDirection>Left</DockDirection><DockOnTab>false</DockOnTab>)"
     "<Visible>false</Visible><AutoHide>true</AutoHide><Selected>true</Selected><Options>4294967295</Options>"
     "<Title>Журнал</Title><Description>Events</Description><IconId>5</IconId><HelpId>6</HelpId>" +
         kDimensions + "</Pane>",
     ""},
    {"PaneDirectionInAnyCase", Family::Pane, R"(<Pane id="3"><DockDirection>bottom</DockDirection>)" + kDimensions + "</Pane>",
     R"(<Pane id="3"><DockDirection>Bottom</DockDirection>)" + kDimensions + "</Pane>"},

    // Layouts.
    {"MinimalLayout", Family::Layout, R"(<Layout id="1" version="29"><CommandBars/><DockingPanes/><Resources/></Layout>)",
     ""},
    {"FullLayout", Family::Layout,
     R"(<Layout id="2000" version="-4" name="Основной" default="true" fullscreen="true"><CommandBars>)"
     R"(<CommandBar type="Normal" id="100"><Controls>)" + kButton + "</Controls></CommandBar>"
     R"(<CommandBar type="MenuBar" id="101"><Controls/></CommandBar></CommandBars>)"
     R"(<DockingPanes><Pane id="1">)" + kDimensions + R"(</Pane></DockingPanes><Resources>)"
     R"(<Resource type="Image" id="105" size="Large"><Commands><ID>7</ID></Commands></Resource>)"
     R"(<Resource type="Accel" id="7" shortcut="Ctrl+O"/><Resource type="Accel" id="7" shortcut="F3"/>)"
     R"(</Resources></Layout>)",
     ""},
    {"LayoutFlagsAndIds", Family::Layout,
     R"(<Layout id="-1" version="1" default="TRUE" fullscreen="yes"><CommandBars/><DockingPanes/><Resources/></Layout>)",
     R"(<Layout id="4294967295" version="1" default="true"><CommandBars/><DockingPanes/><Resources/></Layout>)"},
};

class RoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

// Order counts: Canonical keeps elements and attributes as they stand, so a row with an empty
// `out` must list them in the order in which the writer puts them out. That is why such rows place
// Title before Controls, for instance, and Width before LabelWidth.
TEST_P(RoundTrip, WritesBackWhatItRead)
{
    const RoundTripCase& c = GetParam();
    // Both sides are parsed and printed by the same code, so escapes or empty elements that are
    // merely spelled in another way compare equal.
    EXPECT_EQ(Canonical(c.out.empty() ? c.in : c.out), ReadWriteBack(c));
}

// GoogleTest needs these names to be unique within the table and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Descriptors, RoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// `type` chooses the class; every level of it reads from the one element.
TEST(Descriptors, TypeChoosesTheClass)
{
    const struct
    {
        const char* type;
        // A reference, because type_info cannot be copied; the objects that typeid refers to live
        // until the program ends.
        const std::type_info& bar;
    } bars[] = {{"Normal", typeid(HB_ToolBar_Descriptor)},
                {"MenuBar", typeid(HB_MenuBar_Descriptor)},
                {"Popup", typeid(HB_PopupBar_Descriptor)},
                {"Ribbon", typeid(HB_RibbonBar_Descriptor)}};
    for (const auto& b : bars)
    {
        // One text serves all four kinds: Tabs is mandatory for Ribbon, and the other three have
        // to read with it present as well.
        auto bar = Read<HB_CommandBar_Descriptor*>(std::string("<CommandBar type=\"") + b.type +
                                                       "\" id=\"1\"><Controls/><Tabs/></CommandBar>",
                                                   L"CommandBar");
        // Compares the exact class of the object, so one derived from the expected class does not
        // pass; the text after `<<` tells which row failed.
        EXPECT_EQ(b.bar, typeid(*bar)) << b.type;
    }

    // Twelve of the thirteen named control types stand here. Gallery is left out, since it has no
    // class and reading it gives status 8.
    const struct
    {
        const char* type;
        const std::type_info& control;
    } controls[] = {{"Button", typeid(HB_ControlButton_Descriptor)},
                    {"Popup", typeid(HB_ControlPopup_Descriptor)},
                    {"ButtonPopup", typeid(HB_ControlButtonPopup_Descriptor)},
                    {"SplitButtonPopup", typeid(HB_ControlSplitButtonPopup_Descriptor)},
                    {"ComboBox", typeid(HB_ControlComboBox_Descriptor)},
                    {"Edit", typeid(HB_ControlEdit_Descriptor)},
                    {"Label", typeid(HB_ControlLabel_Descriptor)},
                    {"CheckBox", typeid(HB_ControlCheckBox_Descriptor)},
                    {"RadioButton", typeid(HB_ControlRadioButton_Descriptor)},
                    {"Toolbars", typeid(HB_ControlToolbars_Descriptor)},
                    {"WindowsList", typeid(HB_ControlWindowList_Descriptor)},
                    {"PaneSwitch", typeid(HB_ControlPaneSwitch_Descriptor)}};
    for (const auto& c : controls)
    {
        // paneID is there for PaneSwitch, which gives status 3 without it; the other kinds have to
        // read with the extra attribute in place. Category is mandatory for controls.
        auto control = Read<HB_Control_Descriptor*>(
            std::string("<Control type=\"") + c.type + "\" id=\"1\" paneID=\"2\"><Category>C</Category></Control>", L"Control");
        EXPECT_EQ(c.control, typeid(*control)) << c.type;
    }

    const struct
    {
        const char* type;
        const std::type_info& resource;
    } resources[] = {{"Icon", typeid(HB_IconResource_Descriptor)},
                     {"Image", typeid(HB_ImageResource_Descriptor)},
                     {"Accel", typeid(HB_AccelResource_Descriptor)},
                     {"String", typeid(HB_StirngResource_Descriptor)}};
    for (const auto& r : resources)
    {
        // Holds the mandatory values of the four kinds at once: cmdID for Icon, Commands for
        // Image, shortcut for Accel and text for String. Whichever class `type` picks finds its
        // own and passes over the rest.
        auto resource = Read<HB_Resource_Descriptor*>(std::string("<Resource type=\"") + r.type +
                                                          "\" id=\"1\" cmdID=\"2\" shortcut=\"F1\" text=\"t\"><Commands/></Resource>",
                                                      L"Resource");
        EXPECT_EQ(r.resource, typeid(*resource)) << r.type;
    }
}

// Values that a minimal element leaves at their defaults, and what each class builds.
TEST(Descriptors, MinimalElementsReadTheirDefaults)
{
    // Only the mandatory `type`, `id` and Controls are given, so the other settings checked on
    // this bar must come from defaults.
    auto bar = Read<HB_CommandBar_Descriptor*>(R"(<CommandBar type="Normal" id="9"><Controls/></CommandBar>)", L"CommandBar");
    // A failed cast to a reference throws std::bad_cast, which GoogleTest reports as a failure, so
    // no null check is needed.
    const auto& toolBar = dynamic_cast<const HB_ToolBar_Descriptor&>(*bar);
    EXPECT_EQ(9u, toolBar.id);
    // The BarDefaultsLeftOut row above relies on the same 63, which it expects to be left out when
    // written; a new default has to be entered in both places.
    EXPECT_EQ(63u, toolBar.Flags);
    EXPECT_TRUE(toolBar.Title.empty());
    EXPECT_FALSE(toolBar.TextBelow);
    EXPECT_TRUE(toolBar.Customizable && toolBar.ShowGripper);
    EXPECT_EQ(xtpBarPositionTop, toolBar.Position);
    EXPECT_TRUE(toolBar.Closable && toolBar.Visible && toolBar.CustomizeDialogPresent && toolBar.ShowExpandButton);
    // The default is -1 held in 32 unsigned bits: 4294967296 - 1 = 4294967295. A pane's
    // NeighbourID defaults to 0 instead.
    EXPECT_EQ(4294967295u, toolBar.NeighbourID);
    EXPECT_EQ(HB_BarClassToolBar, toolBar.barClass);
    // Reading fills in the settings and leaves this pointer null.
    EXPECT_EQ(nullptr, toolBar.bar);

    // A new popup bar holds false; reading one without ToolBarMode gives the default true.
    EXPECT_FALSE(HB_PopupBar_Descriptor().ToolBarMode);
    // In consequence, false is the value that must be written out: the FullPopupBar row above has
    // ToolBarMode false and expects it back, since leaving it out would read as true the next
    // time.
    auto popup = Read<HB_CommandBar_Descriptor*>(R"(<CommandBar type="Popup" id="9"><Controls/></CommandBar>)", L"CommandBar");
    EXPECT_TRUE(dynamic_cast<const HB_PopupBar_Descriptor&>(*popup).ToolBarMode);
    EXPECT_EQ(HB_BarClassPopupBar, popup->barClass);
    // These classes are built directly, because barClass is set on construction and needs no XML.
    EXPECT_EQ(HB_BarClassMenuBar, HB_MenuBar_Descriptor().barClass);
    EXPECT_EQ(HB_BarClassRibbonBar, HB_RibbonBar_Descriptor().barClass);
    EXPECT_EQ(HB_BarClassCommandBar, HB_CommandBar_Descriptor().barClass);

    // `-0` has to pass the 16-bit check on control ids, since its value is 0, while -1 is refused
    // with status 8.
    auto control = Read<HB_Control_Descriptor*>(R"(<Control type="Button" id="-0"><Category>C</Category></Control>)", L"Control");
    const auto& button = dynamic_cast<const HB_ControlButton_Descriptor&>(*control);
    EXPECT_EQ(0, button.IconId);
    EXPECT_EQ(0, button.HelpId);
    EXPECT_TRUE(button.Wrap && button.Enabled);
    EXPECT_FALSE(button.BeginGroup);
    // Unlike a tool bar, whose Flags default to 63, a control starts with no flag set.
    EXPECT_EQ(0u, button.HideFlags);
    EXPECT_EQ(0u, button.Flags);
    EXPECT_TRUE(button.Caption.empty() && button.TooltipText.empty() && button.DescriptionText.empty());
    // Automatic is 0 and the default. Undefined is -1 and a value of its own, which the
    // SplitButtonPopup row above expects to be written.
    EXPECT_EQ(xtpButtonStyleAutomatic, button.ButtonStyle);

    // Numbers are read as far as they go: `10x` gives 10 and `-5` keeps its sign, while `abc` has
    // no digits and gives 0. A pane id that is present but unreadable therefore counts as given; a
    // missing one gives status 3.
    auto pane = Read<HB_DockingPane_Descriptor*>(
        R"(<Pane id="abc"><Dimensions><Width>10x</Width><Height>-5</Height></Dimensions></Pane>)", L"Pane");
    EXPECT_EQ(0u, pane->id);
    EXPECT_EQ(0u, pane->NeighbourID);
    // The default direction is Top, which is 2 in this enumeration and not its zero value, so a
    // field that is merely zeroed would read as Left.
    EXPECT_EQ(xtpDockingPaneDirectionTop, pane->DockDirection);
    EXPECT_TRUE(pane->DockOnTab && pane->Visible);
    EXPECT_FALSE(pane->AutoHide || pane->Selected);
    EXPECT_EQ(10, pane->Dimensions.cx);
    EXPECT_EQ(-5, pane->Dimensions.cy);

    // DockingPanes and Resources have to be present even when they are empty; a layout without
    // either of them gives status 3 instead of an empty list.
    auto layout = Read<HB_AppLayout*>(R"(<Layout id="1" version="2"><CommandBars/><DockingPanes/><Resources/></Layout>)",
                                      L"Layout");
    EXPECT_TRUE(layout->name.empty());
    EXPECT_FALSE(layout->isDefault || layout->fullscreen);
    EXPECT_TRUE(layout->CommandBars.empty() && layout->DockingPanes.empty() && layout->Resources.empty());
}

// Lists keep document order, also for equal ids.
TEST(Descriptors, ListsKeepDocumentOrder)
{
    // The ids are out of order on purpose of the check: controls 30, 10, 20 and bars 3, 1. Sorting
    // by id would give 10, 20, 30 and 1, 3, and a container keyed by id would merge the two
    // accelerators with id 5.
    auto layout = Read<HB_AppLayout*>(R"(<Layout id="1" version="2"><CommandBars>)"
                                      R"(<CommandBar type="Normal" id="3"><Controls>)"
                                      R"(<Control type="Button" id="30"><Category>C</Category></Control>)"
                                      R"(<Control type="Edit" id="10"><Category>C</Category></Control>)"
                                      R"(<Control type="Button" id="20"><Category>C</Category></Control>)"
                                      R"(</Controls></CommandBar><CommandBar type="Normal" id="1"><Controls/></CommandBar>)"
                                      R"(</CommandBars><DockingPanes/><Resources>)"
                                      R"(<Resource type="Accel" id="5" shortcut="Ctrl+A"/>)"
                                      R"(<Resource type="Accel" id="5" shortcut="Ctrl+B"/></Resources></Layout>)",
                                      L"Layout");
    ASSERT_EQ(2u, layout->CommandBars.size());
    EXPECT_EQ(3u, layout->CommandBars[0]->id);
    EXPECT_EQ(1u, layout->CommandBars[1]->id);
    const HB_ControlList& controls = layout->CommandBars[0]->Controls;
    ASSERT_EQ(3u, controls.size());
    // The middle control is an Edit between two buttons, so grouping by class would give 30, 20,
    // 10 and be noticed as well.
    EXPECT_EQ(30, controls[0]->id);
    EXPECT_EQ(10, controls[1]->id);
    EXPECT_EQ(20, controls[2]->id);
    ASSERT_EQ(2u, layout->Resources.size());
    // Both accelerators share id 5, so their order can be told only by the shortcut.
    EXPECT_EQ(L"Ctrl+A", dynamic_cast<const HB_AccelResource_Descriptor&>(*layout->Resources[0]).shortcut);
    EXPECT_EQ(L"Ctrl+B", dynamic_cast<const HB_AccelResource_Descriptor&>(*layout->Resources[1]).shortcut);
}
} // namespace
