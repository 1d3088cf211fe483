/*
 * Checks the window-class settings against real Windows handles and the GUI settings that contain
 * them. The first tests look at the icon, cursor and brush handles after construction, after Read
 * followed by PrepareHandles, and after copying, using two helpers that ask GDI what a handle
 * really shows. The fallback suite then reads whole GUIParams elements to show which defaults
 * replace a main-frame class that is absent or partly unusable, and what is written back. The last
 * tests cover the layout index and the defaults of GUIParams itself.
 */
#include <gtest/gtest.h>

#include "AppSettings.h"
#include "SchemaXml.h"

namespace
{
using SchemaTest::Read;
using SchemaTest::Write;

// Meaningful for solid brushes. The description starts zeroed, so a handle that GetObjectW rejects
// yields 0, which is also black; callers therefore check for a null brush first.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH description{};
    GetObjectW(brush, sizeof description, &description);
    return description.lbColor;
}

// Returns 0 when the handle is not a valid icon, which can never equal a system icon size, so a
// width check also covers a null handle.
int IconWidth(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return 0;
    // The width is taken from the mask, which a monochrome icon has too; such an icon stacks two
    // masks in one bitmap, which doubles the height but not the width.
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    // GetIconInfo creates new bitmaps that the caller must delete, or each call would leak GDI
    // objects. The colour bitmap is null for a monochrome icon.
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return mask.bmWidth;
}

TEST(WindowClass, ConstructionLoadsTheSystemHandles)
{
    // Nothing but the constructor runs here, so the handles must exist without a call to
    // PrepareHandles.
    const HB_WindowClassSettings windowClass;
    EXPECT_NE(windowClass.Icon.smallIcon, nullptr);
    EXPECT_NE(windowClass.Icon.largeIcon, nullptr);
    EXPECT_TRUE(windowClass.Icon.shared);
    EXPECT_NE(windowClass.Cursor.cursor, nullptr);
    ASSERT_NE(windowClass.Brush.brush, nullptr);
    EXPECT_EQ(BrushColour(windowClass.Brush.brush), GetSysColor(COLOR_WINDOW));
}

// Window classes as read and then prepared, with what their handles must show.
struct Prepared
{
    const char* what;
    std::string element;
    bool brush;         // a background brush exists
    // Compared only when a brush is expected; the 0 in the row without a brush is a filler.
    COLORREF colour;    // its colour
    bool programIcon;   // the icon is the program's own (not shared)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Prepared. Without it a failing row would be shown as raw bytes.
void PrintTo(const Prepared& c, std::ostream* os)
{
    *os << c.what;
}

class PreparedWindowClass : public testing::TestWithParam<Prepared>
{
};

TEST_P(PreparedWindowClass, HandlesFollowTheStoredValues)
{
    HB_WindowClassSettings windowClass;
    ASSERT_EQ(Read(GetParam().element, L"MainFrameClass", windowClass), HB_OK);
    // The constructor has already loaded handles for the default values, so this must follow Read
    // for the handles to match the values just read.
    windowClass.PrepareHandles();
    EXPECT_EQ(windowClass.Brush.brush != nullptr, GetParam().brush) << GetParam().what;
    if (GetParam().brush) {
        EXPECT_EQ(BrushColour(windowClass.Brush.brush), GetParam().colour) << GetParam().what;
    }
    EXPECT_EQ(windowClass.Icon.shared, !GetParam().programIcon) << GetParam().what;
    EXPECT_NE(windowClass.Icon.largeIcon, nullptr) << GetParam().what;
    // There is no separate null check for the small icon: IconWidth gives 0 for a null handle and
    // the comparison fails.
    EXPECT_EQ(IconWidth(windowClass.Icon.smallIcon), GetSystemMetrics(SM_CXSMICON)) << GetParam().what;
    EXPECT_EQ(IconWidth(windowClass.Icon.largeIcon), GetSystemMetrics(SM_CXICON)) << GetParam().what;
    EXPECT_NE(windowClass.Cursor.cursor, nullptr) << GetParam().what;
}

// The meaning of color depends on the style: 255 with User is a COLORREF, pure red as red is the
// low byte, while 1 with System is an index passed to GetSysColor. An unknown style falls back to
// System but keeps the index 1 instead of returning to COLOR_WINDOW. The icon row needs an icon
// resource with id 1 in the test program.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreparedWindowClass,
    testing::Values(
        Prepared{"style None has no brush", "<MainFrameClass name=\"a\"><Brush style=\"None\" /></MainFrameClass>",
                 false, 0, false},
        Prepared{"style User takes the colour as a COLORREF",
                 "<MainFrameClass name=\"a\"><Brush style=\"User\" color=\"255\" /></MainFrameClass>", true, 255, false},
        Prepared{"style System takes a system colour index",
                 "<MainFrameClass name=\"a\"><Brush color=\"1\" /></MainFrameClass>", true, GetSysColor(1), false},
        Prepared{"a brush style that is no name becomes System and keeps the colour",
                 "<MainFrameClass name=\"a\"><Brush style=\"Hatched\" color=\"1\" /></MainFrameClass>", true,
                 GetSysColor(1), false},
        Prepared{"an icon of the program's own resources",
                 "<MainFrameClass name=\"a\"><Icon id=\"1\" user=\"true\" /></MainFrameClass>", true,
                 GetSysColor(COLOR_WINDOW), true}),
    SchemaTest::RowName());

// Id 999 fits in 16 bits, so reading succeeds; that no such resource exists shows only when the
// handles are prepared. The result is null handles, not an exception and not the default handles
// loaded by the constructor.
TEST(WindowClass, IconThatCannotBeLoadedLeavesNullHandles)
{
    HB_WindowClassSettings windowClass;
    ASSERT_EQ(Read("<MainFrameClass name=\"a\"><Icon id=\"999\" user=\"true\" /><Cursor id=\"999\" user=\"true\" />"
                   "</MainFrameClass>",
                   L"MainFrameClass", windowClass),
              HB_OK);
    windowClass.PrepareHandles();
    EXPECT_EQ(windowClass.Icon.smallIcon, nullptr);
    EXPECT_EQ(windowClass.Icon.largeIcon, nullptr);
    EXPECT_EQ(windowClass.Cursor.cursor, nullptr);
}

// Equal holds although the handles differ, so it does not count them as part of the value.
TEST(WindowClass, CopiesMakeHandlesOfTheirOwn)
{
    HB_WindowClassSettings original(L"a");
    // An icon of the program's own is needed here: the default icon is shared, and a copy of a
    // shared icon may well have the same handle.
    original.Icon = HB_Icon(1, true);
    original.Brush = HB_Brush(HB_BrushStyle::User, 255);
    // PrepareHandles is not called on the copy, so copying alone has to produce the handles
    // checked below.
    const HB_WindowClassSettings copy = original;
    EXPECT_TRUE(Harbor::StdLib::MetaClass_Struct<HB_WindowClassSettings>::Instance().Equal(copy, original));
    ASSERT_NE(copy.Icon.largeIcon, nullptr);
    EXPECT_NE(copy.Icon.largeIcon, original.Icon.largeIcon);
    ASSERT_NE(copy.Brush.brush, nullptr);
    EXPECT_NE(copy.Brush.brush, original.Brush.brush);
    EXPECT_EQ(BrushColour(copy.Brush.brush), 255u);
}

// Window-class elements that do not read whole: what the class holds afterwards.
struct Fallback
{
    const char* what;
    std::string element; // empty: no MainFrameClass element at all
    const wchar_t* name;
    std::uint32_t iconId;
    bool iconUser;
    HB_BrushStyle brushStyle;
    std::string written; // the GUIParams children written back before StatusBar
};

void PrintTo(const Fallback& c, std::ostream* os)
{
    *os << c.what;
}

class WindowClassFallback : public testing::TestWithParam<Fallback>
{
};

// What GUIParams needs in order to read, in writing order; the main-frame class goes in front. The
// layout test searches this text for the exact string "<Layouts />", so its spelling matters.
const char kMandatoryGui[] =
    "<StatusBar /><ThemeOptions><CommandBars><HiddenCommands /><UsedCommands /></CommandBars></ThemeOptions>"
    "<SplashScreens /><Layouts />";

// A main-frame class that cannot be used does not fail the surrounding GUIParams: the read still
// returns HB_OK and defaults take over.
TEST_P(WindowClassFallback, TakesTheDefaultsWhereItFails)
{
    HB_GUISettings gui;
    ASSERT_EQ(Read("<GUIParams>" + GetParam().element + kMandatoryGui + "</GUIParams>", L"GUIParams", gui), HB_OK);
    EXPECT_EQ(gui.MainFrameClass.name, GetParam().name) << GetParam().what;
    EXPECT_EQ(gui.MainFrameClass.Style, 3u) << GetParam().what;
    EXPECT_EQ(gui.MainFrameClass.Icon.id, GetParam().iconId) << GetParam().what;
    EXPECT_EQ(gui.MainFrameClass.Icon.user, GetParam().iconUser) << GetParam().what;
    EXPECT_EQ(gui.MainFrameClass.Brush.style, GetParam().brushStyle) << GetParam().what;
    // No row contains a child-frame class, so it keeps a default name of its own, different from
    // that of the main frame.
    EXPECT_EQ(gui.ChildFrameClass.name, L"Harbor\u00AE - FrameWindow");
    EXPECT_EQ(Write(L"GUIParams", gui), "<GUIParams>" + GetParam().written + kMandatoryGui + "</GUIParams>")
        << GetParam().what;
}

// How much is lost depends on where reading fails. Without a name the whole element is dropped, so
// even its valid icon id 1 and user flag give way to 32512 and false. Id 65536 is one above the
// 16-bit limit of 65535 and costs only the id: it becomes 32512, user stays true, and writing
// therefore gives an Icon with user alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowClassFallback,
    testing::Values(
        Fallback{"absent: the main-frame default, not written", "", L"Harbor\u00AE - MainWindow", 32512, false,
                 HB_BrushStyle::System, ""},
        Fallback{"without name: the main-frame default", "<MainFrameClass><Icon id=\"1\" user=\"true\" /></MainFrameClass>",
                 L"Harbor\u00AE - MainWindow", 32512, false, HB_BrushStyle::System, ""},
        Fallback{"only a name: defaults inside, only the name written back", "<MainFrameClass name=\"Main\" />", L"Main",
                 32512, false, HB_BrushStyle::System, "<MainFrameClass name=\"Main\" />"},
        Fallback{"an icon id beyond 16 bits cannot name a resource: the id's default",
                 "<MainFrameClass name=\"Main\"><Icon id=\"65536\" user=\"true\" /><Brush style=\"None\" /></MainFrameClass>",
                 L"Main", 32512, true, HB_BrushStyle::None,
                 "<MainFrameClass name=\"Main\"><Icon user=\"true\" /><Brush style=\"None\" /></MainFrameClass>"},
        Fallback{"a cursor id beyond 16 bits: the cursor's default",
                 "<MainFrameClass name=\"Main\"><Cursor id=\"4294967295\" /></MainFrameClass>", L"Main", 32512, false,
                 HB_BrushStyle::System, "<MainFrameClass name=\"Main\" />"}),
    SchemaTest::RowName());

// The list holds ids 7, 3, 7. Looking up 7 must find "first" before "second", so layouts of equal
// id keep their list order in the index.
TEST(GUIParams, PreparingIndexesLayoutsOfEqualIdInListOrder)
{
    HB_GUISettings gui;
    const std::string layouts = "<Layouts><Layout id=\"7\" version=\"1\" name=\"first\"><CommandBars /><DockingPanes />"
                                "<Resources /></Layout><Layout id=\"3\" version=\"1\"><CommandBars /><DockingPanes />"
                                "<Resources /></Layout><Layout id=\"7\" version=\"2\" name=\"second\"><CommandBars />"
                                "<DockingPanes /><Resources /></Layout></Layouts>";
    std::string body = std::string("<GUIParams>") + kMandatoryGui + "</GUIParams>";
    // 11 is the length of "<Layouts />", so exactly the empty element is replaced.
    body.replace(body.find("<Layouts />"), 11, layouts);
    ASSERT_EQ(Read(body, L"GUIParams", gui), HB_OK);
    ASSERT_EQ(gui.Layouts.size(), 3u);
    // Reading fills only the list; the index stays empty until PrepareWindowClasses runs.
    EXPECT_TRUE(gui.LayoutsById.empty());
    gui.PrepareWindowClasses();
    EXPECT_EQ(gui.LayoutsById.count(7), 2u);
    const auto sevens = gui.LayoutsById.equal_range(7);
    EXPECT_EQ(sevens.first->second->name, L"first");
    EXPECT_EQ(std::next(sevens.first)->second->name, L"second");
    ASSERT_NE(gui.LayoutsById.First(7), nullptr);
    EXPECT_EQ(gui.LayoutsById.First(7)->name, L"first");
    // Compares pointers: the index refers to the layout objects of the list, not to copies. An id
    // that is not there, such as 5, gives null.
    EXPECT_EQ(gui.LayoutsById.First(3), gui.Layouts[1]);
    EXPECT_EQ(gui.LayoutsById.First(5), nullptr);
    // Preparing builds the index but selects no layout.
    EXPECT_EQ(gui.ActiveLayout, nullptr);
}

// Values equal to their defaults are left out on writing, so the text comes back exactly as it
// went in.
TEST(GUIParams, AllDefaultsWriteOnlyTheMandatoryChildren)
{
    HB_GUISettings gui;
    ASSERT_EQ(Read(std::string("<GUIParams>") + kMandatoryGui + "</GUIParams>", L"GUIParams", gui), HB_OK);
    EXPECT_EQ(gui.configuration, L"default");
    EXPECT_TRUE(gui.mdiMode);
    EXPECT_TRUE(gui.AllowMultipleInstances);
    EXPECT_EQ(gui.Style, 282001408u);
    EXPECT_EQ(gui.Left, CW_USEDEFAULT);
    EXPECT_EQ(gui.Height, CW_USEDEFAULT);
    EXPECT_TRUE(gui.UseDockingPanes);
    EXPECT_EQ(Write(L"GUIParams", gui), std::string("<GUIParams>") + kMandatoryGui + "</GUIParams>");
}
} // namespace
