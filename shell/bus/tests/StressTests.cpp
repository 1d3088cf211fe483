// Bounded stress of the bus from several threads; the time-out is the deadlock guard.
#include "BusTestSupport.h"

#include "bus/DynObjectEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace BusTest;

namespace
{
// All threads are waited for in one WaitForMultipleObjects call, which takes at most
// MAXIMUM_WAIT_OBJECTS (64) handles.
constexpr int Threads = 8;
constexpr int OperationsPerThread = 20000;
// Kept small so that the threads keep colliding on the same events and services.
constexpr int Names = 4;
constexpr DWORD DeadlockGuardMs = 120000;

std::atomic<int> g_violations{0};
std::atomic<long> g_calls{0};
// Counts nested fires per thread, since one handler may be running on several threads at once.
thread_local int t_depth = 0;

// The index wraps, so any number gives one of the shared names: 5 with kind E gives "Stress::E1".
std::wstring NameOf(const wchar_t* kind, unsigned index)
{
    return std::wstring(L"Stress::") + kind + std::to_wstring(index % Names);
}

// Kept allocated until the end, so that a call arriving after its unregistration is caught
// instead of touching freed memory.
struct StressHandler : IHBHandler
{
    // The call raises `inside` before it reads `unregistered`, while Unregister sets
    // `unregistered` before it reads `inside`. With sequentially consistent atomics, a call that
    // is inside at that moment is noticed by at least one of the two; swapping either pair would
    // open a gap.
    HBSTATUS __cdecl Call(uint32_t procId, void*) override
    {
        ++inside;
        if (unregistered)
            ++g_violations;
        ++g_calls;
        // From depth 0 procedure 3 fires E0 (3 + 1 wraps to 0); if that reaches a procedure 3
        // again, it fires E1, and a third level sees depth 2 and stops.
        if (procId == 3 && t_depth < 2) // fires in turn, with a bounded depth
        {
            ++t_depth;
            ObjectPtr<IHBEvent> event;
            if (Fw().GetEvent(NameOf(L"E", procId + t_depth).c_str(), event.Receive()) == HB_OK)
                event->Fire(nullptr, 0);
            --t_depth;
        }
        else if (procId == 2)
            Sleep(0);
        --inside;
        return HB_OK;
    }
    uint32_t id = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> unregistered{false};
};

// One thread's random actor. Its containers belong to that thread alone and need no lock; what the
// threads share is the bus, the handlers it calls and the counters. The seed fixes the choices
// drawn but not how the threads interleave.
class Worker
{
public:
    explicit Worker(unsigned seed) : m_random(seed) {}

    void Run()
    {
        for (int i = 0; i < OperationsPerThread; ++i)
            Step();
        Finish();
    }

private:
    // Gives 0 to bound - 1. A bound of 0 would wrap around, so callers check for empty containers
    // first.
    unsigned Pick(unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(m_random); }

    // Never returns null: with no handler left it registers one. The pointer names a registered
    // handler until this worker's next Unregister.
    StressHandler* AnyHandler()
    {
        if (m_handlers.empty())
            Register();
        return m_handlers[Pick(static_cast<unsigned>(m_handlers.size()))];
    }

    void Register()
    {
        auto handler = std::make_unique<StressHandler>();
        if (Fw().RegisterHandler(handler.get(), &handler->id) != HB_OK)
            ++g_violations;
        m_handlers.push_back(handler.get());
        // Ownership moves here while m_handlers keeps the raw pointer, so unregistering never
        // frees the object.
        m_graveyard.push_back(std::move(handler));
    }

    void Unregister()
    {
        if (m_handlers.empty())
            return;
        const unsigned at = Pick(static_cast<unsigned>(m_handlers.size()));
        StressHandler* handler = m_handlers[at];
        m_handlers.erase(m_handlers.begin() + at);
        if (Fw().UnregisterHandler(handler->id) != HB_OK)
            ++g_violations;
        // Set only after the unregistration has returned, because a call that begins while it is
        // still in progress is legitimate. From here on, a new call is a violation.
        handler->unregistered = true;
        if (handler->inside != 0) // another thread is still inside after the unregistration returned
            ++g_violations;
    }

    void Step()
    {
        // Eleven equally likely values; an action with two labels, such as firing, comes up twice
        // as often.
        switch (Pick(11))
        {
        case 0:
            if (m_handlers.size() < 4)
                Register();
            break;
        case 1:
            Unregister();
            break;
        case 2: // subscribe to a named event, keeping it
        {
            ObjectPtr<IHBEvent> event;
            Fw().GetEvent(NameOf(L"E", Pick(Names)).c_str(), event.Receive());
            // The procedure is 1 to 3. The subscription's status is ignored, since a random
            // address may well be subscribed already.
            const HB_HANDLER_INFO address{1 + Pick(3), AnyHandler()->id};
            event->Subscribe(&address);
            m_events.push_back(std::move(event));
            break;
        }
        case 3: // unsubscribe something, drop the event
            if (!m_events.empty())
            {
                // Drawn afresh, so it often names something never subscribed to this event; that
                // must be harmless, and the status is ignored.
                const HB_HANDLER_INFO address{1 + Pick(3), AnyHandler()->id};
                m_events.back()->Unsubscribe(&address);
                m_events.pop_back();
            }
            break;
        case 4:
        case 5: // fire, now or on the worker
        {
            ObjectPtr<IHBEvent> event;
            Fw().GetEvent(NameOf(L"E", Pick(Names)).c_str(), event.Receive());
            event->Fire(nullptr, Pick(2));
            break;
        }
        case 6: // publish
        {
            ObjectPtr<IHBService> service;
            const HB_HANDLER_INFO address{1 + Pick(3), AnyHandler()->id};
            // Another thread may hold the name, which is an ordinary outcome and not a violation.
            if (Fw().CreateService(NameOf(L"S", Pick(Names)).c_str(), &address, service.Receive()) == HB_OK)
                m_services.push_back(std::move(service));
            break;
        }
        case 7:
            if (!m_services.empty())
                m_services.erase(m_services.begin() + Pick(static_cast<unsigned>(m_services.size())));
            break;
        case 8:
        case 9: // call by name, now or with a completion
        {
            ObjectPtr<IHBService> service;
            if (Fw().GetService(NameOf(L"S", Pick(Names)).c_str(), service.Receive()) != HB_OK)
                break;
            if (Pick(2))
            {
                service->Call(nullptr, nullptr);
                break;
            }
            Event done;
            HBCompletion completion{nullptr, done.Handle()};
            // Waits only if the call was accepted, as a refused one never signals. The wait also
            // keeps the event and completion on this stack alive until the worker has finished
            // with them.
            if (service->Call(nullptr, &completion) == HB_OK && !done.Wait(DeadlockGuardMs))
                ++g_violations;
            break;
        }
        case 10: // an anonymous event of our own, fired and released
        {
            ObjectPtr<IHBEvent> event;
            Fw().CreateEvent(event.Receive());
            const HB_HANDLER_INFO address{2, AnyHandler()->id};
            event->Subscribe(&address);
            // With 1 the fire is queued, and our reference is dropped right after, so the bus
            // itself must keep the event alive until it has run.
            event->Fire(nullptr, Pick(2));
            break;
        }
        }
    }

    void Finish()
    {
        m_events.clear();
        m_services.clear();
        while (!m_handlers.empty())
            Unregister();
        DrainWorker(); // our queued fires reach only unregistered handlers now
    }

    std::mt19937 m_random;
    std::vector<StressHandler*> m_handlers;
    std::vector<ObjectPtr<IHBEvent>> m_events;
    std::vector<ObjectPtr<IHBService>> m_services;
    // Emptied only with the Worker, after the threads have ended and the worker has been drained
    // for the last time.
    std::vector<std::unique_ptr<StressHandler>> m_graveyard;
};
DWORD WINAPI RunWorker(void* worker)
{
    static_cast<Worker*>(worker)->Run();
    return 0;
}
} // namespace

TEST(Stress, RandomOperationsFromEightThreadsEndCleanAndInTime)
{
    // Taken as a baseline, so objects that were alive before the test do not count as leaks.
    const long live = Harbor_Base::LiveBusObjects();
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<HANDLE> threads;
    for (int i = 0; i < Threads; ++i)
    {
        // Each thread holds a raw pointer to its Worker; the unique_ptr keeps that address stable
        // while the vector grows.
        workers.push_back(std::make_unique<Worker>(1234u + static_cast<unsigned>(i)));
        threads.push_back(CreateThread(nullptr, 0, &RunWorker, workers.back().get(), 0, nullptr));
    }
    const DWORD waited = WaitForMultipleObjects(Threads, threads.data(), TRUE, DeadlockGuardMs);
    if (waited == WAIT_TIMEOUT)
    {
        ADD_FAILURE() << "deadlock: the threads did not finish in time";
        fflush(stdout);
        ExitProcess(2); // the threads cannot be unwound
    }
    for (HANDLE thread : threads)
        CloseHandle(thread);
    // Jobs still queued can hold bus objects, so the live count is meaningful only after this.
    DrainWorker();
    EXPECT_EQ(g_violations.load(), 0);
    // Guards against a run that passes merely because no handler was ever reached.
    EXPECT_GT(g_calls.load(), 0);
    EXPECT_EQ(Harbor_Base::LiveBusObjects(), live);
    workers.clear();
}
