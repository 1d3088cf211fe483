#pragma once
// A USB handset that is a HID device and a USB sound device at once: HID handle, the two sound
// channels with their volume levels and quiet mode, and the handset's vendor and product texts.

#include "audio/sound_system.h"
#include "devices/plugin.h"
#include "process/event_loop.h"
#include "variables/variable_holder.h"

#include <voip/sound_channel.h>

#include <hidapi.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace usb_devices {

struct volume_levels {
    int play_normal = 100;
    int record_normal = 100;
    int play_quiet = 50;
    int record_quiet = 50;
};

class basic_device : public audio_devices::plugin {
public:
    basic_device(telebridge::event_loop& loop, audio_devices::sound_system& sound, std::uint16_t vendor_id,
                 std::uint16_t product_id, std::uint16_t product_mask, volume_levels levels = {});
    ~basic_device() override;

    std::string playing_device() override;
    std::string recording_device() override;
    bool detect() override;
    bool open() override;
    void close() override;
    void call_started() override;
    void call_ended() override;

    std::uint16_t vendor_id() const { return vendor_id_; }
    std::uint16_t product_id() const { return product_id_; }

protected:
    bool open_hid();
    void close_hid();
    void open_sound_channels();
    void close_sound_channels();
    void apply_volume(bool quiet);
    void on_quiet_mode_changed(const librelay::variable::value& value);
    void publish_vendor(const std::wstring& text);
    void publish_product(const std::wstring& text);
    bool find_audio_devices();
    bool set_endpoint_volume(float level);

    bool in_call() const { return in_call_; }
    std::string render_endpoint_id();
    std::string capture_endpoint_id();
    bool has_player();
    // Runs `use` with the player channel under the channel lock; false without a player.
    template <typename Use>
    bool with_player(Use&& use)
    {
        std::lock_guard<std::mutex> g(channel_lock_);
        if (!player_)
            return false;
        use(*player_);
        return true;
    }

    // Every use of the HID handle is made under this lock, so that the event loop's exchanges
    // and the device thread's close never meet on the handle.
    std::recursive_mutex hid_lock_;
    hid_device* hid_ = nullptr;

    telebridge::event_loop& loop_;
    audio_devices::sound_system& sound_;

private:
    std::uint16_t vendor_id_;
    std::uint16_t product_id_;
    std::uint16_t product_mask_;
    std::atomic<bool> in_call_{false};

    std::mutex names_lock_;
    audio_devices::handset_audio audio_;

    telebridge::variable_holder vendor_var_;
    telebridge::variable_holder product_var_;
    telebridge::variable_holder quiet_var_;

    std::mutex channel_lock_;
    std::unique_ptr<voip::sound_channel> player_;
    std::unique_ptr<voip::sound_channel> recorder_;

    volume_levels levels_;
};

}  // namespace usb_devices
