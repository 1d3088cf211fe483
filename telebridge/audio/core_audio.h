#pragma once
// Core Audio operations on the endpoints of a USB handset.

#include <string>

namespace audio_devices {

// Master volume of a render endpoint, clamped to 0.0 .. 1.0; answers whether it was set.
bool set_endpoint_volume(const std::string& render_endpoint_id, float level);
// Mutes the first mute control on the signal path from the render side to the capture side, so the
// handset does not feed its own playing back into its microphone. Failures are silent.
void mute_monitor_path(const std::string& render_endpoint_id, const std::string& capture_endpoint_id);

}  // namespace audio_devices
