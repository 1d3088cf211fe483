/*
 * Reads USB ids out of device paths and pairs sound-device descriptions with known names. Both are
 * plain text functions without state, and "nothing found" is an ordinary result.
 */
#include "audio/audio_endpoints.h"

#include <regex>

namespace audio_devices {

namespace {

// Hexadecimal digits to a 16-bit id; more than four significant digits is no USB id.
std::optional<std::uint16_t> parse_hex16(const std::string& digits)
{
    unsigned long value = 0;
    for (char c : digits) {
        // Needs no check for other characters, as the pattern lets only hexadecimal digits
        // through.
        const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
        value = value * 16 + static_cast<unsigned long>(d);
        // Tested after each digit, so the value cannot overflow however long the text; "00046D"
        // still passes as 0x046D.
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<usb_id> usb_id_from_interface_path(const std::string& path)
{
    static const std::regex pattern(".*USB#VID_([0-9A-F]+)&PID_([0-9A-F]+)&.*",
                                    std::regex::ECMAScript | std::regex::icase);
    std::smatch m;
    if (!std::regex_match(path, m, pattern))
        return std::nullopt;
    const auto vid = parse_hex16(m[1].str());
    const auto pid = parse_hex16(m[2].str());
    if (!vid || !pid)
        return std::nullopt;
    return usb_id{*vid, *pid};
}

std::string match_sound_device(const std::string& description, const std::vector<std::string>& names)
{
    if (description.empty())
        return {};
    for (const auto& name : names) {
        // List order decides, not length: with "USB" before "USB Audio", "USB Audio 2" gives
        // "USB".
        if (!name.empty() && description.compare(0, name.size(), name) == 0)
            return name;
    }
    return {};
}

}  // namespace audio_devices
