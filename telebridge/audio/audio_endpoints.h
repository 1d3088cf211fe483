#pragma once
// What the sound-device search collects: the USB sound devices found, by vendor and product id.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace audio_devices {

struct usb_id {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
};

struct usb_id_less {
    bool operator()(const usb_id& a, const usb_id& b) const
    {
        return a.vendor_id != b.vendor_id ? a.vendor_id < b.vendor_id : a.product_id < b.product_id;
    }
};

enum endpoint_kind : std::int32_t { endpoint_render = 1, endpoint_capture = 2 };

struct audio_endpoint {
    endpoint_kind kind = endpoint_render;
    std::string description;
    std::string endpoint_id;
};

// Endpoints in the order found; built afresh for every search.
using device_map = std::map<usb_id, std::vector<audio_endpoint>, usb_id_less>;

// The USB ids in a device interface path ("...USB#VID_xxxx&PID_xxxx&..."), case ignored.
std::optional<usb_id> usb_id_from_interface_path(const std::string& path);

// The first non-empty name of `names` (in list order) that is a prefix of `description`, or "".
std::string match_sound_device(const std::string& description, const std::vector<std::string>& names);

}  // namespace audio_devices
