#pragma once
// Scripted handsets on the fake HID bus, a made-up sound system that knows their sound devices,
// and stepping of the event loop on the device clock.

#include "audio/sound_system.h"
#include "devices/device_clock.h"
#include "fake_hidapi.h"
#include "process/event_loop.h"

#include <librelay/variable.h>
#include <voip/fake_sound.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>

namespace device_test {

// How a scripted Yealink phone answers its commands.
enum class yealink_reply { normal, none, short_reply, wrong_command };

struct yealink_state {
    std::atomic<bool> off_hook{false};
    std::atomic<yealink_reply> reply{yealink_reply::normal};
};

fake_hid::device add_yealink(const std::shared_ptr<yealink_state>& state, const std::string& path = "yealink#1");
fake_hid::device add_tarvel(std::uint16_t product_id, const std::string& path = "tarvel#1");
fake_hid::bytes tarvel_input(bool off_hook);

// Sound-device names of a handset, as both the sound system and the sound channels know them.
std::string speaker_name(std::uint16_t product_id);
std::string microphone_name(std::uint16_t product_id);

// Endpoints for every handset model, with a microphone line on each; records the endpoint calls.
class fake_sound_system final : public audio_devices::sound_system {
public:
    fake_sound_system();
    bool enumerate_audio_endpoints(audio_devices::device_map& map) override;
    bool has_microphone_line(const std::string& description) override;
    std::vector<std::string> device_names(bool player) override;
    bool set_endpoint_volume(const std::string& render_endpoint_id, float level) override;
    void mute_monitor_path(const std::string& render_endpoint_id, const std::string& capture_endpoint_id) override;

    // Takes a handset's endpoints away (its sound devices are "not found").
    void remove(std::uint16_t product_id);
    std::vector<std::string> calls() const;

private:
    mutable std::mutex lock_;
    audio_devices::device_map endpoints_;
    std::vector<std::string> calls_;
};

// The sound channels' fake backend, with the devices of every handset model.
std::shared_ptr<voip::fake_sound_backend> make_handset_backend();

// Moves the device clock on and runs what became due on the event loop.
void step(telebridge::event_loop& loop, std::chrono::milliseconds d);
// Runs the handlers that are ready, at most `limit` of them (the dial tone posts itself forever).
void drain(telebridge::event_loop& loop, int limit = 50);

// A local time of day for the display clock (month 1 to 12, weekday 0 Sunday to 6 Saturday).
std::tm local_time(int year, int month, int day, int weekday, int hour, int minute, int second);

// The value of a shared variable, or null when it does not exist.
librelay::variable::value variable_value(const std::wstring& name);
bool variable_exists(const std::wstring& name);

}  // namespace device_test
