/*
 * Checks the life of a variable and the delivery of its change signal. The tests share the name
 * Test/A, so each must leave it free for the next. Slots run on the library's thread, so the tests
 * drain the signals or wait on atomics before they look at what a slot recorded.
 */
#include "librelay/variable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace librelay;
using namespace std::chrono_literals;

namespace {

struct VariableTest : ::testing::Test
{
    // Eliminating a name that is already gone just returns false, so this suits each test.
    // Draining afterwards keeps late notices out of the next one.
    void TearDown() override
    {
        variable::eliminate(L"Test/A");
        drain_signals();
    }
};

TEST_F(VariableTest, IntroduceIsRefusedForATakenNameOrNullValue)
{
    auto a = variable::introduce(L"Test/A", make_value(L"x"), 1, 1);
    ASSERT_TRUE(a);
    EXPECT_FALSE(variable::introduce(L"Test/A", make_value(L"y"), 1, 1));
    EXPECT_FALSE(variable::introduce(L"Test/B", nullptr, 1, 1));
    // The refused second introduction must leave the first variable in place.
    EXPECT_EQ(variable::find(L"Test/A"), a);
}

TEST_F(VariableTest, EliminatedVariableIsDetachedAndNameFreeAgain)
{
    auto a = variable::introduce(L"Test/A", make_value(true), 1, 3);
    ASSERT_TRUE(variable::eliminate(L"Test/A"));
    EXPECT_FALSE(variable::eliminate(L"Test/A"));
    EXPECT_FALSE(a->set_value(make_value(false)));
    // The failed write must not have touched the value the variable had when it was eliminated.
    EXPECT_EQ(*a->get_value(), value_variant(true));
    EXPECT_TRUE(variable::introduce(L"Test/A", make_value(1u), 1, 3));
}

TEST_F(VariableTest, ChangeSignalComesOnTheLibrarysThreadForEveryWrite)
{
    auto a = variable::introduce(L"Test/A", make_value(L""), 1, 1);
    std::vector<std::wstring> seen;
    std::thread::id on;
    scoped_connection c = a->connect_on_change_signal([&](const std::shared_ptr<variable>& v, const variable::value& nv) {
        on = std::this_thread::get_id();
        EXPECT_EQ(v, a);
        seen.push_back(*text_of(nv));
    });
    a->set_value(make_value(L"bob"));
    // The same value again must still produce a second call.
    a->set_value(make_value(L"bob"));
    // Both locals are written on the signal thread without a lock; draining first makes it valid
    // to read them here.
    drain_signals();
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"bob", L"bob"}));
    EXPECT_NE(on, std::this_thread::get_id());
    EXPECT_EQ(*text_of(a->get_value()), L"bob");
}

TEST_F(VariableTest, DisconnectWaitsForARunningSlotAndStopsLaterOnes)
{
    auto a = variable::introduce(L"Test/A", make_value(0), 1, 1);
    std::atomic<bool> inside{false}, finished{false};
    std::atomic<int> calls{0};
    connection c = a->connect_on_change_signal([&](auto&, auto&) {
        ++calls;
        inside = true;
        std::this_thread::sleep_for(200ms);
        finished = true;
    });
    a->set_value(make_value(1));
    // Ensures that disconnect() meets a slot already running. The 200 ms sleep then leaves
    // finished false if disconnect() returns without waiting.
    while (!inside)
        std::this_thread::yield();
    c.disconnect();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(c.connected());
    // The record is still in the variable's list, so this write does queue a delivery, which must
    // skip the inactive slot.
    a->set_value(make_value(2));
    drain_signals();
    EXPECT_EQ(calls, 1);
}

TEST_F(VariableTest, SlotMayDisconnectItself)
{
    auto a = variable::introduce(L"Test/A", make_value(0), 1, 1);
    connection c;
    int calls = 0;
    c = a->connect_on_change_signal([&](auto&, auto&) {
        ++calls;
        c.disconnect();
    });
    a->set_value(make_value(1));
    // This write may be queued before the first delivery disconnects the slot, with the record in
    // its copied list; the check at delivery time must still hold calls at 1.
    a->set_value(make_value(2));
    drain_signals();
    EXPECT_EQ(calls, 1);
}

}  // namespace
