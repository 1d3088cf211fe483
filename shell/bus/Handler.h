#pragma once
// The server side of the bus for the shell's own classes: member functions of an owning class T as
// numbered procedures of one registered handler, published as services, subscribed to events, and
// commands and command-state updates dispatched by id.
//
// Destruction unregisters the handler and waits until no other thread runs one of its procedures;
// the waiting thread keeps serving its windows. That happens in the templates' destructors, after
// T's own members are gone: a T whose procedures use its members calls Unregister() first in its
// own destructor.
#include "bus/Framework.h"
#include "bus/ObjectPtr.h"

#include "appframe/ModuleState.h"
#include "stdlib/Exception.h"

#include <harbor/HBBuiltIns.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace Harbor::StdLib
{
// One numbered procedure of T.
template <class T>
class BaseProc_Stub
{
public:
    explicit BaseProc_Stub(uint32_t number) noexcept : m_number(number) {}
    virtual ~BaseProc_Stub() = default;
    BaseProc_Stub(const BaseProc_Stub&) = delete;
    BaseProc_Stub& operator=(const BaseProc_Stub&) = delete;

    virtual HBSTATUS Invoke(T& /*owner*/, void* /*argument*/) { return HB_NOTIMPL; }
    uint32_t Number() const noexcept { return m_number; }

private:
    const uint32_t m_number;
};

// A member taking its argument as a pointer to P.
template <class T, class P>
class Proc_Stub final : public BaseProc_Stub<T>
{
public:
    using Member = HBSTATUS (T::*)(P*);
    Proc_Stub(uint32_t number, Member member) noexcept : BaseProc_Stub<T>(number), m_member(member) {}
    HBSTATUS Invoke(T& owner, void* argument) override { return (owner.*m_member)(static_cast<P*>(argument)); }

private:
    const Member m_member;
};

// A member without argument; the argument is ignored.
template <class T>
class Proc_Stub_VOID final : public BaseProc_Stub<T>
{
public:
    using Member = HBSTATUS (T::*)();
    Proc_Stub_VOID(uint32_t number, Member member) noexcept : BaseProc_Stub<T>(number), m_member(member) {}
    HBSTATUS Invoke(T& owner, void*) override { return (owner.*m_member)(); }

private:
    const Member m_member;
};

template <class T>
class Handler : public IHBHandler
{
public:
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    // 1 for a number without procedure; an exception of the procedure becomes its status
    // (Exception's code, else 0xFFFF).
    HBSTATUS __cdecl Call(uint32_t procId, void* argument) override
    {
        const Table* table = m_table.load(std::memory_order_acquire);
        if (!table)
            return HB_NOTIMPL;
        auto it = std::lower_bound(table->begin(), table->end(), procId,
                                   [](const BaseProc_Stub<T>* stub, uint32_t number) { return stub->Number() < number; });
        if (it == table->end() || (*it)->Number() != procId)
            return HB_NOTIMPL;
        try
        {
            return (*it)->Invoke(static_cast<T&>(*this), argument);
        }
        catch (const Exception& e)
        {
            return static_cast<HBSTATUS>(e.Code());
        }
        catch (...)
        {
            return HB_FAIL;
        }
    }

    // 0 until the first procedure has been added.
    uint32_t HandlerId() const noexcept { return m_handlerId; }

protected:
    Handler() = default;
    ~Handler() { Unregister(); }

    // Registers the handler with the first procedure. Throws the registration's status, or 2 when
    // the number is taken (the handler's procedures stay as they were).
    void AddProc(std::unique_ptr<BaseProc_Stub<T>> stub)
    {
        if (m_handlerId == 0)
        {
            uint32_t id = 0;
            const HBSTATUS status = Harbor_Base::Framework().RegisterHandler(this, &id);
            if (status != HB_OK)
                throw Exception(static_cast<std::int32_t>(status));
            m_handlerId = id;
        }
        // Calls may already arrive from other threads: they read the published table, which is
        // replaced by a new one, never changed; the old ones stay until the handler goes.
        const Table* current = m_table.load(std::memory_order_relaxed);
        auto table = std::make_unique<Table>();
        if (current)
            *table = *current;
        auto it = std::lower_bound(table->begin(), table->end(), stub->Number(),
                                   [](const BaseProc_Stub<T>* held, uint32_t number) { return held->Number() < number; });
        if (it != table->end() && (*it)->Number() == stub->Number())
            throw Exception(HB_EXISTS);
        table->insert(it, stub.get());
        m_stubs.reserve(m_stubs.size() + 1);
        m_tables.reserve(m_tables.size() + 1);
        m_stubs.push_back(std::move(stub));
        m_table.store(table.get(), std::memory_order_release);
        m_tables.push_back(std::move(table));
    }

    // Unregisters the handler (its named subscriptions go, its services answer 10) and returns
    // once no other thread runs one of its procedures; answers the framework's status. Called
    // again, it does nothing and answers 0.
    HBSTATUS Unregister() noexcept
    {
        if (m_handlerId == 0)
            return HB_OK;
        const HBSTATUS status = Harbor_Base::Framework().UnregisterHandler(m_handlerId);
        m_handlerId = 0;
        return status;
    }

private:
    using Table = std::vector<BaseProc_Stub<T>*>; // by number
    std::vector<std::unique_ptr<BaseProc_Stub<T>>> m_stubs;
    std::vector<std::unique_ptr<Table>> m_tables; // every table published, the current one last
    std::atomic<const Table*> m_table{nullptr};
    uint32_t m_handlerId = 0;
};

template <class T>
class HandlerEx : public Handler<T>
{
protected:
    HandlerEx() = default;
    ~HandlerEx()
    {
        this->Unregister();
        m_services.clear();
        m_events.clear();
    }

    // The member as the next numbered procedure, published under the name; the caller's reference
    // comes back. Throws 2 when the name exists.
    template <class P>
    Harbor_Base::ObjectPtr<IHBService> PublishService(const wchar_t* name, HBSTATUS (T::*member)(P*))
    {
        return Publish(name, AddNext<Proc_Stub<T, P>>(member));
    }
    Harbor_Base::ObjectPtr<IHBService> PublishService(const wchar_t* name, HBSTATUS (T::*member)())
    {
        return Publish(name, AddNext<Proc_Stub_VOID<T>>(member));
    }

    // The member as the next numbered procedure, subscribed to the named event, which is kept.
    template <class P>
    void SubscribeEvent(const wchar_t* name, HBSTATUS (T::*member)(P*))
    {
        Subscribe(name, AddNext<Proc_Stub<T, P>>(member));
    }
    void SubscribeEvent(const wchar_t* name, HBSTATUS (T::*member)())
    {
        Subscribe(name, AddNext<Proc_Stub_VOID<T>>(member));
    }

private:
    template <class Stub, class Member>
    uint32_t AddNext(Member member)
    {
        const uint32_t number = ++m_procCounter;
        this->AddProc(std::make_unique<Stub>(number, member));
        return number;
    }

    Harbor_Base::ObjectPtr<IHBService> Publish(const wchar_t* name, uint32_t number)
    {
        const HB_HANDLER_INFO address{number, this->HandlerId()};
        Harbor_Base::ObjectPtr<IHBService> service;
        const HBSTATUS status = Harbor_Base::Framework().CreateService(name, &address, service.Receive());
        if (status != HB_OK)
            throw Exception(static_cast<std::int32_t>(status));
        m_services.push_back(service);
        return service;
    }

    void Subscribe(const wchar_t* name, uint32_t number)
    {
        const HB_HANDLER_INFO address{number, this->HandlerId()};
        Harbor_Base::ObjectPtr<IHBEvent> event;
        HBSTATUS status = Harbor_Base::Framework().GetEvent(name, event.Receive());
        if (status == HB_OK)
            status = event->Subscribe(&address);
        if (status != HB_OK)
            throw Exception(static_cast<std::int32_t>(status));
        m_events.push_back(std::move(event));
    }

    uint32_t m_procCounter = 0;
    std::vector<Harbor_Base::ObjectPtr<IHBEvent>> m_events;
    std::vector<Harbor_Base::ObjectPtr<IHBService>> m_services;
};

template <class T>
class HandlerCmd : public HandlerEx<T>
{
protected:
    using Command = HBSTATUS (T::*)();
    using Update = void (T::*)(IHBCmdUI*);

    // Procedure 1 answers "BuiltIn::OnCommand", procedure 2 "BuiltIn::OnUpdateCmdUI".
    HandlerCmd()
    {
        this->template SubscribeEvent<Harbor::Command_Param>(L"BuiltIn::OnCommand", &HandlerCmd::OnCommandEvent);
        this->template SubscribeEvent<Harbor::UpdateCmdUI_Param>(L"BuiltIn::OnUpdateCmdUI", &HandlerCmd::OnUpdateEvent);
    }
    ~HandlerCmd()
    {
        this->Unregister(); // no fire may read the maps while they go
        m_updates.clear();
        m_commands.clear();
    }

public:
    // Whether a command of T's map runs for the id.
    bool HandlesCommand(uint32_t commandId) const { return m_commands.count(commandId) != 0; }

protected:
    // Filled by T's constructor; an id entered twice throws 2.
    void AddCommand(uint32_t commandId, Command member) { Insert(m_commands, commandId, member); }
    void AddUpdate(uint32_t commandId, Update member) { Insert(m_updates, commandId, member); }

private:
    template <class Map, class Member>
    static void Insert(Map& map, uint32_t commandId, Member member)
    {
        if (!map.emplace(commandId, member).second)
            throw Exception(HB_EXISTS);
    }

    HBSTATUS OnCommandEvent(Harbor::Command_Param* param)
    {
        if (!param)
            return HB_OK;
        auto it = m_commands.find(param->commandId);
        if (it != m_commands.end())
        {
            AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
            (static_cast<T&>(*this).*(it->second))();
        }
        return HB_OK;
    }

    HBSTATUS OnUpdateEvent(Harbor::UpdateCmdUI_Param* param)
    {
        if (!param)
            return HB_OK;
        auto it = m_updates.find(param->commandId);
        if (it != m_updates.end())
        {
            AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
            (static_cast<T&>(*this).*(it->second))(param->cmdUI);
        }
        return HB_OK;
    }

    std::map<uint32_t, Command> m_commands;
    std::map<uint32_t, Update> m_updates;
};
} // namespace Harbor::StdLib
