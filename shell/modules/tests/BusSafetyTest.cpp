#include "ModuleFixture.h"

#include "bus/Framework.h"
#include "stdlib/MetaClass.h"

#include <algorithm>
#include <string>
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
} // namespace
