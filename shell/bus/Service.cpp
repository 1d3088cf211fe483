/*
 * Binds a name to one procedure address and answers calls to it: with a completion the call goes
 * to the framework's Post, without one it runs on the calling thread.
 */
#include "bus/Service.h"

#include "bus/Framework.h"
#include "bus/HandlerRegistry.h"
#include "bus/ServiceRegistry.h"

#include "appframe/ModuleState.h"

namespace Harbor_Base
{
HB_Service::HB_Service(std::wstring name, const HB_HANDLER_INFO& address, std::shared_ptr<HandlerEntry> entry)
    : m_name(std::move(name)), m_procId(address.procId), m_handlerId(address.handlerId), m_entry(std::move(entry))
{
}

void HB_Service::Destroy()
{
    // Out of the map before the memory goes, since lookups there dereference the stored pointer
    // under the registry's lock.
    ServiceRegistry::Instance().Remove(this);
    delete this;
}

void HB_Service::Unbind(uint32_t handlerId) noexcept
{
    // Changes the id only if it equals the one given: unregistering handler 7 leaves a service
    // bound to handler 9 alone.
    m_handlerId.compare_exchange_strong(handlerId, 0, std::memory_order_acq_rel);
}

HBSTATUS __cdecl HB_Service::Call(void* argument, HBCompletion* completion)
{
    const HB_HANDLER_INFO address = Address();
    if (address.handlerId == 0)
        return HB_NOHANDLER;
    if (completion)
        return Framework().Post(&address, argument, completion);
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    return m_entry ? m_entry->Call(address.procId, argument) : HandlerRegistry::Instance().Call(address, argument);
}
} // namespace Harbor_Base
