#pragma once
// Implementation base of the reference-counted objects handed across the module boundary.
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace Harbor::StdLib
{
// Objects of every DynObject type alive in the process; lets tests prove that nothing leaks.
long LiveDynObjects() noexcept;

namespace Detail
{
extern std::atomic<long> g_liveDynObjects;
}

template <class Interface>
class DynObject : public Interface
{
public:
    DynObject() noexcept { ++Detail::g_liveDynObjects; }
    DynObject(const DynObject&) = delete;
    DynObject& operator=(const DynObject&) = delete;

    uint32_t __cdecl AddRef() override { return static_cast<uint32_t>(InterlockedIncrement(&m_refs)); }

    uint32_t __cdecl Release() override
    {
        const LONG left = InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return static_cast<uint32_t>(left);
    }

protected:
    // Follows the interface's slots; reached only through Release.
    virtual ~DynObject() { --Detail::g_liveDynObjects; }

private:
    volatile LONG m_refs = 1;
};
} // namespace Harbor::StdLib
