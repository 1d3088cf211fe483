#pragma once
// Services: a name bound to one procedure address.
#include "bus/DynObjectEx.h"
#include "bus/HandlerEntry.h"

#include <harbor/HBEvents.h>

#include <memory>
#include <string>

namespace Harbor_Base
{
class HB_Service final : public HB_DynObjectEx<IHBService>
{
public:
    // entry: the handler's entry as registered now, or null.
    HB_Service(std::wstring name, const HB_HANDLER_INFO& address, std::shared_ptr<HandlerEntry> entry);

    HBSTATUS __cdecl Call(void* argument, HBCompletion* completion) override;

    const std::wstring& Name() const noexcept { return m_name; }
    HB_HANDLER_INFO Address() const noexcept { return {m_procId, m_handlerId.load(std::memory_order_acquire)}; }
    // The handler's entry as registered when the service was made, or null.
    HandlerEntry* Entry() const noexcept { return m_entry.get(); }
    // The handler has unregistered: the service answers 10 from now on.
    void Unbind(uint32_t handlerId) noexcept;

private:
    ~HB_Service() override = default;
    void Destroy() override;

    const std::wstring m_name;
    const uint32_t m_procId;
    std::atomic<uint32_t> m_handlerId; // 0 once the handler has gone
    // The handler's entry as registered when the service was made, so that a held service is
    // called without a registry lookup; null when the handler was not registered then.
    const std::shared_ptr<HandlerEntry> m_entry;
};
} // namespace Harbor_Base
