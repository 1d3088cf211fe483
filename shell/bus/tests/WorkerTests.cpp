/*
 * Tests the thread that runs queued jobs: order, mapping of failures, and what becomes of each job
 * when the worker stops, was never started or is destroyed. The rule throughout is that each
 * posted job with a completion gets it, either with its procedure's status or with a refusal.
 * Gates and start signals pin down whether a job is running or still queued before Stop is called.
 * Most tests use a local worker, the last one the framework's own.
 */
#include "BusTestSupport.h"

#include "bus/WorkerThread.h"

#include "appframe/ModuleState.h"
#include "stdlib/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BusTest;
using Harbor_Base::HBWorkerJob;
using Harbor_Base::WorkerThread;

namespace
{
constexpr uint32_t Unwritten = 0xABCDu;

// A job with its own completion.
struct Job
{
    uint32_t result = Unwritten;
    Event done;
    // The returned job points into this object, which must therefore stay in place until the
    // completion has arrived.
    HBWorkerJob For(const HB_HANDLER_INFO& address, void* argument = nullptr)
    {
        return HBWorkerJob{address, argument, &result, done.Handle(), nullptr};
    }
};
// Procedure 1 tells that it has started, then answers 4 once the gate is opened.
struct GatedHandler
{
    Event started, gate;
    RecordingHandler handler; // declared last: unregistered before the events go
    GatedHandler()
    {
        // The lambda captures `this`, so the object must not be copied or moved once built.
        handler.OnCall(1, [this](void*) {
            SetEvent(started.Handle());
            gate.Wait(INFINITE);
            return HBSTATUS(4);
        });
    }
};
} // namespace

TEST(Worker, RunsJobsOneAfterAnotherInOrderAndMapsFailures)
{
    WorkerThread worker;
    RecordingHandler handler;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    AppFrame::ModuleState* state = nullptr;
    handler.OnCall(1, [&](void*) {
        // Two procedures at once would find the counter already above 0. With one at a time it
        // goes 0, 1, 0, and the flag, once set, stays set.
        overlapped = overlapped || running++ > 0;
        Sleep(5);
        state = &AppFrame::CurrentModuleState();
        --running;
        return HBSTATUS(HB_OK);
    });
    handler.OnCall(2, [](void*) -> HBSTATUS { throw Harbor::StdLib::Exception(8); });
    handler.OnCall(3, [](void*) -> HBSTATUS { throw std::runtime_error("x"); });
    RecordingHandler gone;
    // Taken while the handler is registered, so it is a well-formed address whose target has since
    // gone.
    const HB_HANDLER_INFO goneAddress = gone.Address(1);
    gone.Unregister();

    Job jobs[5];
    worker.Post(jobs[0].For(handler.Address(1)));
    worker.Post(jobs[1].For(handler.Address(2)));
    worker.Post(jobs[2].For(handler.Address(3)));
    worker.Post(jobs[3].For(goneAddress));
    worker.Post(jobs[4].For(handler.Address(1)));
    ASSERT_TRUE(worker.Start()); // jobs queued before the start wait for it
    const HBSTATUS expected[] = {HB_OK, 8, HB_FAIL, HB_NOHANDLER, HB_OK};
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(jobs[i].done.Wait()) << i;
        EXPECT_EQ(jobs[i].result, expected[i]) << i;
    }
    // The fourth job reached no handler and so left no entry. The fifth one's 1 shows that neither
    // exception ended the thread.
    EXPECT_EQ(handler.Procs(), (std::vector<uint32_t>{1, 2, 3, 1}));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(state, &AppFrame::AppModuleState());
    worker.Stop();
    EXPECT_TRUE(worker.Wait(5000));
}

TEST(Worker, StopLetsTheRunningJobFinishAndCompletesTheRestWith6)
{
    WorkerThread worker;
    ASSERT_TRUE(worker.Start());
    GatedHandler gated;
    RecordingHandler& handler = gated.handler;
    Event &started = gated.started, &gate = gated.gate;
    bool discarded = false;
    Job running, queued, late;
    worker.Post(running.For(handler.Address(1)));
    // The job's argument doubles as what the discard routine receives, here the flag it sets.
    HBWorkerJob withRecord = queued.For(handler.Address(2), &discarded);
    withRecord.discard = [](void* flag) noexcept { *static_cast<bool*>(flag) = true; };
    worker.Post(withRecord);
    // Without this wait, Stop could find the first job still queued and refuse it as well.
    ASSERT_TRUE(started.Wait());
    // Returns while the first job is still blocked; were it to wait for that job, the gate below
    // would never be opened.
    worker.Stop();
    SetEvent(gate.Handle());
    ASSERT_TRUE(worker.Wait(5000));
    // Starts at 1 so that a failed query cannot pass for a clean exit.
    DWORD exitCode = 1;
    GetExitCodeThread(worker.Handle(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(running.result, 4u);
    EXPECT_TRUE(running.done.IsSet());
    EXPECT_EQ(queued.result, HB_REFUSED);
    EXPECT_TRUE(queued.done.IsSet());
    EXPECT_TRUE(discarded);
    // Accepted after the stop, and completed at once instead of never.
    EXPECT_EQ(worker.Post(late.For(handler.Address(1))), HB_OK);
    // Read without waiting, because the completion is filled in before Post returns.
    EXPECT_EQ(late.result, HB_REFUSED);
    EXPECT_TRUE(late.done.IsSet());
    EXPECT_EQ(handler.Procs(), std::vector<uint32_t>{1});
}

TEST(Worker, StopAfterTheHandleWasClosedStillLetsTheRunningJobFinish)
{
    // Without its handle the worker cannot tell a running thread from one never started: the
    // running job must not be completed or discarded underneath its procedure.
    WorkerThread worker;
    ASSERT_TRUE(worker.Start());
    HANDLE thread = nullptr;
    // A handle of the test's own: after Close the worker has none left, yet the thread's end must
    // still be awaited.
    DuplicateHandle(GetCurrentProcess(), worker.Handle(), GetCurrentProcess(), &thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    GatedHandler gated;
    RecordingHandler& handler = gated.handler;
    Event &started = gated.started, &gate = gated.gate;
    // A counter instead of a flag, so that a repeated discard would show as well.
    int discards = 0;
    Job running, queued;
    HBWorkerJob withRecord = running.For(handler.Address(1), &discards);
    withRecord.discard = [](void* count) noexcept { ++*static_cast<int*>(count); };
    worker.Post(withRecord);
    worker.Post(queued.For(handler.Address(1)));
    ASSERT_TRUE(started.Wait());
    worker.Close();
    worker.Stop();
    // Checked before the gate opens, while the procedure is certain to be still inside its job.
    EXPECT_FALSE(running.done.IsSet());
    EXPECT_EQ(running.result, Unwritten);
    EXPECT_EQ(discards, 0);
    // Stop completes the queued job itself, without waiting for the running one to end.
    EXPECT_EQ(queued.result, HB_REFUSED);
    SetEvent(gate.Handle());
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(running.result, 4u);
    EXPECT_EQ(discards, 0); // a job that ran is not discarded
    EXPECT_EQ(handler.Procs(), std::vector<uint32_t>{1});
}

TEST(Worker, StoppingAWorkerThatNeverStartedCompletesItsJobs)
{
    RecordingHandler handler;
    Job job;
    {
        WorkerThread worker;
        worker.Post(job.For(handler.Address(1)));
        // No thread exists to empty the queue, so Stop completes the jobs on the calling thread.
        worker.Stop();
        EXPECT_EQ(job.result, HB_REFUSED);
    }
    Job left;
    {
        WorkerThread worker;
        worker.Post(left.For(handler.Address(1)));
    } // destroyed with the job queued
    // The destructor must do the same as an explicit Stop, or anyone waiting on the job would
    // hang.
    EXPECT_EQ(left.result, HB_REFUSED);
    EXPECT_TRUE(left.done.IsSet());
    EXPECT_TRUE(handler.Calls().empty());
}

TEST(Worker, ProcedureMayQueueFurtherJobs)
{
    RecordingHandler handler;
    Job second;
    const HB_HANDLER_INFO next = handler.Address(2);
    // Posts from the worker's own thread, so Post may neither wait for the new job nor need
    // anything held while a procedure runs.
    handler.OnCall(1, [&](void*) { return Fw().Post(&next, nullptr, nullptr) == HB_OK ? HBSTATUS(0) : HBSTATUS(1); });
    handler.OnCall(2, [&](void*) {
        SetEvent(second.done.Handle());
        return HBSTATUS(HB_OK);
    });
    const HB_HANDLER_INFO first = handler.Address(1);
    Fw().Post(&first, nullptr, nullptr);
    // Procedure 2 signals this event itself, as neither post carries a completion. The wait also
    // keeps the captured locals alive until then.
    EXPECT_TRUE(second.done.Wait());
}
