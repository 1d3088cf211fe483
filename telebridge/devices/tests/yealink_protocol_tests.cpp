/*
 * Pins the exact bytes that the packet and display functions produce, without a phone attached.
 * The command tests build packets, add the checksum as the phone class would, and compare whole
 * arrays. The display tests render fixed local times over a chosen cache, so a difference in
 * digits, marks or kept bytes shows up in a known position. The last tests feed one rendered image
 * back in as the cache and check which chunks would be sent.
 */
#include "device_test_support.h"
#include "devices/yealink_protocol.h"

#include <gtest/gtest.h>

#include <numeric>

namespace y = usb_devices::yealink;
using device_test::local_time;

namespace {

std::vector<int> as_ints(const y::packet& p) { return {p.begin(), p.end()}; }

// make_command leaves byte 16 at zero, so the tests add the checksum here. Since checksum skips
// byte 16, sealing a packet twice gives the same bytes.
y::packet sealed(y::packet p)
{
    p[16] = y::checksum(p);
    return p;
}

// A list shorter than 24 leaves the remaining bytes zero. A longer one would write past the array,
// because the index is not checked.
y::display_image image(std::initializer_list<int> bytes)
{
    y::display_image img{};
    std::size_t i = 0;
    for (int b : bytes)
        img[i++] = static_cast<std::uint8_t>(b);
    return img;
}

}  // namespace

TEST(YealinkCommands, ExactBytesWithChecksum)
{
    struct row {
        const char* name;
        y::packet packet;
        std::vector<int> expected;
    };
    // For the tail chunk the bytes add up to 4 + 2 + 22 + 3 = 31, or 0x1F, and 0x100 - 0x1F gives
    // the expected checksum 0xE1.
    const std::uint8_t chunk_data[2] = {0x03, 0x00};
    const row rows[] = {
        {"init", y::init_command(), {0, 0x8E, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x67}},
        {"backlight on", y::backlight_command(true), {0, 0x12, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xEC}},
        {"backlight off", y::backlight_command(false), {0, 0x12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xED}},
        {"key scan", y::key_scan_command(), {0, 0x80, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F}},
        {"hook query", y::hook_query_command(), {0, 0x8B, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x74}},
        {"display tail", y::make_command(y::cmd_display, 2, 22, chunk_data, 2),
         {0, 0x04, 2, 0, 22, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE1}},
    };
    for (const auto& r : rows) {
        const y::packet p = sealed(r.packet);
        EXPECT_EQ(as_ints(p), r.expected) << r.name;
        // Checks the sum rule apart from the expected table, so a wrong checksum typed into a row
        // cannot pass unnoticed.
        EXPECT_EQ(std::accumulate(p.begin(), p.end(), 0u) % 256, 0u) << r.name;
    }
}

TEST(YealinkCommands, DisplayChunkCarriesItsSliceOfTheImage)
{
    // The values run from 0xA0 to 0xB7 without repeating, so a slice taken from a wrong offset
    // cannot match.
    y::display_image img{};
    for (std::size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<std::uint8_t>(0xA0 + i);
    const y::packet middle = y::display_command(img, y::display_chunks[1]);
    EXPECT_EQ(middle[1], 0x04);
    EXPECT_EQ(middle[2], 11);
    EXPECT_EQ(middle[3], 0);
    EXPECT_EQ(middle[4], 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(middle[5 + i], 0xA0 + 11 + i);
}

TEST(YealinkReplies, LengthCommandAndHookBit)
{
    // One byte longer than a valid reply, with bit 4 of byte 4 set, which means the handset is
    // down.
    std::uint8_t reply[17] = {0x8B, 0, 0, 0, 0x10};
    EXPECT_TRUE(y::reply_matches(reply, 16, 0x8B));
    EXPECT_FALSE(y::reply_matches(reply, 17, 0x8B));
    EXPECT_FALSE(y::reply_matches(reply, 15, 0x8B));
    EXPECT_FALSE(y::reply_matches(reply, 0, 0x8B));
    EXPECT_FALSE(y::reply_matches(reply, 16, 0x80));
    EXPECT_FALSE(y::reply_off_hook(reply));
    reply[4] = 0xEF;  // every other bit set: still lifted
    EXPECT_TRUE(y::reply_off_hook(reply));
}

TEST(YealinkDisplay, IdleClockWorkedExample)
{
    // Wednesday 16 December 2026, 13:07:21, drawn over a blank display.
    const auto img = y::render_display(y::display_image{}, local_time(2026, 12, 16, 3, 13, 7, 21), std::nullopt);
    // Byte 8, 0xD7, carries two digits: the low 7 comes from the units of minute 07 (0x0007 in
    // table A), the high 0xD from the 6 of year 26 (0x0E0D in table B). In byte 11, 0xCD, the low
    // half is 5 from the minute's tens digit 0 plus 0x08 for the colon, lit because second 21 is
    // odd.
    EXPECT_EQ(img, image({0x00, 0x01, 0x06, 0x00, 0x0B, 0x0C, 0x00, 0x00, 0xD7, 0xE0, 0xBF, 0xCD,
                          0xFF, 0xA2, 0xB6, 0xC8, 0x0D, 0x07, 0x06, 0x00, 0x0B, 0x06, 0x03, 0x00}));
}

TEST(YealinkDisplay, CallOf65SecondsShowsMarkAndOneMinuteWithoutTens)
{
    const auto img = y::render_display(y::display_image{}, local_time(2026, 12, 16, 3, 13, 7, 21), 65);
    // 65 seconds is 1:05. The 5 is 0x060D in table B, giving the high halves of 0xD0 and 0x61; the
    // low 1 of 0x61 is still Wednesday. Bytes 8 to 15 have empty high halves because the year is
    // not drawn during a call.
    EXPECT_EQ(img, image({0xD0, 0x61, 0xF6, 0xA0, 0x0B, 0x4C, 0x60, 0x00, 0x07, 0x00, 0x0F, 0x0D,
                          0x0F, 0x02, 0x06, 0x08, 0x0D, 0x07, 0x06, 0x00, 0x0B, 0x06, 0x03, 0x00}));
}

TEST(YealinkDisplay, LongCallShowsMinuteTensAndDropsThemPastNinetyNine)
{
    const auto t = local_time(2026, 3, 4, 3, 9, 0, 0);
    auto img = y::render_display(y::display_image{}, t, 25 * 60 + 7);
    // The expected nibbles are written as parts of the table words: the low byte of a word lands
    // at the digit's first position, the high byte in the next.
    EXPECT_EQ(img[6] >> 4, 0x060D & 0x0F);  // 5, table B
    EXPECT_EQ(img[8] >> 4, 0x0C0B & 0x0F);  // 2, table B
    EXPECT_EQ(img[9] >> 4, (0x0C0B >> 8) & 0x0F);
    // 123 minutes splits into units 3 and tens 12. The digit writer rejects 12, so the high half
    // of byte 8 stays as render_display cleared it.
    img = y::render_display(y::display_image{}, t, 123 * 60);
    EXPECT_EQ(img[6] >> 4, 0x040F & 0x0F);  // 3
    EXPECT_EQ(img[8] >> 4, 0);              // tens of 123 minutes has no digit
}

TEST(YealinkDisplay, DayAndMonthBelowTen)
{
    // Thursday 5 March 2026, 00:00:00: no tens digit for the day, short month mark, colon dark.
    const auto img = y::render_display(y::display_image{}, local_time(2026, 3, 5, 4, 0, 0, 0), std::nullopt);
    EXPECT_EQ(img[16], 0x0D);  // 5 in table A: low 0xD, high 0x3
    EXPECT_EQ(img[17], 0x03);
    EXPECT_EQ(img[18], 0x00);
    EXPECT_EQ(img[19], 0x00);
    EXPECT_EQ(img[20], 0x0F);  // 3
    EXPECT_EQ(img[21], 0x02);
    EXPECT_EQ(img[22], 0x01);
    // Second 0 is even, so the colon bit is off.
    EXPECT_EQ(img[11] & 0x08, 0);
}

TEST(YealinkDisplay, WeekdayTable)
{
    struct row {
        int wday;
        int byte0;
        int byte1;
    };
    const row rows[] = {{0, 0x0, 0x8}, {1, 0x0, 0x4}, {2, 0x0, 0x2}, {3, 0x0, 0x1},
                        {4, 0x1, 0x0}, {5, 0x2, 0x0}, {6, 0x4, 0x0}};
    // Starting from set bits proves that the old weekday mark is cleared; otherwise both low
    // halves would read 0xF for each row.
    y::display_image cache;
    cache.fill(0xFF);
    for (const auto& r : rows) {
        const auto img = y::render_display(cache, local_time(2026, 1, 1, r.wday, 12, 0, 0), std::nullopt);
        EXPECT_EQ(img[0] & 0x0F, r.byte0) << "weekday " << r.wday;
        EXPECT_EQ(img[1] & 0x0F, r.byte1) << "weekday " << r.wday;
    }
}

TEST(YealinkDisplay, KeepsLowHalvesTheClockDoesNotOwn)
{
    y::display_image cache;
    cache.fill(0xFF);
    const auto img = y::render_display(cache, local_time(2026, 12, 16, 3, 13, 7, 21), std::nullopt);
    // Bytes 6, 7 and 23 have no clock digit in their low halves, so those keep 0xF while the high
    // halves are cleared.
    EXPECT_EQ(img[6], 0x0F);
    EXPECT_EQ(img[7], 0x0F);
    EXPECT_EQ(img[23], 0x0F);
    EXPECT_EQ(img[2], 0x06);  // high halves of clock bytes are redrawn, not kept
}

TEST(YealinkDisplay, ChangedChunks)
{
    const auto t = local_time(2026, 12, 16, 3, 13, 7, 21);
    const auto shown = y::render_display(y::display_image{}, t, std::nullopt);
    auto next = t;
    // Going from 21 to 23 changes the units digit in bytes 2 and 3, and both seconds are odd, so
    // byte 11 stays the same.
    next.tm_sec = 23;  // same colon phase: only the seconds digits change
    const auto seconds_only = y::changed_chunks(shown, y::render_display(shown, next, std::nullopt));
    ASSERT_EQ(seconds_only.size(), 1u);
    EXPECT_EQ(seconds_only[0].offset, 0);

    next.tm_sec = 22;  // the blinking colon lives in byte 11, in the second chunk
    const auto blink = y::changed_chunks(shown, y::render_display(shown, next, std::nullopt));
    ASSERT_EQ(blink.size(), 2u);
    EXPECT_EQ(blink[1].offset, 11);

    next = t;
    // The month digit goes from 2 to 1 in bytes 20 and 21, and byte 22 goes from 0x03 to 0x01. The
    // weekday mark stays because rendering reads tm_wday and does not work it out from the date.
    next.tm_mon = 0;  // January: day/month chunk and the tail mark change
    const auto month = y::changed_chunks(shown, y::render_display(shown, next, std::nullopt));
    ASSERT_EQ(month.size(), 2u);
    EXPECT_EQ(month[0].offset, 11);
    EXPECT_EQ(month[1].offset, 22);

    EXPECT_TRUE(y::changed_chunks(shown, shown).empty());
    EXPECT_EQ(y::changed_chunks(shown, y::display_image{}).size(), 3u);
}

// The mark table has a single entry, so digit 1 is already out of range there, as 10 is for table
// A. The 0x55 fill would reveal a cleared nibble as well as a written one.
TEST(YealinkDisplay, DigitAboveNineWritesNothing)
{
    y::display_image img;
    img.fill(0x55);
    y::lcd_put_digit(img, y::lcd_table::a, 4, 10, y::nibble::low);
    y::lcd_put_digit(img, y::lcd_table::mark, 4, 1, y::nibble::high);
    for (auto b : img)
        EXPECT_EQ(b, 0x55);
}
