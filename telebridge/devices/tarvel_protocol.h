#pragma once
// HID reports of the Tarvel phones.

#include <array>
#include <cstddef>
#include <cstdint>

namespace usb_devices::tarvel {

constexpr std::size_t report_size = 17;
constexpr std::size_t input_size = 16;
using report = std::array<std::uint8_t, report_size>;

// Sent when the phone is opened and closed.
constexpr report report_a{0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// Asks the phone for an input report.
constexpr report report_b{0x00, 0x00, 0x08, 0x00, 0x00, 0x80, 0x00, 0x00, 0x08,
                          0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Bit 0 of byte 6 of an input report is set while the handset is lifted.
inline bool input_off_hook(const std::uint8_t* input) { return (input[6] & 0x01) != 0; }

}  // namespace usb_devices::tarvel
