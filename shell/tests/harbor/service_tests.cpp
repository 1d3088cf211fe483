// harbor.exe as a Windows service under Wine's service control manager: it installs, starts,
// stops and uninstalls itself from its command line, and the service runs the phase module,
// which logs to the file that the layout's strings name (the service does not get the test's
// environment). Every service a test installs is removed by the fixture, also when it fails.
#include "ChildProcess.h"
#include "HarborProcess.h"
#include "ScmSupport.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace HarborTest;

namespace
{
constexpr DWORD kExitWait = 60000;
// Generous: the service's start and stop wait on a machine busy with other tests.
constexpr wchar_t kWait[] = L" --wait --timeout 30000";

// The phase module's parameters, as the service's process reads them.
void AddParameter(HB_GlobalAppSettings& settings, const wchar_t* id, const std::wstring& text)
{
    AddString(settings, L"PhaseModule", id, text);
}

class HarborService : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = HarborTesting::FreshTestFolder(L"harborservice");
        m_name = m_names.Next();
        m_displayName = L"Harbor test " + m_name;
    }

    void TearDown() override
    {
        // The services go with m_names; the layout files they were installed from go here.
        for (const std::wstring& layout : m_layouts)
            fs::remove(fs::path(ProgramFolder()) / L"layouts" / layout);
    }

    // A layout for the service: the phase module from its own folder, logging into the test's
    // folder; `change` adds to it. Answers the value for -l.
    std::wstring WriteServiceLayout(const std::wstring& name,
                                    const std::function<void(HB_GlobalAppSettings&)>& change = {})
    {
        const std::wstring layout = WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
            settings.PluginsDirs = L"phase_modules(*.hbm)";
            settings.ServiceParams.name = m_name;
            settings.ServiceParams.displayName = m_displayName;
            settings.ServiceParams.Description = L"Runs the phase module";
            settings.ServiceParams.StartType = SERVICE_DEMAND_START;
            AddParameter(settings, L"Log", Log());
            if (change)
                change(settings);
        });
        EXPECT_FALSE(layout.empty());
        m_layouts.push_back(layout);
        return layout;
    }

    std::wstring Log() const { return m_folder + L"\\service.log"; }
    std::vector<std::string> ServiceLog() const
    {
        std::ifstream file{fs::path(Log())};
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Runs harbor.exe to its end; its exit code.
    static DWORD Run(const std::wstring& arguments)
    {
        HarborProcess harbor(arguments);
        EXPECT_TRUE(harbor.Started());
        DWORD code = 0xFFFFFFFF;
        EXPECT_TRUE(harbor.WaitForExit(kExitWait, &code)) << "harbor hung";
        return code;
    }

    // Runs harbor.exe without --silent: the text of its one message box, which is then closed.
    static std::wstring RunForMessage(const std::wstring& arguments, const wchar_t* caption)
    {
        HarborProcess harbor(arguments);
        const HWND box = harbor.WaitForWindowTitled(caption);
        if (!box)
            return L"(no box \"" + std::wstring(caption) + L"\")";
        std::wstring text;
        for (HWND child : Children(box, L"Static"))
            if (!WindowText(child).empty())
                text = WindowText(child);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(harbor.WaitForExit(kExitWait)) << "harbor hung";
        return text;
    }

    std::wstring HarborPath() const { return HarborTesting::Quoted(ProgramFolder() + L"harbor.exe"); }

    std::wstring m_folder;
    std::wstring m_name;
    std::wstring m_displayName;
    std::vector<std::wstring> m_layouts;
    ServiceTesting::ServiceNames m_names{L"HBHarborTest_"};
};
} // namespace

TEST_F(HarborService, InstallRegistersTheServiceOfTheSettings)
{
    const std::wstring layout = WriteServiceLayout(m_name, [](HB_GlobalAppSettings& settings) {
        settings.ServiceParams.DependsOn = L"RpcSs;b;;a;a";
    });
    ASSERT_EQ(Run(L"-s -i --silent -l " + layout), 0u);
    const auto registered = ServiceTesting::ReadRegistration(m_name);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->commandLine, HarborPath() + L" --service -l " + layout);
    EXPECT_EQ(registered->displayName, m_displayName);
    EXPECT_EQ(registered->description, L"Runs the phase module");
    EXPECT_EQ(registered->type, DWORD(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(registered->startType, DWORD(SERVICE_DEMAND_START));
    EXPECT_EQ(registered->account, L"LocalSystem");
    EXPECT_EQ(registered->dependencies, (std::vector<std::wstring>{L"RpcSs", L"a", L"b"}));

    ASSERT_EQ(Run(L"-s -u --silent -l " + layout), 0u);
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));
}

TEST_F(HarborService, InstallsUnderTheAccountOfUser)
{
    const std::wstring layout = WriteServiceLayout(m_name);
    struct Case
    {
        const wchar_t* arguments;
        const wchar_t* account;
    };
    for (const Case& c : {Case{L"--user LocalService", L"NT AUTHORITY\\LocalService"},
                          Case{L"--user networkservice", L"NT AUTHORITY\\NetworkService"},
                          Case{L"--user bob --password secret", L".\\bob"},
                          Case{L"--user \"office\\alice\" --password secret", L"office\\alice"}})
    {
        SCOPED_TRACE(fs::path(c.arguments).string());
        ASSERT_EQ(Run(L"-s -i --silent -l " + layout + L" " + c.arguments), 0u);
        const auto registered = ServiceTesting::ReadRegistration(m_name);
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->account, c.account);
        ASSERT_EQ(Run(L"-s -u --silent -l " + layout), 0u);
        ASSERT_TRUE(ServiceTesting::WaitForState(m_name, 0, 10000)) << "not uninstalled";
    }
}

// The layout's name holds blanks and a backslash (a folder inside layouts): the registered command
// line quotes it, and the service's process, which takes its name from that layout, reads it whole.
TEST_F(HarborService, RunsTheModulesInTheServiceFromInstallToUninstall)
{
    const std::wstring layout = WriteServiceLayout(L"service dir\\phase layout " + m_name);
    const std::wstring option = L" -l \"" + layout + L"\"";
    ASSERT_EQ(Run(L"-s -i --silent" + option), 0u);
    const auto registered = ServiceTesting::ReadRegistration(m_name);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->commandLine, HarborPath() + L" --service" + option);

    ASSERT_EQ(Run(L"-s --start --silent" + option + kWait), 0u);
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_RUNNING));
    // The four start phases ran in service mode without a progress sink (the service reports
    // running before its run loads the modules).
    std::vector<std::string> log;
    WaitUntil([&] { return (log = ServiceLog()).size() >= 5; });
    ASSERT_EQ(log.size(), 5u);
    unsigned long processId = 0, threadId = 0;
    ASSERT_EQ(sscanf(log[0].c_str(), "process %lu thread %lu", &processId, &threadId), 2);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()),
              (std::vector<std::string>{"initialize sink 0 service 1", "setup sink 0 service 1",
                                        "configure sink 0 service 1", "postinitialize sink 0 service 1"}));
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    ASSERT_NE(process, nullptr);

    ASSERT_EQ(Run(L"-s --stop --silent" + option + kWait), 0u);
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_STOPPED));
    // Shut down and unloaded on the service's thread; then the process ended normally.
    log = ServiceLog();
    const std::string thread = std::to_string(threadId);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 5, log.end()),
              (std::vector<std::string>{"shutdown sink 0 service 1", "shutdown done thread " + thread,
                                        "unloaded thread " + thread}));
    EXPECT_EQ(WaitForSingleObject(process, kExitWait), WAIT_OBJECT_0);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EXPECT_EQ(code, 0u);

    ASSERT_EQ(Run(L"-s -u --silent" + option), 0u);
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));
}

// The module takes four seconds to shut down; a stop that waits one second reports the failure.
TEST_F(HarborService, AStopWaitThatRunsOutReportsTheFailure)
{
    const std::wstring layout = WriteServiceLayout(m_name, [](HB_GlobalAppSettings& settings) {
        AddParameter(settings, L"ShutdownMs", L"4000");
    });
    ASSERT_EQ(Run(L"-s -i --silent -l " + layout), 0u);
    ASSERT_EQ(Run(L"-s --start --silent -l " + layout + kWait), 0u);
    // -l before the time-out's value, which ends the shell's own option list.
    EXPECT_EQ(RunForMessage(L"-s -l " + layout + L" --stop --wait --timeout 1000", L"Error"),
              L"Service \"" + m_displayName + L"\" failed to stop.");
    EXPECT_TRUE(ServiceTesting::WaitForState(m_name, SERVICE_STOPPED, 30000));
}

TEST_F(HarborService, VerbsReportInMessageBoxesUnlessSilent)
{
    const std::wstring layout = WriteServiceLayout(m_name);
    EXPECT_EQ(RunForMessage(L"-s -i -l " + layout, L"Information"),
              L"Service \"" + m_displayName + L"\" was successfully installed.");
    EXPECT_EQ(RunForMessage(L"-s -i -l " + layout, L"Error"),
              L"Service \"" + m_displayName + L"\" is already installed.");
    EXPECT_EQ(RunForMessage(L"-s -u -l " + layout, L"Information"),
              L"Service \"" + m_displayName + L"\" was successfully uninstalled.");
}

TEST_F(HarborService, ConflictingVerbsWithSilentDoNothing)
{
    const std::wstring layout = WriteServiceLayout(m_name);
    ASSERT_EQ(Run(L"-s -i -u --silent -l " + layout), 0u);
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));

    ASSERT_EQ(Run(L"-s -i --silent -l " + layout), 0u);
    ASSERT_EQ(Run(L"-s --start --stop --silent -l " + layout + kWait), 0u);
    ASSERT_EQ(Run(L"-s --silent -l " + layout), 0u);
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_STOPPED));
    EXPECT_TRUE(ServiceLog().empty()) << "the service ran";
}

// Not silent, the conflict is shown; no verb being left, the dispatcher runs and, the process not
// being started by the service control manager, returns.
TEST_F(HarborService, AConflictIsShownAndThenTheDispatcherReturns)
{
    const std::wstring layout = WriteServiceLayout(m_name);
    EXPECT_EQ(RunForMessage(L"-s -i -u -l " + layout, L"Keys conflict"),
              L"Confilcting keys: --install and --uninstall.\n\nThey're ignored.");
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));
}

TEST_F(HarborService, ServiceModeByHandReturnsFromTheDispatcher)
{
    const std::wstring layout = WriteServiceLayout(m_name);
    EXPECT_EQ(Run(L"-s -l " + layout), 0u);
    EXPECT_EQ(Run(L"--service"), 0u);
    EXPECT_TRUE(ServiceLog().empty()) << "no service ran, so no module was loaded";
}
