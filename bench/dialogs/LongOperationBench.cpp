// What a long-operation window costs the module whose work it shows: the same work, on the
// module's thread, without a window and with one open that the work updates every 10 ms (text
// and percent). Both run alternately in one benchmark; the ratio of their times is printed.
#include "dialogs/LongOperationWindow.h"

#include "bus/Framework.h"
#include "bus/WorkerThread.h"

#include "BusTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) / frequency;
}

// The module's work: rounds of hashing a buffer (about a fifth of a second in all). With a sink,
// every 10 ms it reports how far it is.
uint64_t Work(IHBLongOperationSink* sink)
{
    static std::vector<uint8_t> buffer(64 * 1024, 0x5A);
    constexpr int kRounds = 600;
    uint64_t hash = 1469598103934665603ull;
    LARGE_INTEGER last, now;
    QueryPerformanceCounter(&last);
    for (int round = 0; round < kRounds; ++round)
    {
        for (uint8_t byte : buffer)
            hash = (hash ^ byte) * 1099511628211ull;
        buffer[round % buffer.size()] = static_cast<uint8_t>(hash);
        if (!sink)
            continue;
        QueryPerformanceCounter(&now);
        if (Seconds(last, now) >= 0.010)
        {
            last = now;
            wchar_t text[32];
            swprintf(text, 32, L"Round %d", round);
            sink->SetText(text);
            sink->SetPercent(static_cast<uint32_t>(round * 100 / kRounds));
        }
    }
    return hash;
}

IHBLongOperationSink* OpenWindow()
{
    IHBLongOperationSink* sink = nullptr;
    if (Harbor_Base::Framework().CreateLongOperation(&sink) != HB_OK)
        return nullptr;
    const HBLongOperationParams params{HB_LONGOP_PERCENT, L"Benchmark", nullptr, {0, 0}, nullptr, 0};
    sink->Start(&params);
    // Open: shown on the GUI thread (after its first 100 ms step).
    auto* window = static_cast<Harbor_Base::HB_LongOperation_Window*>(sink);
    while (!window->ShownWindow())
        Sleep(5);
    return sink;
}

std::vector<double> g_ratios;

void ModuleWork(benchmark::State& state)
{
    double without = 0, with = 0;
    bool windowFirst = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        IHBLongOperationSink* sink = OpenWindow();
        if (!sink)
        {
            state.SkipWithError("no long-operation window");
            break;
        }
        state.ResumeTiming();
        // Alternate the order, so that neither variant always runs on a warmer cache.
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        benchmark::DoNotOptimize(Work(windowFirst ? sink : nullptr));
        QueryPerformanceCounter(&t1);
        benchmark::DoNotOptimize(Work(windowFirst ? nullptr : sink));
        QueryPerformanceCounter(&t2);
        (windowFirst ? with : without) += Seconds(t0, t1);
        (windowFirst ? without : with) += Seconds(t1, t2);
        windowFirst = !windowFirst;
        state.PauseTiming();
        sink->Release();
        state.ResumeTiming();
    }
    if (without > 0)
    {
        state.counters["with/without"] = with / without;
        g_ratios.push_back(with / without);
    }
}
BENCHMARK(ModuleWork)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The worker runs from the test support's start, as in the shell.
    Harbor_Base::InstallLongOperationWindows();
    // The GUI thread, owning the main window, where the window shows and paints.
    BusTest::GuiThread gui;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_ratios.empty())
    {
        std::sort(g_ratios.begin(), g_ratios.end());
        const double median = g_ratios[g_ratios.size() / 2];
        std::printf("\nRatio (same run, median of %zu repetitions):\n", g_ratios.size());
        std::printf("%-58s %8.3f  (target at most %.2f: %s)\n",
                    "work with an open window updated every 10 ms / without", median, 1.1,
                    median <= 1.1 ? "met" : "missed");
    }
    Harbor_Base::WorkerThread::Instance().Stop();
    Harbor_Base::WorkerThread::Instance().Wait();
    return 0;
}
