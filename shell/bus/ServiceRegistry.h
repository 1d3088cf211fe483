#pragma once
// The process's services by name.
#include "bus/Locks.h"

#include <harbor/HBHandler.h>

#include <map>
#include <string>
#include <string_view>

namespace Harbor_Base
{
class HB_Service;

class ServiceRegistry
{
public:
    static ServiceRegistry& Instance();

    // Null when a live service has the name already.
    HB_Service* Create(std::wstring_view name, const HB_HANDLER_INFO& address);
    // The service with a reference added, or null.
    HB_Service* Find(std::wstring_view name) const;
    // A synchronous call of the named service, as finding it and calling it would answer (3 when
    // there is none), without taking a reference: the call is counted into the service's handler
    // while the lock keeps the service alive.
    HBSTATUS CallByName(std::wstring_view name, void* argument) const noexcept;
    void UnbindHandler(uint32_t handlerId) const;
    // Called by a dying service: removes its entry if the name still maps to it.
    void Remove(const HB_Service* service) noexcept;

private:
    mutable ReadWriteLock m_lock;
    std::map<std::wstring, HB_Service*, std::less<>> m_services;
};
} // namespace Harbor_Base
