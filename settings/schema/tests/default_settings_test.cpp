/*
 * Checks the default settings embedded as a resource in harbor.exe, which must lie in the test
 * program's folder. The fixture maps that file as data and loads the resource into a fresh
 * settings structure before each test. The tests then compare the loaded tree with literal values,
 * look at the resource's languages, and save, reload and save again to compare the bytes. Size
 * checks that guard an index are ASSERTs, so a short list ends the test before an element is read
 * out of range.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AppSettings.h"
#include "SchemaXml.h"
#include "SettingsFiles.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"
#include "descriptors/ResourceDescriptors.h"

namespace
{
using Harbor::StdLib::MetaClass_Struct;

// Loading and saving both take this description of the root structure, so the round trip uses the
// same one in each direction.
const Harbor::StdLib::MetaClass& Root()
{
    return MetaClass_Struct<HB_GlobalAppSettings>::Instance();
}

// The shell's program file, loaded for its resources only.
class EmbeddedDefault : public testing::Test
{
protected:
    void SetUp() override
    {
        // Mapping as a data file gives access to the resources without running the program's code
        // or loading the modules it imports.
        m_program = LoadLibraryExW((SchemaTest::ProgramFolder() + L"harbor.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_program, nullptr) << GetLastError();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on
        // loaded settings.
        ASSERT_EQ(LoadSettingsFromResource(m_program, &m_settings, Root()), HB_OK);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, so the handle may still be null here.
        if (m_program)
            FreeLibrary(m_program);
    }

    HMODULE m_program = nullptr;
    // GoogleTest builds a new fixture object for each test, so changes made by one test cannot
    // reach another.
    HB_GlobalAppSettings m_settings;
};

TEST_F(EmbeddedDefault, RootAndServiceValues)
{
    EXPECT_TRUE(m_settings.version.empty());
    EXPECT_EQ(m_settings.SettingsDir, L"settings");
    EXPECT_EQ(m_settings.SettingsFile, L"general.conf");
    EXPECT_EQ(m_settings.ThemesDir, L"styles");
    EXPECT_EQ(m_settings.PluginsDirs, L"modules(*.hbm)");
    EXPECT_TRUE(m_settings.ServiceParams.name.empty());
    EXPECT_TRUE(m_settings.ServiceParams.displayName.empty());
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found)
{
    // The LONG_PTR carries the address of the caller's vector, which has to outlive the
    // enumeration.
    reinterpret_cast<std::vector<LANGID>*>(found)->push_back(language);
    // Returning FALSE would stop the enumeration at the first language and hide any further ones.
    return TRUE;
}

TEST_F(EmbeddedDefault, ResourceIsLanguageNeutralOnly)
{
    std::vector<LANGID> languages;
    EnumResourceLanguagesW(m_program, L"Settings", MAKEINTRESOURCEW(1), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    // Comparing the whole list catches both an extra language and a missing resource, since a
    // failed enumeration leaves the list empty.
    EXPECT_EQ(languages, std::vector<LANGID>{MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)});
}

TEST_F(EmbeddedDefault, WindowAndStatusBar)
{
    const HB_GUISettings& gui = m_settings.GUIParams;
    EXPECT_EQ(gui.configuration, L"NOCTIS");
    EXPECT_FALSE(gui.mdiMode);
    EXPECT_FALSE(gui.AllowMultipleInstances);
    EXPECT_EQ(gui.Style, 298778624u);
    EXPECT_EQ(gui.MainFrameClass.name, L"Tarvel Noctis - MainWindow");
    EXPECT_EQ(gui.MainFrameClass.Icon.id, 1u);
    EXPECT_TRUE(gui.MainFrameClass.Icon.user);
    EXPECT_EQ(gui.MainFrameClass.Brush.style, HB_BrushStyle::None);
    EXPECT_EQ(gui.ChildFrameClass.name, L"Harbor\u00AE - FrameWindow");

    // The order of the panes matters and does not follow the numbers: Usr5 comes first and Usr4
    // last. The loop compares position by position and prints the index that differs.
    const HB_IndicatorType panes[] = {HB_IndicatorType::Usr5, HB_IndicatorType::Usr1, HB_IndicatorType::Usr2,
                                      HB_IndicatorType::Usr3, HB_IndicatorType::Num,  HB_IndicatorType::Caps,
                                      HB_IndicatorType::Scrl, HB_IndicatorType::Usr4};
    ASSERT_EQ(gui.StatusBar.panes.size(), std::size(panes));
    for (std::size_t i = 0; i < std::size(panes); ++i)
        EXPECT_EQ(gui.StatusBar.panes[i].type, panes[i]) << i;
}

TEST_F(EmbeddedDefault, ThemeOptions)
{
    // Command bars and docking panes have separate theme values of different enum types, so each
    // is checked on its own.
    const HB_CommandBarsOptions& bars = m_settings.GUIParams.ThemeOptions.CommandBars;
    EXPECT_EQ(bars.theme, XTPPaintTheme::Whidbey);
    EXPECT_TRUE(bars.ToolBarAccelTips);
    EXPECT_TRUE(bars.LargeIcons);
    EXPECT_EQ(bars.LargeIconsSize.cx, 32);
    EXPECT_FALSE(bars.DblClickFloat);
    EXPECT_FALSE(bars.ShowKeyboardTips);
    EXPECT_TRUE(bars.HiddenCommands.empty());
    EXPECT_TRUE(bars.UsedCommands.empty());
    const HB_DockingPaneOptions& panes = m_settings.GUIParams.ThemeOptions.DockingPanes;
    EXPECT_EQ(panes.theme, XTPDockingPanePaintTheme::VS2003);
    EXPECT_TRUE(panes.StickyFloatingFrames);
    EXPECT_FALSE(panes.UseSplitterTracker);
    EXPECT_EQ(panes.FloatingFramesOpacity, 200);
}

// The default names only the boxes' places, heights and Tahoma: every other value of a text box
// is its layout default.
void ExpectOnlyPlaceAndHeight(const HB_TextBox& box, const char* what)
{
    // Starts from a default Font and copies only the height, so a height cannot cause a mismatch
    // but any other described member can. With a box height of -13, for example, expected also
    // gets -13 and the rest must equal the defaults. As the splash test also requires Tahoma on
    // these boxes, both checks hold only if Tahoma is the default face.
    Harbor::StdLib::Font expected;
    expected.font.lfHeight = box.Font.font.lfHeight;
    EXPECT_TRUE(MetaClass_Struct<Harbor::StdLib::Font>::Instance().Equal(box.Font, expected)) << what;
    EXPECT_EQ(box.align, TextBoxAlign::Left) << what;
}

TEST_F(EmbeddedDefault, SplashScreens)
{
    const std::vector<HB_SplashSettings>& splashes = m_settings.GUIParams.SplashScreens;
    ASSERT_EQ(splashes.size(), 2u);
    EXPECT_EQ(splashes[0].id, L"App.Load");
    EXPECT_EQ(splashes[1].id, L"App.Close");
    // Both screens must have the same picture, delay and text settings; only their ids, checked
    // above, tell them apart.
    for (const HB_SplashSettings& splash : splashes) {
        EXPECT_EQ(splash.resource, 1001u);
        EXPECT_EQ(splash.imageType, SplashImageType::PNG);
        EXPECT_EQ(splash.delay, 1000u);
        EXPECT_EQ(splash.CenterPoint.x, -1);
        EXPECT_EQ(splash.CenterPoint.y, -1);
        // lfFaceName is a character array, so EXPECT_STREQ is needed to compare the text instead
        // of the addresses.
        EXPECT_STREQ(splash.StageBox.Font.font.lfFaceName, L"Tahoma");
        EXPECT_STREQ(splash.ActionBox.Font.font.lfFaceName, L"Tahoma");
        ASSERT_EQ(splash.labels.size(), 2u);
        EXPECT_EQ(splash.labels[0].id, L"System.Product.Name");
        EXPECT_EQ(splash.labels[1].id, L"System.Product.VersionString");
        EXPECT_STREQ(splash.labels[1].Font.font.lfFaceName, L"Tahoma");
        ExpectOnlyPlaceAndHeight(splash.StageBox, "stage box");
        ExpectOnlyPlaceAndHeight(splash.ActionBox, "action box");
        // This also covers the face of the first label, which has no Tahoma check of its own
        // above.
        for (const HB_Label& label : splash.labels)
            ExpectOnlyPlaceAndHeight(label, "label");
    }
}

TEST_F(EmbeddedDefault, LayoutsWithToolBarImagesAndShortcuts)
{
    const HB_AppLayoutList& layouts = m_settings.GUIParams.Layouts;
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0]->id, 1000u);
    EXPECT_FALSE(layouts[0]->isDefault);
    EXPECT_EQ(layouts[1]->id, 2000u);
    EXPECT_TRUE(layouts[1]->isDefault);
    // Both layouts must pass the same checks; they differ in id and in which one is the default.
    for (const HB_AppLayout* layout : layouts) {
        EXPECT_EQ(layout->version, 29);
        EXPECT_FALSE(layout->name.empty());
        EXPECT_TRUE(layout->DockingPanes.empty());
        ASSERT_EQ(layout->CommandBars.size(), 1u);
        // The list holds descriptors through a base pointer, so the cast proves the concrete type.
        // The ASSERT after it must stay ahead of the first use of bar.
        const auto* bar = dynamic_cast<const HB_ToolBar_Descriptor*>(layout->CommandBars[0]);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->id, 100u);
        EXPECT_GE(bar->Controls.size(), 5u);
        for (const HB_Control_Descriptor* control : bar->Controls) {
            EXPECT_NE(dynamic_cast<const HB_ControlButton_Descriptor*>(control), nullptr);
            EXPECT_FALSE(control->Caption.empty());
            EXPECT_FALSE(control->Category.empty());
        }
        // The default names only the bar's id, its title and its buttons; the rest keeps its defaults.
        std::string outside = SchemaTest::WriteList(L"CommandBars", L"CommandBar", layout->CommandBars);
        // Cuts each element from its opening tag through its closing tag. If the opening tag is at
        // 10 and an 8-character closing tag at 30, 30 + 8 - 10 = 28 characters go. The first
        // closing tag in the text is taken as the match, so this relies on there being one bar and
        // no nested element of the same name.
        for (const auto& [open, close] : {std::pair{"<Controls>", "</Controls>"}, std::pair{"<Title>", "</Title>"}})
            if (const auto from = outside.find(open); from != std::string::npos)
                outside.erase(from, outside.find(close) + std::strlen(close) - from);
        // Any further attribute or element that the writer emits for the bar would show up here.
        EXPECT_EQ(outside, "<CommandBars><CommandBar type=\"Normal\" id=\"100\"></CommandBar></CommandBars>");

        // Collects the id and size of each image resource in list order, so the comparison below
        // also fails if the strips are reordered.
        std::vector<std::pair<std::uint32_t, HB_IconResourceSize>> strips;
        std::size_t shortcuts = 0;
        for (const HB_Resource_Descriptor* resource : layout->Resources) {
            if (const auto* image = dynamic_cast<const HB_ImageResource_Descriptor*>(resource)) {
                strips.emplace_back(image->id, image->size);
                EXPECT_EQ(image->Commands.size(), 21u);
            } else if (dynamic_cast<const HB_AccelResource_Descriptor*>(resource)) {
                // Counts accelerator resources, not the single key combinations in them.
                ++shortcuts;
            }
        }
        const std::vector<std::pair<std::uint32_t, HB_IconResourceSize>> expected = {
            {105, HB_IconResourceSizeLarge}, {106, HB_IconResourceSizeSmall}, {107, HB_IconResourceSizeSmall}};
        EXPECT_EQ(strips, expected);
        EXPECT_GT(shortcuts, 0u);
    }
}

TEST_F(EmbeddedDefault, StringSetsAsShipped)
{
    // The sets are flattened into one table, so the order of the sets and of the strings within
    // them must match. Expressions are compared as stored: the version string must still hold its
    // $(System.Product.Version) reference, not the number.
    const struct
    {
        const wchar_t* name;
        const wchar_t* expression;
    } expected[] = {
        {L"System.Vendor.Name", L"ООО «Тарвел»"},
        {L"System.Product.Version", L"1.1.1084"},
        {L"System.Product.Name", L"Noctis"},
        {L"System.Product.VersionString", L"Версия $(System.Product.Version)"},
        {L"System.Application.CreatingEnvironment", L"Создается среда приложения..."},
        {L"System.Application.Starting", L"Запуск приложения..."},
        {L"System.Application.Closing", L"Завершение работы приложения..."},
        {L"System.Application.SureToClose", L"Вы уверены, что хотите завершить работу приложения?"},
        {L"System.Settings.Loading", L"Загрузка настроек..."},
        {L"System.Settings.Saving", L"Сохранение настроек..."},
        {L"System.Module.Initialize", L"Инициализация..."},
        {L"System.Module.SetupDependencies", L"Настройка зависимостей..."},
        {L"System.Module.PostInitialize", L"Запуск..."},
        {L"System.Module.Shutdown", L"Завершение работы..."},
        {L"System.Modules.Loading", L"Загрузка модулей..."},
        {L"System.Modules.Unloading", L"Выгрузка модулей..."},
        {L"System.GUI.Settings", L"Настройка"},
        {L"System.GUI.SettingsDesc", L"Позволяет осуществлять настройку параметров приложения"},
        {L"System.GUI.Settings.Category", L"Категория"},
        {L"System.GUI.Settings.SelectGroup", L"Пожалуйста, выберите элемент группы"},
        {L"System.GUI.ChangedDocs", L"Документы"},
        {L"System.GUI.LOPWnd.Caption", L"Подождите завершения операции"},
        {L"System.GUI.MDITabView.CloseThis", L"Закрыть"},
        {L"System.GUI.MDITabView.CloseThisDesc", L"Закрыть эту закладку"},
        {L"System.GUI.MDITabView.CloseAllButThis", L"Закрыть все, кроме этой"},
        {L"System.GUI.MDITabView.CloseAllButThisDesc", L"Закрыть все закладки, кроме этой"},
        {L"System.GUI.MessageBox.Yes", L"&Да"},
        {L"System.GUI.MessageBox.No", L"&Нет"},
        {L"System.GUI.MessageBox.Cancel", L"О&тмена"},
        {L"System.GUI.MessageBox.Close", L"&Закрыть"},
        {L"System.GUI.MessageBox.Apply", L"&Применить"},
        {L"System.GUI.MessageBox.Print", L"П&ечать..."},
        {L"System.GUI.StatusBar.Idle", L"Готов"},
    };
    // The joined names do not show where a namespace ends: "System.GUI" with "StatusBar.Idle"
    // reads the same as "System.GUI.StatusBar" with "Idle". The number of sets is therefore
    // checked separately.
    EXPECT_EQ(m_settings.Strings.size(), 10u);
    std::size_t next = 0;
    for (const HB_StringSet_Settings& set : m_settings.Strings)
        for (const HB_StringItem& item : set.strings) {
            // Stops at a surplus string before the table is read past its end.
            ASSERT_LT(next, std::size(expected));
            EXPECT_EQ(set.Namespace + L"." + item.id, expected[next].name);
            EXPECT_EQ(item.Expression, expected[next].expression) << next;
            ++next;
        }
    // Catches strings missing at the end: all 33 rows must have been used.
    EXPECT_EQ(next, std::size(expected));
}

TEST_F(EmbeddedDefault, SavedCopyLoadsBackToTheSameFile)
{
    SchemaTest::ScratchFolder folder;
    const std::wstring first = folder.Path(L"first.xml");
    const std::wstring second = folder.Path(L"second.xml");
    ASSERT_EQ(SaveSettingsToFile(first, &m_settings, Root()), HB_OK);
    // Starts from a newly constructed structure, so whatever the first file fails to carry over
    // stays at its default and can show as a difference in the second file.
    HB_GlobalAppSettings reloaded;
    ASSERT_EQ(LoadSettingsFromFile(first, &reloaded, Root()), HB_OK);
    ASSERT_EQ(SaveSettingsToFile(second, &reloaded, Root()), HB_OK);
    const std::string bytes = SchemaTest::ReadFileBytes(first);
    // ReadFileBytes returns an empty string for a file it cannot open, and two empty strings would
    // compare equal; the minimum size rules that out.
    EXPECT_GT(bytes.size(), 1000u);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The bytes
    // are read in binary mode, so the line ends must be plain "\n".
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Application>\n", 0), 0u);
    EXPECT_EQ(bytes, SchemaTest::ReadFileBytes(second));
}
} // namespace
