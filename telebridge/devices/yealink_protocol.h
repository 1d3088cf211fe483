#pragma once
// Command packets of the Yealink USB phone and the rendering of its 24-byte segment display.
// Everything here is pure: the phone class does the exchanges.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

namespace usb_devices::yealink {

constexpr std::size_t packet_size = 17;
constexpr std::size_t reply_size = 16;
using packet = std::array<std::uint8_t, packet_size>;

enum command : std::uint8_t {
    cmd_init = 0x8E,
    cmd_backlight = 0x12,
    cmd_display = 0x04,
    cmd_key_scan = 0x80,
    cmd_hook_query = 0x8B,
};

// (0 - sum of bytes 0..15) mod 256, so that all 17 bytes sum to zero.
std::uint8_t checksum(const packet& p);
// Report id 0, command, size, offset (high byte 0), up to 11 data bytes; byte 16 left for the checksum.
packet make_command(std::uint8_t cmd, std::uint8_t size, std::uint8_t offset = 0,
                    const std::uint8_t* data = nullptr, std::size_t data_len = 0);
packet init_command();
packet backlight_command(bool on);
packet key_scan_command();
packet hook_query_command();

// A reply answers a command when 16 bytes came back and the first is the command byte.
bool reply_matches(const std::uint8_t* reply, int length, std::uint8_t cmd);
// Bit 4 of reply byte 4 is clear while the handset is lifted.
bool reply_off_hook(const std::uint8_t* reply);

constexpr std::size_t display_size = 24;
using display_image = std::array<std::uint8_t, display_size>;

// Segment tables; 'c' is the one without a lit zero, used for suppressed tens digits.
enum class lcd_table { a, b, c, mark };
enum class nibble { low, high };

void lcd_put_digit(display_image& img, lcd_table t, std::size_t pair, unsigned digit, nibble half);
void lcd_digit_a(display_image& img, std::size_t pair, unsigned digit, nibble half);
void lcd_digit_b(display_image& img, std::size_t pair, unsigned digit, nibble half);
void lcd_digit_c(display_image& img, std::size_t pair, unsigned digit, nibble half);
void lcd_mark_d(display_image& img, std::size_t pair, nibble half);
// Two-digit writers: units at `pair`, tens at `pair + 2`; a tens digit above 9 writes nothing.
void lcd_number_aa(display_image& img, std::size_t pair, unsigned n, nibble half);
void lcd_number_ab(display_image& img, std::size_t pair, unsigned n, nibble half);
void lcd_number_ac(display_image& img, std::size_t pair, unsigned n, nibble half);
void lcd_number_bb(display_image& img, std::size_t pair, unsigned n, nibble half);
void lcd_number_bb_trim(display_image& img, std::size_t pair, unsigned n, nibble half);

// The image for a local time and, during a call, its elapsed seconds. Starts from the cache with
// the high halves cleared, so the bytes the clock does not own keep what the phone shows.
display_image render_display(const display_image& cache, const std::tm& local,
                             std::optional<std::int64_t> call_seconds);

struct display_chunk {
    std::uint8_t offset;
    std::uint8_t size;
};
constexpr std::array<display_chunk, 3> display_chunks{{{0, 11}, {11, 11}, {22, 2}}};

// The display command for one chunk of an image.
packet display_command(const display_image& img, display_chunk chunk);
// Chunks in which the image differs from the cache, in sending order.
std::vector<display_chunk> changed_chunks(const display_image& cache, const display_image& img);

}  // namespace usb_devices::yealink
