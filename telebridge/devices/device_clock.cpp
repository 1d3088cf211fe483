#include "devices/device_clock.h"

#include <atomic>
#include <mutex>

namespace usb_devices {

namespace {

std::atomic<device_clock::rep> offset{0};
// The real time at which the clock was frozen; 0 while it runs.
std::atomic<device_clock::rep> frozen_at{0};

std::mutex& source_lock()
{
    static std::mutex m;
    return m;
}

std::function<std::tm()>& source()
{
    static std::function<std::tm()> s;
    return s;
}

}  // namespace

device_clock::time_point device_clock::now() noexcept
{
    const auto frozen = frozen_at.load();
    const auto real = frozen ? duration(frozen) : std::chrono::steady_clock::now().time_since_epoch();
    return time_point(real + duration(offset.load()));
}

void device_clock::advance(duration d) noexcept { offset.fetch_add(d.count()); }

void device_clock::freeze(bool frozen) noexcept
{
    if (!frozen) {
        // The time that stood still is added to the offset, so the clock never goes back.
        const auto held = frozen_at.exchange(0);
        if (held)
            offset.fetch_sub((std::chrono::steady_clock::now().time_since_epoch() - duration(held)).count());
        return;
    }
    if (!frozen_at.load())
        frozen_at.store(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::tm local_time_now()
{
    {
        std::lock_guard<std::mutex> g(source_lock());
        if (source())
            return source()();
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

void set_local_time_source(std::function<std::tm()> s)
{
    std::lock_guard<std::mutex> g(source_lock());
    source() = std::move(s);
}

}  // namespace usb_devices
