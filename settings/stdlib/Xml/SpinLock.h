#pragma once
// A lock for sections of a few instructions that are almost never contended: taking and
// leaving it are one interlocked operation each, and it needs no set-up or tear-down, which
// matters for objects made and freed once per element read. Not recursive.
#include <windows.h>

namespace Harbor::StdLib::Xml
{
class SpinLock
{
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void Lock() noexcept
    {
        for (unsigned spins = 0; InterlockedExchange(&m_held, 1) != 0; ++spins)
        {
            // A holder that was preempted needs the processor back, so stop spinning soon.
            if (spins < 64)
                YieldProcessor();
            else
                SwitchToThread();
        }
    }
    void Unlock() noexcept { InterlockedExchange(&m_held, 0); }

private:
    volatile LONG m_held = 0;
};

class SpinLockGuard
{
public:
    explicit SpinLockGuard(SpinLock& lock) noexcept : m_lock(lock) { m_lock.Lock(); }
    ~SpinLockGuard() { m_lock.Unlock(); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

private:
    SpinLock& m_lock;
};
} // namespace Harbor::StdLib::Xml
