/*
 * Turns raw hook reports into a settled state and the sounds that go with it. A change must hold
 * for the debounce time before its timer handler publishes it and starts or stops the dial tone,
 * which then feeds itself chunk by chunk through tasks on the event loop. Timers and tasks hold a
 * shared pointer to the phone, so it must be owned by one. Closing raises a generation number that
 * makes handlers from before the close give up.
 */
#include "devices/basic_phone.h"

#include "devices/tone_table.h"
#include "process/log.h"

#include <boost/asio/error.hpp>

namespace usb_devices {

namespace {

std::wstring hid_text(hid_device* hid, int (*read)(hid_device*, wchar_t*, size_t), const char* failure)
{
    // One element more than the reader may fill, so the text is terminated even at full length. A
    // null handle or a failed read gives an empty text.
    wchar_t text[128] = {};
    if (!hid || read(hid, text, 127) != 0) {
        log_error(failure);
        return {};
    }
    text[127] = 0;
    return text;
}

}  // namespace

basic_phone::basic_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound, std::uint16_t vendor_id,
                         std::uint16_t product_id, volume_levels levels)
    : basic_device(loop, sound, vendor_id, product_id, 0xFFFF, levels)
{
}

bool basic_phone::open()
{
    std::wstring product, vendor;
    {
        // The handle must already be open from detection; otherwise both texts are published
        // empty.
        std::lock_guard<std::recursive_mutex> g(hid_lock_);
        product = hid_text(hid_, hid_get_product_string, "Failed to get product string");
        vendor = hid_text(hid_, hid_get_manufacturer_string, "Failed to get vendor string");
    }
    publish_vendor(vendor);
    publish_product(product);
    set_hook_state(false);
    if (!basic_device::open()) {
        // The qualified name runs this class's close even if a model class overrides it.
        basic_phone::close();  // take back what was published
        return false;
    }
    return true;
}

void basic_phone::set_hook_state(bool raw)
{
    // The same change reported again keeps its window running: the phones report their hook
    // state faster than the window, so restarting it would never let a change settle.
    if (pending_ && pending_raw_ == raw)
        return;
    // A differing report ends the running window. If the hook is lifted at 0 ms and back down at
    // 60 ms, the timer is cancelled and, as the settled state is still down, no new one starts.
    if (pending_) {
        pending_->cancel();
        pending_.reset();
    }
    if (raw != (hook_ != 0)) {
        auto self = std::static_pointer_cast<basic_phone>(shared_from_this());
        unsigned generation;
        {
            std::lock_guard<std::mutex> g(settle_lock_);
            generation = generation_;
        }
        pending_raw_ = raw;
        pending_ = std::make_shared<deadline_timer>(
            loop_, debounce_time,
            [self, raw, generation](const boost::system::error_code& e) { self->on_hook_settled(e, raw, generation); });
    }
}

void basic_phone::on_hook_settled(const boost::system::error_code& error, bool raw, unsigned generation)
{
    // Cancelling cannot stop a handler that is already queued with success, which is why the
    // generation is compared as well.
    if (error == boost::asio::error::operation_aborted)
        return;
    {
        std::lock_guard<std::mutex> g(settle_lock_);
        if (generation != generation_)
            return;  // the phone was closed since this change began
        hook_ = raw ? 1 : 0;
        // The variable first appears with the first settled change, not when the phone opens.
        if (!status_var_.held())
            status_var_.introduce(L"Handset/Status", librelay::make_value(raw), 3);
        status_var_.set(librelay::make_value(raw));
    }
    if (raw) {
        if (!in_call() && has_player()) {
            dial_tone_ = 1;
            boost::asio::post(loop_, [self = shared_from_this(), this] { feed_dial_tone(); });
        }
    } else {
        // The feeding task sees this at its next run and does not post itself again.
        dial_tone_ = 0;
    }
}

// Writes one chunk and posts itself again, so the event loop can serve other work between chunks.
// It ends when the tone is switched off or the player is gone.
void basic_phone::feed_dial_tone()
{
    if (!dial_tone_)
        return;
    const auto& chunk = tones().dial_chunk;
    // The write blocks while the channel's buffers are full, which paces the feeding.
    if (!with_player([&](voip::sound_channel& player) { player.write(chunk.data(), chunk.size_in_bytes()); }))
        return;
    boost::asio::post(loop_, [self = shared_from_this(), this] { feed_dial_tone(); });
}

void basic_phone::play_call_beep()
{
    with_player([](voip::sound_channel& player) { player.play_sound(tones().call_beep, true); });
}

void basic_phone::call_started()
{
    // The call is marked first, so that a hook change settling from now on does not start the
    // tone. Then the tone is stopped, and the beep is queued.
    basic_device::call_started();
    dial_tone_.exchange(0);
    boost::asio::post(loop_, [self = shared_from_this(), this] { play_call_beep(); });
}

// The dial tone does not resume for a handset still lifted after the call; that takes a new
// settled lift.
void basic_phone::call_ended() { basic_device::call_ended(); }

void basic_phone::close()
{
    {
        std::lock_guard<std::mutex> g(settle_lock_);
        // Done before anything is taken down. A handler that got the lock earlier has finished
        // with the variable, which is reset below; one that comes later sees a different number
        // and returns.
        ++generation_;
    }
    if (pending_) {
        pending_->cancel();
        pending_.reset();
    }
    hook_ = 0;
    dial_tone_ = 0;
    basic_device::close();
    std::lock_guard<std::mutex> g(settle_lock_);
    status_var_.reset();
}

}  // namespace usb_devices
