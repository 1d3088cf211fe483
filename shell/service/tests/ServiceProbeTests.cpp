// The service branch as a program takes it: the probe reads its own command line, registers
// itself, and runs under Wine's service control manager through the real dispatcher.
#include "ChildProcess.h"
#include "ScmSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Each test gets a service name of its own and a side file that hands the probe that name and a
// log in the probe's folder. The tests then judge a run by its exit code, by the registration it
// leaves and by the steps in the log.
class ProbeProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = ServiceTesting::ProbeFolder(L"serviceprobe");
        m_name = m_names.Next();
    }

    std::wstring Probe() const { return m_folder + L"\\service_probe.exe"; }

    // The side file is written anew at each call. The text in extra follows the log line, so it
    // must be whole "key=value" lines; a key given twice takes its last value, because the probe
    // assigns into a map. The layouts folder must already exist, as the stream does not create it.
    void WriteSideFile(const std::wstring& layout, const std::string& extra = "")
    {
        std::ofstream side(fs::path(m_folder) / L"layouts" / layout, std::ios::binary);
        side << "name=" << fs::path(m_name).string() << "\ndisplay=Probe\nlog="
             << fs::path(m_folder + L"\\log.txt").string() << "\n" << extra;
    }

    // Runs the probe by hand; its exit code.
    DWORD Run(const std::wstring& arguments)
    {
        // The arguments join the command line as they stand, so a caller quotes any value that
        // holds blanks.
        const HarborTesting::ChildResult result = HarborTesting::RunChild(HarborTesting::Quoted(Probe()) + L" " + arguments, m_folder);
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // returns one.
        EXPECT_TRUE(result.finished) << "the probe hung";
        return result.exitCode;
    }

    struct Step
    {
        std::string step;   // "layout=<value>" keeps its blanks
        // The thread id as decimal text, compared only for equality; empty for a layout line.
        std::string thread;
    };
    // The log's steps by process, the processes in the order of their first line.
    std::vector<std::vector<Step>> ByProcess() const
    {
        // Every line in the log counts, and the probe appends, so the process counts the tests
        // expect need a log that held nothing before the test. A missing log gives an empty
        // result.
        std::ifstream file(fs::path(m_folder) / L"log.txt");
        std::vector<std::string> order;
        std::map<std::string, std::vector<Step>> steps;
        for (std::string line; std::getline(file, line);)
        {
            // "1234 worker.stop 5678" splits into process "1234" and rest "worker.stop 5678", then
            // into step "worker.stop" and thread "5678".
            const std::size_t blank = line.find(' ');
            const std::string process = line.substr(0, blank);
            std::string rest = line.substr(blank + 1);
            Step step{rest, ""};
            // A layout line ends without a thread id and its value may hold blanks; cut at the
            // last blank, "layout=probe config 'one'.cfg" would lose its end to the thread field.
            if (rest.rfind("layout=", 0) != 0)
            {
                const std::size_t last = rest.rfind(' ');
                step = {rest.substr(0, last), rest.substr(last + 1)};
            }
            // The map sorts by the id's text, so order keeps the sequence of first appearance. The
            // check must come before the push below, which creates the entry.
            if (!steps.count(process))
                order.push_back(process);
            steps[process].push_back(step);
        }
        std::vector<std::vector<Step>> processes;
        for (const std::string& process : order)
            processes.push_back(steps[process]);
        return processes;
    }
    // Thread ids differ from run to run, so whole sequences are compared by step alone.
    static std::vector<std::string> Names(const std::vector<Step>& steps)
    {
        std::vector<std::string> names;
        for (const Step& step : steps)
            names.push_back(step.step);
        return names;
    }

    std::wstring m_folder;
    std::wstring m_name;
    ServiceTesting::ServiceNames m_names{L"HBProbeTest_"};
};
} // namespace

TEST_F(ProbeProgram, ServiceModeByHandReturnsFromTheDispatcherAtOnce)
{
    WriteSideFile(L"probe.cfg");
    // The probe returns 0 whenever it sees the service option, whatever the branch then does, so
    // the log carries the real proof.
    EXPECT_EQ(Run(L"-s -l probe.cfg"), 0u);
    // The service object was made and deleted without ever running.
    const auto processes = ByProcess();
    ASSERT_EQ(processes.size(), 1u);
    // The clean-up steps run although nothing was created or loaded, but modules.shutdown is
    // absent because the modules never started.
    EXPECT_EQ(Names(processes[0]), (std::vector<std::string>{"layout=probe.cfg", "worker.stop", "builtins.unregister",
                                                              "modules.unload", "exit"}));
}

TEST_F(ProbeProgram, SilentConflictsAndSilentAloneDoNothing)
{
    WriteSideFile(L"probe.cfg");
    // The first line asks for install and uninstall together, the second names no verb at all;
    // neither may leave a registration.
    for (const wchar_t* verbs : {L"-s -i -u --silent -l probe.cfg", L"-s --silent -l probe.cfg"})
    {
        EXPECT_EQ(Run(verbs), 0u);
        EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));
    }
}

TEST_F(ProbeProgram, InstallsStartsStopsAndUninstallsItself)
{
    const std::wstring layout = L"probe config 'one'.cfg";
    // The quotes keep the blanks inside one argument. The same text is reused for the expected
    // command line below.
    const std::wstring layoutOption = L" -l \"" + layout + L"\"";
    WriteSideFile(layout);
    // Each verb builds on the state the one before it left, so a failure ends the test.
    ASSERT_EQ(Run(L"-s -i --silent" + layoutOption), 0u);
    const auto registered = ServiceTesting::ReadRegistration(m_name);
    ASSERT_TRUE(registered);
    // The verb and the silent option are gone from the registered command line, while the layout
    // stays, so a start by the service control manager enters service mode with the same side
    // file.
    EXPECT_EQ(registered->commandLine, HarborTesting::Quoted(Probe()) + L" --service" + layoutOption);

    // With the wait option the state can be read right after the verb returns, instead of while
    // the start is still pending.
    ASSERT_EQ(Run(L"-s --start --wait --silent" + layoutOption), 0u);
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_RUNNING));
    ASSERT_EQ(Run(L"-s --stop --wait --silent" + layoutOption), 0u);
    EXPECT_EQ(ServiceTesting::CurrentState(m_name), DWORD(SERVICE_STOPPED));
    ASSERT_EQ(Run(L"-s -u --silent" + layoutOption), 0u);
    EXPECT_FALSE(ServiceTesting::ReadRegistration(m_name));

    // Install, start, the service itself, stop, uninstall: five processes. Each verb's process
    // makes and deletes a service object without running it.
    const auto processes = ByProcess();
    ASSERT_EQ(processes.size(), 5u);
    const std::vector<std::string> verbOnly = {"layout=probe config 'one'.cfg", "worker.stop", "builtins.unregister",
                                               "modules.unload", "exit"};
    int verbProcesses = 0;
    for (const auto& process : processes)
    {
        // A verb's process is known by its steps, not by its place in the log.
        if (Names(process) == verbOnly)
        {
            ++verbProcesses;
            continue;
        }
        // The service's process: the layout came back whole through the service control manager;
        // the modules ran on the service's thread, the process ended on the dispatcher's.
        EXPECT_EQ(Names(process), (std::vector<std::string>{"layout=probe config 'one'.cfg", "builtins.create",
                                                             "modules.load", "modules.start", "modules.shutdown",
                                                             "worker.stop", "builtins.unregister", "modules.unload",
                                                             "exit"}));
        // The EXPECT above lets the test go on after a mismatch, so the size is asserted before
        // indexes up to 8 are used.
        ASSERT_EQ(process.size(), 9u);
        // Entry 0 is the layout line without a thread; entries 1 to 7 are the service's steps and
        // entry 8 is the exit.
        for (std::size_t i = 2; i < 8; ++i)
            EXPECT_EQ(process[i].thread, process[1].thread);
        EXPECT_NE(process[8].thread, process[1].thread);
    }
    // Four of the five leaves exactly one process that went through the service checks above.
    EXPECT_EQ(verbProcesses, 4);
}

TEST_F(ProbeProgram, InstallsUnderTheAccountOfUser)
{
    WriteSideFile(L"probe.cfg");
    struct Case
    {
        const wchar_t* arguments;
        const wchar_t* account;
    };
    // The built-in accounts match in any case and gain their authority prefix; another bare name
    // becomes an account of the local machine.
    for (const Case& c : {Case{L"--user LocalService", L"NT AUTHORITY\\LocalService"},
                          Case{L"--user networkservice", L"NT AUTHORITY\\NetworkService"},
                          Case{L"--user bob --password secret", L".\\bob"}})
    {
        ASSERT_EQ(Run(std::wstring(L"-s -i --silent -l probe.cfg ") + c.arguments), 0u);
        const auto registered = ServiceTesting::ReadRegistration(m_name);
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->account, c.account);
        // Every round installs under the same service name, so the registration must go before the
        // next one.
        ASSERT_EQ(Run(L"-s -u --silent -l probe.cfg"), 0u);
    }
}
