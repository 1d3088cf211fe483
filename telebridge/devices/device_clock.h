#pragma once
// The clocks of the handset classes: a steady clock for debouncing, the backlight countdown and
// call times, and the local wall clock of the display. Tests move both.

#include <chrono>
#include <ctime>
#include <functional>

namespace usb_devices {

struct device_clock {
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<device_clock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;
    // Moves the clock forward, for tests that step through time without waiting.
    static void advance(duration d) noexcept;
    // For such tests: while frozen, real time does not move the clock, only advance does.
    static void freeze(bool frozen) noexcept;
};

// Local time of day in whole seconds; replaceable for tests (null puts the system clock back).
std::tm local_time_now();
void set_local_time_source(std::function<std::tm()> source);

}  // namespace usb_devices
