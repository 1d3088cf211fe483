/*
 * Checks how handler ids are chosen and how a call by id ends in a status. The id rule is tried
 * through the static NextId with a given counter and a set of taken ids, then through a local
 * registry that starts at the top of the 32-bit range. The registry that RecordingHandler uses has
 * a counter the tests cannot set, so there only its distance from the tick count is checked.
 */
#include "BusTestSupport.h"

#include "bus/HandlerRegistry.h"

#include "stdlib/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace BusTest;
using Harbor_Base::HandlerRegistry;

namespace
{
// Only gives the registry an object to hold; the tests register it but do not call it.
struct NullHandler : IHBHandler
{
    HBSTATUS __cdecl Call(uint32_t, void*) override { return HB_OK; }
};

struct IdCase
{
    const char* name;
    uint32_t counter;
    std::vector<uint32_t> taken;
    uint32_t expectedId;
    uint32_t expectedCounter;
};
} // namespace

TEST(HandlerRegistry, ProcessRegistryCountsOnFromTheTickCountOfItsFirstUse)
{
    // Ids so far: the tick count at the first use (within this run) plus the few registrations since.
    RecordingHandler first;
    RecordingHandler second;
    // Unsigned subtraction read as signed stays right when the tick count wraps: id 1000 at tick
    // 900 gives -100. The bounds allow ids to run 100000 ahead and a first use up to ten minutes
    // ago.
    const auto ticksSinceId = static_cast<int32_t>(GetTickCount() - first.Id());
    EXPECT_GT(ticksSinceId, -100000);
    EXPECT_LT(ticksSinceId, 600000);
    EXPECT_EQ(second.Id(), first.Id() + 1);
}

TEST(HandlerRegistry, IdRuleGivesTheNextFreeNonZeroNumber)
{
    const IdCase cases[] = {
        {"counter as it stands", 100, {}, 100, 101},
        {"counter 0 gives 1", 0, {}, 1, 2},
        {"taken ids are skipped", 5, {5, 6}, 7, 8},
        {"top of the range, then 0 is skipped", 0xFFFFFFFFu, {0xFFFFFFFFu}, 1, 2},
        {"after wrapping, taken low ids are skipped", 0xFFFFFFFFu, {0xFFFFFFFFu, 1, 2}, 3, 4},
    };
    for (const IdCase& c : cases)
    {
        uint32_t counter = c.counter;
        // NextId moves the counter past the id it gives. With counter 5 and ids 5 and 6 taken it
        // tries 5, 6 and 7, returns 7 and leaves 8.
        const uint32_t id = HandlerRegistry::NextId(counter, [&](uint32_t candidate) {
            return std::find(c.taken.begin(), c.taken.end(), candidate) != c.taken.end();
        });
        EXPECT_EQ(id, c.expectedId) << c.name;
        EXPECT_EQ(counter, c.expectedCounter) << c.name;
    }
}

TEST(HandlerRegistry, RegistersAcrossTheWrapAndTwiceForOneObject)
{
    NullHandler handler;
    // Starting at the highest id puts the wrap between the first and second registration.
    HandlerRegistry registry(0xFFFFFFFFu);
    EXPECT_EQ(registry.Register(&handler), 0xFFFFFFFFu);
    EXPECT_EQ(registry.Register(&handler), 1u);
    EXPECT_TRUE(registry.Find(1));
    EXPECT_TRUE(registry.Unregister(1));
    EXPECT_FALSE(registry.Unregister(1));
    EXPECT_FALSE(registry.Find(1));
}

TEST(HandlerRegistry, CallAnswersTheProcedureOr10AndTurnsExceptionsIntoStatus)
{
    struct Case
    {
        const char* name;
        std::function<HBSTATUS(void*)> body;
        HBSTATUS expected;
    };
    const Case cases[] = {
        {"status passes through", [](void*) { return HBSTATUS(19); }, 19},
        {"shell exception gives its code", [](void*) -> HBSTATUS { throw Harbor::StdLib::Exception(6); }, 6},
        {"any other exception gives 0xFFFF", [](void*) -> HBSTATUS { throw std::runtime_error("x"); }, HB_FAIL},
    };
    for (const Case& c : cases)
    {
        RecordingHandler handler;
        handler.OnCall(4, c.body);
        const HB_HANDLER_INFO address = handler.Address(4);
        EXPECT_EQ(Fw().CallHandler(&address, nullptr), c.expected) << c.name;
    }
    RecordingHandler gone;
    // The address is only a pair of numbers and outlives the registration, so a late call gets a
    // status and does not reach the object.
    const HB_HANDLER_INFO address = gone.Address(1);
    gone.Unregister();
    EXPECT_EQ(Fw().CallHandler(&address, nullptr), HB_NOHANDLER);
    EXPECT_EQ(Fw().UnregisterHandler(address.handlerId), HB_NOTFOUND);
}
