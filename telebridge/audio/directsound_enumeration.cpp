/*
 * Builds a map from USB id to the sound endpoints of that device out of DirectSound's render and
 * capture lists. Both runs feed on_directsound_device(), which asks for the interface path, passes
 * over devices whose path yields no USB id and appends the others.
 */
#include "audio/directsound_enumeration.h"

namespace audio_devices {

bool on_directsound_device(directsound_api& api, const GUID* device, const std::string& module,
                           device_map& map)
{
    if (!device)
        return true;  // the default device has no interface of its own
    device_description info;
    // A failed query answers false and so ends the current list, while a device that is not USB is
    // just passed over.
    if (!api.query_device_description(*device, info))
        return false;
    const auto id = usb_id_from_interface_path(info.interface_path);
    if (!id)
        return true;
    map[*id].push_back({info.render ? endpoint_render : endpoint_capture, info.description, module});
    return true;
}

bool enumerate_audio_endpoints(directsound_api& api, device_map& map)
{
    const auto callback = [&](const GUID* device, const std::string&, const std::string& module) {
        return on_directsound_device(api, device, module, map);
    };
    if (!api.enumerate(false, callback))
        return false;
    return api.enumerate(true, callback);
}

}  // namespace audio_devices
