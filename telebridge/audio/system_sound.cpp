// The sound system of the program: DirectSound, the winmm mixer, Core Audio and the sound
// channels' device lists.
#include "audio/core_audio.h"
#include "audio/directsound_enumeration.h"
#include "audio/mixer.h"
#include "audio/sound_system.h"

#include <voip/sound_channel.h>

namespace audio_devices {

namespace {

// Passes each call on to the function that does the work and keeps no state of its own. The
// audio_devices:: prefix is needed: inside the class the plain name finds the member first, so
// set_endpoint_volume() would call itself without end and the two-argument enumeration would not
// compile.
class windows_sound_system final : public sound_system {
public:
    bool enumerate_audio_endpoints(device_map& map) override
    {
        return audio_devices::enumerate_audio_endpoints(system_directsound(), map);
    }
    bool has_microphone_line(const std::string& description) override
    {
        return audio_devices::has_microphone_line(system_mixer(), description);
    }
    std::vector<std::string> device_names(bool player) override
    {
        return voip::sound_channel::device_names(player ? voip::sound_direction::player
                                                        : voip::sound_direction::recorder);
    }
    bool set_endpoint_volume(const std::string& render_endpoint_id, float level) override
    {
        return audio_devices::set_endpoint_volume(render_endpoint_id, level);
    }
    void mute_monitor_path(const std::string& render_endpoint_id, const std::string& capture_endpoint_id) override
    {
        audio_devices::mute_monitor_path(render_endpoint_id, capture_endpoint_id);
    }
};

}  // namespace

// The object is made on the first call and shared by later callers, who get a reference and must
// not delete it.
sound_system& system_sound()
{
    static windows_sound_system sound;
    return sound;
}

}  // namespace audio_devices
