/*
 * Passes a module's framework calls on to the shell's framework and keeps a record of the handlers
 * and message hooks that are registered on the way. Registering adds to the two sets,
 * unregistering takes away, and Revoke empties them and undoes what is left. The sets are shared
 * between threads under m_lock, which is held only while a set is touched and not during a call to
 * the target.
 */
#include "modules/ModuleFramework.h"

#include "bus/Locks.h"

namespace Harbor_Base
{
void ModuleFramework::Revoke() noexcept
{
    // Swapping leaves the members empty, so a second Revoke finds nothing to do. Holding m_lock
    // over the calls below could deadlock: a running call that unregisters something needs the
    // same lock.
    std::set<uint32_t> handlers;
    std::set<IHBMessageHook*> hooks;
    {
        ExclusiveLock lock(m_lock);
        handlers.swap(m_handlers);
        hooks.swap(m_hooks);
    }
    // Outside the lock: the bus waits here for calls still running, which may call back in.
    for (IHBMessageHook* hook : hooks)
        m_target.RemoveMessageHook(hook);
    for (uint32_t id : handlers)
        m_target.UnregisterHandler(id);
}

HBSTATUS __cdecl ModuleFramework::RegisterHandler(IHBHandler* handler, uint32_t* handlerId)
{
    if (!handlerId)
        return m_target.RegisterHandler(handler, handlerId);   // refused, as without this view
    // The id goes into a local first; the caller's variable is set only once the handler is both
    // registered and remembered.
    uint32_t id = 0;
    const HBSTATUS status = m_target.RegisterHandler(handler, &id);
    if (status == HB_OK)
    {
        try
        {
            ExclusiveLock lock(m_lock);
            m_handlers.insert(id);
        }
        catch (...)
        {
            // Not remembered, so not left behind either: take it off again.
            m_target.UnregisterHandler(id);
            return HB_FAIL;
        }
        *handlerId = id;
    }
    return status;
}

HBSTATUS __cdecl ModuleFramework::UnregisterHandler(uint32_t handlerId)
{
    // The target is called before the lock is taken, as it may wait for running calls. The id is
    // forgotten whatever the status, and erasing an unknown id does nothing.
    const HBSTATUS status = m_target.UnregisterHandler(handlerId);
    ExclusiveLock lock(m_lock);
    m_handlers.erase(handlerId);
    return status;
}

HBSTATUS __cdecl ModuleFramework::AddMessageHook(IHBMessageHook* hook)
{
    const HBSTATUS status = m_target.AddMessageHook(hook);
    if (status == HB_OK)
    {
        // Inserting may run out of memory. The hook is then removed again, because Revoke would
        // not know of it and the bus would keep a pointer into the module.
        try
        {
            ExclusiveLock lock(m_lock);
            m_hooks.insert(hook);
        }
        catch (...)
        {
            m_target.RemoveMessageHook(hook);
            return HB_FAIL;
        }
    }
    return status;
}

HBSTATUS __cdecl ModuleFramework::RemoveMessageHook(IHBMessageHook* hook)
{
    const HBSTATUS status = m_target.RemoveMessageHook(hook);
    ExclusiveLock lock(m_lock);
    m_hooks.erase(hook);
    return status;
}

// From here down the methods only forward: arguments and status pass through unchanged. Nothing is
// recorded, so Revoke does not touch what is created through them.
HBSTATUS __cdecl ModuleFramework::CreateService(const wchar_t* name, const HB_HANDLER_INFO* address, IHBService** service)
{
    return m_target.CreateService(name, address, service);
}

HBSTATUS __cdecl ModuleFramework::GetService(const wchar_t* name, IHBService** service)
{
    return m_target.GetService(name, service);
}

HBSTATUS __cdecl ModuleFramework::Reserved()
{
    return m_target.Reserved();
}

HBSTATUS __cdecl ModuleFramework::GetEvent(const wchar_t* name, IHBEvent** event)
{
    return m_target.GetEvent(name, event);
}

HBSTATUS __cdecl ModuleFramework::PostObjectCall(IHBDynamicObject* object, void* argument, HBCompletion* completion)
{
    return m_target.PostObjectCall(object, argument, completion);
}

HBSTATUS __cdecl ModuleFramework::PostObjectCallAlt(IHBDynamicObject* object, void* argument, HBCompletion* completion)
{
    return m_target.PostObjectCallAlt(object, argument, completion);
}

HBSTATUS __cdecl ModuleFramework::PostHandlerCall(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion)
{
    return m_target.PostHandlerCall(address, argument, completion);
}

HBSTATUS __cdecl ModuleFramework::SendObjectCall(IHBDynamicObject* object, void* argument)
{
    return m_target.SendObjectCall(object, argument);
}

HBSTATUS __cdecl ModuleFramework::SendObjectCallAlt(IHBDynamicObject* object, void* argument)
{
    return m_target.SendObjectCallAlt(object, argument);
}

HBSTATUS __cdecl ModuleFramework::SendHandlerCall(const HB_HANDLER_INFO* address, void* argument)
{
    return m_target.SendHandlerCall(address, argument);
}

HBSTATUS __cdecl ModuleFramework::Post(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion)
{
    return m_target.Post(address, argument, completion);
}

HBSTATUS __cdecl ModuleFramework::CallHandler(const HB_HANDLER_INFO* address, void* argument)
{
    return m_target.CallHandler(address, argument);
}

HBSTATUS __cdecl ModuleFramework::CreateLongOperation(IHBLongOperationSink** sink)
{
    return m_target.CreateLongOperation(sink);
}

HBSTATUS __cdecl ModuleFramework::CreateEvent(IHBEvent** event)
{
    return m_target.CreateEvent(event);
}

HBSTATUS __cdecl ModuleFramework::IsMainWindowVisible()
{
    return m_target.IsMainWindowVisible();
}
} // namespace Harbor_Base
