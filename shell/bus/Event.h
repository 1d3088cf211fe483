#pragma once
// Events: a set of subscriber addresses fired on the calling thread or on the worker thread.
#include "bus/DynObjectEx.h"
#include "bus/HandlerEntry.h"
#include "bus/Locks.h"

#include <harbor/HBEvents.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Harbor_Base
{
class HB_Event final : public HB_DynObjectEx<IHBEvent>, public IHBHandler
{
public:
    // A named event lives in the event registry; an anonymous one (named false) only in its
    // references.
    HB_Event(std::wstring name, bool named);

    HBSTATUS __cdecl Fire(void* argument, uint32_t async) override;
    HBSTATUS __cdecl Subscribe(const HB_HANDLER_INFO* address) override;
    HBSTATUS __cdecl Unsubscribe(const HB_HANDLER_INFO* address) override;
    HBSTATUS __cdecl Reserved() override { return HB_NOTIMPL; }

    // The worker's way in for an asynchronous fire.
    HBSTATUS __cdecl Call(uint32_t procId, void* argument) override;

    const std::wstring& Name() const noexcept { return m_name; }
    // Removes every subscription of the handler (it has unregistered).
    void DropHandler(uint32_t handlerId) noexcept;

private:
    struct Subscriber
    {
        HB_HANDLER_INFO address;
        std::shared_ptr<HandlerEntry> entry; // null when the handler was not registered yet
    };
    using Snapshot = std::vector<Subscriber>;
    struct QueuedFire;

    ~HB_Event() override;
    void Destroy() override;
    void FireNow(void* argument) noexcept;
    void RebuildSnapshot(); // under the exclusive lock
    // Makes the snapshot current (under the exclusive lock); the one it replaces is freed once no
    // fire can be walking it.
    void Publish(std::unique_ptr<Snapshot> next);
    void FreeRetiredIfIdle() noexcept; // under the exclusive lock

    const std::wstring m_name;
    const bool m_named;
    ReadWriteLock m_lock;
    std::vector<HB_HANDLER_INFO> m_subscribers; // sorted by procedure, then handler
    // A fire counts itself in, then walks the current snapshot without taking the lock; replaced
    // snapshots are kept while any fire is counted in.
    std::atomic<const Snapshot*> m_snapshot{nullptr}; // owned
    std::atomic<uint32_t> m_fires{0};
    std::atomic<bool> m_anyRetired{false};
    std::vector<const Snapshot*> m_retired; // owned; under the lock
    HB_HANDLER_INFO m_ownAddress{0, 0};
};
} // namespace Harbor_Base
