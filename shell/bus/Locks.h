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

inline void LockExclusive(ReadWriteLock& lock) noexcept { lock.Lock(); }
inline void UnlockExclusive(ReadWriteLock& lock) noexcept { lock.Unlock(); }
inline void LockShared(ReadWriteLock& lock) noexcept { lock.LockShared(); }
inline void UnlockShared(ReadWriteLock& lock) noexcept { lock.UnlockShared(); }
inline void LockExclusive(SRWLOCK& lock) noexcept { AcquireSRWLockExclusive(&lock); }
inline void UnlockExclusive(SRWLOCK& lock) noexcept { ReleaseSRWLockExclusive(&lock); }
inline void LockShared(SRWLOCK& lock) noexcept { AcquireSRWLockShared(&lock); }
inline void UnlockShared(SRWLOCK& lock) noexcept { ReleaseSRWLockShared(&lock); }

// Scoped holds of either lock.
template <class Lock>
class ExclusiveLock
{
public:
    explicit ExclusiveLock(Lock& lock) noexcept : m_lock(lock) { LockExclusive(m_lock); }
    ~ExclusiveLock() { UnlockExclusive(m_lock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    Lock& m_lock;
};

template <class Lock>
class SharedLock
{
public:
    explicit SharedLock(Lock& lock) noexcept : m_lock(lock) { LockShared(m_lock); }
    ~SharedLock() { UnlockShared(m_lock); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    Lock& m_lock;
};
} // namespace Harbor_Base
