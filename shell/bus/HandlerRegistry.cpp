#include "bus/HandlerRegistry.h"

#include "bus/Locks.h"

namespace Harbor_Base
{
HandlerRegistry& HandlerRegistry::Instance()
{
    // Never freed: handlers may unregister from static destructors at exit.
    static HandlerRegistry* registry = new HandlerRegistry(GetTickCount());
    return *registry;
}

uint32_t HandlerRegistry::Register(IHBHandler* handler)
{
    auto entry = std::make_shared<HandlerEntry>(handler);
    ExclusiveLock lock(m_lock);
    const uint32_t id = NextId(m_counter, [this](uint32_t candidate) { return m_handlers.count(candidate) != 0; });
    m_handlers.emplace(id, std::move(entry));
    return id;
}

std::shared_ptr<HandlerEntry> HandlerRegistry::Unregister(uint32_t handlerId)
{
    std::shared_ptr<HandlerEntry> entry;
    {
        ExclusiveLock lock(m_lock);
        auto it = m_handlers.find(handlerId);
        if (it == m_handlers.end())
            return nullptr;
        entry = std::move(it->second);
        m_handlers.erase(it);
    }
    entry->Close();
    return entry;
}

std::shared_ptr<HandlerEntry> HandlerRegistry::Find(uint32_t handlerId) const
{
    SharedLock lock(m_lock);
    auto it = m_handlers.find(handlerId);
    return it == m_handlers.end() ? nullptr : it->second;
}

HBSTATUS HandlerRegistry::Call(const HB_HANDLER_INFO& address, void* argument) noexcept
{
    HandlerEntry* entry;
    HandlerEntry::Counter* counter;
    {
        SharedLock lock(m_lock);
        auto it = m_handlers.find(address.handlerId);
        if (it == m_handlers.end())
            return HB_NOHANDLER;
        entry = it->second.get();
        // Counted in under the lock: Unregister, which erases under the exclusive lock, then
        // keeps the entry alive and waits for this call.
        counter = &entry->Enter();
    }
    return entry->RunEntered(*counter, address.procId, argument);
}
} // namespace Harbor_Base
