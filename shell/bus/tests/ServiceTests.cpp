/*
 * Exercises named services and the client helpers around them: how names are taken, found and
 * freed, on which thread and in which module state a procedure runs, and how its status or
 * exception comes back. The tests share one framework, so each name stays taken as long as a
 * reference to its service is held, and cases rely on scope to free it. Calls without a completion
 * are answered on the spot; calls with one go through the worker, which is drained before their
 * results are read.
 */
#include "BusTestSupport.h"

#include "bus/Client.h"
#include "bus/DynObjectEx.h"

#include "appframe/ModuleState.h"
#include "stdlib/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BusTest;

namespace
{
// The caller gets the only reference made here, so dropping the result frees the name. The check
// is an EXPECT because a fatal assertion can return only from a void function.
ObjectPtr<IHBService> Publish(const wchar_t* name, const HB_HANDLER_INFO& address)
{
    ObjectPtr<IHBService> service;
    EXPECT_EQ(Fw().CreateService(name, &address, service.Receive()), HB_OK);
    return service;
}

// Differs from the statuses the tests expect, so a result that was never stored can be told from
// one that was.
constexpr uint32_t Unwritten = 0xABCDu;
} // namespace

TEST(Service, CreateAndGetStatuses)
{
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    auto service = Publish(L"Test::Statuses", address);
    // A marker that is compared but never dereferenced: a failing call must leave the caller's
    // pointer as it was, not clear it.
    IHBService* out = reinterpret_cast<IHBService*>(1);
    EXPECT_EQ(Fw().CreateService(L"Test::Statuses", &address, &out), HB_EXISTS);
    EXPECT_EQ(out, reinterpret_cast<IHBService*>(1)); // untouched
    EXPECT_EQ(Fw().GetService(L"Test::Missing", &out), HB_NOTFOUND);
    EXPECT_EQ(Fw().GetService(L"test::statuses", &out), HB_NOTFOUND); // case-sensitive
    ObjectPtr<IHBService> found;
    EXPECT_EQ(Fw().GetService(L"Test::Statuses", found.Receive()), HB_OK);
    EXPECT_EQ(found.Get(), service.Get());
    EXPECT_EQ(Fw().Reserved(), HB_NOTIMPL);
}

TEST(Service, NameIsFreeAgainOnceTheLastReferenceIsReleased)
{
    RecordingHandler handler;
    // The returned temporary dies at the end of this statement and takes the only reference with
    // it.
    Publish(L"Test::Reused", handler.Address(1)); // released at once
    IHBService* gone = nullptr;
    EXPECT_EQ(Fw().GetService(L"Test::Reused", &gone), HB_NOTFOUND);
    auto again = Publish(L"Test::Reused", handler.Address(2));
    EXPECT_EQ(again->Call(nullptr, nullptr), HB_OK);
    // Procedure 2 alone shows that the name now leads to the second address and not to the
    // released service's.
    EXPECT_EQ(handler.Procs(), std::vector<uint32_t>{2});
}

TEST(Service, SynchronousCallRunsOnTheCallerInTheShellsModuleStateAndMapsExceptions)
{
    struct Case
    {
        const char* name;
        std::function<HBSTATUS(void*)> body;
        HBSTATUS expected;
    };
    AppFrame::ModuleState moduleState{nullptr, nullptr};
    AppFrame::ModuleState* seen = nullptr;
    const Case cases[] = {
        {"status", [&](void*) { seen = &AppFrame::CurrentModuleState(); return HBSTATUS(5); }, 5},
        {"shell exception", [](void*) -> HBSTATUS { throw Harbor::StdLib::Exception(8); }, 8},
        {"other exception", [](void*) -> HBSTATUS { throw std::logic_error("x"); }, HB_FAIL},
    };
    // Each pass can take the same name again because the previous pass's service was released at
    // the end of its scope.
    for (const Case& c : cases)
    {
        RecordingHandler handler;
        handler.OnCall(1, c.body);
        auto service = Publish(L"Test::Sync", handler.Address(1));
        // The caller runs in a state of its own, so a bus that did not switch would let the
        // procedure see this one and fail the last check.
        AppFrame::ModuleStateScope module(moduleState);
        int argument = 0;
        EXPECT_EQ(service->Call(&argument, nullptr), c.expected) << c.name;
        ASSERT_EQ(handler.Calls().size(), 1u);
        EXPECT_EQ(handler.Calls()[0].argument, &argument);
        EXPECT_EQ(handler.Calls()[0].thread, GetCurrentThreadId());
    }
    // Only the first case stores what it saw; the other two throw.
    EXPECT_EQ(seen, &AppFrame::AppModuleState());
}

TEST(Service, CompletionGetsTheStatusAndTheEventWhicheverIsGiven)
{
    struct Case
    {
        const char* name;
        bool withResult;
        bool withEvent;
    };
    const Case cases[] = {{"both", true, true}, {"event only", false, true}, {"result only", true, false}};
    for (const Case& c : cases)
    {
        RecordingHandler handler;
        handler.OnCall(1, [](void*) { return HBSTATUS(17); });
        auto service = Publish(L"Test::Async", handler.Address(1));
        Event done;
        uint32_t result = Unwritten;
        HBCompletion completion{c.withResult ? &result : nullptr, c.withEvent ? done.Handle() : nullptr};
        // HB_OK means only that the call was queued. The procedure's 17 arrives through the
        // completion, whose targets are locals, so the worker must be drained before they are read
        // or go out of scope.
        EXPECT_EQ(service->Call(nullptr, &completion), HB_OK) << c.name;
        DrainWorker();
        EXPECT_EQ(result, c.withResult ? 17u : Unwritten) << c.name;
        EXPECT_EQ(done.IsSet(), c.withEvent) << c.name;
        ASSERT_EQ(handler.Calls().size(), 1u);
        // A completion moves the call off the calling thread, unlike the synchronous case.
        EXPECT_NE(handler.Calls()[0].thread, GetCurrentThreadId());
    }
}

TEST(Service, UnboundServiceAnswers10AtOnceAndAQueuedCallReports10)
{
    RecordingHandler blocker;
    Event gate;
    // Keeps the worker busy until the gate opens, so the call posted behind it is certain to be
    // still queued when its handler goes away.
    blocker.OnCall(1, [&](void*) {
        gate.Wait(INFINITE);
        return HB_OK;
    });
    auto handler = std::make_unique<RecordingHandler>();
    auto service = Publish(L"Test::Unbound", handler->Address(1));

    const HB_HANDLER_INFO block = blocker.Address(1);
    Fw().Post(&block, nullptr, nullptr);
    Event queuedDone;
    uint32_t queuedResult = Unwritten;
    HBCompletion queued{&queuedResult, queuedDone.Handle()};
    EXPECT_EQ(service->Call(nullptr, &queued), HB_OK); // queued while the handler is still there
    // Destroying the handler ends its registration between the queuing and the running of the
    // call. The service object lives on without a target.
    handler.reset();

    EXPECT_EQ(service->Call(nullptr, nullptr), HB_NOHANDLER);
    Event lateDone;
    uint32_t lateResult = Unwritten;
    HBCompletion late{&lateResult, lateDone.Handle()};
    // The missing handler is noticed before anything is queued. The status is therefore the whole
    // answer, and a caller that waited for the event here would wait forever.
    EXPECT_EQ(service->Call(nullptr, &late), HB_NOHANDLER);
    SetEvent(gate.Handle());
    DrainWorker();
    EXPECT_EQ(queuedResult, HB_NOHANDLER);
    EXPECT_TRUE(queuedDone.IsSet());
    EXPECT_EQ(lateResult, Unwritten); // nothing queued, completion untouched
    EXPECT_FALSE(lateDone.IsSet());
    // The name stays taken while the service is held.
    IHBService* out = nullptr;
    const HB_HANDLER_INFO any{1, 1};
    EXPECT_EQ(Fw().CreateService(L"Test::Unbound", &any, &out), HB_EXISTS);
}

TEST(Service, ServiceMadeBeforeItsHandlerRegisteredFindsItThroughTheRegistry)
{
    // The next id is predictable: nothing else registers in between.
    const uint32_t next = RecordingHandler().Id() + 1;
    // Publishing succeeds although no handler has this id yet; only the call finds that out.
    auto service = Publish(L"Test::Early", HB_HANDLER_INFO{3, next});
    EXPECT_EQ(service->Call(nullptr, nullptr), HB_NOHANDLER);
    RecordingHandler handler;
    ASSERT_EQ(handler.Id(), next);
    EXPECT_EQ(service->Call(nullptr, nullptr), HB_OK);
    EXPECT_EQ(Harbor_Base::CallServiceByName(L"Test::Early", nullptr), HB_OK);
    // One entry for the direct call and one for the call by name; the early call that failed left
    // none.
    EXPECT_EQ(handler.Procs(), (std::vector<uint32_t>{3, 3}));
}

TEST(ClientFunctions, ByNameCallsAndFiresAnswerTheTargetsOrTheLookupsStatus)
{
    RecordingHandler handler;
    handler.OnCall(1, [](void*) { return HBSTATUS(19); });
    auto service = Publish(L"Test::ByName", handler.Address(1));
    EXPECT_EQ(Harbor_Base::CallServiceByName(L"Test::ByName", nullptr), 19u);
    EXPECT_EQ(Harbor_Base::CallServiceNoArg(L"Test::ByName"), 19u);
    EXPECT_EQ(Harbor_Base::CallServiceByName(L"Test::NoSuchService", nullptr), HB_NOTFOUND);

    Harbor_Base::ObjectPtr<IHBEvent> event;
    const HB_HANDLER_INFO subscriber = handler.Address(2);
    Harbor_Base::ConnectEvent(event, L"BuiltIn::OnSignal", &subscriber);
    uint32_t signal = 0;
    EXPECT_EQ(Harbor_Base::FireOnSignal(&signal), HB_OK);
    ASSERT_EQ(handler.Calls().size(), 3u);
    // Entries 0 and 1 came from the two service calls above; the failed lookup reached no handler,
    // so the event's call is entry 2.
    EXPECT_EQ(handler.Calls()[2].procId, 2u);
    EXPECT_EQ(handler.Calls()[2].argument, &signal);
    // A second reference keeps the event and its first subscription alive whatever the next call
    // does to `event`, so the same address is refused as a duplicate.
    auto held = event; // the subscription lives with the event
    EXPECT_THROW(Harbor_Base::ConnectEvent(event, L"BuiltIn::OnSignal", &subscriber), Harbor::StdLib::Exception);

    Harbor_Base::ObjectPtr<IHBService> other;
    // Caught by hand instead of with EXPECT_THROW, because the code carried by the exception
    // matters too.
    try
    {
        Harbor_Base::PublishService(other, L"Test::ByName", handler.Address(3));
        ADD_FAILURE() << "a taken name must throw";
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        EXPECT_EQ(e.Code(), HB_EXISTS);
    }
}

TEST(ClientFunctions, SettingsFilePathCombinesTheDirectoryOrStaysEmpty)
{
    // Starts non-empty to prove that a failed lookup clears the buffer and does not leave the old
    // text.
    wchar_t path[MAX_PATH] = L"stale";
    Harbor_Base::GetSettingsFilePath(L"general.conf", path);
    EXPECT_STREQ(path, L""); // no such service yet

    RecordingHandler handler;
    handler.OnCall(1, [](void* argument) {
        auto* query = static_cast<Harbor::SettingsDirectory_Param*>(argument);
        // The directory has no trailing separator, so the one before "general.conf" in the result
        // is added by the function under test. The size counts characters without the terminator.
        wcscpy(query->buffer, L"C:\\app\\settings");
        query->size = static_cast<uint32_t>(wcslen(query->buffer));
        return HBSTATUS(HB_OK);
    });
    auto service = Publish(L"BuiltIn::GetSettingsDirectory", handler.Address(1));
    Harbor_Base::GetSettingsFilePath(L"general.conf", path);
    EXPECT_STREQ(path, L"C:\\app\\settings\\general.conf");
}
