// The whole settings load (inflate, parse, bind) beside pugixml's parse of the same text alone.
#include <windows.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "AppSettings.h"
#include "LargeSettings.h"
#include "SettingsFiles.h"
#include "stdlib/Xml/PackedText.h"
#include "stdlib/Xml/Stream.h"

namespace
{
using Harbor::StdLib::MetaClass_Struct;

// The shell's program file beside the benchmark folder, loaded for its resources.
struct Program
{
    // Stays loaded as long as the program object lives, since DefaultWholeLoad reads the resource
    // from it in each iteration.
    HMODULE module = nullptr;
    std::string plainText;

    Program()
    {
        wchar_t self[MAX_PATH];
        std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
        // The first cut drops the file name with its separator, the second drops the folder but
        // keeps the separator: C:\out\bench\b.exe becomes C:\out\bench, then C:\out\.
        path.resize(path.find_last_of(L"\\/"));
        path.resize(path.find_last_of(L"\\/") + 1);
        // As a data file the image is mapped for its resources without running its code or loading
        // its imports.
        module = LoadLibraryExW((path + L"harbor.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HRSRC resource = module ? FindResourceW(module, MAKEINTRESOURCEW(1), L"Settings") : nullptr;
        // A failed load of the module ends here too, because resource is then null.
        if (!resource) {
            std::fprintf(stderr, "harbor.exe or its settings resource not found\n");
            std::exit(1);
        }
        // The pointer leads into the mapped module and needs no freeing. Inflating here, once,
        // leaves the pugixml benchmark with nothing but the parse.
        const void* packed = LockResource(LoadResource(module, resource));
        const std::vector<char> plain =
            Harbor::StdLib::Xml::InflatePackedText(packed, SizeofResource(module, resource));
        plainText.assign(plain.begin(), plain.end());
    }
};

const Program& TheProgram()
{
    // Made on the first call. main makes that call before the benchmarks run, so loading and
    // inflating stay out of the measured loops.
    static const Program program;
    return program;
}

// Large texts by controls per bar: 10 layouts of 20 bars each.
struct Generated
{
    // The input of the pugixml parse; packed holds the same text for the whole load, so both sides
    // of a ratio work on equal content.
    std::string text;
    std::vector<unsigned char> packed;
};

const Generated& Large(std::size_t controlsPerBar, bool spelledOut = false)
{
    // A map leaves its elements in place when others are added, so references handed out earlier
    // stay valid.
    static std::map<std::pair<std::size_t, bool>, Generated> texts;
    Generated& generated = texts[{controlsPerBar, spelledOut}];
    // The lookup above inserts an empty entry for a new key, so an empty text means not generated
    // yet. The library may call a benchmark function several times while it settles the iteration
    // count, and later calls reuse the entry.
    if (generated.text.empty()) {
        generated.text = LargeSettingsText(10, 20, controlsPerBar, spelledOut);
        generated.packed = PackSettings(generated.text);
    }
    return generated;
}

// Each iteration loads into a new object; only the load is timed, not making and destroying the
// object (its window classes load system icons and brushes).
template <class Load>
void TimeWholeLoads(benchmark::State& state, Load&& load)
{
    for (auto _ : state) {
        auto settings = std::make_unique<HB_GlobalAppSettings>();
        const auto start = std::chrono::steady_clock::now();
        const HBSTATUS status = load(*settings);
        // Takes effect only for benchmarks registered with UseManualTime. The clock is read before
        // the status check and before the object is destroyed.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != HB_OK)
            state.SkipWithError("the settings did not load");
    }
}

void TimePugixmlParses(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        // Made and destroyed inside the loop, so building and freeing the tree both count towards
        // the parse time.
        pugi::xml_document document;
        // load_buffer parses a private copy, which leaves the shared text unchanged for the next
        // iteration.
        const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
        if (!result)
            state.SkipWithError("pugixml did not parse the text");
        benchmark::DoNotOptimize(document.first_child());
    }
}

// Turns the library's exception into a status, so that TimeWholeLoads can check this loader and
// LoadSettingsFromResource in the same way.
HBSTATUS LoadPacked(const std::vector<unsigned char>& packed, HB_GlobalAppSettings& settings)
{
    try {
        Harbor::StdLib::Ref<Harbor::StdLib::Xml::Stream> root(new Harbor::StdLib::Xml::Stream(L"Application"));
        // Unpacking happens here and binding to the settings object in Read below, so both fall
        // within the measured time.
        root->LoadPacked(packed.data(), packed.size());
        MetaClass_Struct<HB_GlobalAppSettings>::Instance().Read(
            root.get(), Harbor::StdLib::SerializationOptions(L"", Harbor::StdLib::Kind::Element), &settings);
        return HB_OK;
    } catch (const Harbor::StdLib::Exception& e) {
        return static_cast<HBSTATUS>(e.Code());
    }
}

void DefaultWholeLoad(benchmark::State& state)
{
    const HMODULE module = TheProgram().module;
    TimeWholeLoads(state, [&](HB_GlobalAppSettings& settings) {
        return LoadSettingsFromResource(module, &settings, MetaClass_Struct<HB_GlobalAppSettings>::Instance());
    });
}

void DefaultPugixmlParse(benchmark::State& state)
{
    TimePugixmlParses(state, TheProgram().plainText);
}

void LargeWholeLoad(benchmark::State& state)
{
    const Generated& large = Large(static_cast<std::size_t>(state.range(0)));
    TimeWholeLoads(state, [&](HB_GlobalAppSettings& settings) { return LoadPacked(large.packed, settings); });
    // 10 layouts of 20 bars make 200 bars; an argument of 50 gives 10000 controls.
    state.counters["controls"] = static_cast<double>(200 * state.range(0));
}

void LargePugixmlParse(benchmark::State& state)
{
    TimePugixmlParses(state, Large(static_cast<std::size_t>(state.range(0))).text);
}

// The same controls with no value left to its default: shows what reading absent values costs.
void SpelledOutWholeLoad(benchmark::State& state)
{
    // The flag is part of the cache key, so this text is kept beside the shorter one with the same
    // number of controls.
    const Generated& large = Large(static_cast<std::size_t>(state.range(0)), true);
    TimeWholeLoads(state, [&](HB_GlobalAppSettings& settings) { return LoadPacked(large.packed, settings); });
}

void SpelledOutPugixmlParse(benchmark::State& state)
{
    TimePugixmlParses(state, Large(static_cast<std::size_t>(state.range(0)), true).text);
}

BENCHMARK(DefaultWholeLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DefaultPugixmlParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargeWholeLoad)->Arg(5)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LargePugixmlParse)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(SpelledOutWholeLoad)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpelledOutPugixmlParse)->Arg(50)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates and failed runs are left out, so a failed benchmark shows up as n/a in the
        // ratios. With repetitions the last run of a name wins.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* what, const std::string& a, const std::string& b, double target) const
    {
        const auto x = m_seconds.find(a), y = m_seconds.find(b);
        // Covers a benchmark that a filter on the command line left out, and a zero divisor.
        if (x == m_seconds.end() || y == m_seconds.end() || y->second <= 0) {
            std::printf("%-58s n/a\n", what);
            return;
        }
        // For example, 6.0 against 2.5 gives 2.40, which meets a target of 3.
        const double ratio = x->second / y->second;
        std::printf("%-58s %6.2f  (target <= %.0f: %s)\n", what, ratio, target, ratio <= target ? "met" : "missed");
    }

private:
    // Keyed by full benchmark name. The values are in the unit each benchmark was registered with,
    // so a ratio makes sense only between two of the same unit: the default pair uses
    // microseconds, the others milliseconds.
    std::map<std::string, double> m_seconds;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Called for its effect: a missing program file or resource ends the run before any benchmark
    // starts.
    TheProgram();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The names must match what the library builds: function, argument, then /manual_time where
    // UseManualTime is set. A name that differs prints n/a.
    reporter.PrintRatio("embedded default: whole load / pugixml parse", "DefaultWholeLoad/manual_time", "DefaultPugixmlParse", 3);
    reporter.PrintRatio("10 000 controls: whole load / pugixml parse", "LargeWholeLoad/50/manual_time", "LargePugixmlParse/50", 3);
    reporter.PrintRatio("1 000 controls: whole load / pugixml parse", "LargeWholeLoad/5/manual_time", "LargePugixmlParse/5", 3);
    // Ten times the controls should take about ten times as long; 11 leaves a tenth for growth
    // beyond linear.
    reporter.PrintRatio("whole load: 10 000 controls / 1 000 controls", "LargeWholeLoad/50/manual_time", "LargeWholeLoad/5/manual_time", 11);
    reporter.PrintRatio("10 000 controls, no value absent: whole load / pugixml parse",
                        "SpelledOutWholeLoad/50/manual_time", "SpelledOutPugixmlParse/50", 3);
    benchmark::Shutdown();
    return 0;
}
