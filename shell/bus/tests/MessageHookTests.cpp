/*
 * Checks message hooks added through Fw(): when the Windows hooks behind them are installed, which
 * messages they see, and what happens when the set changes during a walk. RecordingHook keeps
 * copies of a private probe message, and its action lets a test act from inside the callback. The
 * last two tests run the hook on a GuiThread and remove it from the test thread, which must wait
 * for the running call and still serve its own windows. Each test takes its hooks out again, as
 * the first one expects none to be installed when it starts.
 */
#include "BusTestSupport.h"

#include "bus/MessageHooks.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BusTest;

namespace
{
constexpr UINT Probe = WM_APP + 7;

// Records the probe messages it sees; may act on each.
struct RecordingHook : IHBMessageHook
{
    HBSTATUS __cdecl OnMessage(const MSG* message) override
    {
        // Other window traffic is passed over so that the tests can count exactly.
        if (message->message != Probe)
            return HB_OK;
        // Recorded before the action runs, so a message whose action throws is still counted.
        seen.push_back(*message);
        if (action)
            action();
        return HB_OK;
    }
    std::vector<MSG> seen;
    std::function<void()> action;
};

bool Installed()
{
    return Harbor_Base::MessageHookRegistry::Instance().HooksInstalled();
}

void PumpAll()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}
} // namespace

TEST(MessageHook, AddRemoveStatusesAndTheWindowsHooksFollowTheSet)
{
    RecordingHook a, b;
    EXPECT_FALSE(Installed());
    EXPECT_EQ(Fw().AddMessageHook(&a), HB_OK);
    EXPECT_EQ(Fw().AddMessageHook(&a), HB_EXISTS);
    EXPECT_TRUE(Installed());
    EXPECT_EQ(Fw().AddMessageHook(&b), HB_OK);
    EXPECT_EQ(Fw().RemoveMessageHook(&a), HB_OK);
    EXPECT_TRUE(Installed());
    EXPECT_EQ(Fw().RemoveMessageHook(&a), HB_NOTFOUND);
    EXPECT_EQ(Fw().RemoveMessageHook(&b), HB_OK);
    EXPECT_FALSE(Installed());
    EXPECT_EQ(Fw().AddMessageHook(&a), HB_OK); // back again with the next
    EXPECT_TRUE(Installed());
    EXPECT_EQ(Fw().RemoveMessageHook(&a), HB_OK);
}

TEST(MessageHook, SeesRemovedAndSentMessagesButNotPeekedOnes)
{
    HWND window = CreateMainWindow();
    RecordingHook hook;
    ASSERT_EQ(Fw().AddMessageHook(&hook), HB_OK);
    // Clears what creating the window may have left in the queue.
    PumpAll();

    PostMessageW(window, Probe, 1, 2);
    MSG message;
    // Leaves the probe in the queue. If this look counted, the removal below would record the same
    // message a second time.
    ASSERT_TRUE(PeekMessageW(&message, window, Probe, Probe, PM_NOREMOVE));
    EXPECT_TRUE(hook.seen.empty()); // only looked at
    ASSERT_TRUE(PeekMessageW(&message, window, Probe, Probe, PM_REMOVE));
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].wParam, 1u);

    // A sent message bypasses the queue, and on the same thread the call returns only after it was
    // handled, so the result can be checked at once.
    SendMessageW(window, Probe, 3, 4);
    ASSERT_EQ(hook.seen.size(), 2u);
    EXPECT_EQ(hook.seen[1].hwnd, window);
    EXPECT_EQ(hook.seen[1].wParam, 3u);
    EXPECT_EQ(hook.seen[1].lParam, 4);

    Fw().RemoveMessageHook(&hook);
    SendMessageW(window, Probe, 5, 6);
    EXPECT_EQ(hook.seen.size(), 2u);
    DestroyWindow(window);
}

TEST(MessageHook, HookMayRemoveTheNextOneOrThrowWithoutBreakingTheWalk)
{
    HWND window = CreateMainWindow();
    RecordingHook hooks[3]; // visited by address: hooks[0] first
    // On the second walk hooks[1] is already gone, and the status of this removal is ignored.
    hooks[0].action = [&] { Fw().RemoveMessageHook(&hooks[1]); };
    hooks[2].action = [] { throw std::runtime_error("hook failure"); };
    for (auto& hook : hooks)
        Fw().AddMessageHook(&hook);
    SendMessageW(window, Probe, 0, 0);
    // The second walk shows that hooks[2] stayed in the set after throwing.
    SendMessageW(window, Probe, 0, 0);
    EXPECT_EQ(hooks[0].seen.size(), 2u);
    EXPECT_EQ(hooks[1].seen.size(), 0u); // removed before its turn
    EXPECT_EQ(hooks[2].seen.size(), 2u); // its exception stopped nothing
    Fw().RemoveMessageHook(&hooks[0]);
    Fw().RemoveMessageHook(&hooks[2]);
    EXPECT_FALSE(Installed());
    DestroyWindow(window);
}

TEST(MessageHook, RemovalFromAnotherThreadWaitsForTheRunningCallOfThatHook)
{
    GuiThread gui;
    RecordingHook hook;
    Event entered, removed;
    std::atomic<bool> returnedAfterRemoval{false};
    hook.action = [&] {
        SetEvent(entered.Handle());
        // The remover must not come back while we are still inside.
        removed.Wait(100);
        // True would mean that the removal returned while this call was still running.
        returnedAfterRemoval = removed.IsSet();
    };
    gui.Run([&] { Fw().AddMessageHook(&hook); });
    PostMessageW(gui.Window(), Probe, 0, 0);
    ASSERT_TRUE(entered.Wait());
    // Has to block until the action is done, so the event set next comes too late for the action's
    // 100 ms wait.
    Fw().RemoveMessageHook(&hook);
    SetEvent(removed.Handle());
    EXPECT_FALSE(returnedAfterRemoval);
    gui.Run([] {}); // the GUI thread goes on
}

TEST(MessageHook, RemovalFromAnotherThreadServesItsWindowsWhileItWaits)
{
    // The running hook call needs the remover's window; a remover that only sleeps would make it
    // fail (or, with a plain send, never return).
    GuiThread gui;
    HWND here = CreateMainWindow();
    RecordingHook hook;
    Event entered;
    std::atomic<bool> served{false};
    hook.action = [&] {
        SetEvent(entered.Handle());
        DWORD_PTR answer = 0;
        // WM_NULL has no effect and only tests whether the other thread answers. The 2000 ms limit
        // turns a remover that does not serve its windows into false instead of a hang.
        served = SendMessageTimeoutW(here, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer) != 0;
    };
    gui.Run([&] { Fw().AddMessageHook(&hook); });
    PostMessageW(gui.Window(), Probe, 0, 0);
    ASSERT_TRUE(entered.Wait());
    EXPECT_EQ(Fw().RemoveMessageHook(&hook), HB_OK);
    // Can be read here because the removal returns only after the action has stored its answer.
    EXPECT_TRUE(served);
    gui.Run([] {});
    DestroyWindow(here);
}
