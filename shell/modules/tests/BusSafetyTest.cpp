#include "ModuleFixture.h"

#include "bus/Framework.h"
#include "modules/ModuleFramework.h"
#include "stdlib/MetaClass.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using Log = std::vector<std::wstring>;
using Harbor::StdLib::Ref;

namespace
{
struct UnloadCase
{
    const char* label;
    std::string steer;
    bool startFirst;   // false: the module is dropped while loading
};

class UnloadedModule : public ModuleFixture, public testing::WithParamInterface<UnloadCase>
{
protected:
    // A message through the test thread's queue, seen by the message hooks on the way out.
    static void PumpOneMessage()
    {
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }

    // What the module's handler and hook log when the bus calls them.
    static long Calls(const Log& log)
    {
        return static_cast<long>(std::count_if(log.begin(), log.end(), [](const std::wstring& line) {
            return line == L"M.Handle 1" || line == L"M.Hook";
        }));
    }
};

// The bus must not call into a module's code once its library is freed, whether or not the
// module took its handler, service, subscription and hook off again.
TEST_P(UnloadedModule, LeavesNothingOnTheBusThatCallsIntoIt)
{
    Harbor_Base::HB_Framework& framework = Harbor_Base::HB_Framework::Instance();
    // A module that leaves its service behind keeps its name taken: one name per case.
    const std::string serviceName = std::string("Recorder.Service.") + GetParam().label;
    AddModule(L"mods", L"m", "name=M\nitems=i\nservice=" + serviceName + "\n" + GetParam().steer);
    Harbor_Base::ModuleEnvironment environment = Environment(L"mods(*.hbm)");
    environment.framework = &framework;
    Harbor_Base::ModuleManager manager(environment);

    Ref<IHBEvent> event;
    ASSERT_EQ(framework.GetEvent(L"Recorder.Event", event.out()), HB_OK);
    manager.LoadModules(nullptr);
    Ref<IHBService> service;
    ASSERT_EQ(framework.GetService(std::wstring(serviceName.begin(), serviceName.end()).c_str(), service.out()), HB_OK);

    if (GetParam().startFirst)
    {
        // Reached while loaded.
        EXPECT_EQ(service->Call(nullptr, nullptr), HB_OK);
        EXPECT_EQ(event->Fire(nullptr, 0), HB_OK);
        PumpOneMessage();
        EXPECT_EQ(Calls(TakeLog()), 3);
        manager.StartModules(nullptr);
        manager.NotifyModulesShutdown(nullptr);
        manager.UnloadModules(nullptr);
    }
    Log log = TakeLog();
    ASSERT_NE(std::find(log.begin(), log.end(), L"M.Unloaded"), log.end());

    EXPECT_EQ(service->Call(nullptr, nullptr), HB_NOHANDLER);
    event->Fire(nullptr, 0);
    PumpOneMessage();
    EXPECT_EQ(Calls(TakeLog()), 0);
}

const UnloadCase kUnloadCases[] = {
    {"LeftRegistered", "bus=leave\n", true},
    {"TakenOffByTheModule", "bus=tidy\n", true},
    {"RejectedAfterAttach", "bus=leave\ncount=fail\n", false},
    {"FreedWhenItsItemFailed", "bus=leave\nitem0.initialize=fail\n", true},
};

INSTANTIATE_TEST_SUITE_P(Table, UnloadedModule, testing::ValuesIn(kUnloadCases),
                         [](const testing::TestParamInfo<UnloadCase>& info) { return std::string(info.param.label); });
// A call that another thread runs into a module's handler while the module is unloaded must be
// over before the module's objects are released, not merely before its library is freed.
TEST_F(ModuleFixture, ACallStillRunningEndsBeforeTheModuleIsReleased)
{
    Harbor_Base::HB_Framework& framework = Harbor_Base::HB_Framework::Instance();
    AddModule(L"mods", L"m", "name=M\nitems=i\nservice=Recorder.Service.Running\nbus=leave\nhandle.wait=300\n");
    Harbor_Base::ModuleEnvironment environment = Environment(L"mods(*.hbm)");
    environment.framework = &framework;
    Harbor_Base::ModuleManager manager(environment);
    manager.LoadModules(nullptr);
    manager.StartModules(nullptr);
    Ref<IHBService> service;
    ASSERT_EQ(framework.GetService(L"Recorder.Service.Running", service.out()), HB_OK);

    Log log = TakeLog();
    std::thread caller([&service] { service->Call(nullptr, nullptr); });
    const auto contains = [&log](const wchar_t* line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    for (int waited = 0; !contains(L"M.Handle 1") && waited < 5000; waited += 5)
    {
        Sleep(5);
        const Log more = TakeLog();
        log.insert(log.end(), more.begin(), more.end());
    }
    ASSERT_TRUE(contains(L"M.Handle 1"));
    manager.NotifyModulesShutdown(nullptr);
    manager.UnloadModules(nullptr);
    caller.join();
    const Log more = TakeLog();
    log.insert(log.end(), more.begin(), more.end());

    const auto at = [&log](const wchar_t* line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    ASSERT_TRUE(contains(L"M.Handle end"));
    EXPECT_LT(at(L"M.Handle end"), at(L"M[0].Release"));
    EXPECT_LT(at(L"M.Handle end"), at(L"M.Release"));
    EXPECT_EQ(service->Call(nullptr, nullptr), HB_NOHANDLER);
}
// The module's view answers what the shell's framework answers, also for a missing out pointer.
TEST(ModuleFramework, RegisteringWithoutAnIdPointerIsRefusedAsByTheFramework)
{
    struct Quiet final : IHBHandler
    {
        HBSTATUS __cdecl Call(uint32_t, void*) override { return HB_OK; }
    } handler;
    Harbor_Base::HB_Framework& framework = Harbor_Base::HB_Framework::Instance();
    Harbor_Base::ModuleFramework view(framework);
    EXPECT_EQ(framework.RegisterHandler(&handler, nullptr), HB_INVALID);
    EXPECT_EQ(view.RegisterHandler(&handler, nullptr), HB_INVALID);
    EXPECT_EQ(view.RegisterHandler(nullptr, nullptr), HB_INVALID);
    view.Revoke();
}
} // namespace
