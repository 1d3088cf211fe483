#pragma once
// The Yealink USB phone: 17-byte commands with checksum, each answered by the phone; hook
// polling, backlight with a 3 s idle countdown, and a clock and call-timer display.

#include "devices/basic_phone.h"
#include "devices/yealink_protocol.h"

namespace usb_devices {

class yealink_phone : public basic_phone {
public:
    static constexpr std::uint16_t vendor = 0x6993;
    static constexpr std::uint16_t product = 0xB001;
    static constexpr auto backlight_delay = std::chrono::seconds(3);

    yealink_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound);

    bool open() override;
    bool poll() override;
    void close() override;
    void call_started() override;
    void call_ended() override;

private:
    // Writes the command (checksum added) and checks the phone's reply; any failure closes the
    // HID handle, which the next command opens again.
    bool send_command(const yealink::packet& command, std::uint8_t* reply = nullptr);
    bool send_init();
    bool set_backlight(bool on);
    bool update_backlight();
    bool update_display();
    bool write_display(const yealink::display_image& image);

    enum : std::uint8_t { flag_backlight = 0x01, flag_countdown = 0x02, flag_ask_hook = 0x04 };

    // Guarded by hid_lock_, like every exchange with the phone.
    yealink::display_image cache_;
    std::uint8_t flags_ = flag_backlight;
    device_clock::time_point reference_{};
    std::int64_t shown_call_seconds_ = 0;
    std::optional<std::tm> shown_time_;
    bool open_ = false;  // between a successful open and close: the event loop may update the display
};

}  // namespace usb_devices
