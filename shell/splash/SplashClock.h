#pragma once
// The time source of a splash's least display time: the system's tick count and Sleep, or a
// test's own clock.
#include <windows.h>

namespace Harbor_Base
{
class SplashClock
{
public:
    virtual DWORD Now() const = 0;          // milliseconds; wraps like the tick count
    virtual void Wait(DWORD milliseconds) const = 0;

    // The system's tick count and a sleep of the calling thread.
    static const SplashClock& System() noexcept;

protected:
    ~SplashClock() = default;
};
} // namespace Harbor_Base
