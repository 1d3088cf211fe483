#pragma once
// One registered handler as the bus calls it: counts the calls under way, so that unregistering
// can wait until no other thread runs inside the handler before its owner frees it. The count is
// spread over per-thread shards so that threads calling one handler do not contend for one line.
#include <harbor/HBHandler.h>

#include <atomic>
#include <memory>

namespace Harbor_Base
{
class HandlerEntry
{
public:
    explicit HandlerEntry(IHBHandler* handler) noexcept : m_handler(handler) {}
    HandlerEntry(const HandlerEntry&) = delete;
    HandlerEntry& operator=(const HandlerEntry&) = delete;

    // Runs one procedure on the calling thread; 10 once the entry is closed. Every exception of
    // the procedure becomes a status: the exception's code, or 0xFFFF.
    HBSTATUS Call(uint32_t procId, void* argument, unsigned shard = ShardOfThisThread()) noexcept
    {
        Counter* counter = TryEnter(shard);
        if (!counter)
            return HB_NOHANDLER;
        return RunEntered(*counter, procId, argument);
    }

    struct alignas(64) Counter
    {
        std::atomic<uint32_t> calls{0};
    };

    // The calling thread's counter; a caller making many calls looks it up once.
    static unsigned ShardOfThisThread() noexcept { return (GetCurrentThreadId() >> 2) % Shards; }

    // Counts a call in. A caller that does so while the entry is known to be open (the registry,
    // under its lock) then runs the procedure with RunEntered, which counts the call out.
    Counter& Enter(unsigned shard = ShardOfThisThread()) noexcept
    {
        Counter& counter = m_counters[shard];
        counter.calls.fetch_add(1, std::memory_order_seq_cst);
        return counter;
    }
    // Counts a call in if the entry is open; null (and nothing counted) when it is closed.
    Counter* TryEnter(unsigned shard = ShardOfThisThread()) noexcept
    {
        Counter& counter = Enter(shard);
        if (m_open.load(std::memory_order_seq_cst))
            return &counter;
        counter.calls.fetch_sub(1, std::memory_order_release);
        return nullptr;
    }
    HBSTATUS RunEntered(Counter& counter, uint32_t procId, void* argument) noexcept;

    // No call starts after Close; calls that have started run on.
    void Close() noexcept { m_open.store(false, std::memory_order_seq_cst); }

    // For a closed entry: waits, while serving the calling thread's windows, until the only
    // calls still running are those of the calling thread itself (a handler unregistered from
    // inside its own procedure). The entry is then freed, or, when such a call is under way, when
    // that call has ended.
    static void Retire(std::shared_ptr<HandlerEntry> entry) noexcept;

private:
    static constexpr unsigned Shards = 16;
    uint32_t CallsUnderWay() const noexcept;

    // Read by every call, written once: apart from the counters.
    IHBHandler* const m_handler;
    std::atomic<bool> m_open{true};
    Counter m_counters[Shards];
};
} // namespace Harbor_Base
