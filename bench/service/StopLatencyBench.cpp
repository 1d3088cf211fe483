// Stop latency of the shell's service: from the stop control to the state stopped, against the
// time the modules' own shut-down takes. The service polls its stop request every 100 ms, so the
// latency is the shut-down plus up to one polling step plus the service control manager's work.
//
// The service is the probe program of the service tests: the shell's service and host with an
// environment whose module shut-down takes the benchmark's argument in milliseconds.
#include "ScmSupport.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    return fs::path(std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH))).parent_path().wstring();
}

class Probe
{
public:
    explicit Probe(int shutdownMs) : m_names(L"HBStopBench_")
    {
        m_name = m_names.Next();
        m_folder = ProgramFolder() + L"\\servicestop\\" + std::to_wstring(shutdownMs);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder + L"\\layouts");
        fs::copy_file(ProgramFolder() + L"\\..\\service_probe.exe", m_folder + L"\\service_probe.exe");
        std::ofstream(fs::path(m_folder) / L"layouts" / L"bench.cfg", std::ios::binary)
            << "name=" << fs::path(m_name).string() << "\ndisplay=Stop latency\nshutdownMs=" << shutdownMs << "\n";
        const std::wstring commandLine = L"\"" + m_folder + L"\\service_probe.exe\" --service -l bench.cfg";
        m_manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        m_service = CreateServiceW(m_manager, m_name.c_str(), L"Stop latency", SERVICE_ALL_ACCESS,
                                   SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                   commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~Probe()
    {
        if (m_service)
            CloseServiceHandle(m_service);
        if (m_manager)
            CloseServiceHandle(m_manager);
        // m_names removes the service
    }

    bool Installed() const { return m_service != nullptr; }
    DWORD State() const
    {
        SERVICE_STATUS status;
        return QueryServiceStatus(m_service, &status) ? status.dwCurrentState : 0;
    }
    bool StartAndWait() const
    {
        if (!StartServiceW(m_service, 0, nullptr))
            return false;
        return WaitFor(SERVICE_RUNNING, 20000);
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
    ServiceTesting::ServiceNames m_names;
    std::wstring m_name;
    std::wstring m_folder;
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
    Probe probe(shutdownMs);
    if (!probe.Installed())
    {
        state.SkipWithError("the service could not be installed");
        return;
    }
    double total = 0;
    for (auto _ : state)
    {
        if (!probe.StartAndWait())
        {
            state.SkipWithError("the service did not start");
            break;
        }
        Sleep(150);   // the modules have started; the stop lands anywhere in a polling step
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        if (!probe.Stop() || !probe.WaitFor(SERVICE_STOPPED, 20000))
        {
            state.SkipWithError("the service did not stop");
            break;
        }
        QueryPerformanceCounter(&to);
        const double seconds = Seconds(from, to);
        total += seconds;
        state.SetIterationTime(seconds);
        // The process goes after reporting stopped; the next start waits for it.
        Sleep(100);
    }
    state.counters["shutdown_ms"] = shutdownMs;
    if (state.iterations() > 0)
        state.counters["beyond_shutdown_ms"] = total * 1000.0 / double(state.iterations()) - shutdownMs;
}
} // namespace

BENCHMARK(StopLatency)->Arg(0)->Arg(100)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
