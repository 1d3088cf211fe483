/*
 * Writes small settings documents to a scratch folder, loads them through the file loader and
 * checks the status and the values that arrive. A document is put together from replaceable
 * pieces, so a table row changes one aspect and the same parameterized test serves failing and
 * succeeding rows. The rows draw the line between a missing required part or a bad value that
 * fails the load, and one that falls back to a default or cuts a list short. Further tests save a
 * loaded object and compare the bytes, try targets that cannot be written, and load from module
 * resources.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AppSettings.h"
#include "SchemaXml.h"
#include "SettingsFiles.h"

namespace
{
using Harbor::StdLib::MetaClass_Struct;
using SchemaTest::ScratchFolder;
using SchemaTest::WriteFileBytes;

// Loading and saving both need this description of the root type, so the tests share one way to
// get it.
const Harbor::StdLib::MetaClass& Root()
{
    return MetaClass_Struct<HB_GlobalAppSettings>::Instance();
}

// A small valid settings document; each case replaces one part of it.
struct Document
{
    // Both attributes are required: the failure rows drop one at a time and get HB_NOTFOUND.
    std::string service = "<ServiceParams name=\"svc\" displayName=\"Service\" />";
    // Pasted directly behind the tag name, so a value has to begin with a space, as in "
    // mdiMode=\"no\"".
    std::string guiAttributes;
    // Child elements of GUIParams, placed in front of the status bar.
    std::string guiValues;
    std::string statusBar = "<StatusBar><Pane type=\"Usr1\" /></StatusBar>";
    std::string theme = "<ThemeOptions><CommandBars><HiddenCommands /><UsedCommands /></CommandBars></ThemeOptions>";
    std::string splashes = "<SplashScreens />";
    std::string layouts = "<Layouts />";
    std::string strings = "<Strings />";
    // False leaves out GUIParams together with every piece inside it, whatever those pieces hold.
    bool gui = true;

    std::string Text() const
    {
        const std::string guiElement =
            gui ? "<GUIParams" + guiAttributes + ">" + guiValues + statusBar + theme + splashes + layouts + "</GUIParams>"
                : "";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Application>" + service + guiElement + strings +
               "</Application>";
    }
};

// Each call overwrites the same file in the folder, and the settings object is passed on as it is.
// A caller that wants a clean result needs a new object, while the append test relies on reusing
// one.
HBSTATUS LoadText(const ScratchFolder& folder, const std::string& text, HB_GlobalAppSettings& settings)
{
    const std::wstring path = folder.Path(L"layout.xml");
    WriteFileBytes(path, text);
    return LoadSettingsFromFile(path, &settings, Root());
}

TEST(SettingsFiles, SmallDocumentLoadsWithTheRootDefaults)
{
    ScratchFolder folder;
    HB_GlobalAppSettings settings;
    ASSERT_EQ(LoadText(folder, Document().Text(), settings), HB_OK);
    // The document gives no version either, but unlike the folders and files below it has no
    // default text and stays empty.
    EXPECT_TRUE(settings.version.empty());
    EXPECT_EQ(settings.SettingsDir, L"settings");
    EXPECT_EQ(settings.SettingsFile, L"general.conf");
    EXPECT_EQ(settings.ThemesDir, L"styles");
    EXPECT_EQ(settings.PluginsDirs, L"extensions(*.fx)");
    EXPECT_EQ(settings.ServiceParams.name, L"svc");
    // StartType, ControlsAccepted and interactive are absent from the document as well, so
    // defaults are also filled in below the root.
    EXPECT_EQ(settings.ServiceParams.StartType, 2);
    EXPECT_EQ(settings.ServiceParams.ControlsAccepted, 5);
    EXPECT_FALSE(settings.ServiceParams.interactive);
    EXPECT_EQ(settings.GUIParams.StatusBar.panes.size(), 1u);
}

TEST(SettingsFiles, NewObjectHoldsNothingUntilLoaded)
{
    // Construction does not apply the defaults: SettingsDir is empty here but reads "settings"
    // after a load of a document that does not mention it. Code that needs defaults has to load
    // first.
    const HB_GlobalAppSettings settings;
    EXPECT_TRUE(settings.SettingsDir.empty());
    EXPECT_TRUE(settings.PluginsDirs.empty());
    EXPECT_TRUE(settings.ServiceParams.name.empty());
    EXPECT_TRUE(settings.Strings.empty());
    EXPECT_TRUE(settings.GUIParams.configuration.empty());
    // Repeated calls have to answer the same object, not a new one each time.
    EXPECT_EQ(&HB_GlobalAppSettings::Instance(), &HB_GlobalAppSettings::Instance());
}

// A variant of the small document: the loader's status and, for a load, what the object holds.
struct DocumentCase
{
    const char* what;
    // Edits a fresh Document before its text is built, so rows cannot influence each other.
    std::function<void(Document&)> change;
    HBSTATUS status;
    // Left null by the failing rows, whose object is not examined after the load.
    std::function<void(const HB_GlobalAppSettings&)> check = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's description in its
// messages; otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const DocumentCase& row, std::ostream* os)
{
    *os << row.what;
}

// One fixture for two tables below, Failures and Fallbacks, which differ only in the status
// expected and in whether values are checked.
class SettingsDocument : public testing::TestWithParam<DocumentCase>
{
};

TEST_P(SettingsDocument, LoadAnswersTheStatus)
{
    Document document;
    GetParam().change(document);
    ScratchFolder folder;
    HB_GlobalAppSettings settings;
    // ASSERT leaves the test on a wrong status, so the check below only sees an object whose load
    // ended as expected.
    ASSERT_EQ(LoadText(folder, document.Text(), settings), GetParam().status) << GetParam().what;
    if (GetParam().check)
        GetParam().check(settings);
}

// Documents that do not load.
INSTANTIATE_TEST_SUITE_P(
    Failures, SettingsDocument,
    testing::Values(
        DocumentCase{"no ServiceParams", [](Document& d) { d.service.clear(); }, HB_NOTFOUND},
        DocumentCase{"ServiceParams without name",
                    [](Document& d) { d.service = "<ServiceParams displayName=\"x\" />"; }, HB_NOTFOUND},
        DocumentCase{"ServiceParams without displayName", [](Document& d) { d.service = "<ServiceParams name=\"x\" />"; },
                    HB_NOTFOUND},
        DocumentCase{"no GUIParams", [](Document& d) { d.gui = false; }, HB_NOTFOUND},
        DocumentCase{"GUIParams without StatusBar", [](Document& d) { d.statusBar.clear(); }, HB_NOTFOUND},
        DocumentCase{"GUIParams without ThemeOptions", [](Document& d) { d.theme.clear(); }, HB_NOTFOUND},
        DocumentCase{"GUIParams without SplashScreens", [](Document& d) { d.splashes.clear(); }, HB_NOTFOUND},
        DocumentCase{"GUIParams without Layouts", [](Document& d) { d.layouts.clear(); }, HB_NOTFOUND},
        DocumentCase{"no Strings", [](Document& d) { d.strings.clear(); }, HB_NOTFOUND},
        DocumentCase{"a pane type that is no name",
                    [](Document& d) { d.statusBar = "<StatusBar><Pane type=\"Clock\" /></StatusBar>"; }, HB_BADTEXT},
        DocumentCase{"a command id twice",
                    [](Document& d) {
                        // Both entries carry the key 1. The second neither replaces the first nor
                        // is skipped; it fails the whole load.
                        d.theme = "<ThemeOptions><CommandBars><HiddenCommands><Command><_Key>1</_Key><_Value>true</_Value>"
                                  "</Command><Command><_Key>1</_Key><_Value>true</_Value></Command></HiddenCommands>"
                                  "<UsedCommands /></CommandBars></ThemeOptions>";
                    },
                    HB_BADTEXT},
        DocumentCase{"a splash picture id beyond 16 bits",
                    [](Document& d) {
                        // 70000 is above 65535, the largest 16-bit id. This splash also lacks its
                        // boxes, which alone would only end the list with HB_OK, as a row further
                        // down shows; the id out of range still decides the result.
                        d.splashes = "<SplashScreens><Splash resource=\"70000\" imageType=\"PNG\"><CenterPoint x=\"0\" "
                                     "y=\"0\" /></Splash></SplashScreens>";
                    },
                    HB_INVALID}),
    SchemaTest::RowName());

TEST(SettingsFiles, FilesThatAreNoSettingsDocument)
{
    ScratchFolder folder;
    // The statuses tell three stages apart: text that does not parse gives HB_FAIL, a wrong top
    // level gives HB_INVALID, and a correct root without its required parts gives HB_NOTFOUND.
    const struct
    {
        const char* what;
        std::string text;
        HBSTATUS status;
    } cases[] = {
        {"not well-formed", "<Application><ServiceParams>", HB_FAIL},
        {"another root element", "<Configuration />", HB_INVALID},
        {"two top-level elements", "<Application /><Application />", HB_INVALID},
        {"only the root element", "<Application />", HB_NOTFOUND},
    };
    for (const auto& c : cases) {
        // A new object for each row, since a load does not clear what an earlier one put in.
        HB_GlobalAppSettings settings;
        EXPECT_EQ(LoadText(folder, c.text, settings), c.status) << c.what;
    }
    HB_GlobalAppSettings settings;
    // A file that does not exist gives the same status as one that is not well-formed, so callers
    // cannot tell the two apart by it.
    EXPECT_EQ(LoadSettingsFromFile(folder.Path(L"absent.xml"), &settings, Root()), HB_FAIL);
}

// Values that do not read take their defaults, and the load succeeds.
INSTANTIATE_TEST_SUITE_P(
    Fallbacks, SettingsDocument,
    testing::Values(
        DocumentCase{"bools that are neither true nor false",
                 [](Document& d) {
                     d.guiAttributes = " mdiMode=\"no\"";
                     d.guiValues = "<AskForClose>yes</AskForClose><UseDockingPanes>TRUE</UseDockingPanes>";
                 },
                 HB_OK, [](const HB_GlobalAppSettings& s) {
                     // The word "no" ends as true and "yes" below ends as false: the result is the
                     // field's own default and has nothing to do with the meaning of the word.
                     EXPECT_TRUE(s.GUIParams.mdiMode);
                     EXPECT_FALSE(s.GUIParams.AskForClose);
                     EXPECT_TRUE(s.GUIParams.UseDockingPanes);
                 }},
        DocumentCase{"numbers read leniently",
                 [](Document& d) { d.guiValues = "<Style>abc</Style><Left> 42px</Left><Top>-1</Top>"; },
                 HB_OK, [](const HB_GlobalAppSettings& s) {
                     // Unlike bools, numbers are read as far as they go. "abc" has no digits and
                     // gives 0, while " 42px" skips the blank, takes 42 and drops the rest.
                     EXPECT_EQ(s.GUIParams.Style, 0u);
                     EXPECT_EQ(s.GUIParams.Left, 42);
                     EXPECT_EQ(s.GUIParams.Top, -1);
                 }},
        DocumentCase{"service values with defaults",
                 [](Document& d) {
                     d.service = "<ServiceParams name=\"s\" displayName=\"d\" interactive=\"maybe\"><StartType>3</StartType>"
                                 "<Description>text</Description></ServiceParams>";
                 },
                 HB_OK, [](const HB_GlobalAppSettings& s) {
                     EXPECT_FALSE(s.ServiceParams.interactive);
                     // The value 3 replaces the default of 2, although the unreadable interactive
                     // attribute on the same element falls back to false.
                     EXPECT_EQ(s.ServiceParams.StartType, 3);
                     EXPECT_EQ(s.ServiceParams.Description, L"text");
                     EXPECT_TRUE(s.ServiceParams.DependsOn.empty());
                 }},
        DocumentCase{"a pane without type ends the pane list",
                 [](Document& d) { d.statusBar = "<StatusBar><Pane type=\"Num\" /><Pane /><Pane type=\"Caps\" /></StatusBar>"; },
                 HB_OK, [](const HB_GlobalAppSettings& s) { EXPECT_EQ(s.GUIParams.StatusBar.panes.size(), 1u); }},
        DocumentCase{"a splash that lacks its boxes ends the splash list",
                 [](Document& d) {
                     // Only the centre point is given. The missing boxes end the list before this
                     // splash is added, so it stays empty and the load still succeeds.
                     d.splashes = "<SplashScreens><Splash resource=\"1\" imageType=\"PNG\"><CenterPoint x=\"0\" y=\"0\" />"
                                  "</Splash></SplashScreens>";
                 },
                 HB_OK, [](const HB_GlobalAppSettings& s) { EXPECT_TRUE(s.GUIParams.SplashScreens.empty()); }},
        DocumentCase{"a window class without name",
                 [](Document& d) { d.guiValues = "<ChildFrameClass><Style>8</Style></ChildFrameClass>"; },
                 HB_OK, [](const HB_GlobalAppSettings& s) {
                     // The missing name gives up the whole element, not just the name: Style is 8
                     // in the text but comes out as 3, the default.
                     EXPECT_EQ(s.GUIParams.ChildFrameClass.name, L"Harbor\u00AE - FrameWindow");
                     EXPECT_EQ(s.GUIParams.ChildFrameClass.Style, 3u);
                 }},
        DocumentCase{"docking-pane values that do not read",
                 [](Document& d) {
                     d.theme = "<ThemeOptions><CommandBars><AnimationType>Spin</AnimationType><HiddenCommands />"
                               "<UsedCommands /></CommandBars><DockingPanes theme=\"Metro\"><CaptionDirection>Diagonal"
                               "</CaptionDirection></DockingPanes></ThemeOptions>";
                 },
                 HB_OK, [](const HB_GlobalAppSettings& s) {
                     // Spin, Metro and Diagonal are no names of their enums, and each value falls
                     // back by itself. A pane type that is no name fails the load instead, as the
                     // first table shows.
                     EXPECT_EQ(s.GUIParams.ThemeOptions.CommandBars.AnimationType, XTPAnimationType::WindowsDefault);
                     EXPECT_EQ(s.GUIParams.ThemeOptions.DockingPanes.theme, XTPDockingPanePaintTheme::Office2007);
                     EXPECT_EQ(s.GUIParams.ThemeOptions.DockingPanes.CaptionDirection,
                               XTPDockingPaneCaptionDirection::Horizontal);
                     // Not mentioned in the document at all, yet filled, because the DockingPanes
                     // element is present or not without changing the need for defaults.
                     EXPECT_EQ(s.GUIParams.ThemeOptions.DockingPanes.FloatingFramesOpacity, 255);
                 }}),
    SchemaTest::RowName());

TEST(SettingsFiles, LoadOverAFilledObjectAppendsToItsLists)
{
    ScratchFolder folder;
    Document document;
    // The standard piece holds no string set, so one is added to have something to count.
    document.strings = "<Strings><StringSet namespace=\"a\" /></Strings>";
    HB_GlobalAppSettings settings;
    ASSERT_EQ(LoadText(folder, document.Text(), settings), HB_OK);
    // The second load adds to the lists instead of replacing them: one set and one pane per load
    // make two of each.
    ASSERT_EQ(LoadText(folder, document.Text(), settings), HB_OK);
    EXPECT_EQ(settings.Strings.size(), 2u);
    EXPECT_EQ(settings.GUIParams.StatusBar.panes.size(), 2u);
}

TEST(SettingsFiles, PrettyCopyHoldsOnlyWhatDiffersFromTheDefaults)
{
    ScratchFolder folder;
    Document document;
    // AskForClose is set to its default, so it must be missing from the saved text; Style differs
    // from its default and must appear.
    document.guiValues = "<AskForClose>false</AskForClose><Style>298778624</Style>";
    // An empty namespace equals the default, so the saved StringSet carries no attribute.
    document.strings = "<Strings><StringSet namespace=\"\"><String id=\"a\"><Expression>x</Expression></String>"
                       "</StringSet></Strings>";
    HB_GlobalAppSettings settings;
    ASSERT_EQ(LoadText(folder, document.Text(), settings), HB_OK);
    const std::wstring pretty = folder.Path(L"layout.xml.pretty");
    ASSERT_EQ(SaveSettingsToFile(pretty, &settings, Root()), HB_OK);
    // Compared byte by byte, which fixes the tab indentation, the bare line feeds, the order of
    // elements and the final line break. Required elements such as HiddenCommands and Layouts are
    // written even when empty, since a load without them would fail.
    EXPECT_EQ(SchemaTest::ReadFileBytes(pretty),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Application>\n"
              "\t<ServiceParams name=\"svc\" displayName=\"Service\" />\n"
              "\t<GUIParams>\n"
              "\t\t<Style>298778624</Style>\n"
              "\t\t<StatusBar>\n"
              "\t\t\t<Pane type=\"Usr1\" />\n"
              "\t\t</StatusBar>\n"
              "\t\t<ThemeOptions>\n"
              "\t\t\t<CommandBars>\n"
              "\t\t\t\t<HiddenCommands />\n"
              "\t\t\t\t<UsedCommands />\n"
              "\t\t\t</CommandBars>\n"
              "\t\t</ThemeOptions>\n"
              "\t\t<SplashScreens />\n"
              "\t\t<Layouts />\n"
              "\t</GUIParams>\n"
              "\t<Strings>\n"
              "\t\t<StringSet>\n"
              "\t\t\t<String id=\"a\">\n"
              "\t\t\t\t<Expression>x</Expression>\n"
              "\t\t\t</String>\n"
              "\t\t</StringSet>\n"
              "\t</Strings>\n"
              "</Application>\n");
}

TEST(SettingsFiles, PrettyCopyThatCannotBeWrittenFails)
{
    ScratchFolder folder;
    HB_GlobalAppSettings settings;
    ASSERT_EQ(LoadText(folder, Document().Text(), settings), HB_OK);

    // A target that another program holds open without sharing cannot be replaced.
    const std::wstring locked = folder.Path(L"locked.pretty");
    WriteFileBytes(locked, "kept");
    // Share mode 0 makes Windows refuse every further open of the file until this handle is
    // closed.
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Only success is ruled out; the tests do not fix which error status a failed save gives.
    EXPECT_NE(SaveSettingsToFile(locked, &settings, Root()), HB_OK);
    // The handle has to go before the contents are read back, because its share mode would shut
    // out the test's own read too.
    CloseHandle(holder);
    // A failed save must leave the old contents whole, neither emptied nor partly overwritten.
    EXPECT_EQ(SchemaTest::ReadFileBytes(locked), "kept");

    const std::wstring readOnly = folder.Path(L"read-only.pretty");
    WriteFileBytes(readOnly, "kept");
    // The attribute makes Windows refuse write access, here without any open handle in play.
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(SaveSettingsToFile(readOnly, &settings, Root()), HB_OK);
    EXPECT_EQ(SchemaTest::ReadFileBytes(readOnly), "kept");

    // The save does not create a missing parent folder.
    EXPECT_NE(SaveSettingsToFile(folder.Path(L"no-such-folder\\x.pretty"), &settings, Root()), HB_OK);
    // The target is the scratch folder itself, a path that exists but is no file.
    EXPECT_NE(SaveSettingsToFile(folder.Folder(), &settings, Root()), HB_OK);
}

// Modules whose settings resource is missing or broken.
TEST(SettingsResource, MissingOrBrokenResources)
{
    const struct
    {
        const wchar_t* module; // beside the test program; null: the test program itself
        HBSTATUS status;
    } cases[] = {
        {nullptr, HB_NOTFOUND},                  // no Settings resource: the root stays empty
        {L"settings_no_magic.dll", HB_NOTFOUND}, // not packed: ignored likewise
        {L"settings_corrupt.dll", HB_BADTEXT},   // packed data that does not inflate
    };
    for (const auto& c : cases) {
        // Modules are mapped as data, so their code does not run. For the null row
        // GetModuleHandleW gives the running program without adding a reference, which is why only
        // the loaded modules are freed below.
        HMODULE module = c.module ? LoadLibraryExW((SchemaTest::ProgramFolder() + c.module).c_str(), nullptr,
                                                   LOAD_LIBRARY_AS_DATAFILE)
                                  : GetModuleHandleW(nullptr);
        ASSERT_NE(module, nullptr) << GetLastError();
        HB_GlobalAppSettings settings;
        EXPECT_EQ(LoadSettingsFromResource(module, &settings, Root()), c.status);
        if (c.module)
            FreeLibrary(module);
    }
}
} // namespace
