// Loading and starting 50 modules through the manager, against bare LoadLibrary and
// GetProcAddress of the same files in the same run.
#include "modules/ModuleManager.h"

#include "bus/Framework.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
// Times two ways of loading the same set of module files: plain LoadLibraryW with GetProcAddress,
// and a ModuleManager that also starts the modules. ModuleFiles prepares the copies and the
// environment variable once, on first use, and both benchmarks call it before their timed loops.
// Unloading happens with the timer paused, so that the next iteration loads again. RatioReporter
// keeps the times by name, and main divides one by the other.
constexpr int kModules = 50;

// Cuts the path at the last separator and drops it too, so callers append parts that begin with a
// backslash.
std::wstring ProgramFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    path.resize(path.find_last_of(L"\\/"));
    return path;
}

// 50 copies of the recorder module, each with one item (steered through the environment).
const std::vector<std::wstring>& ModuleFiles()
{
    // The static initializer runs once per process, clearing what an earlier run left. Separate
    // copies are needed because loading one path repeatedly would only raise that library's
    // reference count.
    static const std::vector<std::wstring> files = [] {
        const std::wstring folder = ProgramFolder() + L"\\modules50";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<std::wstring> paths;
        for (int i = 0; i < kModules; ++i)
        {
            wchar_t name[16];
            std::swprintf(name, 16, L"r%02d.hbm", i);
            paths.push_back(folder + L"\\" + name);
            std::filesystem::copy_file(ProgramFolder() + L"\\..\\testmodules\\recorder.hbm", paths.back());
        }
        SetEnvironmentVariableW(L"HB_RECORDER_STEER", L"items=item");
        return paths;
    }();
    return files;
}

void BareLoadLibrary(benchmark::State& state)
{
    const std::vector<std::wstring>& files = ModuleFiles();
    std::vector<HMODULE> libraries(files.size());
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            libraries[i] = LoadLibraryW(files[i].c_str());
            benchmark::DoNotOptimize(GetProcAddress(libraries[i], HB_QUERY_MODULE_NAME));
        }
        state.PauseTiming();
        for (HMODULE library : libraries)
            FreeLibrary(library);
        state.ResumeTiming();
    }
}

void ManagerLoadAndStart(benchmark::State& state)
{
    // Called for its effects, not its result: the copies and the variable must exist even when a
    // filter leaves this benchmark to run alone.
    ModuleFiles();
    Harbor_Base::ModuleEnvironment environment;
    environment.framework = &Harbor_Base::HB_Framework::Instance();
    environment.programFolder = ProgramFolder();
    // Must match the folder and extension that ModuleFiles writes.
    environment.pluginsDirs = [] { return std::wstring(L"modules50(*.hbm)"); };
    environment.configurationPath = [] { return ProgramFolder() + L"\\modules50\\settings\\general.conf"; };
    std::size_t loaded = 0;
    for (auto _ : state)
    {
        Harbor_Base::ModuleManager manager(environment);
        manager.LoadModules(nullptr);
        manager.StartModules(nullptr);
        state.PauseTiming();
        // Read before unloading, so the "modules" counter shows how many the manager held after
        // the start; compare it with kModules before trusting the ratio.
        loaded = manager.Modules().size();
        manager.NotifyModulesShutdown(nullptr);
        manager.UnloadModules(nullptr);
        state.ResumeTiming();
    }
    state.counters["modules"] = static_cast<double>(loaded);
}

BENCHMARK(BareLoadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerLoadAndStart)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Aggregates are skipped, and with repetitions the last run wins. The times come in each
    // benchmark's own unit, so both must stay registered in milliseconds for the ratio to hold.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a benchmark that did not run, and the check below then leaves the
    // ratio out. With 40 ms bare and 70 ms managed it prints 1.75.
    const double bare = reporter.times["BareLoadLibrary"];
    const double manager = reporter.times["ManagerLoadAndStart"];
    if (bare > 0 && manager > 0)
        std::printf("manager load and start / bare LoadLibrary+GetProcAddress: %.2f (target at most 2)\n", manager / bare);
    benchmark::Shutdown();
    return 0;
}
