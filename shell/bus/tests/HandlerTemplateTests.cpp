/*
 * Exercises the templates that let a C++ object offer member functions as numbered procedures,
 * named services, event subscriptions and command maps. The small handler classes add their
 * procedures in the constructor, the first of which registers the object, and the tests then reach
 * them by handler id, service name or event name. Much of the file is about lifetime: procedures
 * added while calls run, destruction while calls run, and what callers get once the owner is gone.
 * A handler whose procedures use its own members must unregister in its own destructor, before
 * those members go.
 */
#include "BusTestSupport.h"

#include "bus/Client.h"
#include "bus/Handler.h"
#include "bus/Service.h"

#include <gtest/gtest.h>

#include <thread>

using namespace BusTest;
using Harbor::StdLib::Exception;

namespace
{
class Fixed final : public Harbor::StdLib::Handler<Fixed>
{
public:
    Fixed()
    {
        AddProc(std::make_unique<Harbor::StdLib::Proc_Stub<Fixed, int>>(100, &Fixed::Add));
        AddProc(std::make_unique<Harbor::StdLib::Proc_Stub_VOID<Fixed>>(101, &Fixed::Fail));
    }
    // Binds Fail, not Add, so that a repeat that wrongly replaced the old procedure would show as
    // HB_REFUSED.
    void AddAgain(uint32_t number)
    {
        AddProc(std::make_unique<Harbor::StdLib::Proc_Stub_VOID<Fixed>>(number, &Fixed::Fail));
    }
    int total = 0;

private:
    // The untyped argument of the call arrives as int* and is dereferenced unchecked, so callers
    // must pass a real int.
    HBSTATUS Add(int* amount)
    {
        total += *amount;
        return HB_OK;
    }
    HBSTATUS Fail() { throw Exception(HB_REFUSED); }
};

// Publishes two services and subscribes one event; procedures are numbered 1, 2, 3.
class Published final : public Harbor::StdLib::HandlerEx<Published>
{
public:
    explicit Published(uint32_t& idBeforeFirstProcedure)
    {
        // Must be read before the first PublishService, which registers the object and gives it an
        // id. Until then the id is 0.
        idBeforeFirstProcedure = HandlerId();
        m_add = PublishService<int>(L"Test::Tpl::Add", &Published::Add);
        PublishService(L"Test::Tpl::Ping", &Published::Ping);
        SubscribeEvent(L"Test::Tpl::Event", &Published::Ping);
    }
    // A base class destructor runs only after total, pings and m_add are destroyed, too late to
    // wait for calls that use them.
    ~Published() { Unregister(); } // its procedures use its own members
    // The cast is unchecked and relies on PublishService handing out HB_Service objects.
    HB_HANDLER_INFO AddAddress() const { return static_cast<Harbor_Base::HB_Service*>(m_add.Get())->Address(); }
    std::atomic<int> total{0}, pings{0};

private:
    HBSTATUS Add(int* amount)
    {
        total += *amount;
        return HB_OK;
    }
    HBSTATUS Ping()
    {
        ++pings;
        return HB_OK;
    }
    ObjectPtr<IHBService> m_add;
};

// A procedure that blocks until released; used to destroy the handler while calls run.
class Blocking final : public Harbor::StdLib::HandlerEx<Blocking>
{
public:
    explicit Blocking(int& finishedWhenGone) : m_finishedWhenGone(finishedWhenGone)
    {
        PublishService(L"Test::Tpl::Block", &Blocking::Block);
    }
    ~Blocking()
    {
        // Must come first. It returns only when the calls of other threads have ended, so the
        // count copied next is final and gate is still alive for them.
        Unregister();
        m_finishedWhenGone = finished;
    }
    std::atomic<int> entered{0}, finished{0};
    Event gate;
    HWND sendTo = nullptr;

private:
    HBSTATUS Block()
    {
        // Counted before blocking, so that the test can tell when both calls are inside.
        ++entered;
        gate.Wait(INFINITE);
        if (sendTo) // needs the destroying thread to keep serving its windows
            SendMessageW(sendTo, WM_GETTEXTLENGTH, 0, 0);
        // Keeps the call inside a little longer, so a destructor that did not wait would copy a
        // count below 2.
        Sleep(20);
        ++finished;
        return HB_OK;
    }
    // Refers to a variable of the test, because the counters in the object cannot be read after
    // the delete.
    int& m_finishedWhenGone;
};

struct FakeCmdUI : IHBCmdUI
{
    // Answers 0x10 even when the event names 0x11, so an update that went by this id instead of
    // the event's would show.
    uint32_t __cdecl GetID() override { return 0x10; }
    HBSTATUS __cdecl ContinueRouting() override { return HB_OK; }
    HBSTATUS __cdecl Enable(int32_t on) override
    {
        enabled = on;
        return HB_OK;
    }
    HBSTATUS __cdecl SetCheck(int32_t) override { return HB_OK; }
    HBSTATUS __cdecl SetRadio(int32_t) override { return HB_OK; }
    HBSTATUS __cdecl SetText(const wchar_t*) override { return HB_OK; }
    // -1 means Enable was not called; the update procedure passes 1.
    int32_t enabled = -1;
};

class Commands final : public Harbor::StdLib::HandlerCmd<Commands>
{
public:
    explicit Commands(bool repeatAnId = false)
    {
        AddCommand(0x10, &Commands::Run);
        AddUpdate(0x10, &Commands::Update);
        // The second entry for 0x10 makes the constructor throw when the command and update maps
        // are already in place.
        if (repeatAnId)
            AddCommand(0x10, &Commands::Run);
    }
    int runs = 0;
    AppFrame::ModuleState* state = nullptr;

private:
    HBSTATUS Run()
    {
        ++runs;
        state = &AppFrame::CurrentModuleState();
        return HB_FAIL; // ignored
    }
    void Update(IHBCmdUI* cmdUI) { cmdUI->Enable(1); }
};

// Registered with its first procedure, then adds many more while other threads may call it.
class Growing final : public Harbor::StdLib::Handler<Growing>
{
public:
    Growing(std::atomic<uint32_t>& id, const std::atomic<bool>& callerReady)
    {
        AddProc(std::make_unique<Harbor::StdLib::Proc_Stub_VOID<Growing>>(1, &Growing::Answer));
        // The id is given out only after procedure 1 exists, so a caller that sees it can count on
        // that procedure.
        id = HandlerId();
        // Without this wait all 400 procedures could be in place before the other thread makes its
        // first call.
        while (!callerReady)
            Sleep(0);
        for (uint32_t number = 2; number <= 400; ++number)
            AddProc(std::make_unique<Harbor::StdLib::Proc_Stub_VOID<Growing>>(number, &Growing::Answer));
    }

private:
    HBSTATUS Answer() { return 7; }
};

HBSTATUS CallByName(const wchar_t* name, void* argument = nullptr)
{
    return Harbor_Base::CallServiceByName(name, argument);
}
} // namespace

TEST(HandlerTemplate, FixedNumbersUnknownNumbersRepeatsAndThrowingProcedures)
{
    Fixed fixed;
    EXPECT_NE(fixed.HandlerId(), 0u);
    int amount = 3;
    // Number 7 belongs to a registered handler that has no such procedure, hence HB_NOTIMPL below
    // and not HB_NOHANDLER.
    const HB_HANDLER_INFO add{100, fixed.HandlerId()}, fail{101, fixed.HandlerId()}, none{7, fixed.HandlerId()};
    EXPECT_EQ(Fw().CallHandler(&add, &amount), HB_OK);
    EXPECT_EQ(fixed.total, 3);
    EXPECT_EQ(Fw().CallHandler(&fail, nullptr), HB_REFUSED);
    EXPECT_EQ(Fw().CallHandler(&none, nullptr), HB_NOTIMPL);
    try
    {
        fixed.AddAgain(100);
        ADD_FAILURE() << "a repeated number must throw";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Code(), HB_EXISTS);
    }
    EXPECT_EQ(Fw().CallHandler(&add, &amount), HB_OK); // the first procedure 100 stays
    EXPECT_EQ(fixed.total, 6);
}

TEST(HandlerTemplate, ProceduresAddedWhileAnotherThreadCallsStayCallable)
{
    std::atomic<uint32_t> id{0};
    std::atomic<bool> ready{false}, done{false};
    int wrong = 0;
    std::thread caller([&] {
        while (id == 0)
            Sleep(0);
        ready = true;
        for (uint32_t round = 0; !done; ++round)
        {
            // round % 399 runs from 0 to 398, so the second number goes through 2 to 400 and then
            // starts again at 2.
            const HB_HANDLER_INFO first{1, id}, some{2 + round % 399, id};
            // Procedure 1 was there before the id was known, so any answer but 7 counts as wrong.
            wrong += Fw().CallHandler(&first, nullptr) != 7;
            const HBSTATUS status = Fw().CallHandler(&some, nullptr);
            wrong += status != 7 && status != HB_NOTIMPL; // there already, or not yet
        }
    });
    {
        Growing growing(id, ready);
        // The constructor has returned, so all procedures are added. The caller is stopped and
        // joined inside this block, before growing is destroyed.
        done = true;
        caller.join();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(HandlerTemplate, RegistersWithTheFirstProcedureAndGoesWithItsServicesAndSubscriptions)
{
    // Starts at 1 so that the expected 0 must have been written by the constructor.
    uint32_t idBefore = 1;
    auto owner = std::make_unique<Published>(idBefore);
    EXPECT_EQ(idBefore, 0u);
    const HB_HANDLER_INFO address = owner->AddAddress();
    EXPECT_EQ(address.procId, 1u);
    EXPECT_EQ(address.handlerId, owner->HandlerId());

    int amount = 5;
    EXPECT_EQ(CallByName(L"Test::Tpl::Add", &amount), HB_OK);
    EXPECT_EQ(CallByName(L"Test::Tpl::Ping"), HB_OK);
    EXPECT_EQ(Harbor_Base::FireEventByName(L"Test::Tpl::Event", nullptr), HB_OK);
    EXPECT_EQ(owner->total, 5);
    // One ping came through the service and one through the event.
    EXPECT_EQ(owner->pings, 2);
    const HB_HANDLER_INFO third{3, owner->HandlerId()};
    EXPECT_EQ(Fw().CallHandler(&third, nullptr), HB_OK); // the subscription's procedure

    // This extra reference keeps the named service alive beyond its owner. Its name can then still
    // be found, but there is no handler behind it.
    ObjectPtr<IHBService> kept;
    ASSERT_EQ(Fw().GetService(L"Test::Tpl::Add", kept.Receive()), HB_OK);
    owner.reset();
    EXPECT_EQ(kept->Call(&amount, nullptr), HB_NOHANDLER);       // held by us: unbound
    EXPECT_EQ(CallByName(L"Test::Tpl::Add", &amount), HB_NOHANDLER);
    EXPECT_EQ(CallByName(L"Test::Tpl::Ping"), HB_NOTFOUND);      // released with the owner
    kept.Reset();
    EXPECT_EQ(CallByName(L"Test::Tpl::Add"), HB_NOTFOUND);
    uint32_t again = 0;
    Published second(again); // the names are free again
}

TEST(HandlerTemplate, DestructionWaitsForEveryCallOfOtherThreadsWhileServingItsWindows)
{
    // The blocked calls send to this window, and SendMessageW from another thread returns only
    // when this thread handles messages.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    int finishedWhenGone = -1;
    auto* blocking = new Blocking(finishedWhenGone);
    blocking->sendTo = window;
    // Two calls inside at once: a single busy mark would let the destruction through after one.
    std::thread first([] { CallByName(L"Test::Tpl::Block"); });
    std::thread second([] { CallByName(L"Test::Tpl::Block"); });
    // The delete must not start earlier, or a late second call would find the service gone and the
    // count would stay at 1.
    while (blocking->entered < 2)
        Sleep(1);
    // This thread will be inside the delete, so another one has to open the gate. The pointer is
    // still good then, because the destructor cannot finish before the gate opens.
    std::thread release([blocking] {
        Sleep(30);
        SetEvent(blocking->gate.Handle());
    });
    delete blocking; // the calls each send to this thread's window before they end
    EXPECT_EQ(finishedWhenGone, 2);
    first.join();
    second.join();
    release.join();
    DestroyWindow(window);
}

TEST(HandlerTemplate, HandlerDestroyedInsideItsOwnProcedureProceeds)
{
    // The delete happens inside a call on the same thread, and waiting for that call would mean
    // waiting for itself. Go uses no member after the delete; it only returns a constant.
    struct SelfDeleting final : Harbor::StdLib::HandlerEx<SelfDeleting>
    {
        SelfDeleting() { PublishService(L"Test::Tpl::SelfDelete", &SelfDeleting::Go); }
        HBSTATUS Go()
        {
            delete this;
            return 9;
        }
    };
    new SelfDeleting;
    EXPECT_EQ(CallByName(L"Test::Tpl::SelfDelete"), 9u);
    EXPECT_EQ(CallByName(L"Test::Tpl::SelfDelete"), HB_NOTFOUND);
}

TEST(HandlerTemplate, CommandAndUpdateMapsAnswerTheBuiltInEvents)
{
    Commands commands;
    AppFrame::ModuleState other{nullptr, nullptr};
    // A foreign state is made current so that the state recorded in Run proves the switch to the
    // application's.
    AppFrame::ModuleStateScope module(other);
    Harbor::Command_Param mapped{0x10}, unmapped{0x11};
    EXPECT_EQ(Harbor_Base::FireEventByName(L"BuiltIn::OnCommand", &mapped), HB_OK);
    // An id that is not in the map is no error: the answer is HB_OK and runs stays at 1.
    EXPECT_EQ(Harbor_Base::FireEventByName(L"BuiltIn::OnCommand", &unmapped), HB_OK);
    EXPECT_EQ(commands.runs, 1);
    EXPECT_EQ(commands.state, &AppFrame::AppModuleState());

    FakeCmdUI cmdUI;
    Harbor::UpdateCmdUI_Param update{0x10, &cmdUI}, other_update{0x11, &cmdUI};
    Harbor_Base::FireEventByName(L"BuiltIn::OnUpdateCmdUI", &other_update);
    EXPECT_EQ(cmdUI.enabled, -1);
    Harbor_Base::FireEventByName(L"BuiltIn::OnUpdateCmdUI", &update);
    EXPECT_EQ(cmdUI.enabled, 1);

    // The command map took procedure 1 and the update map procedure 2, in the order the
    // constructor added them. Called directly, both answer HB_OK for an unmapped id.
    const HB_HANDLER_INFO first{1, commands.HandlerId()}, second{2, commands.HandlerId()};
    EXPECT_EQ(Fw().CallHandler(&first, &unmapped), HB_OK);
    EXPECT_EQ(Fw().CallHandler(&second, &other_update), HB_OK);
}

TEST(HandlerTemplate, RepeatedCommandIdFailsConstructionAndLeavesNothingSubscribed)
{
    try
    {
        // As the constructor throws, no destructor of Commands runs, and the base class alone has
        // to withdraw the subscriptions made so far.
        Commands broken(true);
        ADD_FAILURE() << "a repeated command id must throw";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Code(), HB_EXISTS);
    }
    Commands working;
    Harbor::Command_Param mapped{0x10};
    Harbor_Base::FireEventByName(L"BuiltIn::OnCommand", &mapped); // would reach a dead object
    EXPECT_EQ(working.runs, 1);
}
