// Reading that fails: the status codes, lists that end at an incomplete item, the nesting
// limit of drop-down bars and ids that Win32 cannot take.
#include <gtest/gtest.h>

#include "DescriptorXml.h"
#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "descriptors/ResourceDescriptors.h"

using namespace DescriptorXml;

namespace
{
// Reads through the pointer to the family root, so the `type` attribute picks the class and a bad
// `type` shows up as a status as well.
std::int32_t BarStatus(const std::string& xml)
{
    return ReadStatus<HB_CommandBar_Descriptor*>(xml, L"CommandBar");
}
std::int32_t ControlStatus(const std::string& xml)
{
    return ReadStatus<HB_Control_Descriptor*>(xml, L"Control");
}
std::int32_t ResourceStatus(const std::string& xml)
{
    return ReadStatus<HB_Resource_Descriptor*>(xml, L"Resource");
}

// One row of the table below. The reader is a plain function pointer, so bars, controls,
// resources, panes and layouts fit in one table although each is read as a different type.
struct StatusCase
{
    const char* name;
    std::int32_t (*read)(const std::string&);
    std::string xml;
    std::int32_t status;
};

std::int32_t PaneStatus(const std::string& xml)
{
    return ReadStatus<HB_DockingPane_Descriptor*>(xml, L"Pane");
}
std::int32_t LayoutStatus(const std::string& xml)
{
    return ReadStatus<HB_AppLayout*>(xml, L"Layout");
}

// A failing row breaks one rule and keeps the rest of its element valid, so its status has one
// cause. The id limit is tried on both sides: 65535 reads, while 65536 and -1 do not. In nested
// rows the inner status comes out unchanged: a Gallery in a ribbon group passes 8 up through
// group, tab and bar, where a 3 would only have shortened a list. `Floating` fails as a bar type
// though it is a valid position.
const StatusCase kStatuses[] = {
    // Missing mandatory values: 3, which ends the enclosing list quietly.
    {"BarWithoutType", BarStatus, R"(<CommandBar id="1"><Controls/></CommandBar>)", 3},
    {"BarWithoutId", BarStatus, R"(<CommandBar type="Normal"><Controls/></CommandBar>)", 3},
    {"BarWithoutControls", BarStatus, R"(<CommandBar type="Normal" id="1"/>)", 3},
    {"RibbonWithoutTabs", BarStatus, R"(<CommandBar type="Ribbon" id="1"><Controls/></CommandBar>)", 3},
    {"RibbonWithoutControls", BarStatus, R"(<CommandBar type="Ribbon" id="1"><Tabs/></CommandBar>)", 3},
    {"ControlWithoutType", ControlStatus, R"(<Control id="1"><Category>C</Category></Control>)", 3},
    {"ControlWithoutId", ControlStatus, R"(<Control type="Button"><Category>C</Category></Control>)", 3},
    {"ControlWithoutCategory", ControlStatus, R"(<Control type="Edit" id="1"/>)", 3},
    {"PaneSwitchWithoutPaneId", ControlStatus, R"(<Control type="PaneSwitch" id="1"><Category>C</Category></Control>)", 3},
    {"ResourceWithoutType", ResourceStatus, R"(<Resource id="1" shortcut="F1"/>)", 3},
    {"ResourceWithoutId", ResourceStatus, R"(<Resource type="Accel" shortcut="F1"/>)", 3},
    {"IconWithoutCmdId", ResourceStatus, R"(<Resource type="Icon" id="1"/>)", 3},
    {"ImageWithoutCommands", ResourceStatus, R"(<Resource type="Image" id="1" size="Large"/>)", 3},
    {"AccelWithoutShortcut", ResourceStatus, R"(<Resource type="Accel" id="1"/>)", 3},
    {"StringWithoutText", ResourceStatus, R"(<Resource type="String" id="1"/>)", 3},
    {"PaneWithoutId", PaneStatus, "<Pane><Dimensions><Width>1</Width><Height>1</Height></Dimensions></Pane>", 3},
    {"PaneWithoutDimensions", PaneStatus, R"(<Pane id="1"/>)", 3},
    {"PaneWithoutHeight", PaneStatus, R"(<Pane id="1"><Dimensions><Width>1</Width></Dimensions></Pane>)", 3},
    {"LayoutWithoutVersion", LayoutStatus, R"(<Layout id="1"><CommandBars/><DockingPanes/><Resources/></Layout>)", 3},
    {"LayoutWithoutId", LayoutStatus, R"(<Layout version="1"><CommandBars/><DockingPanes/><Resources/></Layout>)", 3},
    {"LayoutWithoutPanes", LayoutStatus, R"(<Layout id="1" version="1"><CommandBars/><Resources/></Layout>)", 3},
    {"LayoutWithoutResources", LayoutStatus, R"(<Layout id="1" version="1"><CommandBars/><DockingPanes/></Layout>)", 3},

    // Texts that name nothing: 16; a kind without a class: 8. Both fail the whole load.
    {"UnknownBarType", BarStatus, R"(<CommandBar type="Floating" id="1"><Controls/></CommandBar>)", 16},
    {"UnknownControlType", ControlStatus, R"(<Control type="Slider" id="1"><Category>C</Category></Control>)", 16},
    {"GalleryHasNoClass", ControlStatus, R"(<Control type="Gallery" id="1"><Category>C</Category></Control>)", 8},
    {"UnknownResourceType", ResourceStatus, R"(<Resource type="Cursor" id="1"/>)", 16},
    {"UnknownIconSize", ResourceStatus, R"(<Resource type="Icon" id="1" cmdID="2"><Size>Huge</Size></Resource>)", 16},
    {"GalleryInABarFailsTheBar", BarStatus,
     R"(<CommandBar type="Normal" id="1"><Controls><Control type="Gallery" id="1"><Category>C</Category></Control>)"
     "</Controls></CommandBar>",
     8},
    {"GalleryInARibbonGroupFailsTheRibbon", BarStatus,
     R"(<CommandBar type="Ribbon" id="1"><Controls/><Tabs><Tab id="1" name="T"><Groups><Group id="1" name="G">)"
     R"(<Controls><Control type="Gallery" id="1"><Category>C</Category></Control></Controls></Group></Groups></Tab>)"
     "</Tabs></CommandBar>",
     8},
    {"UnknownBarTypeInALayout", LayoutStatus,
     R"(<Layout id="1" version="1"><CommandBars><CommandBar type="Toolbar" id="1"><Controls/></CommandBar>)"
     "</CommandBars><DockingPanes/><Resources/></Layout>",
     16},

    // Ids beyond what Win32 takes in 16 bits: 8.
    {"ControlIdAbove16Bits", ControlStatus, R"(<Control type="Button" id="65536"><Category>C</Category></Control>)", 8},
    {"NegativeControlId", ControlStatus, R"(<Control type="Button" id="-1"><Category>C</Category></Control>)", 8},
    {"PopupIdAbove16Bits", ControlStatus, R"(<Control type="ComboBox" id="100000"><Category>C</Category></Control>)", 8},
    {"IconResourceIdAbove16Bits", ResourceStatus, R"(<Resource type="Icon" id="65536" cmdID="1"/>)", 8},
    {"IconCommandAbove16Bits", ResourceStatus, R"(<Resource type="Icon" id="1" cmdID="-1"/>)", 8},
    {"ImageResourceIdAbove16Bits", ResourceStatus, R"(<Resource type="Image" id="70000"><Commands/></Resource>)", 8},
    {"ImageCommandAbove16Bits", ResourceStatus,
     R"(<Resource type="Image" id="105"><Commands><ID>1</ID><ID>65536</ID></Commands></Resource>)", 8},
    {"AccelCommandAbove16Bits", ResourceStatus, R"(<Resource type="Accel" id="65536" shortcut="F1"/>)", 8},
    {"ControlIdIn16Bits", ControlStatus, R"(<Control type="Button" id="65535"><Category>C</Category></Control>)", 0},
};

class Status : public testing::TestWithParam<StatusCase>
{
};

// ReadStatus catches the library's exception alone; any other one leaves the test body, and
// GoogleTest reports a failure instead of comparing a status.
TEST_P(Status, OfReading)
{
    EXPECT_EQ(GetParam().status, GetParam().read(GetParam().xml));
}

// The row's name becomes part of the test name, so it has to be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Descriptors, Status, testing::ValuesIn(kStatuses),
                         [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// Calls Serialize directly, since the mode is then a number that the test sets itself. The refusal
// has to come back as the return value 8, and is tried on one class each from the controls, the
// bars and the resources.
TEST(Descriptors, SerializeRefusesOtherModes)
{
    Ref<IHBStream> root = ParseRoot("");
    HB_ControlComboBox_Descriptor combo;
    HB_RibbonBar_Descriptor ribbon;
    HB_ImageResource_Descriptor image;
    for (std::uint32_t mode : {0u, 3u})
    {
        // The stream is a real, empty root, so it is the mode that gets refused and not a null
        // stream.
        HBConfigParam param{mode, root.get()};
        EXPECT_EQ(8u, combo.Serialize(&param));
        EXPECT_EQ(8u, ribbon.Serialize(&param));
        EXPECT_EQ(8u, image.Serialize(&param));
    }
}

// An item without its mandatory value ends its list there; what came before stays.
TEST(Descriptors, ListsEndAtAnIncompleteItem)
{
    // The lists tested here hold good items, then one that lacks a mandatory value, then a good
    // one again. Button 2 has no Category, group 2 and tab 2 have no name, the third bar has no
    // id, pane 2 has no Dimensions and icon 2 has no cmdID. The good item at the end matters: a
    // reader that skipped the bad one and went on would give two buttons, not one.
    auto layout = Read<HB_AppLayout*>(
        R"(<Layout id="1" version="1"><CommandBars>)"
        R"(<CommandBar type="Normal" id="1"><Controls>)"
        R"(<Control type="Button" id="1"><Category>C</Category></Control>)"
        R"(<Control type="Button" id="2"/><Control type="Button" id="3"><Category>C</Category></Control>)"
        R"(</Controls></CommandBar>)"
        R"(<CommandBar type="Ribbon" id="2"><Controls/><Tabs>)"
        R"(<Tab id="1" name="A"><Groups><Group id="1" name="G"><Controls/></Group><Group id="2"><Controls/></Group>)"
        R"(<Group id="3" name="H"><Controls/></Group></Groups></Tab><Tab id="2"><Groups/></Tab><Tab id="3" name="C"><Groups/></Tab>)"
        R"(</Tabs></CommandBar>)"
        R"(<CommandBar type="Normal"><Controls/></CommandBar><CommandBar type="Normal" id="4"><Controls/></CommandBar>)"
        R"(</CommandBars><DockingPanes><Pane id="1"><Dimensions><Width>1</Width><Height>1</Height></Dimensions></Pane>)"
        R"(<Pane id="2"/><Pane id="3"><Dimensions><Width>1</Width><Height>1</Height></Dimensions></Pane></DockingPanes>)"
        R"(<Resources><Resource type="Accel" id="1" shortcut="F1"/><Resource type="Icon" id="2"/>)"
        R"(<Resource type="Accel" id="3" shortcut="F3"/></Resources></Layout>)",
        L"Layout");
    // Two bars come before the one without an id; the bar with id 4 stands behind it and is not
    // reached.
    ASSERT_EQ(2u, layout->CommandBars.size());
    ASSERT_EQ(1u, layout->CommandBars[0]->Controls.size());
    EXPECT_EQ(1, layout->CommandBars[0]->Controls[0]->id);
    // The cast to a reference throws for another class, so this also checks that bar 2 was built
    // as a ribbon.
    const auto& ribbon = dynamic_cast<const HB_RibbonBar_Descriptor&>(*layout->CommandBars[1]);
    ASSERT_EQ(1u, ribbon.Tabs.size());
    ASSERT_EQ(1u, ribbon.Tabs[0]->Groups.size());
    EXPECT_EQ(1u, ribbon.Tabs[0]->Groups[0]->id);
    ASSERT_EQ(1u, layout->DockingPanes.size());
    ASSERT_EQ(1u, layout->Resources.size());
}

// The same rule for the outermost list: layout 2 has no version, so layout 3 is not read and one
// layout remains.
TEST(Descriptors, LayoutsListEndsAtAnIncompleteLayout)
{
    Ref<IHBStream> root = ParseRoot(R"(<Layouts><Layout id="1" version="1"><CommandBars/><DockingPanes/><Resources/></Layout>)"
                                    R"(<Layout id="2"><CommandBars/><DockingPanes/><Resources/></Layout>)"
                                    R"(<Layout id="3" version="1"><CommandBars/><DockingPanes/><Resources/></Layout></Layouts>)");
    HB_AppLayoutList layouts;
    Harbor::StdLib::MetaClass_Container<HB_AppLayoutList>::Instance(L"Layout").Read(root.get(), Item(L"Layouts"), &layouts);
    ASSERT_EQ(1u, layouts.size());
    EXPECT_EQ(1u, layouts[0]->id);
    // The list holds plain pointers, so the layouts that were read are deleted by hand.
    for (HB_AppLayout* layout : layouts)
        delete layout;
}

// Popups nested `depth` deep, each holding the next in its drop-down bar.
std::string NestedPopups(int depth)
{
    // All openings come first, then as many closings: depth 2 gives popup, bar, popup, bar and
    // then both sets of end tags. The innermost bar has an empty Controls element, and depth 0
    // gives an empty text. The repeated ids do not matter, as reading does not ask for unique
    // ones.
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += R"(<Control type="Popup" id="1"><Category>C</Category><CommandBar type="Popup" id="2"><Controls>)";
    for (int i = 0; i < depth; ++i)
        xml += "</Controls></CommandBar></Control>";
    return xml;
}

// Follows only the first control of each drop-down bar, which is enough for the chain that
// NestedPopups builds. For two levels the count goes to 1 and 2; then the inner bar has no
// controls, the pointer becomes null, and the cast of null ends the loop.
int DropDownDepth(const HB_Control_Descriptor* control)
{
    int depth = 0;
    while (const auto* popup = dynamic_cast<const HB_ControlPopup_Descriptor*>(control))
    {
        // A popup without a bar adds no level, so a bar dropped while reading shows as a smaller
        // depth.
        if (!popup->CommandBar)
            break;
        ++depth;
        control = popup->CommandBar->Controls.empty() ? nullptr : popup->CommandBar->Controls.front();
    }
    return depth;
}

// Tries both sides of the limit: MaxNesting levels read in full, and one more gives status 8.
TEST(Descriptors, DropDownNestingIsBounded)
{
    const int limit = HB_ControlPopup_Descriptor::MaxNesting;
    auto deepest = Read<HB_Control_Descriptor*>(NestedPopups(limit), L"Control");
    // The depth is counted because a read that lost the innermost bar could still succeed.
    EXPECT_EQ(limit, DropDownDepth(deepest.get()));

    EXPECT_EQ(8, ControlStatus(NestedPopups(limit + 1)));
    // Far beyond any stack: refused, not followed.
    EXPECT_EQ(8, ControlStatus(NestedPopups(50000)));
    // Also where a drop-down failure would otherwise only cost the popup its bar.
    EXPECT_EQ(8, BarStatus(R"(<CommandBar type="Normal" id="1"><Controls>)" + NestedPopups(limit + 1) +
                           "</Controls></CommandBar>"));

    // The refusal does not stay behind for the next read.
    auto again = Read<HB_Control_Descriptor*>(NestedPopups(limit), L"Control");
    EXPECT_EQ(limit, DropDownDepth(again.get()));
}
} // namespace

namespace
{
// Only classes that the factories register can be written: the family roots cannot.
TEST(Descriptors, WritingAClassWithoutKeyFails)
{
    // Turns the outcome of a write into a number, as ReadStatus does for reads: 0 when nothing is
    // thrown.
    const auto code = [](auto write) -> std::int32_t {
        try
        {
            write();
            return 0;
        }
        catch (const Harbor::StdLib::Exception& e)
        {
            return e.Code();
        }
    };
    HB_CommandBar_Descriptor bar;
    HB_Control_Descriptor control;
    HB_Resource_Descriptor resource;
    // The round trips write through these same pointer types with success; what fails here is the
    // object's own class, which is the family root itself.
    EXPECT_EQ(8, code([&] { Write<HB_CommandBar_Descriptor*>(&bar, L"CommandBar"); }));
    EXPECT_EQ(8, code([&] { Write<HB_Control_Descriptor*>(&control, L"Control"); }));
    EXPECT_EQ(8, code([&] { Write<HB_Resource_Descriptor*>(&resource, L"Resource"); }));
}
} // namespace
