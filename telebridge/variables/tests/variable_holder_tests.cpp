/*
 * Checks the life of a shared variable held by variable_holder, against the real library. The
 * variables live in a registry common to all tests, looked up by name, so each test uses its own
 * name and eliminates what it introduced. The cases set reset(), which eliminates, against
 * destruction, which only disconnects.
 */
#include "variables/variable_holder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using telebridge::variable_holder;
using namespace std::chrono_literals;

namespace {

TEST(VariableHolder, IntroducesWithVisibilityOneAndResetEliminatesByName)
{
    variable_holder h;
    ASSERT_TRUE(h.introduce(L"Test/Holder", librelay::make_value(L"a"), 3));
    auto v = librelay::variable::find(L"Test/Holder");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->visibility(), 1u);
    EXPECT_EQ(v->restrictions(), 3u);
    EXPECT_TRUE(h.set_text(L"b"));
    EXPECT_EQ(h.text(), L"b");
    h.reset();
    EXPECT_FALSE(h.held());
    EXPECT_FALSE(librelay::variable::find(L"Test/Holder"));
    EXPECT_FALSE(h.set_text(L"c"));
    EXPECT_EQ(h.text(), L"");
}

// The refused holder keeps no pointer, so its reset() has no name to eliminate and the other
// owner's variable stays.
TEST(VariableHolder, TakenNameIsNotHeldAndNotEliminatedByReset)
{
    auto other = librelay::variable::introduce(L"Test/Taken", librelay::make_value(true), 1, 1);
    variable_holder h;
    EXPECT_FALSE(h.introduce(L"Test/Taken", librelay::make_value(false), 1));
    h.reset();
    EXPECT_EQ(librelay::variable::find(L"Test/Taken"), other);
    librelay::variable::eliminate(L"Test/Taken");
}

TEST(VariableHolder, TextOfAnotherKindIsEmpty)
{
    variable_holder h;
    ASSERT_TRUE(h.introduce(L"Test/Kind", librelay::make_value(7), 1));
    EXPECT_EQ(h.text(), L"");
    h.reset();
}

TEST(VariableHolder, DestructionLeavesTheVariableButNoSlotRunsAfterIt)
{
    std::atomic<int> calls{0};
    std::shared_ptr<librelay::variable> v;
    {
        variable_holder h;
        ASSERT_TRUE(h.introduce(L"Test/Gone", librelay::make_value(0), 1));
        v = librelay::variable::find(L"Test/Gone");
        // The slot takes 100 ms and the holder goes after about 20 ms, so destruction normally
        // meets a running slot. The counter is declared outside the scope because the slot refers
        // to it.
        h.on_change([&](auto&, auto&) {
            std::this_thread::sleep_for(100ms);
            ++calls;
        });
        v->set_value(librelay::make_value(1));
        std::this_thread::sleep_for(20ms);
    }
    // The slot that was running finished before the holder went; none runs afterwards.
    EXPECT_EQ(calls, 1);
    v->set_value(librelay::make_value(2));
    // Draining first gives a slot wrongly left connected the chance to run and be counted.
    librelay::drain_signals();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(librelay::variable::find(L"Test/Gone"));
    librelay::variable::eliminate(L"Test/Gone");
}

}  // namespace
