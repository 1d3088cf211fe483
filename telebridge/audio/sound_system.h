#pragma once
// The sound side of a handset as the device classes see it: the search for its sound devices and
// the endpoint controls. One seam, so that the device classes run on made-up sound systems.

#include "audio/audio_endpoints.h"

#include <string>
#include <vector>

namespace audio_devices {

class sound_system {
public:
    virtual ~sound_system() = default;
    virtual bool enumerate_audio_endpoints(device_map& map) = 0;
    virtual bool has_microphone_line(const std::string& description) = 0;
    // Names under which the sound channels open devices, in their list order.
    virtual std::vector<std::string> device_names(bool player) = 0;
    virtual bool set_endpoint_volume(const std::string& render_endpoint_id, float level) = 0;
    virtual void mute_monitor_path(const std::string& render_endpoint_id, const std::string& capture_endpoint_id) = 0;
};

// DirectSound, the winmm mixer, Core Audio and the sound channels' own device lists.
sound_system& system_sound();

// A handset's sound devices: channel names and Core Audio endpoint ids.
struct handset_audio {
    std::string playing_name;
    std::string recording_name;
    std::string render_endpoint_id;
    std::string capture_endpoint_id;
};

// Fills `found` for the USB device `id`; answers whether both names are known. A device that is
// not among the endpoints changes nothing.
bool find_audio_devices(sound_system& sound, usb_id id, handset_audio& found);

}  // namespace audio_devices
