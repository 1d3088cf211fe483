#pragma once
// A USB handset with a hook switch: debounces the raw hook state that the model classes read,
// publishes the settled state in "Handset/Status", plays the dial tone while the handset is
// lifted outside a call and a beep when a call is established.

#include "devices/basic_device.h"
#include "devices/deadline_timer.h"

#include <atomic>
#include <memory>

namespace usb_devices {

class basic_phone : public basic_device {
public:
    static constexpr auto debounce_time = std::chrono::milliseconds(100);

    basic_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound, std::uint16_t vendor_id,
                std::uint16_t product_id, volume_levels levels);

    bool open() override;
    void close() override;
    void call_started() override;
    void call_ended() override;

    bool off_hook() const { return hook_ != 0; }

protected:
    // The raw hook state (true = lifted), on the device thread.
    void set_hook_state(bool raw);

private:
    void on_hook_settled(const boost::system::error_code& error, bool raw, unsigned generation);
    void feed_dial_tone();
    void play_call_beep();

    std::atomic<std::uint8_t> hook_{0};
    std::shared_ptr<deadline_timer> pending_;
    bool pending_raw_ = false;
    std::atomic<std::uint8_t> dial_tone_{0};
    telebridge::variable_holder status_var_;
    // Counts closes: a debounce handler that was started before the last close does nothing.
    // The lock keeps a settling handler and a close from interleaving on "Handset/Status".
    std::mutex settle_lock_;
    unsigned generation_ = 0;
};

}  // namespace usb_devices
