#pragma once
// Modules' observers of the GUI thread's messages, fed by two Windows hooks on the thread that
// added the first observer.
#include "bus/Locks.h"

#include <harbor/HBFramework.h>

#include <set>
#include <vector>

namespace Harbor_Base
{
class MessageHookRegistry
{
public:
    static MessageHookRegistry& Instance();
    ~MessageHookRegistry();

    HBSTATUS Add(IHBMessageHook* hook);    // 2 when added already
    // 3 when not added. Once it returns, the hook is not called again; a call that another
    // thread is making into it has ended (the calling thread's windows are served while it waits).
    HBSTATUS Remove(IHBMessageHook* hook);

    // Hands the message to every hook, in the set's order, each outside the lock.
    void Dispatch(const MSG& message) noexcept;

    bool HooksInstalled() const noexcept;

private:
    // One walk over the hooks in progress; `calling` is the hook it is inside, if any.
    struct Walk
    {
        DWORD thread;
        IHBMessageHook* calling;
    };

    static LRESULT CALLBACK GetMessageProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWindowProc(int code, WPARAM wParam, LPARAM lParam);
    bool CalledElsewhere(IHBMessageHook* hook) const noexcept; // under the lock
    void Unhook() noexcept;                                     // under the lock

    mutable ReadWriteLock m_lock;
    std::set<IHBMessageHook*> m_hooks;
    std::vector<Walk*> m_walks;
    HHOOK m_callWindowHook = nullptr;
    HHOOK m_getMessageHook = nullptr;
};
} // namespace Harbor_Base
