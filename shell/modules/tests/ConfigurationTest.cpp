/*
 * Checks what ModuleManager writes to the configuration file and what modules and items get back
 * from it. Each test describes recorder modules by a short steering text, loads them through the
 * fixture, then saves or starts them and compares the file's exact text or the recorded Serialize
 * calls. Modules are handed their elements while they load, items only in StartModules, so a test
 * has to write the file before the step that reads it. TakeLog empties the log, which lets a test
 * drop the lines of earlier steps.
 */
#include "ModuleFixture.h"

#include <filesystem>
#include <string>
#include <vector>

using Log = std::vector<std::wstring>;

namespace
{
// Keeps the order of the lines, so a comparison with the result also checks the order of the
// calls.
Log Matching(const Log& log, const std::wstring& part)
{
    Log kept;
    for (const std::wstring& line : log)
        if (line.find(part) != std::wstring::npos)
            kept.push_back(line);
    return kept;
}

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
} // namespace

// Element names come from the display names: "Alpha 1" loses its blank and becomes Alpha1, and "9
// Plan" becomes S9Plan because an XML name cannot start with a digit.
TEST_F(ModuleFixture, SavedConfigurationIsReadBackByModulesAndItems)
{
    AddModule(L"one", L"alpha", "name=Alpha 1\nvalue=module alpha\nitems=Map View|9 Plan\nitem0.value=map\nitem1.value=plan\n");
    AddModule(L"two", L"beta", "name=Beta\nvalue=module beta\nitems=b\nitem0.value=b0\n");
    {
        auto manager = Load(L"one(*.hbm);two(*.hbm)");
        EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);
        // Newest module first; inside, items highest index first, before the module's own content.
        EXPECT_EQ(ReadFile(L"settings\\general.conf"),
                  std::string(kDeclaration) +
                      "<Configuration>\n"
                      "\t<Beta>\n"
                      "\t\t<b>\n\t\t\t<Value>b0</Value>\n\t\t</b>\n"
                      "\t\t<Value>module beta</Value>\n"
                      "\t</Beta>\n"
                      "\t<Alpha1>\n"
                      "\t\t<S9Plan>\n\t\t\t<Value>plan</Value>\n\t\t</S9Plan>\n"
                      "\t\t<MapView>\n\t\t\t<Value>map</Value>\n\t\t</MapView>\n"
                      "\t\t<Value>module alpha</Value>\n"
                      "\t</Alpha1>\n"
                      "</Configuration>\n");
    }
    // Drops what the first manager logged, its save and its unloading included, so that only the
    // second manager's loading remains to be compared.
    TakeLog();
    auto manager = Load(L"one(*.hbm);two(*.hbm)");
    manager->StartModules(nullptr);
    // Loading runs opposite to saving: oldest module first and lowest item index first. Both
    // modules get their own content before any item does, since items wait for StartModules.
    EXPECT_EQ(Matching(TakeLog(), L"Serialize"),
              (Log{L"Alpha 1.Serialize load Value=module alpha", L"Beta.Serialize load Value=module beta",
                   L"Alpha 1[0].Serialize load Value=map", L"Alpha 1[1].Serialize load Value=plan",
                   L"Beta[0].Serialize load Value=b0"}));
}

// "Map 1" and "Map-1" both shrink to Map1, so the name alone cannot tell the two elements apart.
// Item 1 is written first; on loading, item 0 comes first and takes that first element, so it
// receives "higher" and item 1 receives "lower".
TEST_F(ModuleFixture, ItemsSharingAnElementNameTakeTheElementsInFileOrder)
{
    AddModule(L"mods", L"m", "name=M\nitems=Map 1|Map-1\nitem0.value=lower\nitem1.value=higher\n");
    auto manager = Load(L"mods(*.hbm)");
    ASSERT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    const std::string file = ReadFile(L"settings\\general.conf");
    EXPECT_LT(file.find("higher"), file.find("lower"));   // the higher index is written first

    TakeLog();
    manager->StartModules(nullptr);
    EXPECT_EQ(Matching(TakeLog(), L"Serialize"),
              (Log{L"M[0].Serialize load Value=higher", L"M[1].Serialize load Value=lower"}));
}

// Absent matches no loaded module and is copied over, ahead of the new elements. Both old M
// elements belong to the loaded module, so a single new one replaces them. The item steered with
// save=1 adds no element.
TEST_F(ModuleFixture, ElementsOfModulesNotLoadedNowSurviveASave)
{
    WriteFile(L"settings\\general.conf", std::string(kDeclaration) +
                                             "<Configuration>\n"
                                             "\t<Absent>\n\t\t<Value>keep me</Value>\n\t</Absent>\n"
                                             "\t<M>\n\t\t<Value>old</Value>\n\t</M>\n"
                                             "\t<M>\n\t\t<Value>older</Value>\n\t</M>\n"
                                             "</Configuration>\n");
    AddModule(L"mods", L"m", "name=M\nvalue=new\nitems=i\nitem0.save=1\n");
    auto manager = Load(L"mods(*.hbm)");
    ASSERT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    EXPECT_EQ(ReadFile(L"settings\\general.conf"),
              std::string(kDeclaration) +
                  "<Configuration>\n"
                  "\t<Absent>\n\t\t<Value>keep me</Value>\n\t</Absent>\n"
                  "\t<M>\n\t\t<Value>new</Value>\n\t</M>\n"
                  "</Configuration>\n");
}

// Neither the module nor its item contributes an element here. The old M element is not kept
// either, because its module is loaded, so the first save has nothing left to write.
TEST_F(ModuleFixture, SavingNothingDeletesTheFileUnlessOtherModulesKeepElements)
{
    AddModule(L"mods", L"m", "name=M\nsave=1\nitems=i\nitem0.save=2\n");
    auto manager = Load(L"mods(*.hbm)");

    WriteFile(L"settings\\general.conf", std::string(kDeclaration) + "<Configuration>\n\t<M />\n</Configuration>\n");
    EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    EXPECT_FALSE(Exists(L"settings\\general.conf"));
    EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);   // nothing to delete is no failure
    EXPECT_FALSE(Exists(L"settings\\general.conf"));

    // Other belongs to no loaded module, which is enough to keep the file, now with that element
    // alone.
    WriteFile(L"settings\\general.conf", std::string(kDeclaration) + "<Configuration>\n\t<Other />\n</Configuration>\n");
    EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    EXPECT_EQ(ReadFile(L"settings\\general.conf"),
              std::string(kDeclaration) + "<Configuration>\n\t<Other />\n</Configuration>\n");
}

TEST_F(ModuleFixture, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    AddModule(L"mods", L"m", "name=M\nvalue=new\n");
    auto manager = Load(L"mods(*.hbm)");
    const std::string old = std::string(kDeclaration) + "<Configuration>\n\t<M>\n\t\t<Value>old</Value>\n\t</M>\n</Configuration>\n";
    WriteFile(L"settings\\general.conf", old);
    // Held open without sharing, the file cannot be replaced.
    HANDLE held = CreateFileW(ConfigurationFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without the open handle the save would succeed and the next check would mean nothing.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_NE(manager->SaveModuleConfiguration(), HB_OK);
    // Must come before ReadFile, since a handle opened with share mode 0 also keeps others from
    // reading.
    CloseHandle(held);
    EXPECT_EQ(ReadFile(L"settings\\general.conf"), old);

    // The configuration's path names a folder: nothing can be written there.
    std::filesystem::remove(ConfigurationFile());
    std::filesystem::create_directories(ConfigurationFile());
    EXPECT_NE(manager->SaveModuleConfiguration(), HB_OK);
}

TEST_F(ModuleFixture, SaveCreatesTheSettingsFolder)
{
    AddModule(L"mods", L"m", "name=M\nvalue=v\n");
    auto manager = Load(L"mods(*.hbm)");
    // Proves that loading has not created the folder already, so its presence afterwards is due to
    // the save.
    ASSERT_FALSE(Exists(L"settings"));
    EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    EXPECT_TRUE(Exists(L"settings\\general.conf"));
}

TEST_F(ModuleFixture, UnreadableOrForeignConfigurationGivesEmptyElements)
{
    AddModule(L"mods", L"m", "name=M\nitems=i\n");
    const std::string foreign = std::string(kDeclaration) + "<Settings>\n\t<M>\n\t\t<Value>x</Value>\n\t\t<i>\n\t\t\t<Value>y</Value>\n\t\t</i>\n\t</M>\n</Settings>\n";
    // The foreign file holds matching M and i elements under another root, so x or y would show up
    // in the log if the root's name were ignored. The other two contents are XML that breaks off
    // and an empty file.
    for (const std::string& content : {foreign, std::string("<Configuration><M>"), std::string()})
    {
        WriteFile(L"settings\\general.conf", content);
        auto manager = Load(L"mods(*.hbm)");
        manager->StartModules(nullptr);
        // No Serialize of the module's own; the item gets an empty element.
        EXPECT_EQ(Matching(TakeLog(), L"Serialize"), (Log{L"M[0].Serialize load Value=<none>"}));
    }
}

// "-+-" and "*" leave nothing to form an element name from. The stray Value directly under the
// root would be logged if an empty name were taken to mean the root itself.
TEST_F(ModuleFixture, NamesWithoutLettersOrDigitsFindNoElementAndAreNotSaved)
{
    WriteFile(L"settings\\general.conf", std::string(kDeclaration) + "<Configuration>\n\t<Value>stray</Value>\n</Configuration>\n");
    AddModule(L"mods", L"m", "name=-+-\nvalue=lost\nitems=*\nitem0.value=lost too\n");
    auto manager = Load(L"mods(*.hbm)");
    manager->StartModules(nullptr);
    EXPECT_EQ(Matching(TakeLog(), L"Serialize"), (Log{L"-+-[0].Serialize load Value=<none>"}));
    EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    // On saving, neither the module nor the item is even asked for its content.
    EXPECT_EQ(Matching(TakeLog(), L"Serialize"), Log{});
    // One search covers both values, as "lost too" contains "lost".
    EXPECT_EQ(ReadFile(L"settings\\general.conf").find("lost"), std::string::npos);
}
