/*
 * Runs the phone through single command-and-reply exchanges, made by send_command under hid_lock_.
 * Successive polls alternate between a key scan and a hook query, then bring the backlight and
 * display up to date. The lock is recursive because methods that hold it call others that take it
 * again. cache_ lets write_display send just the changed chunks, and reference_ is shared: it
 * marks the start of the idle countdown or of the current call.
 */
#include "devices/yealink_phone.h"

#include "process/log.h"

#include <limits>

namespace usb_devices {

namespace {

constexpr volume_levels yealink_levels{30, 100, 30, 100};
// The wait happens with hid_lock_ held, so a silent phone can hold up other threads for this long
// per command.
constexpr int reply_timeout_ms = 100;

bool same_second(const std::tm& a, const std::tm& b)
{
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
}

yealink::display_image blank_cache()
{
    yealink::display_image img;
    img.fill(0xFF);  // matches no image, so the next drawing sends every chunk
    return img;
}

}  // namespace

yealink_phone::yealink_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound)
    : basic_phone(loop, sound, vendor, product, yealink_levels), cache_(blank_cache())
{
}

bool yealink_phone::send_command(const yealink::packet& command, std::uint8_t* reply)
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    if (!open_hid())
        return false;
    yealink::packet out = command;
    out[16] = yealink::checksum(out);
    std::uint8_t in[yealink::packet_size] = {};
    // The read is tried only after a complete write. The buffer has room for 17 bytes, so an
    // overlong reply is seen as such and rejected instead of being cut to a valid 16. A timeout
    // (0) or read error (-1) fails the same length check.
    if (hid_write(hid_, out.data(), out.size()) != static_cast<int>(out.size()) ||
        !yealink::reply_matches(in, hid_read_timeout(hid_, in, sizeof in, reply_timeout_ms), out[1])) {
        close_hid();
        return false;
    }
    if (reply)
        std::copy(in, in + yealink::reply_size, reply);
    return true;
}

bool yealink_phone::send_init() { return send_command(yealink::init_command()); }
bool yealink_phone::set_backlight(bool on) { return send_command(yealink::backlight_command(on)); }

bool yealink_phone::update_backlight()
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    if (off_hook() || in_call()) {
        // Dropping the countdown makes the next idle spell start a new one, with its own
        // reference_.
        flags_ &= ~flag_countdown;
        if (flags_ & flag_backlight)
            return true;
        flags_ |= flag_backlight;
        return set_backlight(true);
    }
    if (!(flags_ & flag_backlight))
        return true;
    // The first idle pass just notes the time. With that pass at 0 s, one at 2.9 s changes nothing
    // and one at 3.0 s turns the light off.
    if (!(flags_ & flag_countdown)) {
        flags_ |= flag_countdown;
        reference_ = device_clock::now();
        return true;
    }
    if (device_clock::now() - reference_ < backlight_delay)
        return true;
    flags_ &= ~(flag_backlight | flag_countdown);
    return set_backlight(false);
}

bool yealink_phone::update_display()
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    const std::tm now = local_time_now();
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(device_clock::now() - reference_).count();
    const bool calling = in_call();
    // During a call the timer can step at a different moment than the wall clock, so both must be
    // unchanged to skip drawing.
    if (shown_time_ && same_second(*shown_time_, now) && (!calling || elapsed == shown_call_seconds_))
        return true;
    shown_time_ = now;
    std::optional<std::int64_t> call_seconds;
    if (calling) {
        shown_call_seconds_ = elapsed;
        call_seconds = elapsed;
    }
    write_display(yealink::render_display(cache_, now, call_seconds));
    return true;
}

bool yealink_phone::write_display(const yealink::display_image& image)
{
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    for (const auto& chunk : yealink::changed_chunks(cache_, image)) {
        std::copy_n(image.begin() + chunk.offset, chunk.size, cache_.begin() + chunk.offset);
        if (!send_command(yealink::display_command(image, chunk)))
            return false;
    }
    return true;
}

bool yealink_phone::open()
{
    log_info("------------------------------------------");
    log_info("Initializing Yealink USB Phone [6993:b001]");
    if (!send_init())
        return false;
    if (!basic_phone::open())
        return false;
    log_info("Enabling backlight");
    {
        // flags_ starts with the backlight bit set and close() sets it again, so opening lights
        // the display.
        std::lock_guard<std::recursive_mutex> g(hid_lock_);
        if (!set_backlight(flags_ & flag_backlight)) {
            basic_phone::close();
            return false;
        }
    }
    log_info("Clearing screen");
    // render_display builds on cache_. Without this step the 0xFF fill would survive in the low
    // halves of bytes 6, 7 and 23 and be drawn.
    write_display(yealink::display_image{});
    log_info("Initialization completed");
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    open_ = true;
    return true;
}

bool yealink_phone::poll()
{
    std::uint8_t reply[yealink::reply_size];
    bool ask_hook;
    {
        std::lock_guard<std::recursive_mutex> g(hid_lock_);
        ask_hook = flags_ & flag_ask_hook;
        // Flipped before sending, so the next poll asks the other question even if this command
        // fails. The first poll of a new object scans the keys.
        flags_ ^= flag_ask_hook;
        if (!send_command(ask_hook ? yealink::hook_query_command() : yealink::key_scan_command(), reply))
            return false;
    }
    if (ask_hook)
        set_hook_state(yealink::reply_off_hook(reply));
    if (!update_backlight())
        return false;
    update_display();
    return true;
}

void yealink_phone::close()
{
    {
        std::lock_guard<std::recursive_mutex> g(hid_lock_);
        open_ = false;
        set_backlight(false);
        // Must come before the cache is refilled below, since write_display leaves the blank image
        // in cache_; the next open would then find nothing to send when it clears the screen.
        write_display(yealink::display_image{});
        flags_ = static_cast<std::uint8_t>((flags_ | flag_backlight) & ~flag_countdown);
        // The phone may be replugged before the next open: draw it in full then.
        cache_ = blank_cache();
        shown_time_.reset();
    }
    basic_phone::close();
    log_info("Yealink USB Phone [6993:b001] closed");
}

void yealink_phone::call_started()
{
    basic_phone::call_started();
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    reference_ = device_clock::now();
    // No real elapsed time equals this value, so the first timer is drawn even if the clock has
    // already been drawn in this second.
    shown_call_seconds_ = std::numeric_limits<std::int64_t>::max();
    if (open_)
        update_display();
}

void yealink_phone::call_ended()
{
    basic_phone::call_ended();
    std::lock_guard<std::recursive_mutex> g(hid_lock_);
    if (open_)
        update_display();
}

}  // namespace usb_devices
