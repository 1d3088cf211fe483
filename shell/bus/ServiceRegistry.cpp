#include "bus/ServiceRegistry.h"

#include "bus/Locks.h"
#include "bus/Service.h"

namespace Harbor_Base
{
ServiceRegistry& ServiceRegistry::Instance()
{
    // Never freed: services may be released from static destructors at exit.
    static ServiceRegistry* registry = new ServiceRegistry;
    return *registry;
}

HB_Service* ServiceRegistry::Create(std::wstring_view name, const HB_HANDLER_INFO& address)
{
    ExclusiveLock lock(m_lock);
    auto it = m_services.find(name);
    // A service whose count has reached 0 is on its way out; its name is free again.
    if (it != m_services.end() && it->second->Alive())
        return nullptr;
    auto* service = new HB_Service(std::wstring(name), address);
    if (it != m_services.end())
        it->second = service;
    else
        m_services.emplace(std::wstring(name), service);
    return service;
}

HB_Service* ServiceRegistry::Find(std::wstring_view name) const
{
    SharedLock lock(m_lock);
    auto it = m_services.find(name);
    return it != m_services.end() && it->second->TryAddRef() ? it->second : nullptr;
}

void ServiceRegistry::UnbindHandler(uint32_t handlerId) const
{
    SharedLock lock(m_lock);
    for (const auto& [name, service] : m_services)
        service->Unbind(handlerId);
}

void ServiceRegistry::Remove(const HB_Service* service) noexcept
{
    ExclusiveLock lock(m_lock);
    auto it = m_services.find(service->Name());
    if (it != m_services.end() && it->second == service)
        m_services.erase(it);
}
} // namespace Harbor_Base
