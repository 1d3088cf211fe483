/*
 * Drives the phone by reports sent and read over HID, with hid_lock_ held around each access to
 * the handle. Opening sets up the base class first, then the monitor path, then sends report_a;
 * closing sends report_a again before the base class closes. Between the two, each poll either
 * takes a hook report or asks for one.
 */
#include "devices/tarvel_phone.h"

#include "process/log.h"

#include <cstdio>

namespace usb_devices {

namespace {

constexpr volume_levels first_levels{5, 30, 5, 5};
constexpr volume_levels gen2_levels{3, 30, 3, 5};
constexpr int input_timeout_ms = 1;

}  // namespace

tarvel_phone::tarvel_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound)
    : tarvel_phone(loop, sound, product, first_levels)
{
}

tarvel_phone::tarvel_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound, std::uint16_t product_id,
                           volume_levels levels)
    : basic_phone(loop, sound, vendor, product_id, levels)
{
}

// Here product is this class's own constant, 0x6FB1, which hides the base class's 0x6FB0.
tarvel_phone_gen2::tarvel_phone_gen2(telebridge::event_loop& loop, audio_devices::sound_system& sound)
    : tarvel_phone(loop, sound, product, gen2_levels)
{
}

std::string tarvel_phone::ids() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%x", vendor_id(), product_id());
    return text;
}

bool tarvel_phone::send_report(const tarvel::report& report)
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    if (!open_hid())
        return false;
    // A short write counts as a failure just like -1: the handle is closed and the caller gets
    // false.
    if (hid_write(hid_, report.data(), report.size()) != static_cast<int>(report.size())) {
        close_hid();
        return false;
    }
    return true;
}

void tarvel_phone::mute_monitor_path()
{
    sound_.mute_monitor_path(render_endpoint_id(), capture_endpoint_id());
}

bool tarvel_phone::open()
{
    log_info("-----------------------------------------");
    log_info("Initializing Tarvel Phone [" + ids() + "]");
    if (!basic_phone::open())
        return false;
    mute_monitor_path();
    if (!send_report(tarvel::report_a)) {
        // The base class's close is called directly, since this class's own would send report_a
        // once more.
        basic_phone::close();
        return false;
    }
    log_info("Initialization completed");
    return true;
}

bool tarvel_phone::poll()
{
    std::uint8_t input[tarvel::report_size] = {};
    int got;
    {
        // The lock covers the read alone and is released before the hook state is passed on.
        std::lock_guard<std::recursive_mutex> g(hid_lock_);
        got = hid_ ? hid_read_timeout(hid_, input, sizeof input, input_timeout_ms) : -1;
    }
    if (got == static_cast<int>(tarvel::input_size)) {
        set_hook_state(tarvel::input_off_hook(input));
        return true;
    }
    // Reached when nothing was waiting (0), the read failed or had no handle (-1), or the size was
    // not 16. Whether this request can be sent decides if the handset counts as lost.
    return send_report(tarvel::report_b);
}

void tarvel_phone::close()
{
    send_report(tarvel::report_a);
    basic_phone::close();
    log_info("Tarvel Phone [" + ids() + "] closed");
}

}  // namespace usb_devices
