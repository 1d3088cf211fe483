// CPU time that the whole program spends while the device thread polls an idle handset (on the
// hook, no call) on its normal 40 ms period, against the wall time. Target: at most 2 percent of
// one core.
#include "device_test_support.h"
#include "devices/manager.h"
#include "testing/log_capture.h"

#include <benchmark/benchmark.h>

#include <boost/asio/executor_work_guard.hpp>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Kernel and user time summed over all threads of the process, so the loop and device threads
// count as well.
double process_cpu_seconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        // A FILETIME counts steps of 100 ns in two 32-bit halves: a low half of 25000000 with a
        // high half of 0 is 2.5 s.
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// The values double as the benchmark's arguments, 0 and 1.
enum handset { yealink, tarvel };

void idle_poll(benchmark::State& state)
{
    const auto model = static_cast<handset>(state.range(0));
    telebridge::testing::log_capture quiet_log;
    fake_hid::reset();
    auto yealink_state = std::make_shared<device_test::yealink_state>();
    if (model == yealink)
        device_test::add_yealink(yealink_state);
    else
        device_test::add_tarvel(0x6FB0);
    device_test::fake_sound_system sound;
    voip::scoped_sound_backend backend(device_test::make_handset_backend());

    for (auto _ : state) {
        telebridge::event_loop loop;
        // Keeps run() from returning while the loop has nothing queued.
        auto work = boost::asio::make_work_guard(loop);
        std::thread loop_thread([&] { loop.run(); });
        {
            audio_devices::manager devices(loop, sound);
            devices.init();
            // Waits, without a time limit, until a playing device is reported, so that the
            // start-up work stays out of the measurement.
            while (devices.playing_device().empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));

            // This thread only sleeps between the readings, so the CPU time comes from the others:
            // 0.05 s in 10 s would be 0.5 percent.
            const double cpu_before = process_cpu_seconds();
            const auto wall_before = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(10));
            const double cpu = process_cpu_seconds() - cpu_before;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
            const double percent = 100.0 * cpu / wall;
            state.counters["cpu_percent_of_one_core"] = percent;
            std::printf("%s idle poll: %.3f s CPU in %.3f s wall = %.2f %% of one core (target <= 2 %%)\n",
                        model == yealink ? "Yealink" : "Tarvel", cpu, wall, percent);
        }
        // The manager is already destroyed here, while its loop was still running. The thread must
        // be joined before its object goes out of scope, or the program would terminate.
        work.reset();
        loop.stop();
        loop_thread.join();
    }
    fake_hid::reset();
}

}  // namespace

// One iteration is enough, since each already averages over ten seconds.
BENCHMARK(idle_poll)->Arg(yealink)->Arg(tarvel)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
