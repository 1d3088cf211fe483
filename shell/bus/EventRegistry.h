#pragma once
// The process's named events by name.
#include "bus/Locks.h"

#include <map>
#include <string>
#include <string_view>

#include <windows.h>

namespace Harbor_Base
{
class HB_Event;

class EventRegistry
{
public:
    static EventRegistry& Instance();

    // The event of that name with a reference added, made when missing (or on its way out).
    HB_Event* FindOrCreate(std::wstring_view name);
    void DropHandler(uint32_t handlerId);
    // Called by a dying event: removes its entry if the name still maps to it.
    void Remove(const HB_Event* event) noexcept;

private:
    ReadWriteLock m_lock;
    std::map<std::wstring, HB_Event*, std::less<>> m_events;
};
} // namespace Harbor_Base
