// Stop latency of the shell's service: from the stop control to the state stopped, against the
// time the module's own shut-down takes. The service polls its stop request every 100 ms, so the
// latency is the shut-down plus up to one polling step plus the service control manager's work
// and the unloading.
//
// The service is harbor.exe on a layout file that loads the phase module from its own folder;
// the module's Shutdown takes the benchmark's argument in milliseconds.
#include "ScmSupport.h"
#include "TestSettings.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// harbor.exe lies in the folder above the benchmarks', with a trailing backslash.
std::wstring HarborFolder()
{
    wchar_t path[MAX_PATH];
    const fs::path self(std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH)));
    return self.parent_path().parent_path().wstring() + L"\\";
}

class HarborService
{
public:
    explicit HarborService(int shutdownMs) : m_names(L"HBStopBench_")
    {
        m_name = m_names.Next();
        const std::wstring folder = HarborFolder() + L"bench\\servicestop";
        fs::create_directories(folder);
        m_log = folder + L"\\" + m_name + L".log";
        m_layout = HarborTest::WriteLayoutFileFor(HarborFolder(), m_name, [&](HB_GlobalAppSettings& settings) {
            settings.PluginsDirs = L"phase_modules(*.hbm)";
            settings.ServiceParams.name = m_name;
            settings.ServiceParams.displayName = L"Stop latency";
            HarborTest::AddString(settings, L"PhaseModule", L"Log", m_log);
            HarborTest::AddString(settings, L"PhaseModule", L"ShutdownMs", std::to_wstring(shutdownMs));
        });
        const std::wstring commandLine = L"\"" + HarborFolder() + L"harbor.exe\" --service -l " + m_layout;
        m_manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        if (!m_layout.empty() && m_manager)
            m_service = CreateServiceW(m_manager, m_name.c_str(), L"Stop latency", SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~HarborService()
    {
        if (m_service)
            CloseServiceHandle(m_service);
        if (m_manager)
            CloseServiceHandle(m_manager);
        // m_names removes the service
        fs::remove(fs::path(HarborFolder()) / L"layouts" / m_layout);
        fs::remove(m_log);
    }

    bool Installed() const { return m_service != nullptr; }
    DWORD State() const
    {
        SERVICE_STATUS status;
        return QueryServiceStatus(m_service, &status) ? status.dwCurrentState : 0;
    }
    // Starts the service and waits until the module has run its last start phase.
    bool StartAndWaitForTheModule() const
    {
        fs::remove(m_log);
        if (!StartServiceW(m_service, 0, nullptr) || !WaitFor(SERVICE_RUNNING, 30000))
            return false;
        const DWORD start = GetTickCount();
        while (!ModuleStarted())
        {
            if (GetTickCount() - start > 30000)
                return false;
            Sleep(5);
        }
        return true;
    }
    bool Stop() const
    {
        SERVICE_STATUS status;
        return ControlService(m_service, SERVICE_CONTROL_STOP, &status);
    }
    bool WaitFor(DWORD state, DWORD timeoutMs) const
    {
        const DWORD start = GetTickCount();
        while (State() != state)
        {
            if (GetTickCount() - start > timeoutMs)
                return false;
            Sleep(1);
        }
        return true;
    }

private:
    bool ModuleStarted() const
    {
        std::ifstream log{fs::path(m_log)};
        for (std::string line; std::getline(log, line);)
            if (line.rfind("postinitialize", 0) == 0)
                return true;
        return false;
    }

    ServiceTesting::ServiceNames m_names;
    std::wstring m_name;
    std::wstring m_log;
    std::wstring m_layout;
    SC_HANDLE m_manager = nullptr;
    SC_HANDLE m_service = nullptr;
};

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

void StopLatency(benchmark::State& state)
{
    const int shutdownMs = static_cast<int>(state.range(0));
    HarborService service(shutdownMs);
    if (!service.Installed())
    {
        state.SkipWithError("the service could not be installed");
        return;
    }
    double total = 0;
    double longest = 0;
    int iteration = 0;
    for (auto _ : state)
    {
        if (!service.StartAndWaitForTheModule())
        {
            state.SkipWithError("the service or its module did not start");
            break;
        }
        // The module's last start phase comes right before the first polling step: the stop is
        // sent at offsets spread over the step (0, 37, 74, 11, ... ms).
        Sleep(static_cast<DWORD>(37 * iteration++ % 100));
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        if (!service.Stop() || !service.WaitFor(SERVICE_STOPPED, 30000))
        {
            state.SkipWithError("the service did not stop");
            break;
        }
        QueryPerformanceCounter(&to);
        const double seconds = Seconds(from, to);
        total += seconds;
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
        // The process goes after reporting stopped; the next start waits for it.
        Sleep(200);
    }
    state.counters["shutdown_ms"] = shutdownMs;
    if (state.iterations() > 0)
    {
        state.counters["beyond_shutdown_ms"] = total * 1000.0 / double(state.iterations()) - shutdownMs;
        state.counters["longest_beyond_shutdown_ms"] = longest * 1000.0 - shutdownMs;
    }
}
} // namespace

BENCHMARK(StopLatency)->Arg(0)->Arg(100)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
