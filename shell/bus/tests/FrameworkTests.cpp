/*
 * Drives the bus object returned by Fw() through its public calls and checks above all two things:
 * the status that comes back and the thread a handler runs on. A test first settles who the GUI
 * thread is, either itself through MainWindowHere or a separate GuiThread, because calls meant for
 * that thread are refused while there is no main window. RecordingHandler then notes the procedure
 * number, argument and thread of the calls it gets. The test compares those notes with the
 * returned status or with what a completion delivered.
 */
#include "BusTestSupport.h"

#include "appframe/ModuleState.h"

#include <gtest/gtest.h>

#include <thread>

using namespace BusTest;

namespace
{
// Preset for result variables, so that a completion which sets its event without storing a status
// shows up as a wrong value.
constexpr uint32_t Unwritten = 0xABCDu;

// EXPECT_EQ reports a failed creation but does not end the test, so the caller goes on with
// whatever Receive left in the pointer.
ObjectPtr<IHBService> Publish(const wchar_t* name, const HB_HANDLER_INFO& address)
{
    ObjectPtr<IHBService> service;
    EXPECT_EQ(Fw().CreateService(name, &address, service.Receive()), HB_OK);
    return service;
}

// Waits for the event while serving this thread's windows.
bool WaitPumping(HANDLE event)
{
    // The 5000 rounds with a 1 ms timeout put a limit of some seconds on the wait, so a completion
    // that never comes fails the test instead of hanging it.
    for (int i = 0; i < 5000; ++i)
    {
        // With one handle, WAIT_OBJECT_0 can only mean the event. Pending input gives
        // WAIT_OBJECT_0 + 1, and that and a timeout both go on to the message loop.
        if (MsgWaitForMultipleObjects(1, &event, FALSE, 1, QS_ALLINPUT) == WAIT_OBJECT_0)
            return true;
        MSG message;
        // PeekMessageW also delivers messages sent by other threads, so both posted and sent calls
        // get through here.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return false;
}
} // namespace

TEST(Framework, FixedAnswers)
{
    IHBLongOperationSink* sink = nullptr;
    EXPECT_EQ(Fw().Reserved(), HB_NOTIMPL);
    EXPECT_EQ(Fw().CreateLongOperation(&sink), HB_NOTIMPL);
    // 0 is never given out as a handler id, so there is nothing to find.
    EXPECT_EQ(Fw().UnregisterHandler(0), HB_NOTFOUND);
    EXPECT_EQ(Fw().CallHandler(nullptr, nullptr), HB_INVALID);
    EXPECT_EQ(Fw().GetEvent(nullptr, nullptr), HB_INVALID);
}

TEST(Framework, CallsSentFromTheGuiThreadRunAtOnce)
{
    MainWindowHere main;
    RecordingHandler handler;
    handler.OnCall(1, [](void*) { return HBSTATUS(19); });
    const HB_HANDLER_INFO address = handler.Address(1);
    int argument = 0;
    // Nothing pumps messages in this test, so the procedure has to run inside this call. Its 19
    // comes back unchanged.
    EXPECT_EQ(Fw().SendHandlerCall(&address, &argument), 19u);
    ASSERT_EQ(handler.Calls().size(), 1u);
    EXPECT_EQ(handler.Calls()[0].thread, GetCurrentThreadId());
    EXPECT_EQ(handler.Calls()[0].argument, &argument);
}

TEST(Framework, CallsSentFromOtherThreadsRunOnTheGuiThread)
{
    GuiThread gui;
    // Declared after gui and therefore destroyed before it, while the GUI thread is still there.
    RecordingHandler handler;
    handler.OnCall(1, [](void*) { return HBSTATUS(17); });
    handler.OnCall(4, [](void*) -> HBSTATUS { throw 1; }); // must not unwind through the window procedure
    // Procedures 2 and 3 get no OnCall body. RecordingHandler answers HB_OK for such numbers,
    // which the service cases below rely on.
    auto service = Publish(L"Test::Marshal", handler.Address(2));
    ObjectPtr<IHBEvent> event;
    Fw().CreateEvent(event.Receive());
    const HB_HANDLER_INFO subscriber = handler.Address(3), address = handler.Address(1), throwing = handler.Address(4);
    event->Subscribe(&subscriber);

    struct Case
    {
        const char* name;
        std::function<HBSTATUS()> send;
        HBSTATUS expected;
        uint32_t procId; // 0: nothing is called
    };
    IHBDynamicObject* const none = nullptr;
    const Case cases[] = {
        {"handler call", [&] { return Fw().SendHandlerCall(&address, nullptr); }, 17, 1},
        {"throwing handler", [&] { return Fw().SendHandlerCall(&throwing, nullptr); }, HB_FAIL, 4},
        {"service object", [&] { return Fw().SendObjectCall(service.Get(), nullptr); }, HB_OK, 2},
        {"service object, alternative", [&] { return Fw().SendObjectCallAlt(service.Get(), nullptr); }, HB_OK, 2},
        {"event object", [&] { return Fw().SendObjectCall(event.Get(), nullptr); }, HB_OK, 3},
        {"event object, alternative", [&] { return Fw().SendObjectCallAlt(event.Get(), nullptr); }, HB_OK, 3},
        {"null object", [&] { return Fw().SendObjectCall(none, nullptr); }, HB_NOTFOUND, 0},
        {"null object, alternative", [&] { return Fw().SendObjectCallAlt(none, nullptr); }, HB_NOTFOUND, 0},
    };
    for (const Case& c : cases)
    {
        // The recorder keeps the calls of earlier cases, so each case is measured against the
        // count before it. The six cases that reach a procedure bring it from 0 to 6, and the two
        // null cases leave it at 6.
        const size_t before = handler.Calls().size();
        EXPECT_EQ(c.send(), c.expected) << c.name;
        const auto calls = handler.Calls();
        ASSERT_EQ(calls.size(), before + (c.procId ? 1 : 0)) << c.name;
        // For a null object back() would still be the call of an earlier case, so it is not looked
        // at.
        if (c.procId)
        {
            EXPECT_EQ(calls.back().procId, c.procId) << c.name;
            EXPECT_EQ(calls.back().thread, gui.ThreadId()) << c.name;
        }
    }
}

TEST(Framework, QueuedGuiCallsReportTheCallsStatusThroughTheCompletion)
{
    GuiThread gui;
    RecordingHandler handler;
    handler.OnCall(1, [](void*) { return HBSTATUS(16); });
    const HB_HANDLER_INFO address = handler.Address(1);
    ObjectPtr<IHBEvent> event;
    Fw().CreateEvent(event.Receive());
    const HB_HANDLER_INFO subscriber = handler.Address(2);
    event->Subscribe(&subscriber);

    // A completion carries the address of a result variable and an event handle. Both must stay
    // alive until the event is set, and each queued call needs a pair of its own to be told apart.
    Event handlerDone, objectDone, altDone;
    uint32_t handlerResult = Unwritten, objectResult = Unwritten, altResult = Unwritten;
    HBCompletion forHandler{&handlerResult, handlerDone.Handle()}, forObject{&objectResult, objectDone.Handle()},
        forAlt{&altResult, altDone.Handle()};
    EXPECT_EQ(Fw().PostHandlerCall(&address, nullptr, &forHandler), HB_OK);
    EXPECT_EQ(Fw().PostObjectCall(event.Get(), nullptr, &forObject), HB_OK);
    event.Reset(); // the queued call holds its own reference
    // A null object is still accepted for queueing. HB_NOTFOUND arrives later through the
    // completion and not as the return value.
    EXPECT_EQ(Fw().PostObjectCallAlt(nullptr, nullptr, &forAlt), HB_OK);
    // The results are written on behalf of another thread and may be read only after their events
    // are set.
    ASSERT_TRUE(handlerDone.Wait() && objectDone.Wait() && altDone.Wait());
    EXPECT_EQ(handlerResult, 16u);
    EXPECT_EQ(objectResult, HB_OK);
    EXPECT_EQ(altResult, HB_NOTFOUND);
    for (const auto& call : handler.Calls())
        EXPECT_EQ(call.thread, gui.ThreadId());
    // The order shows that the queue was kept: procedure 1 was posted first, then the event
    // reached subscriber 2. The null object left no entry.
    EXPECT_EQ(handler.Procs(), (std::vector<uint32_t>{1, 2}));
}

TEST(Framework, WorkerCallsReachTheGuiThreadWhileItWaitsPumping)
{
    MainWindowHere main; // this thread is the GUI thread
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    Event done;
    uint32_t result = Unwritten;
    HBCompletion completion{&result, done.Handle()};
    Fw().PostHandlerCall(&address, nullptr, &completion);
    // The waiting thread is the one that has to run the procedure, so a plain wait on the event
    // would block the call it is waiting for.
    ASSERT_TRUE(WaitPumping(done.Handle()));
    EXPECT_EQ(result, HB_OK);
    EXPECT_EQ(handler.Calls().at(0).thread, GetCurrentThreadId());
}

TEST(Framework, WithoutAMainWindowOrWithItsHandleGoneCallsAreRefused)
{
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    EXPECT_EQ(Fw().SendHandlerCall(&address, nullptr), HB_REFUSED); // no application
    {
        AppFrame::Application app; // no main window yet
        EXPECT_EQ(Fw().SendHandlerCall(&address, nullptr), HB_REFUSED);
        HWND window = CreateMainWindow();
        // From here the application has a window handle, but after DestroyWindow it no longer
        // names a live window. Checking for a null handle alone would not catch this state.
        app.SetMainWindow(window);
        DestroyWindow(window); // the application still names it
        EXPECT_EQ(Fw().SendHandlerCall(&address, nullptr), HB_REFUSED);
        HBSTATUS fromOther = Unwritten;
        // The same refusal is expected when the caller would have to cross threads. join ends the
        // thread before fromOther is read.
        std::thread([&] { fromOther = Fw().SendHandlerCall(&address, nullptr); }).join();
        EXPECT_EQ(fromOther, HB_REFUSED);
        Event done;
        uint32_t result = Unwritten;
        HBCompletion completion{&result, done.Handle()};
        Fw().PostHandlerCall(&address, nullptr, &completion);
        // The event is set for a refused call too, otherwise a caller waiting on its completion
        // would wait for nothing.
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(result, HB_REFUSED);
    }
    EXPECT_TRUE(handler.Calls().empty());
}

TEST(Framework, MainWindowIsVisibleOnlyToTheGuiThread)
{
    MainWindowHere main;
    EXPECT_EQ(Fw().IsMainWindowVisible(), HB_FAIL); // hidden
    // Shows the window without taking the focus from whatever is active.
    ShowWindow(main.Window(), SW_SHOWNOACTIVATE);
    EXPECT_EQ(Fw().IsMainWindowVisible(), HB_OK);

    RecordingHandler handler;
    HBSTATUS onWorker = Unwritten;
    // Post runs this on a worker. The window is visible by then, so HB_FAIL can only come from the
    // calling thread.
    handler.OnCall(1, [&](void*) {
        onWorker = Fw().IsMainWindowVisible();
        return HBSTATUS(HB_OK);
    });
    const HB_HANDLER_INFO address = handler.Address(1);
    Event done;
    // The result address may be null when only the event is wanted. The answer of interest travels
    // through onWorker.
    HBCompletion completion{nullptr, done.Handle()};
    Fw().Post(&address, nullptr, &completion);
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(onWorker, HB_FAIL);
}

TEST(Framework, ProceduresRunInTheShellsModuleStateWhateverTheCallersIs)
{
    MainWindowHere main;
    RecordingHandler handler;
    std::vector<AppFrame::ModuleState*> seen;
    handler.OnCall(1, [&](void*) {
        // Taken while the procedure runs, since the state is switched back before the caller
        // continues.
        seen.push_back(&AppFrame::CurrentModuleState());
        return HBSTATUS(HB_OK);
    });
    const HB_HANDLER_INFO address = handler.Address(1);
    AppFrame::ModuleState moduleState{nullptr, nullptr};
    // Makes a foreign module state current on this thread until the end of the test, as if another
    // module were calling.
    AppFrame::ModuleStateScope module(moduleState);
    Fw().CallHandler(&address, nullptr);
    Fw().SendHandlerCall(&address, nullptr);
    // Two entries, one for the direct call and one for the call through the GUI thread, and both
    // must be the application's state.
    EXPECT_EQ(seen, (std::vector<AppFrame::ModuleState*>(2, &AppFrame::AppModuleState())));
    EXPECT_EQ(&AppFrame::CurrentModuleState(), &moduleState); // switched back
}
