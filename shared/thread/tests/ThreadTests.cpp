/*
 * Exercises the thread base class with real threads: starting, stopping, exit codes, self-deletion
 * and the pumping wait. LambdaThread supplies the body and raises a flag when destroyed, which
 * shows that an auto-deleted object is gone. Exit codes are read through a handle, duplicated
 * beforehand where the object deletes itself. The last two tests create windows on the test's own
 * thread, whose queue WaitPumping must serve.
 */
#include "thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
// A thread whose body is a lambda; tells when it has been destroyed.
class LambdaThread : public Shared::Primitives::Thread
{
public:
    // The flag is atomic because an auto-deleting thread sets it while the test reads it; it must
    // outlive the object.
    LambdaThread(std::function<uint32_t(LambdaThread&)> body, std::atomic<bool>* destroyed = nullptr)
        : m_body(std::move(body)), m_destroyed(destroyed)
    {
    }
    ~LambdaThread() override
    {
        if (m_destroyed)
            m_destroyed->store(true);
    }
    using Thread::StopRequested;

private:
    uint32_t Run() override { return m_body(*this); }
    std::function<uint32_t(LambdaThread&)> m_body;
    std::atomic<bool>* m_destroyed;
};

// Meaningful only after the thread has ended; a running one yields STILL_ACTIVE.
DWORD ExitCodeOf(HANDLE handle)
{
    DWORD code = 0;
    GetExitCodeThread(handle, &code);
    return code;
}

// The copy stays valid when the object closes its own handle; the caller closes it.
HANDLE Duplicate(HANDLE handle)
{
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return copy;
}
} // namespace

TEST(Thread, NeverStartedReturnsAtOnce)
{
    LambdaThread thread([](LambdaThread&) { return 0u; });
    EXPECT_EQ(thread.Handle(), nullptr);
    EXPECT_TRUE(thread.Wait(0));
    // Without a handle the wait loop is not entered, so this returns instead of blocking.
    thread.WaitPumping();
}

TEST(Thread, RunsUntilStopAndReportsTheBodysResult)
{
    LambdaThread thread([](LambdaThread& self) {
        while (!self.StopRequested())
            Sleep(1);
        return 42u;
    });
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.ThreadId(), 0u);
    EXPECT_FALSE(thread.Start()); // once only
    EXPECT_FALSE(thread.Wait(20)); // times out and leaves it running
    thread.Stop();
    EXPECT_TRUE(thread.Wait());
    // Read before Close, which gives up the handle the code is fetched through.
    EXPECT_EQ(ExitCodeOf(thread.Handle()), 42u);
    thread.Close();
    EXPECT_EQ(thread.Handle(), nullptr);
}

TEST(Thread, ThrowingBodyEndsWithFailureCode)
{
    // An int is no std::exception, so this also shows that Entry catches every type.
    LambdaThread thread([](LambdaThread&) -> uint32_t { throw 5; });
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.Wait());
    EXPECT_EQ(ExitCodeOf(thread.Handle()), 0xFFFFu);
}

TEST(Thread, AutoDeleteSetWhileRunningDestroysAfterTheBodyAndKeepsTheExitCode)
{
    // The second flag holds the body back until auto-delete is switched on. Entry reads that
    // setting after Run returns, so a late change still counts.
    std::atomic<bool> destroyed{false}, release{false};
    auto* thread = new LambdaThread(
        [&](LambdaThread&) {
            while (!release)
                Sleep(1);
            return 7u;
        },
        &destroyed);
    ASSERT_TRUE(thread->Start());
    // Taken before auto-delete is on: later the object, and with it its handle, may vanish at any
    // moment.
    HANDLE handle = Duplicate(thread->Handle());
    thread->SetAutoDelete(true);
    release = true;
    ASSERT_EQ(WaitForSingleObject(handle, 5000), WAIT_OBJECT_0);
    // Entry deletes the object before the thread ends, so the flag is already set once the wait
    // succeeds.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ExitCodeOf(handle), 7u);
    CloseHandle(handle);
}

TEST(Thread, AutoDeleteFromStartOfAnInstantBodyDoesNotRaceTheStart)
{
    // The body ends at once; Start must have finished with the object before it is deleted.
    for (int i = 0; i < 200; ++i)
    {
        std::atomic<bool> destroyed{false};
        auto* thread = new LambdaThread([](LambdaThread&) { return 0u; }, &destroyed);
        ASSERT_TRUE(thread->Start(true));
        // The object may be gone as soon as Start returns, so its handle cannot be waited on; the
        // flag is polled instead, at most 5000 times.
        for (int spin = 0; !destroyed && spin < 5000; ++spin)
            Sleep(1);
        ASSERT_TRUE(destroyed);
    }
}

TEST(Thread, WaitPumpingServesSentMessagesAndKeepsQuitForTheCallersLoop)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const DWORD guiThread = GetCurrentThreadId();
    // No text length is -1, so the 0 checked later proves that the window answered.
    LRESULT sent = -1;
    LambdaThread thread([&](LambdaThread&) {
        // Blocks until the waiting thread serves it: a plain wait would deadlock here.
        sent = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
        PostThreadMessageW(guiThread, WM_QUIT, 3, 0);
        // Keeps the thread alive after posting the quit message, giving the pump time to take it
        // out during the wait.
        Sleep(50);
        return 0u;
    });
    ASSERT_TRUE(thread.Start());
    thread.WaitPumping();
    EXPECT_EQ(sent, 0);
    MSG message;
    // The pump's destructor has posted the quit message again as WaitPumping returned, with the
    // exit code 3 intact.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    DestroyWindow(window);
}

namespace
{
// Links the window procedure to the thread body; set only while the last test runs.
HANDLE g_served = nullptr;

LRESULT CALLBACK SetsServedOnAppMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
    {
        SetEvent(g_served);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

TEST(Thread, WaitPumpingServesMessagesThatWereWaitingBeforeItStarted)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &SetsServedOnAppMessage;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"WaitPumpingTestWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    // Manual reset and initially unset, so the signal stays on even if the message is served
    // before the body starts waiting.
    g_served = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Queued before the wait and already looked at by the caller's loop, so no longer new input.
    PostMessageW(window, WM_APP, 0, 0);
    MSG seen;
    ASSERT_TRUE(PeekMessageW(&seen, nullptr, 0, 0, PM_NOREMOVE));
    // The body needs the message served before it can end; it gives up after a while.
    LambdaThread thread([](LambdaThread&) { return WaitForSingleObject(g_served, 3000) == WAIT_OBJECT_0 ? 0u : 1u; });
    ASSERT_TRUE(thread.Start());
    thread.WaitPumping();
    // The body returns 0 when the message was served within 3000 ms and 1 when it gave up.
    EXPECT_EQ(ExitCodeOf(thread.Handle()), 0u);
    DestroyWindow(window);
    CloseHandle(g_served);
    g_served = nullptr;
}
