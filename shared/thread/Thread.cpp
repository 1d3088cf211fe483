#include "thread/Thread.h"

#include "thread/MessagePump.h"

#include <process.h>

namespace Shared::Primitives
{
Thread::~Thread()
{
    Close();
}

bool Thread::Start(bool autoDelete) noexcept
{
    if (m_handle)
        return false; // started once already
    m_stopRequest.store(0, std::memory_order_relaxed);
    m_autoDelete.store(autoDelete ? 1 : 0, std::memory_order_relaxed);
    // Created suspended so that the handle and id are stored before the body can run, and so
    // before an auto-deleting thread can have destroyed the object.
    unsigned id = 0;
    const uintptr_t handle = _beginthreadex(nullptr, 0, &Thread::Entry, this, CREATE_SUSPENDED, &id);
    if (!handle)
        return false;
    m_handle = reinterpret_cast<HANDLE>(handle);
    m_threadId = id;
    HANDLE resume = m_handle;
    ResumeThread(resume); // after this the object may already be gone (auto-delete)
    return true;
}

unsigned __stdcall Thread::Entry(void* self) noexcept
{
    auto* thread = static_cast<Thread*>(self);
    uint32_t result;
    try
    {
        result = thread->Run();
    }
    catch (...)
    {
        result = 0xFFFF;
    }
    if (thread->m_autoDelete.load(std::memory_order_acquire))
        delete thread;
    return result;
}

bool Thread::Wait(DWORD timeoutMs) noexcept
{
    return !m_handle || WaitForSingleObject(m_handle, timeoutMs) == WAIT_OBJECT_0;
}

void Thread::WaitPumping() noexcept
{
    MessagePump pump;
    // The queue is emptied before every wait: the wait wakes only for input that arrived since the
    // thread last looked at its queue, not for messages the caller's loop had seen but left.
    while (m_handle && WaitForSingleObject(m_handle, 0) != WAIT_OBJECT_0)
    {
        pump.DrainQueue();
        if (MsgWaitForMultipleObjects(1, &m_handle, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0)
            return;
    }
}

void Thread::Close() noexcept
{
    if (m_handle)
    {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
}
} // namespace Shared::Primitives
