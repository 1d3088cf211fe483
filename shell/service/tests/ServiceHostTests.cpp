// The host's verbs against Wine's service control manager, run in this process with the probe
// program registered as the service's program, so that started services really run.
#include "service/ServiceHost.h"
#include "service/MainFrameService.h"

#include "AppSettings.h"
#include "ChildProcess.h"
#include "ScmSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Harbor_Base::HB_MainFrame_Service;
using Harbor_Base::ServiceHost;

namespace
{
struct Message
{
    std::wstring text;
    std::wstring caption;
    UINT icon;
    bool operator==(const Message& other) const
    {
        return text == other.text && caption == other.caption && icon == other.icon;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Message; without it a failed comparison would print raw bytes. The paths serve only to turn wide
// text into narrow.
void PrintTo(const Message& message, std::ostream* out)
{
    *out << fs::path(message.caption).string() << ": " << fs::path(message.text).string() << " (" << message.icon << ")";
}

Message Information(const std::wstring& text)
{
    return {text, L"Information", MB_ICONINFORMATION};
}
Message Error(const std::wstring& text)
{
    return {text, L"Error", MB_ICONERROR};
}

// A copy of the probe in the test's folder with its side file, and one service name per test.
class HostVerbs : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the side file is written into the folder and holds the service's name
        // and display name, so all of these have to be set first.
        m_folder = ServiceTesting::ProbeFolder(L"servicetests");
        m_name = m_names.Next();
        settings.name = m_name;
        settings.displayName = L"Probe " + m_name;
        settings.Description = L"Runs the probe";
        settings.StartType = SERVICE_DEMAND_START;
        WriteSideFile("");
    }

    std::wstring Probe() const { return m_folder + L"\\service_probe.exe"; }
    std::wstring LogPath() const { return m_folder + L"\\log.txt"; }

    // Replaces the whole file, so a test that wants extra lines calls this again before it starts
    // the service. Each extra line brings its own line end, as in "startMs=2000\n".
    void WriteSideFile(const std::string& extra)
    {
        std::ofstream side(fs::path(m_folder) / L"layouts" / L"probe.cfg", std::ios::binary);
        side << "name=" << fs::path(m_name).string() << "\ndisplay=" << fs::path(settings.displayName).string()
             << "\nlog=" << fs::path(LogPath()).string() << "\n" << extra;
    }

    // Runs the verbs for the test's service (or the given one) and answers the messages shown.
    std::vector<Message> Verbs(const std::wstring& verbs, Shared::Primitives::Service* service = nullptr)
    {
        // With "-i" the host reads "harbor.exe -s -i", but what it registers is the probe in
        // quotes followed by "--service -l probe.cfg". The verbs themselves never get into the
        // registration.
        ServiceHost host(L"--service -l probe.cfg", (L"harbor.exe -s " + verbs).c_str(), Probe());
        std::vector<Message> messages;
        // Takes the place of the default message box, which would hold up the test until someone
        // closed it.
        host.SetMessageSink([&](const std::wstring& text, const wchar_t* caption, UINT icon) {
            messages.push_back({text, caption, icon});
        });
        // The map takes over the service and Run deletes it at the end. Each call therefore needs
        // a new host and a new service, a pointer passed in is dead afterwards, and the same name
        // can be added again next time.
        EXPECT_TRUE(host.AddService(service ? service : new HB_MainFrame_Service(settings, {})));
        host.Run();
        return messages;
    }

    std::wstring Said(const wchar_t* pattern) const
    {
        std::wstring text = pattern;
        // The pattern must contain "%s": without it find gives npos and replace throws
        // std::out_of_range.
        text.replace(text.find(L"%s"), 2, settings.displayName);
        return text;
    }

    std::vector<std::string> LogSteps() const
    {
        // A log that does not exist yet gives an empty list, which lets the tests poll while the
        // service is still starting. From "4711 modules.load 812" only "modules.load" is kept.
        std::ifstream file{fs::path(LogPath())};
        std::vector<std::string> steps;
        // "<process> <step> <thread>": the step
        for (std::string line; std::getline(file, line);)
        {
            std::istringstream words(line);
            std::string process, step;
            words >> process >> step;
            steps.push_back(step);
        }
        return steps;
    }

    // Read anew by each call of Verbs that makes its own service, so a test changes it before the
    // call.
    HB_ServiceSettings settings;
    std::wstring m_folder;
    std::wstring m_name;
    // Destroyed with the fixture after each test, which removes the service even when a failed
    // ASSERT left the test early.
    ServiceTesting::ServiceNames m_names{L"HBHostTest_"};
};
} // namespace

TEST_F(HostVerbs, InstallRegistersTheServiceAsTheSettingsSay)
{
    // The final semicolon must not register an empty second dependency.
    settings.DependsOn = L"RpcSs;";
    EXPECT_EQ(Verbs(L"-i"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully installed."))});
    const auto registered = ServiceTesting::ReadRegistration(m_name);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->commandLine, HarborTesting::Quoted(Probe()) + L" --service -l probe.cfg");
    EXPECT_EQ(registered->displayName, settings.displayName);
    EXPECT_EQ(registered->description, L"Runs the probe");
    EXPECT_EQ(registered->dependencies, std::vector<std::wstring>{L"RpcSs"});
    EXPECT_EQ(registered->type, DWORD(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(registered->startType, DWORD(SERVICE_DEMAND_START));
    EXPECT_EQ(registered->account, L"LocalSystem");
}

TEST_F(HostVerbs, EveryPieceOfDependsOnIsADependency)
{
    settings.DependsOn = L"b;a;;a";
    Verbs(L"-i --silent");
    const auto registered = ServiceTesting::ReadRegistration(m_name);
    ASSERT_TRUE(registered);
    // The pieces b, a, an empty one and a become a and b: sorted, once each.
    EXPECT_EQ(registered->dependencies, (std::vector<std::wstring>{L"a", L"b"}));
}

TEST_F(HostVerbs, InstallsUnderTheAccountGiven)
{
    struct Case
    {
        Shared::Primitives::Service::AccountKind kind;
        const wchar_t* user;
        const wchar_t* account;
    };
    // The built-in account gets its "NT AUTHORITY" prefix, while a plain user name gets ".\",
    // which stands for the local computer.
    for (const Case& c : {Case{Shared::Primitives::Service::LocalService, L"LocalService", L"NT AUTHORITY\\LocalService"},
                          Case{Shared::Primitives::Service::NamedUser, L"bob", L".\\bob"}})
    {
        // Not deleted here, because Verbs hands it to the host.
        auto* service = new HB_MainFrame_Service(settings, {});
        service->SetAccount(c.kind, c.user, L"secret");
        Verbs(L"-i --silent", service);
        const auto registered = ServiceTesting::ReadRegistration(m_name);
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->account, c.account);
        // Both rounds use the same name: without this the second install would be refused and the
        // check would read the first round's account.
        Verbs(L"-u --silent");
    }
}

TEST_F(HostVerbs, InstallingTwiceSaysItIsInstalled)
{
    // Silent, so that the only message compared is the one from the second install.
    Verbs(L"-i --silent");
    EXPECT_EQ(Verbs(L"--install"), std::vector<Message>{Error(Said(L"Service \"%s\" is already installed."))});
}

TEST_F(HostVerbs, StartAndStopWaitForTheState)
{
    Verbs(L"-i --silent");
    EXPECT_EQ(Verbs(L"--start --wait"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully started."))});
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_RUNNING));
    // The modules are started on the service's thread once it runs.
    ASSERT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_RUNNING, 1000));
    // The running state comes before the modules are started, so the log is polled for its four
    // lines, for up to 2 seconds (100 times 20 ms).
    for (int i = 0; i < 100 && LogSteps().size() < 4; ++i)
        Sleep(20);
    EXPECT_EQ(LogSteps(), (std::vector<std::string>{"layout=probe.cfg", "builtins.create", "modules.load", "modules.start"}));

    EXPECT_EQ(Verbs(L"--stop --wait"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully stopped."))});
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_STOPPED));
    // Nine lines make up a full run, from the layout to the exit. The stopped state alone does not
    // prove that the last of them has been written.
    for (int i = 0; i < 100 && LogSteps().size() < 9; ++i)
        Sleep(20);
    EXPECT_EQ(LogSteps(), (std::vector<std::string>{"layout=probe.cfg", "builtins.create", "modules.load",
                                                     "modules.start", "modules.shutdown", "worker.stop",
                                                     "builtins.unregister", "modules.unload", "exit"}));
}

TEST_F(HostVerbs, AStartWaitThatRunsOutIsAFailure)
{
    // The start takes 2000 ms against a time-out of 500, so the wait ends while the service is
    // still start pending. The verb then fails, but the service is not stopped and goes on to run.
    WriteSideFile("startMs=2000\n");
    Verbs(L"-i --silent");
    EXPECT_EQ(Verbs(L"--start --wait --timeout 500"), std::vector<Message>{Error(Said(L"Service \"%s\" failed to start."))});
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_START_PENDING));
    // Without waiting, an accepted request is a success.
    ASSERT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_RUNNING, 10000));
    // Brings the service back to stopped, so that the same slow start can be asked for again, this
    // time without --wait.
    Verbs(L"--stop --wait --silent");
    ASSERT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_STOPPED, 10000));
    EXPECT_EQ(Verbs(L"--start --timeout 500"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully started."))});
}

TEST_F(HostVerbs, AStopWaitThatRunsOutFailsUnlessForced)
{
    // The shut-down takes 3000 ms against a time-out of 300. The first stop therefore fails with
    // the service still stop pending, and it reaches stopped later by itself.
    WriteSideFile("shutdownMs=3000\n");
    Verbs(L"-i --silent");
    Verbs(L"--start --wait --silent");
    EXPECT_EQ(Verbs(L"--stop --wait --timeout 300"), std::vector<Message>{Error(Said(L"Service \"%s\" failed to stop."))});
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_STOP_PENDING));
    ASSERT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_STOPPED, 10000));

    // Forced: the service's process is ended before its modules have shut down. (Wine's service
    // control manager then goes on reporting stop pending.)
    Verbs(L"--start --wait --silent");
    // The same wait runs out again, but --force then ends the process, and that counts as a
    // successful stop.
    EXPECT_EQ(Verbs(L"--stop --wait --force --timeout 300"),
              std::vector<Message>{Information(Said(L"Service \"%s\" was successfully stopped."))});
    Sleep(3500);   // longer than the shut-down would have taken
    // Had the process lived on, it would have logged worker.stop and the later steps by now. That
    // modules.shutdown is still the last line shows it was ended during the shut-down.
    const std::vector<std::string> steps = LogSteps();
    EXPECT_EQ(steps.back(), "modules.shutdown");
}

// --force acts only after a failed wait. Without --wait there is none, so the verb succeeds as
// soon as the stop is accepted and the process may finish its shut-down.
TEST_F(HostVerbs, ForceWithoutWaitEndsNothing)
{
    WriteSideFile("shutdownMs=1000\n");
    Verbs(L"-i --silent");
    Verbs(L"--start --wait --silent");
    EXPECT_EQ(Verbs(L"--stop --force"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully stopped."))});
    ASSERT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_STOPPED, 10000));
    // The check for an empty log comes first because back() on an empty vector is undefined.
    for (int i = 0; i < 100 && (LogSteps().empty() || LogSteps().back() != "exit"); ++i)
        Sleep(20);
    EXPECT_EQ(LogSteps().back(), "exit");   // the process ended by itself
}

TEST_F(HostVerbs, StopAndStartThatDoNotFitTheStateFail)
{
    Verbs(L"-i --silent");
    EXPECT_EQ(Verbs(L"--stop"), std::vector<Message>{Error(Said(L"Service \"%s\" failed to stop."))});
    EXPECT_EQ(Verbs(L"--start"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully started."))});
    // Start did not wait, so the state is awaited here; the second start is then refused by a
    // service that is surely running.
    ASSERT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_RUNNING, 10000));
    EXPECT_EQ(Verbs(L"--start"), std::vector<Message>{Error(Said(L"Service \"%s\" failed to start."))});
}

TEST_F(HostVerbs, UninstallRemovesTheService)
{
    Verbs(L"-i --silent");
    EXPECT_EQ(Verbs(L"-u"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully uninstalled."))});
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));
    // The service no longer exists, so the second attempt has nothing to open and reports a
    // failure.
    EXPECT_EQ(Verbs(L"--uninstall"), std::vector<Message>{Error(Said(L"Service \"%s\" failed to uninstall"))});
}

TEST_F(HostVerbs, UninstallingAServiceMarkedForDeletionSaysSo)
{
    // The slow shut-down keeps the process alive for about 3 seconds. The second uninstall has to
    // fall within that time, since the mark lasts only until the service is really gone.
    WriteSideFile("shutdownMs=3000\n");
    Verbs(L"-i --silent");
    Verbs(L"--start --wait --silent");
    // Still stopping when deleted: marked for deletion until its process is done.
    EXPECT_EQ(Verbs(L"-u"), std::vector<Message>{Information(Said(L"Service \"%s\" was successfully uninstalled."))});
    EXPECT_EQ(Verbs(L"-u"), std::vector<Message>{Error(Said(L"Service \"%s\" marked for uninstall."))});
}

TEST_F(HostVerbs, ConflictingVerbsAreIgnored)
{
    EXPECT_EQ(Verbs(L"-i -u"), (std::vector<Message>{{L"Confilcting keys: --install and --uninstall.\n\nThey're ignored.",
                                                       L"Keys conflict", MB_ICONINFORMATION}}));
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));   // no verb left: the dispatcher returned at once
    // --silent hides the message but does not change the outcome: both verbs are still dropped.
    EXPECT_TRUE(Verbs(L"-i -u --silent").empty());
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));

    // Now the service exists, so an ignored --start or --stop can be told from one that failed:
    // there is just the conflict message and the state stays stopped.
    Verbs(L"-i --silent");
    EXPECT_EQ(Verbs(L"--start --stop --wait"),
              (std::vector<Message>{{L"Confilcting keys: --start and --stop.\n\nThey're ignored.", L"Keys conflict",
                                     MB_ICONINFORMATION}}));
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_STOPPED));
    // --silent alone asks for no action, so the host goes to the dispatcher, which returns at once
    // in a process not started as a service.
    EXPECT_TRUE(Verbs(L"--silent").empty());
}

namespace
{
struct VerbCase
{
    const wchar_t* arguments;
    std::uint32_t verbs;
    DWORD timeout;
};

class VerbParsing : public testing::TestWithParam<VerbCase>
{
};
} // namespace

TEST_P(VerbParsing, ReadsBitsAndTimeout)
{
    // The verbs are read in the constructor. Run is not called, so neither the service control
    // manager nor the program path is touched.
    const ServiceHost host(nullptr, (std::wstring(L"harbor.exe ") + GetParam().arguments).c_str(), L"C:\\harbor.exe");
    EXPECT_EQ(host.Verbs(), GetParam().verbs);
    EXPECT_EQ(host.Timeout(), GetParam().timeout);
}

// The expected values are combined bits: start with wait is 0x2 + 0x20 = 0x22, and the same verb
// given twice sets its bit once. A time-out is read from its leading digits, so "250ms" gives 250
// and "soon" gives 0, not the default of 5000.
INSTANTIATE_TEST_SUITE_P(
    Table, VerbParsing,
    testing::Values(VerbCase{L"-s", 0, 5000},
                    VerbCase{L"-s -i --user bob", ServiceHost::Install, 5000},
                    VerbCase{L"-s --uninstall -u", ServiceHost::Uninstall, 5000},
                    VerbCase{L"-s --start --wait --timeout 2000", ServiceHost::Start | ServiceHost::Wait, 2000},
                    VerbCase{L"-s --stop --force --silent", ServiceHost::Stop | ServiceHost::Force | ServiceHost::Silent,
                             5000},
                    VerbCase{L"-s --timeout soon", 0, 0}, VerbCase{L"-s --timeout 250ms", 0, 250},
                    // The verbs are read past positional arguments.
                    VerbCase{L"-s extra --stop", ServiceHost::Stop, 5000}));

// The quotes keep a program path with blanks in one piece. Null arguments add nothing, not even
// the separating blank.
TEST(HostCommandLine, IsTheProgramInQuotesAndTheExtraArguments)
{
    EXPECT_EQ(ServiceHost(L"--service -l name", L"harbor.exe -s -i", L"C:\\Program Files\\harbor.exe").ServiceCommandLine(),
              L"\"C:\\Program Files\\harbor.exe\" --service -l name");
    EXPECT_EQ(ServiceHost(nullptr, L"harbor.exe -s -i", L"C:\\harbor.exe").ServiceCommandLine(), L"\"C:\\harbor.exe\"");
}
