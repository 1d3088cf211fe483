#pragma once
// The process's services by name.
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
    void UnbindHandler(uint32_t handlerId) const;
    // Called by a dying service: removes its entry if the name still maps to it.
    void Remove(const HB_Service* service) noexcept;

private:
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    std::map<std::wstring, HB_Service*, std::less<>> m_services;
};
} // namespace Harbor_Base
