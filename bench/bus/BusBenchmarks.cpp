// Costs of the bus against the plain mechanisms under it, measured in one run and printed as ratios.
#include "bus/Client.h"
#include "bus/Framework.h"
#include "bus/WorkerThread.h"

#include "appframe/Application.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace
{
using Harbor_Base::Framework;
using Harbor_Base::ObjectPtr;

// Sets up one counting handler on the bus, a service over it and a GUI thread with a window, then
// times bus calls next to bare equivalents: a virtual call, an event ping-pong between two threads
// and a cross-thread SendMessage. main fills g_handlerId, g_held, g_target and g_gui before the
// benchmarks run, because the benchmark functions read them without checks. RecordingReporter
// keeps times and rates under the benchmarks' names while the console output goes on, and main
// looks those names up to print the ratios. The registered names and the strings in main must
// therefore change together.
constexpr UINT BareMessage = WM_APP + 1;

struct Target
{
    virtual HBSTATUS __cdecl Run(void* argument) = 0;
};

struct CountingTarget final : Target
{
    // noinline keeps the increment behind a real call, so the baseline still pays for a call and a
    // return.
    __attribute__((noinline)) HBSTATUS __cdecl Run(void* argument) override
    {
        ++*static_cast<long*>(argument);
        return HB_OK;
    }
};

// The smallest procedure behind every bus call measured here.
struct CountingHandler final : IHBHandler
{
    HBSTATUS __cdecl Call(uint32_t, void* argument) override
    {
        // WorkerRoundTrip and MarshalledCall pass a null argument, so there is nothing to count
        // for them.
        if (argument)
            ++*static_cast<long*>(argument);
        return HB_OK;
    }
};

CountingHandler g_handler;
uint32_t g_handlerId = 0;

// Addresses made here differ only in the procedure id. g_handlerId is 0 until main has registered
// g_handler, so nothing may ask for an address before that.
HB_HANDLER_INFO Address(uint32_t procId)
{
    return HB_HANDLER_INFO{procId, g_handlerId};
}

// A thread with a message loop that owns the application's main window.
class GuiThread
{
public:
    // Returns only after the new thread has set m_window and m_threadId and signalled ready, so
    // Window() and the destructor can read both from another thread without a lock.
    GuiThread()
    {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, ready] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"HarborBusBenchMain";
            RegisterClassW(&wc);
            m_window = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                       wc.hInstance, nullptr);
            m_app.SetMainWindow(m_window);
            m_threadId = GetCurrentThreadId();
            SetEvent(ready);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
            DestroyWindow(m_window);
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~GuiThread()
    {
        // WM_QUIT makes GetMessageW return 0, which ends the loop. The thread then destroys the
        // window itself, since Windows lets only the creating thread do that, and the join keeps
        // m_app alive until it has finished.
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_window; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        // Answered ahead of the bus's own check, so BareSendMessage pays for the message's way to
        // this thread and back and for no bus code.
        if (message == BareMessage)
            return 0;
        if (Harbor_Base::HB_Framework::HandleMarshalledCall(message, wParam, lParam, result))
            return result;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    AppFrame::Application m_app;
    std::thread m_thread;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
};

GuiThread* g_gui = nullptr;
IHBService* g_held = nullptr;
Target* g_target = nullptr;

void DirectVirtualCall(benchmark::State& state)
{
    long count = 0;
    Target* target = g_target;
    benchmark::DoNotOptimize(target);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(target); // a table the compiler cannot see through, as for a module
        benchmark::DoNotOptimize(target->Run(&count));
    }
    benchmark::DoNotOptimize(count);
}

// Registered twice, once plain and once on 1 to 8 threads. The counter is local, so the threads do
// not contend for it, and the items processed become the items_per_second that the throughput
// lines in main read.
void HeldServiceCall(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        g_held->Call(&count, nullptr);
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations());
}

void ServiceByName(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        Harbor_Base::CallServiceByName(L"Bench::Held", &count);
    benchmark::DoNotOptimize(count);
}

void EventFire(benchmark::State& state)
{
    const auto subscribers = static_cast<uint32_t>(state.range(0));
    ObjectPtr<IHBEvent> event;
    Framework().CreateEvent(event.Receive());
    // Ids 1 to n give n distinct addresses on the one handler, which ignores the id and so does
    // the same work for all of them. Subscribing stays outside the timed loop.
    for (uint32_t proc = 1; proc <= subscribers; ++proc)
    {
        const HB_HANDLER_INFO address = Address(proc);
        event->Subscribe(&address);
    }
    long count = 0;
    for (auto _ : state)
        event->Fire(&count, 0);
    benchmark::DoNotOptimize(count);
}

void WorkerRoundTrip(benchmark::State& state)
{
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HBCompletion completion{nullptr, done};
    const HB_HANDLER_INFO address = Address(1);
    for (auto _ : state)
    {
        // One completion and one auto-reset event serve all iterations: the wait uses up the
        // signal before the next Post, so round trips never overlap.
        Framework().Post(&address, nullptr, &completion);
        WaitForSingleObject(done, INFINITE);
    }
    CloseHandle(done);
}

void EventPingPong(benchmark::State& state)
{
    HANDLE ping = CreateEventW(nullptr, FALSE, FALSE, nullptr), pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> stop{false};
    std::thread partner([&] {
        for (;;)
        {
            WaitForSingleObject(ping, INFINITE);
            if (stop)
                return;
            SetEvent(pong);
        }
    });
    for (auto _ : state)
    {
        SetEvent(ping);
        WaitForSingleObject(pong, INFINITE);
    }
    // The flag goes up before the last ping, so the partner wakes, sees it and returns without a
    // pong. In the other order it could read the old value, go back to waiting for a ping that
    // never comes, and hang the join.
    stop = true;
    SetEvent(ping);
    partner.join();
    CloseHandle(ping);
    CloseHandle(pong);
}

void MarshalledCall(benchmark::State& state)
{
    const HB_HANDLER_INFO address = Address(1);
    for (auto _ : state)
        Framework().SendHandlerCall(&address, nullptr);
}

void BareSendMessage(benchmark::State& state)
{
    const HWND window = g_gui->Window();
    for (auto _ : state)
        SendMessageW(window, BareMessage, 0, 0);
}

BENCHMARK(DirectVirtualCall);
BENCHMARK(HeldServiceCall);
BENCHMARK(ServiceByName);
BENCHMARK(EventFire)->Arg(1)->Arg(8)->Arg(64);
// Wall time is used where the measuring thread mostly waits for another one; its CPU time would
// leave the waiting out.
BENCHMARK(WorkerRoundTrip)->UseRealTime();
BENCHMARK(EventPingPong)->UseRealTime();
BENCHMARK(MarshalledCall)->UseRealTime();
BENCHMARK(BareSendMessage)->UseRealTime();
BENCHMARK(HeldServiceCall)->ThreadRange(1, 8)->UseRealTime(); // throughput scaling

// Keeps every benchmark's time per iteration (ns) and throughput while printing as usual: the
// median of the repetitions when there are several, else the one run.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    // Takes single runs and medians and drops the other aggregates, such as mean and stddev. A
    // median replaces what single runs stored under the same name, and m_fromMedian stops later
    // single runs from overwriting it.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            if (!median && m_fromMedian.count(name))
                continue;
            if (median)
                m_fromMedian.insert(name);
            // Aggregates hold their statistic as the accumulated time of one iteration.
            const double iterations = median ? 1.0 : static_cast<double>(run.iterations);
            // The library puts "real_time" into the name of a benchmark registered with
            // UseRealTime, so the name decides between wall and CPU time. The factor 1e9 turns
            // seconds into nanoseconds.
            const bool realTime = name.find("real_time") != std::string::npos;
            m_ns[name] = 1e9 * (realTime ? run.real_accumulated_time : run.cpu_accumulated_time) / iterations;
            auto items = run.counters.find("items_per_second");
            if (items != run.counters.end())
                m_rate[name] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Ns(const std::string& name) const { return Find(m_ns, name); }
    double Rate(const std::string& name) const { return Find(m_rate, name); }

private:
    // A name with no recorded run gives 0.0, so a filtered run still reaches the end of the
    // report, but ratios that involve an absent benchmark mean nothing.
    static double Find(const std::map<std::string, double>& map, const std::string& name)
    {
        auto it = map.find(name);
        return it == map.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_ns, m_rate;
    std::set<std::string> m_fromMedian;
};

void PrintRatio(const char* what, double ratio, double target)
{
    std::printf("%-58s %8.2f  (target at most %.2f: %s)\n", what, ratio, target, ratio <= target ? "met" : "missed");
}
} // namespace

int main(int argc, char** argv)
{
    Harbor_Base::WorkerThread::Instance().Start();
    Framework().RegisterHandler(&g_handler, &g_handlerId);
    const HB_HANDLER_INFO held = Address(1);
    Framework().CreateService(L"Bench::Held", &held, &g_held);
    CountingTarget target;
    g_target = &target;
    GuiThread gui;
    g_gui = &gui;

    // The machine is shared: the ratios come from medians of repeated runs unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays, because Initialize takes char** rather than const strings. They are
    // appended after the caller's own arguments, and only when none of those begins with
    // "--benchmark_repetitions".
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!repetitionsGiven)
    {
        args.push_back(repetitions);
        args.push_back(aggregatesOnly);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double direct = reporter.Ns("DirectVirtualCall"), heldCall = reporter.Ns("HeldServiceCall");
    std::printf("\nRatios (same run):\n");
    PrintRatio("held service call / direct __cdecl virtual call", heldCall / direct, 15.0);
    for (int n : {1, 8, 64})
    {
        const std::string label = "event fire per subscriber (" + std::to_string(n) + ") / held service call";
        // The time of a fire is split over its subscribers before the comparison: with 400 ns for
        // EventFire/8 and 40 ns for a held call, 400 / 8 / 40 gives 1.25, which is above 1.2 and
        // prints "missed".
        PrintRatio(label.c_str(), reporter.Ns("EventFire/" + std::to_string(n)) / n / heldCall, 1.2);
    }
    PrintRatio("service called by name / held service call", reporter.Ns("ServiceByName") / heldCall, 3.0);
    PrintRatio("worker round trip / bare two-thread event ping-pong",
               reporter.Ns("WorkerRoundTrip/real_time") / reporter.Ns("EventPingPong/real_time"), 1.5);
    PrintRatio("call marshalled to the GUI thread / bare cross-thread SendMessage",
               reporter.Ns("MarshalledCall/real_time") / reporter.Ns("BareSendMessage/real_time"), 1.3);
    // ThreadRange(1, 8) runs 1, 2, 4 and 8 threads, which are the names read here. A rate of 20
    // million calls per second on one thread and 60 million on four prints 3.00.
    const double one = reporter.Rate("HeldServiceCall/real_time/threads:1");
    for (int n : {2, 4, 8})
        std::printf("held service calls, throughput of %d threads / 1 thread       %8.2f\n", n,
                    reporter.Rate("HeldServiceCall/real_time/threads:" + std::to_string(n)) / one);

    benchmark::Shutdown();
    // The service is released before the handler it leads to is unregistered, and the worker is
    // stopped after both. gui is destroyed last, when main returns.
    g_held->Release();
    Framework().UnregisterHandler(g_handlerId);
    Harbor_Base::WorkerThread::Instance().Stop();
    Harbor_Base::WorkerThread::Instance().Wait();
    return 0;
}
