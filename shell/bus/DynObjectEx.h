#pragma once
// Reference counting of the bus's objects handed across the module boundary.
#include <harbor/HBStream.h>

#include <atomic>

namespace Harbor_Base
{
// Bus objects alive in the process (events and services); lets tests prove nothing is left.
long LiveBusObjects() noexcept;

namespace Detail
{
extern std::atomic<long> g_liveBusObjects;
}

template <class Interface>
class HB_DynObjectEx : public Interface
{
public:
    HB_DynObjectEx() noexcept { Detail::g_liveBusObjects.fetch_add(1, std::memory_order_relaxed); }
    HB_DynObjectEx(const HB_DynObjectEx&) = delete;
    HB_DynObjectEx& operator=(const HB_DynObjectEx&) = delete;

    uint32_t __cdecl AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32_t __cdecl Release() override
    {
        const uint32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            Destroy();
        return left;
    }

    // A reference for a lookup by name: fails for an object whose count has reached 0 and that is
    // on its way out of its registry.
    bool TryAddRef() noexcept
    {
        uint32_t count = m_refs.load(std::memory_order_relaxed);
        while (count != 0)
            if (m_refs.compare_exchange_weak(count, count + 1, std::memory_order_relaxed))
                return true;
        return false;
    }

    bool Alive() const noexcept { return m_refs.load(std::memory_order_acquire) != 0; }

protected:
    // Reached through the last Release.
    virtual void Destroy() = 0;
    virtual ~HB_DynObjectEx() { Detail::g_liveBusObjects.fetch_sub(1, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_refs{1};
};
} // namespace Harbor_Base
