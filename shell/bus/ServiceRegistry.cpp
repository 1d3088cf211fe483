#include "bus/ServiceRegistry.h"

#include "bus/HandlerRegistry.h"
#include "bus/Locks.h"
#include "bus/Service.h"

#include "appframe/ModuleState.h"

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
    // Looked up before taking our lock: no two registry locks are held at once. A handler that
    // unregisters meanwhile leaves a closed entry, which answers 10 as an unbound service does.
    auto entry = HandlerRegistry::Instance().Find(address.handlerId);
    ExclusiveLock lock(m_lock);
    auto it = m_services.find(name);
    // A service whose count has reached 0 is on its way out; its name is free again.
    if (it != m_services.end() && it->second->Alive())
        return nullptr;
    auto* service = new HB_Service(std::wstring(name), address, std::move(entry));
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

HBSTATUS ServiceRegistry::CallByName(std::wstring_view name, void* argument) const noexcept
{
    HandlerEntry* entry = nullptr;
    HandlerEntry::Counter* counter = nullptr;
    HB_HANDLER_INFO address{};
    {
        SharedLock lock(m_lock);
        auto it = m_services.find(name);
        if (it == m_services.end() || !it->second->Alive())
            return HB_NOTFOUND;
        address = it->second->Address();
        if (address.handlerId == 0)
            return HB_NOHANDLER;
        entry = it->second->Entry();
        // Counted in while the service, and with it the entry, cannot go; from here on an
        // unregistration of the handler waits for this call.
        if (entry && !(counter = entry->TryEnter()))
            return HB_NOHANDLER;
    }
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    if (!counter)
        return HandlerRegistry::Instance().Call(address, argument);
    return entry->RunEntered(*counter, address.procId, argument);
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
