#include "bus/Event.h"

#include "bus/EventRegistry.h"
#include "bus/Framework.h"
#include "bus/HandlerRegistry.h"
#include "bus/Locks.h"
#include "bus/WorkerThread.h"

#include "appframe/ModuleState.h"

#include <algorithm>
#include <new>

namespace Harbor_Base
{
namespace
{
bool Before(const HB_HANDLER_INFO& a, const HB_HANDLER_INFO& b) noexcept
{
    return a.procId != b.procId ? a.procId < b.procId : a.handlerId < b.handlerId;
}

bool Same(const HB_HANDLER_INFO& a, const HB_HANDLER_INFO& b) noexcept
{
    return a.procId == b.procId && a.handlerId == b.handlerId;
}
} // namespace

// A fire waiting in the worker's queue; it holds a reference to its event.
struct HB_Event::QueuedFire
{
    HB_Event* event;
    void* argument;

    static void Discard(void* record) noexcept
    {
        auto* fire = static_cast<QueuedFire*>(record);
        fire->event->Release();
        delete fire;
    }
};

HB_Event::HB_Event(std::wstring name, bool named) : m_name(std::move(name)), m_named(named) {}

HB_Event::~HB_Event()
{
    if (m_ownAddress.handlerId != 0)
        Framework().UnregisterHandler(m_ownAddress.handlerId);
    // Every fire held a reference: none is walking a snapshot now.
    delete m_snapshot.load();
    for (const Snapshot* snapshot : m_retired)
        delete snapshot;
}

void HB_Event::Destroy()
{
    if (m_named)
        EventRegistry::Instance().Remove(this);
    delete this;
}

HBSTATUS __cdecl HB_Event::Fire(void* argument, uint32_t async)
{
    if (!async)
    {
        // Held for the fire: a subscriber may release the last other reference.
        AddRef();
        FireNow(argument);
        Release();
        return HB_OK;
    }
    HB_HANDLER_INFO own;
    {
        // Under the lock, so that two first fires register the event once.
        ExclusiveLock lock(m_lock);
        if (m_ownAddress.handlerId == 0)
        {
            uint32_t id = 0;
            if (Framework().RegisterHandler(this, &id) != HB_OK || id == 0)
                return HB_REGFAILED;
            m_ownAddress = HB_HANDLER_INFO{1, id};
        }
        own = m_ownAddress;
    }
    auto* fire = new (std::nothrow) QueuedFire{this, argument};
    if (!fire)
        return HB_FAIL;
    AddRef();
    return WorkerThread::Instance().Post(HBWorkerJob{own, fire, nullptr, nullptr, &QueuedFire::Discard});
}

HBSTATUS __cdecl HB_Event::Call(uint32_t procId, void* argument)
{
    if (procId != 1)
        return HB_NOTIMPL;
    auto* fire = static_cast<QueuedFire*>(argument);
    FireNow(fire->argument);
    QueuedFire::Discard(fire); // may free this event
    return HB_OK;
}

void HB_Event::FireNow(void* argument) noexcept
{
    // Counted in before the snapshot is read, in one order with Publish's replace-then-check: a
    // replacement that sees no fire counted in cannot have been read by one.
    m_fires.fetch_add(1, std::memory_order_seq_cst);
    if (const Snapshot* snapshot = m_snapshot.load(std::memory_order_seq_cst))
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        HandlerRegistry& registry = HandlerRegistry::Instance();
        const unsigned shard = HandlerEntry::ShardOfThisThread();
        for (const Subscriber& subscriber : *snapshot)
        {
            if (subscriber.entry)
                subscriber.entry->Call(subscriber.address.procId, argument, shard);
            else
                registry.Call(subscriber.address, argument);
        }
    }
    // The last fire out frees what was replaced while fires ran.
    if (m_fires.fetch_sub(1, std::memory_order_seq_cst) == 1 && m_anyRetired.load(std::memory_order_seq_cst))
    {
        ExclusiveLock lock(m_lock);
        FreeRetiredIfIdle();
    }
}

void HB_Event::Publish(std::unique_ptr<Snapshot> next)
{
    m_retired.reserve(m_retired.size() + 1); // the only step that may fail, before any change
    if (const Snapshot* old = m_snapshot.exchange(next.release(), std::memory_order_seq_cst))
    {
        m_retired.push_back(old);
        m_anyRetired.store(true, std::memory_order_seq_cst);
    }
    FreeRetiredIfIdle();
}

void HB_Event::FreeRetiredIfIdle() noexcept
{
    if (m_retired.empty() || m_fires.load(std::memory_order_seq_cst) != 0)
        return;
    for (const Snapshot* snapshot : m_retired)
        delete snapshot;
    m_retired.clear();
    m_anyRetired.store(false, std::memory_order_seq_cst);
}

HBSTATUS __cdecl HB_Event::Subscribe(const HB_HANDLER_INFO* address)
{
    if (!address)
        return HB_INVALID;
    try
    {
        ExclusiveLock lock(m_lock);
        auto at = std::lower_bound(m_subscribers.begin(), m_subscribers.end(), *address, Before);
        if (at != m_subscribers.end() && Same(*at, *address))
            return HB_EXISTS;
        m_subscribers.insert(at, *address);
        try
        {
            RebuildSnapshot();
        }
        catch (...)
        {
            m_subscribers.erase(std::lower_bound(m_subscribers.begin(), m_subscribers.end(), *address, Before));
            throw;
        }
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

HBSTATUS __cdecl HB_Event::Unsubscribe(const HB_HANDLER_INFO* address)
{
    if (!address)
        return HB_INVALID;
    try
    {
        ExclusiveLock lock(m_lock);
        auto at = std::lower_bound(m_subscribers.begin(), m_subscribers.end(), *address, Before);
        if (at == m_subscribers.end() || !Same(*at, *address))
            return HB_NOTFOUND;
        const HB_HANDLER_INFO removed = *at;
        m_subscribers.erase(at);
        try
        {
            RebuildSnapshot();
        }
        catch (...)
        {
            m_subscribers.insert(std::lower_bound(m_subscribers.begin(), m_subscribers.end(), removed, Before), removed);
            throw;
        }
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

void HB_Event::DropHandler(uint32_t handlerId) noexcept
{
    ExclusiveLock lock(m_lock);
    const auto end = std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                    [handlerId](const HB_HANDLER_INFO& a) { return a.handlerId == handlerId; });
    if (end == m_subscribers.end())
        return;
    m_subscribers.erase(end, m_subscribers.end());
    // The others keep the entries they have: the caller holds the event registry's lock, so the
    // handler registry is not asked again.
    try
    {
        auto snapshot = std::make_unique<Snapshot>();
        snapshot->reserve(m_subscribers.size());
        if (const Snapshot* current = m_snapshot.load(std::memory_order_relaxed))
            for (const Subscriber& subscriber : *current)
                if (subscriber.address.handlerId != handlerId)
                    snapshot->push_back(subscriber);
        Publish(std::move(snapshot));
    }
    catch (...)
    {
        // Out of memory: the old snapshot stays; the gone handler's calls there answer 10. The
        // unregistration that called us must go on to wait for the calls still running.
    }
}

void HB_Event::RebuildSnapshot()
{
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->reserve(m_subscribers.size());
    HandlerRegistry& registry = HandlerRegistry::Instance();
    for (const HB_HANDLER_INFO& address : m_subscribers)
        snapshot->push_back(Subscriber{address, registry.Find(address.handlerId)});
    Publish(std::move(snapshot));
}
} // namespace Harbor_Base
