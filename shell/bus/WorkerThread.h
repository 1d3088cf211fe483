#pragma once
// The process's one worker thread: runs queued procedure calls one after another, in order.
#include "thread/Thread.h"

#include <harbor/HBHandler.h>

#include <deque>

namespace Harbor_Base
{
// One queued call. The argument belongs to whoever queued it; discard, when given, frees it for a
// job that will never run.
struct HBWorkerJob
{
    HB_HANDLER_INFO address;
    void* argument;
    uint32_t* result;
    HANDLE doneEvent;
    void (*discard)(void* argument) noexcept;
};

class WorkerThread final : public Shared::Primitives::Thread
{
public:
    WorkerThread();
    // Jobs still queued complete with 6 without running.
    ~WorkerThread() override;

    // The process's worker, made (not started) on first use and kept until the process ends.
    static WorkerThread& Instance();

    // Always 0. Once the thread has stopped, a job completes with 6 at once, so that nobody waits
    // for a job that will never run.
    HBSTATUS Post(const HBWorkerJob& job) noexcept;
    // Asks the thread to end after the job it is running; does not wait. The jobs behind complete
    // with 6.
    void Stop() noexcept;

private:
    uint32_t Run() override;
    static void RunJob(const HBWorkerJob& job) noexcept;
    static void Complete(const HBWorkerJob& job, HBSTATUS status) noexcept;
    static void Abandon(const HBWorkerJob& job) noexcept;
    void CloseQueue() noexcept;

    CRITICAL_SECTION m_lock;
    HANDLE m_wake;
    std::deque<HBWorkerJob> m_queue; // the jobs not yet begun
    bool m_closed = false; // under the lock: no job is run any more
};
} // namespace Harbor_Base
