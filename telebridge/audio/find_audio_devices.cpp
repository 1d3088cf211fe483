/*
 * Finds a handset's playing and recording devices in two steps: the endpoints listed under its USB
 * id supply descriptions and ids, then each description is exchanged for the name under which the
 * sound channels open the device.
 */
#include "audio/sound_system.h"

namespace audio_devices {

bool find_audio_devices(sound_system& sound, usb_id id, handset_audio& found)
{
    device_map map;
    if (sound.enumerate_audio_endpoints(map)) {
        const auto it = map.find(id);
        if (it == map.end())
            return false;
        for (const auto& endpoint : it->second) {
            if (endpoint.kind == endpoint_render) {
                found.playing_name = endpoint.description;
                found.render_endpoint_id = endpoint.endpoint_id;
            } else if (sound.has_microphone_line(endpoint.description)) {
                found.recording_name = endpoint.description;
                found.capture_endpoint_id = endpoint.endpoint_id;
            }
        }
    }
    // After a failed enumeration this works on the names the caller passed in, and the endpoint
    // ids stay as they were.
    found.playing_name = match_sound_device(found.playing_name, sound.device_names(true));
    found.recording_name = match_sound_device(found.recording_name, sound.device_names(false));
    return !found.playing_name.empty() && !found.recording_name.empty();
}

}  // namespace audio_devices
