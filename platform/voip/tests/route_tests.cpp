/*
 * Checks how the manager turns a source and an address into a destination. Entries are tried in
 * the order they were added, the first pattern that matches the source wins, and <da> in its right
 * side becomes the address.
 */
#include "voip/manager.h"

#include <gtest/gtest.h>

namespace {

TEST(RouteTable, FirstMatchingEntryWithDestinationAddress)
{
    voip::manager m;
    EXPECT_TRUE(m.add_route_entry("pc:.* = h323:<da>"));
    EXPECT_TRUE(m.add_route_entry("h323:.* = pc:<da>"));
    // Matches every source, so the "pc:*" rows also show that an earlier entry wins.
    EXPECT_TRUE(m.add_route_entry(".* = sip:<da>@<da>"));
    const struct
    {
        const char* source;
        const char* address;
        const char* destination;
    } rows[] = {
        {"pc:*", "bob", "h323:bob"},
        {"h323:alice", "*", "pc:*"},
        {"iax2:x", "9", "sip:9@9"},
        // The address comes from outside and may itself hold the placeholder.
        {"pc:*", "<da>", "h323:<da>"},
        {"iax2:x", "a<da>b", "sip:a<da>b@a<da>b"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(m.route(r.source, r.address), r.destination) << r.source;
}

TEST(RouteTable, BadEntriesAreRefusedAndNoMatchGivesNothing)
{
    voip::manager m;
    for (const char* bad : {"", "pc:.*", "= h323:<da>", "pc:.* =", "pc:([ = h323:<da>"})
        EXPECT_FALSE(m.add_route_entry(bad)) << bad;
    EXPECT_TRUE(m.add_route_entry("pc:.* = h323:<da>"));
    // No entry fits this source, and the result tests false.
    EXPECT_FALSE(m.route("h323:alice", "*"));
}

}  // namespace
