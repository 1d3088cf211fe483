// A program that takes the shell's service branch: its process-wide options decide as the
// shell's do, and its service is the shell's, with an environment that writes each step to a log.
//
// The layout option names a side file in the "layouts" folder beside the program, UTF-8 lines
// "key=value":
//   name, display, description, depends    the service's registration
//   log                                    the log file (appended to)
//   shutdownMs                             how long the modules' shut-down takes
//   startMs                                a service that stays start pending this long (not the shell's)
// Log lines, each after the process id: "layout=<value>" first, then "<step> <thread id>" for every
// step, then "exit <thread id>".
#include "service/ServiceBranch.h"
#include "service/ServiceHost.h"

#include "AppSettings.h"
#include "cmdline/ShellOptions.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    folder.resize(folder.find_last_of(L'\\'));
    return folder;
}

std::map<std::string, std::string> ReadSideFile(const std::wstring& layout)
{
    std::map<std::string, std::string> values;
    std::ifstream file(std::filesystem::path(ProgramFolder() + L"\\layouts\\" + layout));
    for (std::string line; std::getline(file, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

std::wstring g_log;

void Log(const std::string& line)
{
    if (g_log.empty())
        return;
    // Opened for each line: the verbs' process and the service's process share the file.
    const HANDLE file = CreateFileW(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = std::to_string(GetCurrentProcessId()) + " " + line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::function<void()> Step(const char* name, DWORD sleepMs = 0)
{
    return [name, sleepMs] {
        Log(std::string(name) + " " + std::to_string(GetCurrentThreadId()));
        if (sleepMs)
            Sleep(sleepMs);
    };
}

// A service that takes its time to start, for the waits that run out.
class SlowStartService final : public Shared::Primitives::Service
{
public:
    SlowStartService(const HB_ServiceSettings& settings, DWORD startMs) : m_startMs(startMs)
    {
        m_name = settings.name;
        m_displayName = settings.displayName;
        m_controlsAccepted = SERVICE_ACCEPT_STOP;
        m_startType = SERVICE_DEMAND_START;
    }

protected:
    bool OnStart(DWORD count, LPWSTR* arguments) override
    {
        Service::OnStart(count, arguments);
        Sleep(m_startMs);
        return true;
    }
    void Run() override
    {
        while (!m_stop)
            Sleep(50);
    }
    void OnStop() override { m_stop = true; }

private:
    DWORD m_startMs;
    volatile bool m_stop = false;
};
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const Shared::Utils::ArgumentList& options = Shared::Utils::GlobalOptions();
    if (!options.HasLetter(Shared::Utils::Option::Service))
        return 2;
    const std::wstring layout = options.GetValue(Shared::Utils::Option::Layout);
    std::map<std::string, std::string> side = ReadSideFile(layout);
    g_log = Widen(side["log"]);
    Log("layout=" + Narrow(layout));

    HB_ServiceSettings settings;
    settings.name = Widen(side["name"]);
    settings.displayName = Widen(side["display"]);
    settings.Description = Widen(side["description"]);
    settings.DependsOn = Widen(side["depends"]);
    settings.StartType = SERVICE_DEMAND_START;

    if (!side["startMs"].empty())
    {
        Harbor_Base::ServiceHost host(Harbor_Base::ServiceCommandLine(options).c_str());
        host.AddService(new SlowStartService(settings, std::stoul(side["startMs"])));
        host.Run();
    }
    else
    {
        Harbor_Base::ServiceFrameEnvironment environment;
        environment.createBuiltIns = Step("builtins.create");
        environment.unregisterBuiltIns = Step("builtins.unregister");
        environment.loadModules = Step("modules.load");
        environment.startModules = Step("modules.start");
        environment.notifyModulesShutdown =
            Step("modules.shutdown", side["shutdownMs"].empty() ? 0 : std::stoul(side["shutdownMs"]));
        environment.unloadModules = Step("modules.unload");
        environment.stopWorker = Step("worker.stop");
        Harbor_Base::RunServiceBranch(options, settings, std::move(environment));
    }
    Log("exit " + std::to_string(GetCurrentThreadId()));
    return 0;
}
