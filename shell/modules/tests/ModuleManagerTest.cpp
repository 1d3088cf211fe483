/*
 * Drives the module manager with real copies of the test modules and compares the logged calls, in
 * order, with expected lists. A test places modules and their side files in its own folder, gets a
 * manager from Load and reads the log with TakeLog, which also empties it, so a comparison covers
 * just the calls since the previous read. Named constants hold recurring stretches of the log, and
 * Concat joins them with literal lines into a whole expectation. Two parameterized suites feed
 * tables of bad answers into the same steps, one for loading and one for start-up.
 */
#include "ModuleFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using Log = std::vector<std::wstring>;

namespace
{
// Joins the parts in the order given, so an expected log can mix named constants with lines
// written in place.
Log Concat(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Loads in the given folders' order: modules "A" (items a0, a1) in one, "B" (item b0) in two.
class ModuleLifecycle : public ModuleFixture
{
protected:
    // The base SetUp has to run first: it deletes and recreates the test's folder, which would
    // take modules added earlier with it.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        AddModule(L"one", L"alpha", "name=A\ndisplay=Alpha\nitems=a0|a1\n");
        AddModule(L"two", L"beta", "name=B\ndisplay=Beta\nitems=b0\n");
    }
};

// The order is part of the contract: identity and version are asked before Attach, and items are
// fetched one at a time, each GetItem followed by GetInfo on the new item. "noframework" means
// that Attach received a null framework.
const Log kLoadA = {L"A.Query", L"A.GetInfo", L"A.GetVersion", L"A.Attach noframework", L"A.GetItemCount",
                    L"A.GetItem 0", L"A[0].GetInfo", L"A.GetItem 1", L"A[1].GetInfo"};
const Log kLoadB = {L"B.Query", L"B.GetInfo", L"B.GetVersion", L"B.Attach noframework", L"B.GetItemCount",
                    L"B.GetItem 0", L"B[0].GetInfo"};
// A recorder logs Release on each call but Destroyed only when its count reaches zero, so the pair
// shows that the manager held the last reference. Unloaded comes from the library's detach and
// must follow both objects, whose code lives in that library.
const Log kUnloadB = {L"B[0].Release", L"B[0].Destroyed", L"B.Release", L"B.Destroyed", L"B.Unloaded"};
// Items go in reverse index order, a1 before a0, and the module object after them.
const Log kUnloadA = {L"A[1].Release", L"A[1].Destroyed", L"A[0].Release", L"A[0].Destroyed",
                      L"A.Release", L"A.Destroyed", L"A.Unloaded"};
} // namespace

// Runs one manager through load, start, shut-down signal and unload, reading the log after each
// step. A null sink must reach the items as null and must not stop any step.
TEST_F(ModuleLifecycle, CallsEveryContractOperationInOrderWithoutSink)
{
    auto manager = Load(L"one(*.hbm);two(*.hbm)");
    EXPECT_EQ(TakeLog(), Concat({kLoadA, kLoadB}));
    ASSERT_EQ(manager->Modules().size(), 2u);
    EXPECT_STREQ(manager->Modules().front().info->name, L"B");   // newest first

    manager->StartModules(nullptr);
    // A phase finishes for all items of both modules before the next begins, so SetupDependencies
    // can rely on Initialize having run everywhere. Start-up goes oldest module first, although
    // Modules() lists the newest first.
    EXPECT_EQ(TakeLog(), (Log{
                             L"A[0].Initialize nosink", L"A[1].Initialize nosink", L"B[0].Initialize nosink",
                             L"A[0].SetupDependencies nosink", L"A[1].SetupDependencies nosink",
                             L"B[0].SetupDependencies nosink",
                             // no configuration file: every item gets an empty element
                             L"A[0].Serialize load Value=<none>", L"A[1].Serialize load Value=<none>",
                             L"B[0].Serialize load Value=<none>",
                             L"A[0].PostInitialize nosink", L"A[1].PostInitialize nosink",
                             L"B[0].PostInitialize nosink",
                         }));

    manager->NotifyModulesShutdown(nullptr);
    // The shell's own signal comes before the first item's Shutdown; the items then follow in the
    // reverse of start-up order.
    EXPECT_EQ(TakeLog(), (Log{L"Shell.OnSignal 0", L"B[0].Shutdown nosink", L"A[1].Shutdown nosink",
                              L"A[0].Shutdown nosink"}));
    EXPECT_EQ(manager->Modules().size(), 2u);   // nothing released by the shut-down signal

    manager->UnloadModules(nullptr);
    EXPECT_EQ(TakeLog(), Concat({kUnloadB, kUnloadA}));
    EXPECT_TRUE(manager->Modules().empty());
    EXPECT_FALSE(Exists(L"settings\\general.conf"));   // only an explicit save writes it
}

// Same run with a sink, which pins where the progress texts fall between the module calls.
TEST_F(ModuleLifecycle, TellsTheSinkEveryStage)
{
    auto manager = Load(L"one(*.hbm);two(*.hbm)", &sink);
    // During loading the action is the file name, because it is shown before the module has been
    // asked for its display name. The two empty texts at the end clear the display.
    EXPECT_EQ(TakeLog(), Concat({{L"Stage Loading extensions...", L"Action alpha.hbm"}, kLoadA,
                                 {L"Action beta.hbm"}, kLoadB, {L"Stage ", L"Action "}}));

    manager->StartModules(&sink);
    // Three phases use the module's display name as the stage and the phase as the action. Loading
    // the settings is the other way round: one stage for the whole phase, with the module names as
    // actions.
    EXPECT_EQ(TakeLog(), (Log{
                             L"Stage Alpha", L"Action Initializing...", L"A[0].Initialize sink", L"A[1].Initialize sink",
                             L"Stage Beta", L"Action Initializing...", L"B[0].Initialize sink",
                             L"Stage Alpha", L"Action Setting up dependencies...", L"A[0].SetupDependencies sink",
                             L"A[1].SetupDependencies sink",
                             L"Stage Beta", L"Action Setting up dependencies...", L"B[0].SetupDependencies sink",
                             L"Stage Loading application settings...",
                             L"Action Alpha", L"A[0].Serialize load Value=<none>", L"A[1].Serialize load Value=<none>",
                             L"Action Beta", L"B[0].Serialize load Value=<none>",
                             L"Stage Alpha", L"Action Final initialization...", L"A[0].PostInitialize sink",
                             L"A[1].PostInitialize sink",
                             L"Stage Beta", L"Action Final initialization...", L"B[0].PostInitialize sink",
                             L"Stage Starting application...", L"Action ",
                         }));

    manager->NotifyModulesShutdown(&sink);
    EXPECT_EQ(TakeLog(), (Log{L"Shell.OnSignal 0", L"Stage Beta", L"Action Shutting down...", L"B[0].Shutdown sink",
                              L"Stage Alpha", L"Action Shutting down...", L"A[1].Shutdown sink", L"A[0].Shutdown sink"}));

    manager->UnloadModules(&sink);
    EXPECT_EQ(TakeLog(), Concat({{L"Stage Unloading extensions...", L"Action Beta"}, kUnloadB, {L"Action Alpha"},
                                 kUnloadA, {L"Stage Closing application...", L"Action "}}));
}

// Covers a manager that is dropped without UnloadModules. The modules were never started, and the
// expected log holds neither a Shutdown nor the shell's signal, just the releases and the
// unloading.
TEST_F(ModuleLifecycle, DestroyingTheManagerUnloadsNewestFirst)
{
    auto manager = Load(L"one(*.hbm);two(*.hbm)");
    // Discards the load lines so that the next read shows the destruction alone.
    TakeLog();
    manager.reset();
    EXPECT_EQ(TakeLog(), Concat({kUnloadB, kUnloadA}));
}

// The four texts are a pattern that fits no file, a folder that does not exist, a folder without
// parentheses and an empty pattern.
TEST_F(ModuleLifecycle, PatternsAndFoldersThatMatchNothingLoadNothing)
{
    for (const wchar_t* dirs : {L"one(*.dll)", L"missing(*.hbm)", L"one", L"one()"})
        EXPECT_TRUE(Load(dirs)->Modules().empty()) << dirs;
    // A recorder logs Query as soon as it is asked for its module, so an empty log shows that
    // neither copy got that far.
    EXPECT_EQ(TakeLog(), Log{});
}

namespace
{
// One way for a module to be refused while it loads.
struct RejectCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and limited to
    // letters, digits and underscores.
    const char* label;
    // Appended after the common lines name=M and items=i0. The recorder keeps the last value of a
    // repeated key, so name=<null> here replaces name=M.
    std::string steer;
    Log log;   // from the first call on
};

// ModuleFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Rejection : public ModuleFixture, public testing::WithParamInterface<RejectCase>
{
};

TEST_P(Rejection, DropsTheModuleAndFreesTheLibrary)
{
    AddModule(L"mods", L"m", "name=M\nitems=i0\n" + GetParam().steer);
    auto manager = Load(L"mods(*.hbm)");
    EXPECT_TRUE(manager->Modules().empty());
    // Compared while the manager is still alive, so the Unloaded line must come from the refusal
    // itself and not from the manager's destructor.
    EXPECT_EQ(TakeLog(), GetParam().log);
}

// These two constants must stay above kRejectCases: objects at namespace scope in one file are
// initialized in order of definition, and Concat copies their contents at that moment.
const Log kUpToVersion = {L"M.Query", L"M.GetInfo", L"M.GetVersion"};
const Log kDropped = {L"M.Release", L"M.Destroyed", L"M.Unloaded"};

// Without a module object there is nothing to release, so the two query cases go straight to
// Unloaded; later refusals release the object first. A byte case flips one bit of the version
// GUID: byte 0 lies in Data1, 4 in Data2, 7 in Data3, and 8 and 15 are the ends of Data4, so a
// comparison that skips one of these fields fails a case.
const RejectCase kRejectCases[] = {
    {"QueryFails", "query=fail\n", {L"M.Query", L"M.Unloaded"}},
    {"QueryAnswersNull", "query=null\n", {L"M.Query", L"M.Unloaded"}},
    {"InfoFails", "info=fail\n", Concat({{L"M.Query", L"M.GetInfo"}, kDropped})},
    {"InfoIsNull", "info=null\n", Concat({{L"M.Query", L"M.GetInfo"}, kDropped})},
    {"NameIsNull", "name=<null>\n", {L"<null>.Query", L"<null>.GetInfo", L"<null>.Release", L"<null>.Destroyed", L"<null>.Unloaded"}},
    {"VersionFails", "version=fail\n", Concat({kUpToVersion, kDropped})},
    {"VersionByte0", "version=byte0\n", Concat({kUpToVersion, kDropped})},
    {"VersionByte4", "version=byte4\n", Concat({kUpToVersion, kDropped})},
    {"VersionByte7", "version=byte7\n", Concat({kUpToVersion, kDropped})},
    {"VersionByte8", "version=byte8\n", Concat({kUpToVersion, kDropped})},
    {"VersionByte15", "version=byte15\n", Concat({kUpToVersion, kDropped})},
    {"AttachFails", "attach=fail\n", Concat({kUpToVersion, {L"M.Attach noframework"}, kDropped})},
    {"ItemCountFails", "count=fail\n", Concat({kUpToVersion, {L"M.Attach noframework", L"M.GetItemCount"}, kDropped})},
};

// Uses the label in place of a running number, which gives names that end in, say, /QueryFails.
INSTANTIATE_TEST_SUITE_P(Table, Rejection, testing::ValuesIn(kRejectCases),
                         [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.label); });
} // namespace

TEST_F(ModuleFixture, FilesThatAreNoModulesAreDropped)
{
    // The name matches the pattern, so the manager does try to load it and has to cope with a file
    // that Windows refuses.
    WriteFile(L"mods\\text.hbm", "not a library");
    // The module path is relative to the testmodules folder, so this one is taken from the modules
    // folder beside it.
    AddModule(L"mods", L"skeleton", "", L"..\\modules\\skeleton_module.hbm");   // no module object
    auto manager = Load(L"mods(*.hbm)");
    EXPECT_TRUE(manager->Modules().empty());
    // Calls the single-file entry directly, since a folder scan would never come up with a file
    // that does not exist.
    manager->LoadModuleFile(Path(L"mods\\missing.hbm"));
    EXPECT_TRUE(manager->Modules().empty());
}

// Items 0 and 1 give no object, so nothing is released for them. Items 2 to 4 do give one but no
// usable name, so the manager must release it at once.
TEST_F(ModuleFixture, SkipsItemsThatFailOrAnswerNull)
{
    AddModule(L"mods", L"m",
              "name=M\nitems=i0|i1|i2|i3|i4|i5\n"
              "item0.get=fail\nitem1.get=null\nitem2.info=fail\nitem3.info=null\nitem4.info=nullname\n");
    auto manager = Load(L"mods(*.hbm)");
    EXPECT_EQ(TakeLog(), (Log{L"M.Query", L"M.GetInfo", L"M.GetVersion", L"M.Attach noframework", L"M.GetItemCount",
                              L"M.GetItem 0", L"M.GetItem 1",
                              L"M.GetItem 2", L"M[2].GetInfo", L"M[2].Release", L"M[2].Destroyed",
                              L"M.GetItem 3", L"M[3].GetInfo", L"M[3].Release", L"M[3].Destroyed",
                              L"M.GetItem 4", L"M[4].GetInfo", L"M[4].Release", L"M[4].Destroyed",
                              L"M.GetItem 5", L"M[5].GetInfo"}));
    ASSERT_EQ(manager->Modules().size(), 1u);
    ASSERT_EQ(manager->Modules().front().items.size(), 1u);
    // The surviving item keeps index 5 in the module's log lines but is the first and only entry
    // in the manager's list.
    EXPECT_STREQ(manager->Modules().front().items.front().info->name, L"i5");
}

TEST_F(ModuleFixture, AnAbsurdItemCountIsCapped)
{
    // The count is the largest 32-bit value. The recorder has no items here and answers each
    // GetItem with HB_OK and null, so no failure ends the loop early and only the manager's limit
    // does.
    AddModule(L"mods", L"m", "name=M\ncount=4294967295\n");
    auto manager = Load(L"mods(*.hbm)");
    const Log log = TakeLog();
    // Stops the test here if nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), L"M.GetItem " + std::to_wstring(Harbor_Base::ModuleManager::kMaxItems - 1));
    ASSERT_EQ(manager->Modules().size(), 1u);   // kept until the end of start-up, without items
    manager->StartModules(nullptr);
    EXPECT_EQ(TakeLog(), (Log{L"M.Release", L"M.Destroyed", L"M.Unloaded"}));
    EXPECT_TRUE(manager->Modules().empty());
}

namespace
{
// One way for an item to fail during start-up, together with the calls it should still see.
struct PhaseCase
{
    const char* label;
    std::string steer;   // for item 0 of module M (items 0 and 1)
    Log start;           // what start-up logs for item 0, Shutdown and release included
};

class FailingPhase : public ModuleFixture, public testing::WithParamInterface<PhaseCase>
{
};

// Item 1 always succeeds; its calls are filtered out so that each case shows item 0 alone.
TEST_P(FailingPhase, RemovesTheItemAfterOneShutdown)
{
    AddModule(L"mods", L"m", "name=M\nitems=i0|i1\n" + GetParam().steer);
    auto manager = Load(L"mods(*.hbm)");
    // Drops the load lines; only start-up is of interest.
    TakeLog();
    manager->StartModules(nullptr);
    Log item0;
    for (const std::wstring& line : TakeLog())
        if (line.rfind(L"M[0]", 0) == 0)
            item0.push_back(line);
    EXPECT_EQ(item0, GetParam().start);

    manager->NotifyModulesShutdown(nullptr);
    Log shutdown = TakeLog();
    // The expectation itself tells whether the item was removed: InitializeFails ends with
    // M[0].Destroyed, AllSucceed with M[0].PostInitialize.
    const bool failed = GetParam().start.back() == L"M[0].Destroyed";
    // A removed item has already had its Shutdown and must not get another; a surviving one gets
    // exactly one.
    EXPECT_EQ(std::count(shutdown.begin(), shutdown.end(), L"M[0].Shutdown nosink"), failed ? 0 : 1);
    // Item 1 keeps the module alive in each case, so front() is valid and the count is 1 or 2.
    EXPECT_EQ(manager->Modules().front().items.size(), failed ? 1u : 2u);
}

// The building blocks for kPhaseCases, which copies them during initialization and so has to come
// after them.
const Log kInit = {L"M[0].Initialize nosink"};
const Log kSetup = {L"M[0].SetupDependencies nosink"};
const Log kLoadItem = {L"M[0].Serialize load Value=<none>"};
const Log kPost = {L"M[0].PostInitialize nosink"};
// An item gets Shutdown even when its Initialize failed. There is no Unloaded line, since the
// module stays for item 1.
const Log kRemoved = {L"M[0].Shutdown nosink", L"M[0].Release", L"M[0].Destroyed"};

// After a failure no later phase may appear for the item. Load is the one phase here with a
// tolerated non-zero answer: status 1 lets the item go on to PostInitialize, while 2 removes it.
const PhaseCase kPhaseCases[] = {
    {"AllSucceed", "", Concat({kInit, kSetup, kLoadItem, kPost})},
    {"InitializeFails", "item0.initialize=5\n", Concat({kInit, kRemoved})},
    {"SetupFails", "item0.setup=fail\n", Concat({kInit, kSetup, kRemoved})},
    {"LoadAnswersNotImplemented", "item0.load=1\n", Concat({kInit, kSetup, kLoadItem, kPost})},
    {"LoadFails", "item0.load=2\n", Concat({kInit, kSetup, kLoadItem, kRemoved})},
    {"PostInitializeFails", "item0.post=65535\n", Concat({kInit, kSetup, kLoadItem, kPost, kRemoved})},
};

INSTANTIATE_TEST_SUITE_P(Table, FailingPhase, testing::ValuesIn(kPhaseCases),
                         [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.label); });
} // namespace

// F loses both items in different phases, E never had one and K stays. Failed items are removed
// together at the end, so f0 is released only after f1 has gone through its last phase.
TEST_F(ModuleFixture, ModulesLeftWithoutItemsAreFreedAtTheEndOfStartUp)
{
    AddModule(L"one", L"failing", "name=F\nitems=f0|f1\nitem0.initialize=fail\nitem1.post=fail\n");
    AddModule(L"two", L"empty", "name=E\ncount=0\n");
    AddModule(L"three", L"kept", "name=K\nitems=k0\n");
    auto manager = Load(L"one(*.hbm);two(*.hbm);three(*.hbm)");
    EXPECT_EQ(manager->Modules().size(), 3u);
    TakeLog();
    manager->StartModules(nullptr);
    const Log log = TakeLog();
    // Removal runs newest module first, highest index first.
    ASSERT_GE(log.size(), 12u);
    // Twelve lines are three for E, three for each of F's two items and three for F itself. The
    // check above keeps end() - 12 inside the vector.
    const Log tail(log.end() - 12, log.end());
    EXPECT_EQ(tail, (Log{L"E.Release", L"E.Destroyed", L"E.Unloaded",
                         L"F[1].Shutdown nosink", L"F[1].Release", L"F[1].Destroyed",
                         L"F[0].Shutdown nosink", L"F[0].Release", L"F[0].Destroyed",
                         L"F.Release", L"F.Destroyed", L"F.Unloaded"}));
    ASSERT_EQ(manager->Modules().size(), 1u);
    EXPECT_STREQ(manager->Modules().front().info->name, L"K");
}

// Takes the C module through a whole life, with a save before shut-down. Unlike the recorder it
// logs no Destroyed or Unloaded lines, so the log ends with the module's Release.
TEST_F(ModuleFixture, ModuleWrittenInCFollowsTheContract)
{
    AddModule(L"mods", L"c", "", L"cmodule.hbm");
    auto manager = Load(L"mods(*.hbm)");
    manager->StartModules(nullptr);
    EXPECT_EQ(manager->SaveModuleConfiguration(), HB_OK);
    manager->NotifyModulesShutdown(nullptr);
    manager->UnloadModules(nullptr);
    EXPECT_EQ(TakeLog(), (Log{L"C.Query", L"C.GetInfo", L"C.GetVersion", L"C.Attach noframework", L"C.GetItemCount",
                              L"C.GetItem", L"C[0].GetInfo", L"C[0].Initialize", L"C[0].SetupDependencies",
                              L"C[0].Serialize load", L"C[0].PostInitialize", L"C[0].Serialize save", L"C.Serialize save",
                              L"Shell.OnSignal 0", L"C[0].Shutdown", L"C[0].Release", L"C.Release"}));
    // The element is named after the item's info name, "C Item", without its blank.
    EXPECT_NE(ReadFile(L"settings\\general.conf").find("<CItem>"), std::string::npos);
    EXPECT_NE(ReadFile(L"settings\\general.conf").find("<Value>from C</Value>"), std::string::npos);
}

// The recorder turns <null> into a null pointer. The sink would log a null text as "Stage <null>",
// so the bare "Stage " shows that the manager passed an empty string instead.
TEST_F(ModuleFixture, ANullDisplayNameShowsAsAnEmptyText)
{
    AddModule(L"mods", L"m", "name=M\ndisplay=<null>\nitems=i\n");
    auto manager = Load(L"mods(*.hbm)");
    ASSERT_EQ(manager->Modules().size(), 1u);
    TakeLog();
    manager->NotifyModulesShutdown(&sink);
    EXPECT_EQ(TakeLog(), (Log{L"Shell.OnSignal 0", L"Stage ", L"Action Shutting down...", L"M[0].Shutdown sink"}));
}
