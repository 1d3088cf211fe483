#pragma once
// The framework as one module sees it: every call goes on to the shell's framework, and the
// handlers and message hooks that the module registers through it are remembered, so that
// whatever the module leaves registered can be taken off the bus before its code is unloaded.
#include <harbor/HBFramework.h>

#include <cstdint>
#include <set>

namespace Harbor_Base
{
class ModuleFramework final : public IHBFramework
{
public:
    explicit ModuleFramework(IHBFramework& target) noexcept : m_target(target) {}
    ModuleFramework(const ModuleFramework&) = delete;
    ModuleFramework& operator=(const ModuleFramework&) = delete;

    // Unregisters the handlers and removes the hooks the module has left on the bus. The bus
    // answers only once no call into them is running, so the module's code may go afterwards.
    void Revoke() noexcept;

    HBSTATUS __cdecl CreateService(const wchar_t* name, const HB_HANDLER_INFO* address, IHBService** service) override;
    HBSTATUS __cdecl GetService(const wchar_t* name, IHBService** service) override;
    HBSTATUS __cdecl Reserved() override;
    HBSTATUS __cdecl GetEvent(const wchar_t* name, IHBEvent** event) override;
    HBSTATUS __cdecl RegisterHandler(IHBHandler* handler, uint32_t* handlerId) override;
    HBSTATUS __cdecl UnregisterHandler(uint32_t handlerId) override;
    HBSTATUS __cdecl AddMessageHook(IHBMessageHook* hook) override;
    HBSTATUS __cdecl RemoveMessageHook(IHBMessageHook* hook) override;
    HBSTATUS __cdecl PostObjectCall(IHBDynamicObject* object, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl PostObjectCallAlt(IHBDynamicObject* object, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl PostHandlerCall(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl SendObjectCall(IHBDynamicObject* object, void* argument) override;
    HBSTATUS __cdecl SendObjectCallAlt(IHBDynamicObject* object, void* argument) override;
    HBSTATUS __cdecl SendHandlerCall(const HB_HANDLER_INFO* address, void* argument) override;
    HBSTATUS __cdecl Post(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl CallHandler(const HB_HANDLER_INFO* address, void* argument) override;
    HBSTATUS __cdecl CreateLongOperation(IHBLongOperationSink** sink) override;
    HBSTATUS __cdecl CreateEvent(IHBEvent** event) override;
    HBSTATUS __cdecl IsMainWindowVisible() override;

private:
    IHBFramework& m_target;
    SRWLOCK m_lock = SRWLOCK_INIT;   // modules register from any thread
    std::set<uint32_t> m_handlers;
    std::set<IHBMessageHook*> m_hooks;
};
} // namespace Harbor_Base
