/*
 * Builds command packets and turns a local time, plus an optional call length, into the 24 display
 * bytes. Digits come from tables of 16-bit words, split by lcd_put_digit into one nibble in each
 * of two neighbouring bytes. The low halves mostly carry the clock and date, while the high halves
 * carry either the year or the call timer. render_display composes the image, changed_chunks picks
 * the parts that differ, and display_command packs one of them.
 */
#include "devices/yealink_protocol.h"

#include <algorithm>

namespace usb_devices::yealink {

namespace {

constexpr std::uint16_t table_a[10] = {0x050F, 0x0006, 0x060B, 0x020F, 0x0306,
                                       0x030D, 0x070D, 0x0007, 0x070F, 0x030F};
constexpr std::uint16_t table_b[10] = {0x0A0F, 0x0006, 0x0C0B, 0x040F, 0x0606,
                                       0x060D, 0x0E0D, 0x0007, 0x0E0F, 0x060F};
constexpr std::uint16_t table_c[10] = {0x0000, 0x0006, 0x0203, 0x0007, 0x0000,
                                       0x0105, 0x0305, 0x0000, 0x0307, 0x0107};
constexpr std::uint16_t table_mark[1] = {0x0400};

// Replaces one half and keeps the other: writing 7 to the low half of 0xA5 gives 0xA7. The mask
// keeps a larger value from spilling into the neighbouring half.
void put_nibble(std::uint8_t& byte, unsigned value, nibble half)
{
    value &= 0x0F;
    if (half == nibble::low)
        byte = static_cast<std::uint8_t>((byte & 0xF0) | value);
    else
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
}

// Units go first: 21 at pair 2 puts the 1 in bytes 2 and 3 and the 2 in bytes 4 and 5. From 100
// on, the tens value is above 9 and its bytes stay untouched.
void put_number(display_image& img, lcd_table units, lcd_table tens, std::size_t pair, unsigned n,
                nibble half)
{
    lcd_put_digit(img, units, pair, n % 10, half);
    lcd_put_digit(img, tens, pair + 2, n / 10, half);
}

}  // namespace

std::uint8_t checksum(const packet& p)
{
    unsigned sum = 0;
    // Byte 16 is left out, so its current content does not matter. For the init packet the sum is
    // 0x8E + 0x0B = 0x99, and the negation wraps to 0x67.
    for (std::size_t i = 0; i < packet_size - 1; ++i)
        sum += p[i];
    return static_cast<std::uint8_t>(0u - sum);
}

packet make_command(std::uint8_t cmd, std::uint8_t size, std::uint8_t offset, const std::uint8_t* data,
                    std::size_t data_len)
{
    packet p{};
    p[1] = cmd;
    p[2] = size;
    p[4] = offset;
    // Five header bytes plus 11 data bytes reach exactly up to byte 16, so the cap protects the
    // checksum position. The size field is independent of the data: a key scan states size 1 and
    // passes none.
    if (data)
        std::copy_n(data, std::min<std::size_t>(data_len, 11), p.begin() + 5);
    return p;
}

packet init_command() { return make_command(cmd_init, 11); }

packet backlight_command(bool on)
{
    const std::uint8_t value = on ? 1 : 0;
    return make_command(cmd_backlight, 1, 0, &value, 1);
}

packet key_scan_command() { return make_command(cmd_key_scan, 1); }
packet hook_query_command() { return make_command(cmd_hook_query, 1); }

bool reply_matches(const std::uint8_t* reply, int length, std::uint8_t cmd)
{
    // The length is tested first, so the buffer is not read after a timeout or error.
    return length == static_cast<int>(reply_size) && reply[0] == cmd;
}

// Reads byte 4, so call it after reply_matches has accepted the reply.
bool reply_off_hook(const std::uint8_t* reply) { return (reply[4] & 0x10) == 0; }

void lcd_put_digit(display_image& img, lcd_table t, std::size_t pair, unsigned digit, nibble half)
{
    const std::uint16_t* table = nullptr;
    unsigned entries = 10;
    switch (t) {
    case lcd_table::a: table = table_a; break;
    case lcd_table::b: table = table_b; break;
    case lcd_table::c: table = table_c; break;
    case lcd_table::mark: table = table_mark; entries = 1; break;
    }
    // The last usable pair is 22, since a digit also needs the following byte. A rejected digit
    // leaves the old nibbles in place, so a caller that wants a blank must clear them beforehand.
    if (digit >= entries || pair + 1 >= display_size)
        return;
    const std::uint16_t word = table[digit];
    // For 5 in table A, 0x030D, this writes 0xD at the pair and 0x3 in the next byte.
    put_nibble(img[pair], word & 0x0F, half);
    put_nibble(img[pair + 1], (word >> 8) & 0x0F, half);
}

void lcd_digit_a(display_image& img, std::size_t pair, unsigned d, nibble h) { lcd_put_digit(img, lcd_table::a, pair, d, h); }
void lcd_digit_b(display_image& img, std::size_t pair, unsigned d, nibble h) { lcd_put_digit(img, lcd_table::b, pair, d, h); }
void lcd_digit_c(display_image& img, std::size_t pair, unsigned d, nibble h) { lcd_put_digit(img, lcd_table::c, pair, d, h); }
void lcd_mark_d(display_image& img, std::size_t pair, nibble h) { lcd_put_digit(img, lcd_table::mark, pair, 0, h); }

void lcd_number_aa(display_image& img, std::size_t pair, unsigned n, nibble h) { put_number(img, lcd_table::a, lcd_table::a, pair, n, h); }
void lcd_number_ab(display_image& img, std::size_t pair, unsigned n, nibble h) { put_number(img, lcd_table::a, lcd_table::b, pair, n, h); }
void lcd_number_ac(display_image& img, std::size_t pair, unsigned n, nibble h) { put_number(img, lcd_table::a, lcd_table::c, pair, n, h); }
void lcd_number_bb(display_image& img, std::size_t pair, unsigned n, nibble h) { put_number(img, lcd_table::b, lcd_table::b, pair, n, h); }

// Skips a zero tens digit instead of drawing it, which leaves a blank only where the nibbles were
// cleared before.
void lcd_number_bb_trim(display_image& img, std::size_t pair, unsigned n, nibble h)
{
    lcd_digit_b(img, pair, n % 10, h);
    if (n / 10 != 0)
        lcd_digit_b(img, pair + 2, n / 10, h);
}

display_image render_display(const display_image& cache, const std::tm& local,
                             std::optional<std::int64_t> call_seconds)
{
    display_image img = cache;
    for (auto& b : img)
        b &= 0x0F;

    const unsigned sec = static_cast<unsigned>(local.tm_sec);
    lcd_number_ab(img, 2, sec, nibble::low);
    lcd_number_aa(img, 8, static_cast<unsigned>(local.tm_min), nibble::low);
    lcd_number_aa(img, 12, static_cast<unsigned>(local.tm_hour), nibble::low);
    // Table C supplies the tens here, so day 5 gets zero nibbles in bytes 18 and 19 instead of a
    // visible 0.
    lcd_number_ac(img, 16, static_cast<unsigned>(local.tm_mday), nibble::low);
    const unsigned month = static_cast<unsigned>(local.tm_mon + 1);
    lcd_digit_a(img, 20, month % 10, nibble::low);

    // Has to follow the minutes, whose tens digit overwrites the whole low half of byte 11. The
    // same holds for byte 15 and the hours. Table A words leave bit 3 of the upper nibble free for
    // these marks.
    img[11] = static_cast<std::uint8_t>((img[11] & ~0x08) | ((sec & 1) << 3));  // blinking colon
    img[15] |= 0x08;
    // The month's tens digit has no table lookup: October to December set one more bit here, and
    // byte 20 holds the units.
    img[22] = month < 10 ? 0x01 : 0x03;

    img[0] &= 0xF0;
    img[1] &= 0xF0;
    const int wday = local.tm_wday;
    // Sunday to Wednesday run down from bit 3 to bit 0 of byte 1; Thursday to Saturday run up from
    // bit 0 of byte 0. Friday (5) gives 0x01 << 1 = 0x02. A value outside 0 to 6 leaves no day
    // marked.
    if (wday >= 0 && wday <= 3)
        img[1] |= static_cast<std::uint8_t>(0x08 >> wday);
    else if (wday >= 4 && wday <= 6)
        img[0] |= static_cast<std::uint8_t>(0x01 << (wday - 4));

    // The timer and the year share the high halves of bytes 8 and 9, where the minute tens go, so
    // just one of them is drawn. For 2026, the 26 starts at byte 8 and the 20 at byte 12.
    if (call_seconds) {
        const std::int64_t elapsed = *call_seconds;
        lcd_number_bb(img, 0, static_cast<unsigned>(elapsed % 60), nibble::high);
        lcd_mark_d(img, 4, nibble::high);
        const unsigned minutes = static_cast<unsigned>((elapsed % 65536) / 60);
        lcd_number_bb_trim(img, 6, minutes, nibble::high);
    } else {
        const unsigned year = static_cast<unsigned>(local.tm_year + 1900);
        lcd_number_bb(img, 8, year % 100, nibble::high);
        lcd_number_bb(img, 12, year / 100, nibble::high);
    }
    return img;
}

packet display_command(const display_image& img, display_chunk chunk)
{
    // The tail chunk {22, 2} sends image bytes 22 and 23 as packet bytes 5 and 6. A chunk larger
    // than 11 would be cut by make_command.
    return make_command(cmd_display, chunk.size, chunk.offset, img.data() + chunk.offset, chunk.size);
}

std::vector<display_chunk> changed_chunks(const display_image& cache, const display_image& img)
{
    std::vector<display_chunk> out;
    for (const auto& c : display_chunks) {
        if (!std::equal(img.begin() + c.offset, img.begin() + c.offset + c.size, cache.begin() + c.offset))
            out.push_back(c);
    }
    return out;
}

}  // namespace usb_devices::yealink
