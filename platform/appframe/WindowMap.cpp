/*
 * Two process-wide tables are kept by window handle: the object that owns a window, and the
 * procedure its messages go on to once an owner has let go. One slim lock covers both; finds take
 * it shared, inserts and erases take it exclusively. The lock is held for the table access alone,
 * so it does not keep alive the object a find answers.
 */
#include "appframe/detail/WindowMap.h"

#include <unordered_map>

namespace AppFrame::Detail
{
namespace
{
// Read on every message of our windows, written when windows come and go: a slim lock.
struct Maps
{
    SRWLOCK lock = SRWLOCK_INIT;
    std::unordered_map<HWND, Wnd*> owners;
    std::unordered_map<HWND, WNDPROC> passThrough;
};

Maps& TheMaps() noexcept
{
    static Maps* maps = new Maps; // lives to the very end: windows may still be destroyed at exit
    return *maps;
}

class Exclusive
{
public:
    explicit Exclusive(SRWLOCK& lock) noexcept : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~Exclusive() { ReleaseSRWLockExclusive(&m_lock); }

private:
    SRWLOCK& m_lock;
};

class Shared
{
public:
    explicit Shared(SRWLOCK& lock) noexcept : m_lock(lock) { AcquireSRWLockShared(&m_lock); }
    ~Shared() { ReleaseSRWLockShared(&m_lock); }

private:
    SRWLOCK& m_lock;
};
} // namespace

bool MapInsert(HWND handle, Wnd* window) noexcept
{
    Maps& maps = TheMaps();
    Exclusive hold(maps.lock);
    try
    {
        // emplace leaves an existing entry alone: registering the same pair twice answers true,
        // while a handle held by another object keeps that owner and answers false.
        auto [it, inserted] = maps.owners.emplace(handle, window);
        return inserted || it->second == window;
    }
    catch (...)
    {
        return false;
    }
}

void MapErase(HWND handle, const Wnd* window) noexcept
{
    Maps& maps = TheMaps();
    Exclusive hold(maps.lock);
    const auto it = maps.owners.find(handle);
    // The owner must match, so an object that lets go late cannot remove the entry of a newer
    // owner.
    if (it != maps.owners.end() && it->second == window)
        maps.owners.erase(it);
}

Wnd* MapFind(HWND handle) noexcept
{
    Maps& maps = TheMaps();
    Shared hold(maps.lock);
    const auto it = maps.owners.find(handle);
    return it == maps.owners.end() ? nullptr : it->second;
}

void PassThroughInsert(HWND handle, WNDPROC previous) noexcept
{
    Maps& maps = TheMaps();
    Exclusive hold(maps.lock);
    try
    {
        maps.passThrough[handle] = previous;
    }
    catch (...)
    {
    }
}

WNDPROC PassThroughFind(HWND handle) noexcept
{
    Maps& maps = TheMaps();
    Shared hold(maps.lock);
    const auto it = maps.passThrough.find(handle);
    return it == maps.passThrough.end() ? nullptr : it->second;
}

void PassThroughErase(HWND handle) noexcept
{
    Maps& maps = TheMaps();
    Exclusive hold(maps.lock);
    maps.passThrough.erase(handle);
}
} // namespace AppFrame::Detail
