/*
 * Checks how service mode turns options and settings into a service, and in which order the
 * service runs its steps, without a service control manager. The first tests build a service
 * command line from parsed options, parse it again, and read the account options. The frame tests
 * construct HB_MainFrame_Service directly, compare what it took from the settings, and drive Run,
 * OnStop and OnShutdown by hand. Steps stands in for the module manager and worker thread by
 * recording each call and its thread.
 */
#include "service/ServiceBranch.h"

#include "AppSettings.h"
#include "cmdline/ShellOptions.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Harbor_Base::HB_MainFrame_Service;
using Harbor_Base::ServiceFrameEnvironment;
using Shared::Primitives::Service;
using Shared::Utils::ArgumentList;

namespace
{
// The program name goes in front because the list is parsed as a whole command line. That also
// lets the round-trip test pass in the output of ServiceCommandLine, which begins with the
// options.
ArgumentList GlobalOptionsOf(const std::wstring& arguments)
{
    return ArgumentList((L"harbor.exe " + arguments).c_str(), Shared::Utils::kGlobalOptionSyntax, true);
}

class LayoutValue : public testing::TestWithParam<const wchar_t*>
{
};
} // namespace

// What the service control manager runs is parsed again by the service's own option list: the
// layout value must come back whole, and nothing may follow it as an option of its own.
TEST_P(LayoutValue, ComesBackWholeFromTheServiceCommandLine)
{
    const std::wstring value = GetParam();
    // The value is quoted once for the parser here and again by ServiceCommandLine. For "my
    // layout.xml" a lost quote would leave the value "my" and the positional "layout.xml", which
    // the last two checks would catch.
    const std::wstring serviceCommandLine = Harbor_Base::ServiceCommandLine(GlobalOptionsOf(L"-s -i -l " + Harbor_Base::QuoteArgument(value)));
    const ArgumentList service = GlobalOptionsOf(serviceCommandLine);
    EXPECT_TRUE(service.HasLetter(Shared::Utils::Option::Service));
    EXPECT_EQ(service.GetCount(Shared::Utils::Option::Layout), 1u);
    EXPECT_EQ(service.GetValue(Shared::Utils::Option::Layout), value) << serviceCommandLine;
    EXPECT_TRUE(service.Positionals().empty()) << serviceCommandLine;
}

// Values that are hard to quote: blanks, a tab, inner quotes, and a final backslash, which would
// escape a closing quote placed right after it. The empty value must survive as a value and not
// vanish.
INSTANTIATE_TEST_SUITE_P(Values, LayoutValue,
                         testing::Values(L"name.xml", L"my layout.xml", L"sub\\dir\\name.xml", L"C:\\Layouts\\",
                                         L"it's.xml", L"say \"hi\".xml", L"tab\there", L"a\"b'c\\ d",
                                         L""));

// The install verb must not reach the registered command line, or each start of the service would
// carry it again. Quotes appear only for the name with a blank.
TEST(ServiceCommandLine, ASimpleLayoutNameStaysUnquoted)
{
    EXPECT_EQ(Harbor_Base::ServiceCommandLine(GlobalOptionsOf(L"-s -i -l name")), L"--service -l name");
    EXPECT_EQ(Harbor_Base::ServiceCommandLine(GlobalOptionsOf(L"--service --install")), L"--service");
    EXPECT_EQ(Harbor_Base::ServiceCommandLine(GlobalOptionsOf(L"-s -i -l \"my layout.xml\"")),
              L"--service -l \"my layout.xml\"");
}

namespace
{
struct AccountCase
{
    const char* name;
    const wchar_t* arguments;
    bool given;
    Service::AccountKind kind;
    const wchar_t* user;
    const wchar_t* password;
};

class AccountOptions : public testing::TestWithParam<AccountCase>
{
};
} // namespace

TEST_P(AccountOptions, GiveTheKindUserAndPassword)
{
    const AccountCase& c = GetParam();
    const Harbor_Base::ServiceAccountOptions account = Harbor_Base::ServiceAccountFromOptions(GlobalOptionsOf(c.arguments));
    EXPECT_EQ(account.given, c.given);
    EXPECT_EQ(account.kind, c.kind);
    EXPECT_EQ(account.user, c.user);
    EXPECT_EQ(account.password, c.password);
}

// A password without a user is dropped and the account counts as not given. The built-in names
// match in any case, yet the user keeps the spelling typed: "localSERVICE" gives the kind
// LocalService and the user "localSERVICE". A --user without a value still counts as given, as a
// named user with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountOptions,
    testing::Values(
        AccountCase{"NoUserKeepsLocalSystem", L"-s -i --password x", false, Service::LocalSystem, L"", L""},
        AccountCase{"LocalService", L"-s -i --user LocalService", true, Service::LocalService, L"LocalService", L""},
        AccountCase{"LocalServiceInAnyCase", L"-s -i --user localSERVICE", true, Service::LocalService,
                    L"localSERVICE", L""},
        AccountCase{"NetworkService", L"-s -i --user NetworkService --password ignored", true,
                    Service::NetworkService, L"NetworkService", L"ignored"},
        AccountCase{"NamedUserWithPassword", L"-s -i --user bob --password secret", true, Service::NamedUser, L"bob",
                    L"secret"},
        AccountCase{"UserWithoutValue", L"-s -i --user", true, Service::NamedUser, L"", L""}),
    [](const testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.name); });

namespace
{
HB_ServiceSettings Settings(const wchar_t* dependsOn)
{
    HB_ServiceSettings settings;
    settings.name = L"HarborService";
    settings.displayName = L"Harbor Service";
    settings.Description = L"Hosts the modules";
    settings.DependsOn = dependsOn;
    settings.StartType = SERVICE_DEMAND_START;
    settings.ControlsAccepted = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE;
    settings.interactive = true;
    return settings;
}

struct DependsOnCase
{
    const wchar_t* dependsOn;
    std::vector<std::wstring> dependencies;
};

class DependsOn : public testing::TestWithParam<DependsOnCase>
{
};
} // namespace

TEST(ServiceFrame, CopiesTheRegistrationFromTheSettings)
{
    // The environment is left empty, so the service must also be destroyed without trouble when no
    // step is set. LocalSystem is the account as long as SetAccount has not been called.
    const HB_MainFrame_Service service(Settings(L""), {});
    EXPECT_EQ(service.Name(), L"HarborService");
    EXPECT_EQ(service.DisplayName(), L"Harbor Service");
    EXPECT_EQ(service.Description(), L"Hosts the modules");
    EXPECT_EQ(service.StartType(), DWORD(SERVICE_DEMAND_START));
    EXPECT_EQ(service.ControlsAccepted(), DWORD(SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE));
    EXPECT_TRUE(service.Interactive());
    EXPECT_EQ(service.Account(), Service::LocalSystem);
}

TEST_P(DependsOn, IsSplitAtEverySemicolonWithoutEmptyPieces)
{
    const HB_MainFrame_Service service(Settings(GetParam().dependsOn), {});
    // The copy into a vector makes the order part of the comparison.
    EXPECT_EQ(std::vector<std::wstring>(service.Dependencies().begin(), service.Dependencies().end()),
              GetParam().dependencies);
}

// The pieces come out sorted and without repeats: "b;a;a" splits into b, a, a and ends as a, b.
// Empty pieces from "a;;b", a final semicolon or a lone one leave nothing behind.
INSTANTIATE_TEST_SUITE_P(Texts, DependsOn,
                         testing::Values(DependsOnCase{L"b;a;a", {L"a", L"b"}}, DependsOnCase{L"", {}},
                                         DependsOnCase{L"a;;b", {L"a", L"b"}}, DependsOnCase{L"RpcSs;", {L"RpcSs"}},
                                         DependsOnCase{L";", {}}));

namespace
{
// Records every step of the environment with the thread it ran on.
class Steps
{
public:
    // The functions hold a pointer to this object, so it must outlive every service built on the
    // environment.
    ServiceFrameEnvironment Environment()
    {
        ServiceFrameEnvironment environment;
        environment.createBuiltIns = Step(L"createBuiltIns");
        environment.unregisterBuiltIns = Step(L"unregisterBuiltIns");
        environment.loadModules = Step(L"loadModules");
        environment.startModules = Step(L"startModules");
        environment.notifyModulesShutdown = Step(L"notifyModulesShutdown");
        environment.unloadModules = Step(L"unloadModules");
        environment.stopWorker = Step(L"stopWorker");
        return environment;
    }
    std::vector<std::wstring> Names()
    {
        // The steps are recorded on the service's thread while the test polls from its own; the
        // copy is made under the lock.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_names;
    }
    std::vector<DWORD> Threads()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_threads;
    }

private:
    std::function<void()> Step(const wchar_t* name)
    {
        // Name and thread are added under one lock, so both lists keep the same length and order.
        return [this, name] {
            std::lock_guard<std::mutex> guard(m_lock);
            m_names.push_back(name);
            m_threads.push_back(GetCurrentThreadId());
        };
    }

    std::mutex m_lock;
    std::vector<std::wstring> m_names;
    std::vector<DWORD> m_threads;
};

void WaitUntil(Steps& steps, std::size_t count)
{
    // Gives up after about 5 seconds (500 times 10 ms) without failing; the comparison that
    // follows in the test reports the missing steps.
    for (int i = 0; i < 500 && steps.Names().size() < count; ++i)
        Sleep(10);
}
} // namespace

// Stopping and shutting down must lead to the same sequence, so both go through the same checks.
TEST(ServiceFrame, RunsTheModulesUntilStoppedThenShutsThemDown)
{
    for (const bool byShutdown : {false, true})
    {
        Steps steps;
        {
            HB_MainFrame_Service service(Settings(L""), steps.Environment());
            DWORD runThread = 0;
            std::thread run([&] {
                runThread = GetCurrentThreadId();
                service.Run();
            });
            // Waits for create, load and start, so that the stop request meets a service that is
            // already running its modules.
            WaitUntil(steps, 3);
            EXPECT_EQ(steps.Names(), (std::vector<std::wstring>{L"createBuiltIns", L"loadModules", L"startModules"}));
            EXPECT_FALSE(service.StopRequested());
            if (byShutdown)
                service.OnShutdown();
            else
                service.OnStop();
            // After the join runThread can be read without a lock, and the steps recorded so far
            // are those made while Run was active.
            run.join();
            EXPECT_TRUE(service.StopRequested());
            for (const DWORD thread : steps.Threads())
                EXPECT_EQ(thread, runThread);
        }
        // Compared only after the inner block, because destroying the service runs steps too: the
        // next test gets stopWorker, unregisterBuiltIns and unloadModules from destruction alone.
        EXPECT_EQ(steps.Names(), (std::vector<std::wstring>{L"createBuiltIns", L"loadModules", L"startModules",
                                                            L"notifyModulesShutdown", L"stopWorker",
                                                            L"unregisterBuiltIns", L"unloadModules"}))
            << (byShutdown ? "shutdown" : "stop");
    }
}

// Run is never called, so only the destructor's steps appear. The thrown int is no std::exception,
// so a handler for that type would miss it, and an exception leaving a destructor would normally
// end the process. unloadModules after the throw shows that the remaining step still ran.
TEST(ServiceFrame, DestructionGoesOnWhenAStepThrows)
{
    Steps steps;
    ServiceFrameEnvironment environment = steps.Environment();
    // Taken before the replacement, so that the step is still recorded ahead of the throw.
    const auto unregister = environment.unregisterBuiltIns;
    environment.unregisterBuiltIns = [unregister] {
        unregister();
        throw 6;   // the built-ins' handler id was already 0
    };
    {
        HB_MainFrame_Service service(Settings(L""), std::move(environment));
    }
    EXPECT_EQ(steps.Names(), (std::vector<std::wstring>{L"stopWorker", L"unregisterBuiltIns", L"unloadModules"}));
}
