#pragma once
// One registered handler as the bus calls it: counts the calls under way, so that unregistering
// can wait until no other thread runs inside the handler before its owner frees it.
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
    HBSTATUS Call(uint32_t procId, void* argument) noexcept
    {
        m_calls.fetch_add(1, std::memory_order_seq_cst);
        if (!m_open.load(std::memory_order_seq_cst))
        {
            m_calls.fetch_sub(1, std::memory_order_release);
            return HB_NOHANDLER;
        }
        return RunEntered(procId, argument);
    }

    // For a caller that has counted itself in while the entry was known to be open (the registry,
    // under its lock): runs the procedure and counts the call out.
    void Enter() noexcept { m_calls.fetch_add(1, std::memory_order_seq_cst); }
    HBSTATUS RunEntered(uint32_t procId, void* argument) noexcept;

    // No call starts after Close; calls that have started run on.
    void Close() noexcept { m_open.store(false, std::memory_order_seq_cst); }

    // For a closed entry: waits, while serving the calling thread's windows, until the only
    // calls still running are those of the calling thread itself (a handler unregistered from
    // inside its own procedure). The entry is then freed, or, when such a call is under way, when
    // that call has ended.
    static void Retire(std::shared_ptr<HandlerEntry> entry) noexcept;

private:
    IHBHandler* const m_handler;
    std::atomic<uint32_t> m_calls{0};
    std::atomic<bool> m_open{true};
};
} // namespace Harbor_Base
