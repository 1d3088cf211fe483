/*
 * Table-driven checks of the splash arithmetic, which need no window. Each test walks an array of
 * inputs with their expected results and names the failing row in its message, so a new edge case
 * is one more row. Many rows sit where a result switches: coordinates of zero, edges that just
 * touch, and a tick count that wraps.
 */
#include "splash/SplashGeometry.h"

#include <gtest/gtest.h>

#include <optional>

using Harbor_Base::ClipTextBox;
using Harbor_Base::RemainingDisplayTime;
using Harbor_Base::SplashPosition;

namespace
{
struct PositionCase
{
    POINT centre;
    SIZE picture;
    SIZE screen;
    POINT expected;
};

struct ClipCase
{
    const char* what;
    RECT box;
    // Empty when the box must be skipped, which differs from a rectangle without area.
    std::optional<RECT> expected;
};

bool Same(const RECT& a, const RECT& b)
{
    // RECT has no comparison operator of its own, so the four edges are compared one by one.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(SplashPosition, CentresOnThePointOnlyWhenBothCoordinatesArePositive)
{
    // In the first row (1024 - 480) / 2 = 272 and (768 - 300) / 2 = 234. The point {600, 400}
    // gives 600 - 240 = 360 and 400 - 150 = 250.
    const PositionCase cases[] = {
        {{-1, -1}, {480, 300}, {1024, 768}, {272, 234}},   // the shipped value: screen centre
        {{0, 500}, {480, 300}, {1024, 768}, {272, 234}},   // one coordinate 0: screen centre
        {{500, 0}, {480, 300}, {1024, 768}, {272, 234}},
        {{-5, 400}, {480, 300}, {1024, 768}, {272, 234}},
        {{1, 1}, {480, 300}, {1024, 768}, {-239, -149}},   // the smallest point that counts
        {{600, 400}, {480, 300}, {1024, 768}, {360, 250}},
        {{100, 100}, {481, 301}, {1024, 768}, {-140, -50}}, // odd sizes: halves toward zero
        {{-1, -1}, {481, 301}, {1024, 768}, {271, 233}},
        {{-1, -1}, {481, 301}, {400, 300}, {-40, 0}},       // larger than the screen: toward zero
    };
    for (const PositionCase& c : cases)
    {
        const POINT got = SplashPosition(c.centre, c.picture, c.screen);
        EXPECT_EQ(got.x, c.expected.x) << "centre " << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(got.y, c.expected.y) << "centre " << c.centre.x << "," << c.centre.y;
    }
}

TEST(SplashTextBox, IsClippedToThePictureOrSkipped)
{
    const SIZE picture{480, 300};
    // A box from 500 to 600 has its right edge pulled in to 480, left of its start, so no area
    // remains and it is skipped.
    const ClipCase cases[] = {
        {"inside", {24, 150, 456, 190}, RECT{24, 150, 456, 190}},
        {"whole picture", {0, 0, 480, 300}, RECT{0, 0, 480, 300}},
        {"right edge beyond", {24, 236, 600, 254}, RECT{24, 236, 480, 254}},
        {"bottom edge beyond", {24, 290, 456, 320}, RECT{24, 290, 456, 300}},
        {"both beyond", {400, 280, 9000, 9000}, RECT{400, 280, 480, 300}},
        {"negative left", {-1, 150, 456, 190}, std::nullopt},
        {"negative top", {24, -10, 456, 190}, std::nullopt},
        {"negative right", {24, 150, -1, 190}, std::nullopt},
        {"negative bottom", {24, 150, 456, -1}, std::nullopt},
        {"zero width", {24, 150, 24, 190}, std::nullopt},
        {"zero height", {24, 150, 456, 150}, std::nullopt},
        {"inverted", {456, 150, 24, 190}, std::nullopt},
        {"starts beyond the right edge", {500, 150, 600, 190}, std::nullopt},
        {"starts at the bottom edge", {24, 300, 456, 320}, std::nullopt},
    };
    for (const ClipCase& c : cases)
    {
        const std::optional<RECT> got = ClipTextBox(c.box, picture);
        // A failed ASSERT leaves the test, so c.expected is read below only when it holds a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got)
        {
            EXPECT_TRUE(Same(*got, *c.expected)) << c.what << ": " << got->left << "," << got->top << ","
                                                 << got->right << "," << got->bottom;
        }
    }
}

TEST(SplashDisplayTime, IsWhatRemainsOfTheDelayAcrossTheTickCountsWrap)
{
    // In the wrap rows 0x100 - 0xFFFFFF00 is 512, which leaves 488 of 1000; with 0x400 it is 1280,
    // so the delay is over.
    struct Case
    {
        DWORD created, now, delay, expected;
    } const cases[] = {
        {1000, 2000, 3000, 2000},          // a start-up of one second under a delay of three
        {1000, 4000, 3000, 0},             // exactly over
        {1000, 9000, 3000, 0},
        {1000, 1000, 3000, 3000},          // destroyed at once
        {1000, 5000, 0, 0},                // no delay
        {0xFFFFFF00u, 0x100u, 1000, 488},  // the tick count wrapped in between
        {0xFFFFFF00u, 0x400u, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemainingDisplayTime(c.created, c.now, c.delay), c.expected)
            << c.created << " " << c.now << " " << c.delay;
}
