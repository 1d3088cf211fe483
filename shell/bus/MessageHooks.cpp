#include "bus/MessageHooks.h"

#include "bus/Locks.h"

#include "thread/MessagePump.h"

#include <algorithm>

namespace Harbor_Base
{
MessageHookRegistry& MessageHookRegistry::Instance()
{
    // A static object: at exit its destructor removes the Windows hooks still installed.
    static MessageHookRegistry registry;
    return registry;
}

MessageHookRegistry::~MessageHookRegistry()
{
    ExclusiveLock lock(m_lock);
    Unhook();
}

HBSTATUS MessageHookRegistry::Add(IHBMessageHook* hook)
{
    if (!hook)
        return HB_INVALID;
    ExclusiveLock lock(m_lock);
    if (!m_hooks.insert(hook).second)
        return HB_EXISTS;
    const DWORD thread = GetCurrentThreadId();
    if (!m_callWindowHook)
        m_callWindowHook = SetWindowsHookExW(WH_CALLWNDPROC, &CallWindowProc, nullptr, thread);
    if (!m_getMessageHook)
        m_getMessageHook = SetWindowsHookExW(WH_GETMESSAGE, &GetMessageProc, nullptr, thread);
    return HB_OK;
}

HBSTATUS MessageHookRegistry::Remove(IHBMessageHook* hook)
{
    m_lock.Lock();
    if (m_hooks.erase(hook) == 0)
    {
        m_lock.Unlock();
        return HB_NOTFOUND;
    }
    if (m_hooks.empty())
        Unhook();
    // A walk on another thread may be inside this hook right now: its owner may free the hook
    // once we return. A walk on this thread is inside it only when the hook removes itself. That
    // call may be waiting for this thread's windows, which are served meanwhile.
    Shared::Primitives::MessagePump pump;
    for (unsigned round = 0; CalledElsewhere(hook); ++round)
    {
        m_lock.Unlock();
        pump.DrainQueue();
        Sleep(round < 64 ? 0 : 1);
        m_lock.Lock();
    }
    m_lock.Unlock();
    return HB_OK;
}

bool MessageHookRegistry::HooksInstalled() const noexcept
{
    SharedLock lock(m_lock);
    return m_callWindowHook && m_getMessageHook;
}

bool MessageHookRegistry::CalledElsewhere(IHBMessageHook* hook) const noexcept
{
    const DWORD self = GetCurrentThreadId();
    return std::any_of(m_walks.begin(), m_walks.end(),
                       [&](const Walk* walk) { return walk->calling == hook && walk->thread != self; });
}

void MessageHookRegistry::Unhook() noexcept
{
    if (m_callWindowHook && UnhookWindowsHookEx(m_callWindowHook))
        m_callWindowHook = nullptr;
    if (m_getMessageHook && UnhookWindowsHookEx(m_getMessageHook))
        m_getMessageHook = nullptr;
}

void MessageHookRegistry::Dispatch(const MSG& message) noexcept
{
    Walk walk{GetCurrentThreadId(), nullptr};
    IHBMessageHook* last = nullptr;
    m_lock.Lock();
    try
    {
        m_walks.push_back(&walk);
    }
    catch (...)
    {
        m_lock.Unlock();
        return;
    }
    for (;;)
    {
        // The position is found again after every call: hooks may come and go meanwhile.
        auto next = last ? m_hooks.upper_bound(last) : m_hooks.begin();
        if (next == m_hooks.end())
            break;
        last = walk.calling = *next;
        m_lock.Unlock();
        try
        {
            last->OnMessage(&message);
        }
        catch (...)
        {
        }
        m_lock.Lock();
        walk.calling = nullptr;
    }
    m_walks.erase(std::find(m_walks.begin(), m_walks.end(), &walk));
    m_lock.Unlock();
}

LRESULT CALLBACK MessageHookRegistry::GetMessageProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && wParam == PM_REMOVE && lParam)
        Instance().Dispatch(*reinterpret_cast<const MSG*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MessageHookRegistry::CallWindowProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && lParam)
    {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const DWORD position = GetMessagePos();
        MSG message{};
        message.hwnd = sent->hwnd;
        message.message = sent->message;
        message.wParam = sent->wParam;
        message.lParam = sent->lParam;
        message.time = static_cast<DWORD>(GetMessageTime());
        message.pt.x = static_cast<short>(LOWORD(position));
        message.pt.y = static_cast<short>(HIWORD(position));
        Instance().Dispatch(message);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace Harbor_Base
