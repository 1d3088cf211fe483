#include "bus/EventRegistry.h"

#include "bus/Event.h"
#include "bus/Locks.h"

namespace Harbor_Base
{
EventRegistry& EventRegistry::Instance()
{
    // Never freed: events may be released from static destructors at exit.
    static EventRegistry* registry = new EventRegistry;
    return *registry;
}

HB_Event* EventRegistry::FindOrCreate(std::wstring_view name)
{
    ExclusiveLock lock(m_lock);
    auto it = m_events.find(name);
    if (it != m_events.end() && it->second->TryAddRef())
        return it->second;
    // Absent, or dying: the dying one leaves its entry alone once it sees it replaced.
    auto* event = new HB_Event(std::wstring(name), true);
    if (it != m_events.end())
        it->second = event;
    else
        m_events.emplace(std::wstring(name), event);
    return event;
}

void EventRegistry::DropHandler(uint32_t handlerId)
{
    // A dying event stays in the map, and so alive, until its Remove gets the exclusive lock.
    SharedLock lock(m_lock);
    for (auto& [name, event] : m_events)
        event->DropHandler(handlerId);
}

void EventRegistry::Remove(const HB_Event* event) noexcept
{
    ExclusiveLock lock(m_lock);
    auto it = m_events.find(event->Name());
    if (it != m_events.end() && it->second == event)
        m_events.erase(it);
}
} // namespace Harbor_Base
