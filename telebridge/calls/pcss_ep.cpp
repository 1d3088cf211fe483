/*
 * Gives the PC side of a call the sound devices of the current handset. The device names are asked
 * for anew at each connection and set on the endpoint before the base class makes it, so a handset
 * change takes effect with the next connection.
 */
#include "calls/pcss_ep.h"

namespace h323_iax2 {

pcss_ep::pcss_ep(voip::manager& m, audio_devices::device_manager_interface& devices)
    : voip::pcss_endpoint(m, "pc"), devices_(devices)
{
    set_sound_channel_buffer_depth(4);
}

bool pcss_ep::make_handset_connection(voip::call& c, const std::string& address, bool originating)
{
    // An empty name (no handset, or a device not found) leaves the previous device in place.
    const std::string playing = devices_.playing_device();
    const std::string recording = devices_.recording_device();
    // Playing and recording are decided separately, so one missing name does not stop the other
    // from being applied.
    if (!playing.empty())
        set_sound_channel_play_device(playing);
    if (!recording.empty())
        set_sound_channel_record_device(recording);
    return voip::pcss_endpoint::make_handset_connection(c, address, originating);
}

std::unique_ptr<voip::pcss_connection> pcss_ep::new_connection(voip::call& c, const std::string& remote_party,
                                                               const std::string& play_device,
                                                               const std::string& record_device, unsigned depth)
{
    return std::make_unique<pcss_con>(c, *this, remote_party, play_device, record_device, depth);
}

}  // namespace h323_iax2
