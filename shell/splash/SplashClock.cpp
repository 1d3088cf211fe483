/*
 * Supplies the real clock: one shared object without state, built on first use, that reads and
 * sleeps in milliseconds.
 */
#include "splash/SplashClock.h"

namespace Harbor_Base
{
namespace
{
class SystemClock final : public SplashClock
{
public:
    DWORD Now() const override { return GetTickCount(); }
    void Wait(DWORD milliseconds) const override { Sleep(milliseconds); }
};
} // namespace

const SplashClock& SplashClock::System() noexcept
{
    static const SystemClock clock;
    return clock;
}
} // namespace Harbor_Base
