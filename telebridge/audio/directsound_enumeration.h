#pragma once
// Finding USB sound devices through DirectSound's device enumeration and its private
// device-description property, which gives each device's interface path.

#include "audio/audio_endpoints.h"

#include <functional>
#include <string>

#include <windows.h>

namespace audio_devices {

struct device_description {
    std::string description;
    bool render = true;
    std::string interface_path;
};

// The DirectSound calls, so that the search can run on devices that a test makes up.
class directsound_api {
public:
    // Callback: device GUID (null for the default-device entry), description, module; answers
    // whether the enumeration goes on.
    using device_callback = std::function<bool(const GUID*, const std::string&, const std::string&)>;

    virtual ~directsound_api() = default;
    virtual bool enumerate(bool capture, const device_callback& callback) = 0;
    virtual bool query_device_description(const GUID& device, device_description& out) = 0;
};

// The real calls into dsound.dll.
directsound_api& system_directsound();

bool on_directsound_device(directsound_api& api, const GUID* device, const std::string& module,
                           device_map& map);
// Render devices, then capture devices; a failed render enumeration skips the capture one.
bool enumerate_audio_endpoints(directsound_api& api, device_map& map);

}  // namespace audio_devices
