#pragma once
// The bus's registry lock: many readers or one writer. Every hold is a few map operations that call
// nothing, so a waiter spins, yielding; a reader's hold is two uncontended atomic additions, where
// the slim reader/writer lock of the Windows API costs about four times as much under Wine.
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace Harbor_Base
{
class ReadWriteLock
{
public:
    void LockShared() noexcept
    {
        for (unsigned round = 0;; ++round)
        {
            if ((m_state.fetch_add(Reader, std::memory_order_acquire) & Writer) == 0)
                return;
            m_state.fetch_sub(Reader, std::memory_order_relaxed); // a writer holds or waits: step back
            while (m_state.load(std::memory_order_relaxed) & Writer)
                Backoff(round++);
        }
    }
    void UnlockShared() noexcept { m_state.fetch_sub(Reader, std::memory_order_release); }

    void Lock() noexcept
    {
        unsigned round = 0;
        for (uint32_t state = m_state.load(std::memory_order_relaxed);; Backoff(round++))
        {
            state &= ~Writer;
            if (m_state.compare_exchange_weak(state, state | Writer, std::memory_order_acquire))
                break;
        }
        // New readers now step back; wait for those inside to leave.
        while ((m_state.load(std::memory_order_acquire) & ~Writer) != 0)
            Backoff(round++);
    }
    void Unlock() noexcept { m_state.fetch_and(~Writer, std::memory_order_release); }

private:
    static constexpr uint32_t Writer = 1, Reader = 2;

    static void Backoff(unsigned round) noexcept
    {
        if (round < 32)
            YieldProcessor();
        else
            Sleep(round < 256 ? 0 : 1);
    }

    std::atomic<uint32_t> m_state{0};
};

class ExclusiveLock
{
public:
    explicit ExclusiveLock(ReadWriteLock& lock) noexcept : m_lock(lock) { m_lock.Lock(); }
    ~ExclusiveLock() { m_lock.Unlock(); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    ReadWriteLock& m_lock;
};

class SharedLock
{
public:
    explicit SharedLock(ReadWriteLock& lock) noexcept : m_lock(lock) { m_lock.LockShared(); }
    ~SharedLock() { m_lock.UnlockShared(); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    ReadWriteLock& m_lock;
};
} // namespace Harbor_Base
