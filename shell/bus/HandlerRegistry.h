#pragma once
// The process's handlers by id.
#include "bus/HandlerEntry.h"
#include "bus/Locks.h"

#include <memory>
#include <unordered_map>

namespace Harbor_Base
{
class HandlerRegistry
{
public:
    // Ids are handed out from the counter on; the process's registry starts at the tick count so
    // that ids differ from run to run.
    explicit HandlerRegistry(uint32_t counter) noexcept : m_counter(counter) {}
    HandlerRegistry(const HandlerRegistry&) = delete;
    HandlerRegistry& operator=(const HandlerRegistry&) = delete;

    static HandlerRegistry& Instance();

    // The id rule: the counter's value unless it is 0 or taken, else the next number after it
    // that is neither; the counter is left one past the id.
    template <class IsTaken>
    static uint32_t NextId(uint32_t& counter, IsTaken&& taken)
    {
        for (;;)
        {
            if (counter == 0)
                counter = 1;
            const uint32_t candidate = counter++;
            if (!taken(candidate))
                return candidate;
        }
    }

    // The next free non-zero id at or after the counter; one object registered twice has two ids.
    uint32_t Register(IHBHandler* handler);
    // Removes and closes the entry; null when the id is not registered. The caller waits for the
    // calls still under way through the entry.
    std::shared_ptr<HandlerEntry> Unregister(uint32_t handlerId);
    std::shared_ptr<HandlerEntry> Find(uint32_t handlerId) const;
    // 10 when the id is not registered; otherwise the procedure's status.
    HBSTATUS Call(const HB_HANDLER_INFO& address, void* argument) noexcept;

private:
    mutable ReadWriteLock m_lock;
    std::unordered_map<uint32_t, std::shared_ptr<HandlerEntry>> m_handlers;
    uint32_t m_counter;
};
} // namespace Harbor_Base
