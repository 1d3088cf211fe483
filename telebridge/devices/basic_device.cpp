/*
 * Drives a handset through its HID handle and a pair of sound channels. Detection finds the
 * product and opens the handle; opening then looks up the matching audio devices, opens the
 * channels by the names found, sets their volume and publishes the quiet mode variable. Closing
 * undoes this and may be repeated. Three separate locks guard the handle, the audio names and the
 * channels, so a slow step on one does not hold up users of the others.
 */
#include "devices/basic_device.h"

#include "process/log.h"

#include <thread>

namespace usb_devices {

namespace {

// Each try is preceded by the pause, the first one included. A channel that never opens therefore
// costs at least 9 * 100 = 900 ms, and one that opens at once still costs 100 ms.
constexpr int channel_open_tries = 9;
constexpr auto channel_retry_pause = std::chrono::milliseconds(100);

std::unique_ptr<voip::sound_channel> open_channel(const std::string& name, voip::sound_direction direction)
{
    for (int attempt = 0; attempt < channel_open_tries; ++attempt) {
        std::this_thread::sleep_for(channel_retry_pause);
        if (auto channel = voip::sound_channel::create_open("*", name, direction, 1, 8000, 16))
            return channel;
    }
    return nullptr;
}

}  // namespace

basic_device::basic_device(telebridge::event_loop& loop, audio_devices::sound_system& sound, std::uint16_t vendor_id,
                           std::uint16_t product_id, std::uint16_t product_mask, volume_levels levels)
    : loop_(loop), sound_(sound), vendor_id_(vendor_id), product_id_(product_id), product_mask_(product_mask),
      levels_(levels)
{
}

basic_device::~basic_device()
{
    close_hid();
    close_sound_channels();
}

std::string basic_device::playing_device()
{
    std::lock_guard<std::mutex> g(names_lock_);
    return audio_.playing_name;
}

std::string basic_device::recording_device()
{
    std::lock_guard<std::mutex> g(names_lock_);
    return audio_.recording_name;
}

std::string basic_device::render_endpoint_id()
{
    std::lock_guard<std::mutex> g(names_lock_);
    return audio_.render_endpoint_id;
}

std::string basic_device::capture_endpoint_id()
{
    std::lock_guard<std::mutex> g(names_lock_);
    return audio_.capture_endpoint_id;
}

// Keeps a handle that is already open. With no serial number given, hidapi opens the first device
// that has these ids.
bool basic_device::open_hid()
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    if (!hid_)
        hid_ = hid_open(vendor_id_, product_id_, nullptr);
    return hid_ != nullptr;
}

void basic_device::close_hid()
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    if (hid_) {
        hid_close(hid_);
        hid_ = nullptr;
    }
}

bool basic_device::detect()
{
    {
        std::lock_guard<std::recursive_mutex> g(hid_lock_);
        if (hid_)
            return true;
    }
    // A mask of 0xFFFF means the product id must match exactly, which hid_open does by itself, so
    // the enumeration is skipped.
    if (product_mask_ != 0xFFFF) {
        hid_device_info* all = hid_enumerate(0, 0);
        for (const hid_device_info* d = all; d; d = d->next) {
            // Only the bits set in the mask count. With mask 0xFFF0 and product 0x1230, a device
            // 0x1237 differs by 0x0007, which masks to 0 and matches; 0x1247 differs by 0x0077,
            // which masks to 0x0070 and does not.
            if (d->vendor_id == vendor_id_ && ((d->product_id ^ product_id_) & product_mask_) == 0) {
                // The real id replaces the configured one, because opening the handle and finding
                // the audio devices both need it. The masked bits stay the same, so later
                // detection still accepts the same family.
                product_id_ = d->product_id;
                break;
            }
        }
        hid_free_enumeration(all);
    }
    return open_hid();
}

bool basic_device::find_audio_devices()
{
    // The search works on a copy, so that the names can be read while it runs. It starts from the
    // previous result, and whatever it leaves there is stored even when it fails.
    audio_devices::handset_audio found;
    {
        std::lock_guard<std::mutex> g(names_lock_);
        found = audio_;
    }
    const bool ok = audio_devices::find_audio_devices(sound_, {vendor_id_, product_id_}, found);
    std::lock_guard<std::mutex> g(names_lock_);
    audio_ = found;
    return ok;
}

bool basic_device::set_endpoint_volume(float level)
{
    return sound_.set_endpoint_volume(render_endpoint_id(), level);
}

bool basic_device::open()
{
    if (!open_hid() || !find_audio_devices()) {
        // Nothing stays open, so a handset that was unplugged meanwhile is not detected again.
        close_hid();
        return false;
    }
    log_info("Using audio devices: " + playing_device() + "/" + recording_device());
    set_endpoint_volume(1.0f);
    // A channel that fails to open is logged but does not fail the handset. The volume is applied
    // afterwards because it skips channels that are not there.
    open_sound_channels();
    apply_volume(false);
    // Gives up a variable kept from an earlier opening, so that the name can be introduced anew.
    // If it cannot be, the handset works without quiet mode.
    quiet_var_.reset();
    if (quiet_var_.introduce(L"Handset/QuietMode", librelay::make_value(false), 1)) {
        quiet_var_.on_change([this](const std::shared_ptr<librelay::variable>&, const librelay::variable::value& v) {
            on_quiet_mode_changed(v);
        });
    }
    return true;
}

void basic_device::open_sound_channels()
{
    log_info("Opening audio devices");
    // Held through all tries on both channels, so other users of the channels can wait close to
    // two seconds or longer.
    std::lock_guard<std::mutex> g(channel_lock_);
    if (!player_)
        player_ = open_channel(playing_device(), voip::sound_direction::player);
    if (!recorder_)
        recorder_ = open_channel(recording_device(), voip::sound_direction::recorder);
    if (!player_)
        log_error("Failed to open playing device");
    if (!recorder_)
        log_error("Failed to open recording device");
}

void basic_device::close_sound_channels()
{
    std::lock_guard<std::mutex> g(channel_lock_);
    // Makes a repeated close silent, such as the destructor's after close().
    if (!player_ && !recorder_)
        return;
    log_info("Closing audio devices");
    if (recorder_) {
        recorder_->close();
        recorder_.reset();
    }
    if (player_) {
        player_->close();
        player_.reset();
    }
}

bool basic_device::has_player()
{
    std::lock_guard<std::mutex> g(channel_lock_);
    return player_ != nullptr;
}

// Quiet mode lowers the level rather than muting: with the default levels both channels go from
// 100 to 50. Channels that are not open are skipped.
void basic_device::apply_volume(bool quiet)
{
    std::lock_guard<std::mutex> g(channel_lock_);
    if (player_) {
        log_info("Adjusting volume level for playing device");
        player_->set_volume(static_cast<unsigned>(quiet ? levels_.play_quiet : levels_.play_normal));
        player_->set_mute(false);
    }
    if (recorder_) {
        log_info("Adjusting volume level for recording device");
        recorder_->set_volume(static_cast<unsigned>(quiet ? levels_.record_quiet : levels_.record_normal));
        recorder_->set_mute(false);
    }
}

void basic_device::on_quiet_mode_changed(const librelay::variable::value& value)
{
    const bool* b = librelay::bool_of(value);
    // A value that is not a boolean gives a null pointer and counts as quiet mode off.
    apply_volume(b && *b);
}

void basic_device::publish_vendor(const std::wstring& text)
{
    vendor_var_.reset();
    vendor_var_.introduce(L"Handset/Vendor", librelay::make_value(text), 2);
}

void basic_device::publish_product(const std::wstring& text)
{
    product_var_.reset();
    product_var_.introduce(L"Handset/Product", librelay::make_value(text), 2);
}

void basic_device::close()
{
    close_hid();
    close_sound_channels();
    vendor_var_.reset();
    product_var_.reset();
    quiet_var_.reset();
    // Cleared here too, so that a handset closed during a call does not come back believing the
    // call goes on.
    in_call_ = false;
}

void basic_device::call_started() { in_call_ = true; }
void basic_device::call_ended() { in_call_ = false; }

}  // namespace usb_devices
