/*
 * Checks what events promise their subscribers: call order, status codes, changes made during a
 * fire, lifetime, sharing by name and queued fires. A fire with 0 as its second argument has run
 * its subscribers by the time it returns, while one with 1 is queued for the worker, so those
 * tests call DrainWorker before they check the results. Tests that need the worker held up block
 * it with a gate event inside a behaviour. Lifetime is judged by comparing LiveBusObjects with a
 * count taken at the start of the test.
 */
#include "BusTestSupport.h"

#include "bus/DynObjectEx.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace BusTest;

namespace
{
// Records which address was called, in call order, across handlers.
struct Sequence
{
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> calls; // (procedure, handler)

    // The returned function keeps a pointer to this object, so the Sequence has to outlive the
    // fires that use it. The handler's id is copied instead.
    std::function<HBSTATUS(void*)> Recorder(uint32_t procId, const RecordingHandler& handler)
    {
        const uint32_t id = handler.Id();
        return [this, procId, id](void*) {
            std::lock_guard<std::mutex> lock(mutex);
            calls.emplace_back(procId, id);
            return HB_OK;
        };
    }
};

ObjectPtr<IHBEvent> Named(const wchar_t* name)
{
    ObjectPtr<IHBEvent> event;
    EXPECT_EQ(Fw().GetEvent(name, event.Receive()), HB_OK);
    return event;
}

ObjectPtr<IHBEvent> Anonymous()
{
    ObjectPtr<IHBEvent> event;
    EXPECT_EQ(Fw().CreateEvent(event.Receive()), HB_OK);
    return event;
}
} // namespace

TEST(Event, SubscribersRunInProcedureThenHandlerOrderNotSubscriptionOrder)
{
    RecordingHandler low, high; // low registered first: the smaller id
    ASSERT_LT(low.Id(), high.Id());
    Sequence sequence;
    // Deliberately out of order, with procedure 1 subscribed on both handlers, so that the handler
    // id has to break the tie.
    const std::pair<uint32_t, RecordingHandler*> subscriptions[] = {{2, &low}, {1, &high}, {22, &low}, {1, &low}, {3, &high}};
    auto event = Anonymous();
    EXPECT_EQ(event->Fire(nullptr, 0), HB_OK); // nobody yet
    for (auto [proc, handler] : subscriptions)
    {
        handler->OnCall(proc, sequence.Recorder(proc, *handler));
        const HB_HANDLER_INFO address = handler->Address(proc);
        EXPECT_EQ(event->Subscribe(&address), HB_OK);
    }
    EXPECT_EQ(event->Fire(nullptr, 0), HB_OK);
    // Procedures compare as numbers: 3 comes before 22, which an ordering by text would reverse.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1, low.Id()}, {1, high.Id()}, {2, low.Id()}, {3, high.Id()}, {22, low.Id()}};
    EXPECT_EQ(sequence.calls, expected);
}

TEST(Event, SubscribeAndUnsubscribeStatuses)
{
    RecordingHandler handler;
    auto event = Anonymous();
    const HB_HANDLER_INFO address = handler.Address(1), other = handler.Address(2);
    struct Step
    {
        const char* name;
        std::function<HBSTATUS()> action;
        HBSTATUS expected;
    };
    // The steps share one event and run from top to bottom: the second gets HB_EXISTS only because
    // the first has subscribed the address.
    const Step steps[] = {
        {"subscribe", [&] { return event->Subscribe(&address); }, HB_OK},
        {"same address again", [&] { return event->Subscribe(&address); }, HB_EXISTS},
        {"unsubscribe absent", [&] { return event->Unsubscribe(&other); }, HB_NOTFOUND},
        {"null address", [&] { return event->Subscribe(nullptr); }, HB_INVALID},
        {"fifth operation", [&] { return event->Reserved(); }, HB_NOTIMPL},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.action(), step.expected) << step.name;
    event->Fire(nullptr, 0);
    EXPECT_EQ(handler.Procs(), std::vector<uint32_t>{1}); // once per fire despite the second subscribe
    EXPECT_EQ(event->Unsubscribe(&address), HB_OK);
    EXPECT_EQ(event->Unsubscribe(&address), HB_NOTFOUND);
}

TEST(Event, ChangesDuringAFireTakeEffectWithTheNextFire)
{
    RecordingHandler handler;
    auto event = Anonymous();
    const HB_HANDLER_INFO first = handler.Address(1), second = handler.Address(2), added = handler.Address(3);
    handler.OnCall(1, [&](void*) {
        event->Unsubscribe(&first);
        event->Subscribe(&added);
        return HB_OK;
    });
    event->Subscribe(&first);
    event->Subscribe(&second);
    event->Fire(nullptr, 0);
    // Procedure 1 has removed itself and added 3, yet this fire still goes on to 2 and does not
    // reach 3. The next fire calls 2 and 3, which makes the record 1, 2, 2, 3.
    EXPECT_EQ(handler.Procs(), (std::vector<uint32_t>{1, 2}));
    event->Fire(nullptr, 0);
    EXPECT_EQ(handler.Procs(), (std::vector<uint32_t>{1, 2, 2, 3}));
}

TEST(Event, FiresOnOtherThreadsKeepWalkingTheirSnapshotWhileSubscriptionsChange)
{
    // The snapshots a running fire walks are replaced all the time; each must stay whole until
    // no fire is in it.
    RecordingHandler handler;
    auto event = Anonymous();
    const HB_HANDLER_INFO steady = handler.Address(100);
    std::atomic<long> steadyCalls{0};
    handler.OnCall(100, [&](void*) {
        ++steadyCalls;
        return HBSTATUS(HB_OK);
    });
    event->Subscribe(&steady);
    constexpr int Firers = 3, Fires = 20000;
    // Counts the firing threads still at work; the subscribing thread stops when it reaches 0, so
    // changes go on for as long as there are fires.
    std::atomic<int> firing{Firers};
    std::vector<std::thread> threads;
    for (int i = 0; i < Firers; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < Fires; ++n)
                event->Fire(nullptr, 0);
            --firing;
        });
    threads.emplace_back([&] {
        for (uint32_t round = 0; firing > 0; ++round)
        {
            // Cycles through procedures 1 to 8. Rounds 0 to 7 subscribe them; round 8 comes back
            // to procedure 1, finds it present and removes it. The list therefore keeps growing
            // and shrinking while the steady address stays in it.
            const HB_HANDLER_INFO address = handler.Address(1 + round % 8);
            if (event->Subscribe(&address) != HB_OK)
                event->Unsubscribe(&address);
        }
    });
    for (auto& thread : threads)
        thread.join();
    // 3 threads with 20000 fires each give 60000 calls: no fire may miss the steady subscriber or
    // call it twice.
    EXPECT_EQ(steadyCalls, long{Firers} * Fires);
    for (const auto& call : handler.Calls())
        EXPECT_TRUE(call.procId == 100 || (call.procId >= 1 && call.procId <= 8)) << call.procId;
}

TEST(Event, SubscriberReleasingTheLastReferenceDoesNotEndTheRunningFire)
{
    const long live = Harbor_Base::LiveBusObjects();
    RecordingHandler handler;
    // A raw pointer, because the subscriber gives up the test's only reference; an ObjectPtr would
    // release it a second time.
    IHBEvent* event = nullptr;
    ASSERT_EQ(Fw().CreateEvent(&event), HB_OK);
    handler.OnCall(1, [&](void*) {
        event->Release();
        return HB_OK;
    });
    const HB_HANDLER_INFO releaser = handler.Address(1), after = handler.Address(2);
    event->Subscribe(&releaser);
    event->Subscribe(&after);
    EXPECT_EQ(event->Fire(nullptr, 0), HB_OK);
    // Procedure 2 runs after the release made in procedure 1, so the fire has to keep the event
    // alive until its walk is over.
    EXPECT_EQ(handler.Procs(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Harbor_Base::LiveBusObjects(), live);
}

TEST(Event, NamedEventIsSharedWhileHeldAndNewOnceReleased)
{
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    {
        auto a = Named(L"Test::Shared");
        auto b = Named(L"Test::Shared");
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_NE(Named(L"test::shared").Get(), a.Get()); // names are case-sensitive
        a->Subscribe(&address);
        b->Fire(nullptr, 0);
        EXPECT_EQ(handler.Procs().size(), 1u);
    }
    // Both holders went with the scope above, so the name leads to a fresh event. The temporary
    // pointer keeps that event alive until the end of this statement.
    Named(L"Test::Shared")->Fire(nullptr, 0);
    EXPECT_EQ(handler.Procs().size(), 1u); // the new event has no subscribers
}

TEST(Event, AnonymousEventLeavesANamedEventOfTheEmptyNameAlone)
{
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    auto named = Named(L"");
    named->Subscribe(&address);
    {
        auto anonymous = Anonymous();
        EXPECT_NE(anonymous.Get(), named.Get());
        anonymous->Subscribe(&address);
    }
    // The anonymous event has come and gone by now; looking up the name must still give the event
    // that was there before it.
    EXPECT_EQ(Named(L"").Get(), named.Get());
    named->Fire(nullptr, 0);
    EXPECT_EQ(handler.Procs().size(), 1u);
}

TEST(Event, UnregisteredHandlerLeavesNamedEventsAndIsPassedOverByAnonymousOnes)
{
    RecordingHandler stays;
    auto named = Named(L"Test::Drop");
    auto anonymous = Anonymous();
    {
        RecordingHandler goes;
        const HB_HANDLER_INFO gone = goes.Address(1);
        for (IHBEvent* event : {named.Get(), anonymous.Get()})
            event->Subscribe(&gone);
        goes.Unregister();
        EXPECT_EQ(named->Unsubscribe(&gone), HB_NOTFOUND);     // dropped
        EXPECT_EQ(anonymous->Unsubscribe(&gone), HB_OK);       // kept, stale
        // Subscribed again after the handler has gone, so that the fire below meets an address
        // nobody answers.
        anonymous->Subscribe(&gone);
    }
    const HB_HANDLER_INFO address = stays.Address(2);
    anonymous->Subscribe(&address);
    // The stale address has procedure 1 and so comes before the live one with procedure 2: the
    // fire must get past it, and still answers HB_OK.
    EXPECT_EQ(anonymous->Fire(nullptr, 0), HB_OK);
    EXPECT_EQ(stays.Procs(), std::vector<uint32_t>{2});
}

TEST(Event, AsynchronousFiresAnswerAtOnceAndRunInOrderOnTheWorker)
{
    RecordingHandler handler;
    Event gate;
    handler.OnCall(1, [&](void*) {
        gate.Wait(INFINITE);
        return HB_OK;
    });
    auto event = Anonymous();
    const HB_HANDLER_INFO address = handler.Address(1);
    event->Subscribe(&address);
    // Only the addresses matter: they tell the two fires apart in the record. Both variables
    // outlive the queued calls, since the worker is drained before the test ends.
    int first = 1, second = 2;
    EXPECT_EQ(event->Fire(&first, 1), HB_OK);
    EXPECT_EQ(event->Fire(&second, 1), HB_OK);
    EXPECT_TRUE(handler.Calls().size() <= 1u); // the first may have started, and waits
    // The gate is a manual-reset event and stays open once set, so the second call passes through
    // it as well.
    SetEvent(gate.Handle());
    DrainWorker();
    const auto calls = handler.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].argument, &first);
    EXPECT_EQ(calls[1].argument, &second);
    EXPECT_NE(calls[0].thread, GetCurrentThreadId());
}

TEST(Event, ConcurrentFirstAsynchronousFiresRegisterTheEventOnce)
{
    auto event = Anonymous();
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    event->Subscribe(&address);
    // The temporary handler registers just to read the current id and is gone after this
    // statement.
    const uint32_t before = RecordingHandler().Id();
    std::vector<std::thread> threads;
    Event go;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            go.Wait(INFINITE);
            event->Fire(nullptr, 1);
        });
    // Releases all eight threads at once, so that their first asynchronous fires compete to
    // register the event.
    SetEvent(go.Handle());
    for (auto& thread : threads)
        thread.join();
    DrainWorker();
    EXPECT_EQ(handler.Calls().size(), 8u);
    // Ids are consecutive: the event took exactly one between the two probes.
    EXPECT_EQ(RecordingHandler().Id(), before + 3); // probe, event, the drain's marker, probe
}

TEST(Event, QueuedFireKeepsItsEventAfterTheLastReleaseAndFreesIt)
{
    const long live = Harbor_Base::LiveBusObjects();
    RecordingHandler blocker, handler;
    Event gate;
    blocker.OnCall(1, [&](void*) {
        gate.Wait(INFINITE);
        return HB_OK;
    });
    const HB_HANDLER_INFO block = blocker.Address(1), address = handler.Address(1);
    Fw().Post(&block, nullptr, nullptr); // holds the worker
    {
        // The pointer's scope ends while the worker is still blocked, which leaves the queued fire
        // as the event's only holder.
        auto event = Anonymous();
        event->Subscribe(&address);
        EXPECT_EQ(event->Fire(nullptr, 1), HB_OK);
    }
    EXPECT_EQ(Harbor_Base::LiveBusObjects(), live + 1); // still queued
    SetEvent(gate.Handle());
    DrainWorker();
    EXPECT_EQ(handler.Calls().size(), 1u);
    EXPECT_EQ(Harbor_Base::LiveBusObjects(), live);
}
