#include "bus/WorkerThread.h"

#include "bus/HandlerRegistry.h"

#include "appframe/ModuleState.h"

namespace Harbor_Base
{
WorkerThread::WorkerThread() : m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    InitializeCriticalSection(&m_lock);
}

WorkerThread::~WorkerThread()
{
    CloseQueue();
    if (m_wake)
        CloseHandle(m_wake);
    DeleteCriticalSection(&m_lock);
}

WorkerThread& WorkerThread::Instance()
{
    // Never destroyed: at exit the thread may still be blocked in its wait, and jobs may still be
    // posted from static destructors (they complete with 6 once it has stopped).
    static WorkerThread* worker = new WorkerThread;
    return *worker;
}

HBSTATUS WorkerThread::Post(const HBWorkerJob& job) noexcept
{
    EnterCriticalSection(&m_lock);
    bool queued = false;
    if (!m_closed)
    {
        try
        {
            m_queue.push_back(job);
            queued = true;
        }
        catch (...)
        {
        }
    }
    LeaveCriticalSection(&m_lock);
    if (queued)
        SetEvent(m_wake);
    else
        Abandon(job);
    return HB_OK;
}

void WorkerThread::Stop() noexcept
{
    Thread::Stop();
    SetEvent(m_wake);
    if (!Handle())
        CloseQueue(); // never started: nothing else will complete the queued jobs
}

uint32_t WorkerThread::Run()
{
    while (!StopRequested())
    {
        if (WaitForSingleObject(m_wake, INFINITE) != WAIT_OBJECT_0)
            continue;
        EnterCriticalSection(&m_lock);
        while (!m_queue.empty() && !StopRequested())
        {
            // Taken out before it runs, so that closing the queue meanwhile (a stop that cannot
            // see the thread) leaves the running job to its procedure.
            const HBWorkerJob job = m_queue.front();
            m_queue.pop_front();
            LeaveCriticalSection(&m_lock);
            RunJob(job);
            EnterCriticalSection(&m_lock);
        }
        LeaveCriticalSection(&m_lock);
    }
    CloseQueue();
    return 0;
}

void WorkerThread::CloseQueue() noexcept
{
    std::deque<HBWorkerJob> left;
    EnterCriticalSection(&m_lock);
    m_closed = true;
    left.swap(m_queue);
    LeaveCriticalSection(&m_lock);
    for (const HBWorkerJob& job : left)
        Abandon(job);
}

void WorkerThread::RunJob(const HBWorkerJob& job) noexcept
{
    HBSTATUS status;
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        status = HandlerRegistry::Instance().Call(job.address, job.argument);
    }
    Complete(job, status);
}

void WorkerThread::Complete(const HBWorkerJob& job, HBSTATUS status) noexcept
{
    if (job.result)
        *job.result = status;
    if (job.doneEvent)
        SetEvent(job.doneEvent);
}

void WorkerThread::Abandon(const HBWorkerJob& job) noexcept
{
    Complete(job, HB_REFUSED);
    if (job.discard)
        job.discard(job.argument);
}
} // namespace Harbor_Base
