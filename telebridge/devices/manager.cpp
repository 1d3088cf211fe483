/*
 * Keeps one USB handset in use at a time on a thread of its own. The thread probes the handsets in
 * list order, publishes the one that opens as current_, and polls it until it is lost or a stop is
 * asked for. Other threads reach the handset only through current(), which hands out a shared
 * pointer under current_lock_. Call notifications are posted to the event loop and look the
 * handset up when they run there. A stop sets stop_ and wakes the thread from whichever sleep it
 * is in.
 */
#include "devices/manager.h"

#include "devices/tarvel_phone.h"
#include "devices/yealink_phone.h"
#include "process/log.h"

#include <voip/sound_channel.h>

#include <hidapi.h>

#include <cstdio>
#include <stdexcept>

namespace audio_devices {

namespace {

std::vector<std::shared_ptr<plugin>> supported_handsets(telebridge::event_loop& loop, sound_system& sound)
{
    return {std::make_shared<usb_devices::tarvel_phone>(loop, sound),
            std::make_shared<usb_devices::tarvel_phone_gen2>(loop, sound),
            std::make_shared<usb_devices::yealink_phone>(loop, sound)};
}

void list_sound_devices()
{
    log_info(" Playing devices available:");
    for (const auto& name : voip::sound_channel::device_names(voip::sound_direction::player))
        log_info(" - " + name);
    log_info(" Recording devices available:");
    for (const auto& name : voip::sound_channel::device_names(voip::sound_direction::recorder))
        log_info(" - " + name);
}

void list_usb_devices()
{
    log_info(" USB devices available:");
    // Zero for both ids matches every HID device. The list belongs to the caller and goes back
    // through hid_free_enumeration.
    hid_device_info* all = hid_enumerate(0, 0);
    for (const hid_device_info* d = all; d; d = d->next) {
        char ids[16];
        std::snprintf(ids, sizeof ids, "%04x:%04x", d->vendor_id, d->product_id);
        log_info(std::string(" - [") + ids + "] " + (d->path ? d->path : ""));
    }
    hid_free_enumeration(all);
}

}  // namespace

manager::manager(telebridge::event_loop& loop, sound_system& sound, manager_timing timing)
    : manager(loop, supported_handsets(loop, sound), timing)
{
}

manager::manager(telebridge::event_loop& loop, std::vector<std::shared_ptr<plugin>> plugins, manager_timing timing)
    : plugins_(std::move(plugins)), loop_(loop), timing_(timing)
{
    // Tests the member, since the parameter has been moved from by now.
    if (plugins_.empty())
        throw std::runtime_error("A01");
}

manager::~manager()
{
    // The thread must be joined first: run() walks plugins_, and destroying a joinable std::thread
    // ends the process.
    stop_thread();
    set_current(nullptr);
    plugins_.clear();
}

void manager::init()
{
    log_info("----------------------------");
    log_info("Initializing audio subsystem");
    log_info("----------------------------");
    list_sound_devices();
    list_usb_devices();
    // A second init() restarts the manager; assigning to thread_ while it is still joinable would
    // end the process.
    stop_thread();
    log_info(" Starting device manager");
    {
        std::lock_guard<std::mutex> g(stop_lock_);
        // Left set by an earlier stop, the flag would end the new thread at its first sleep.
        stop_ = false;
    }
    thread_ = std::thread([this] { run(); });
    log_info(" Audio subsystem initialized");
}

// Does nothing when no thread was started or it is already joined. Must not be called on the
// device thread, which cannot join itself.
void manager::stop_thread()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> g(stop_lock_);
        // Set under the lock, so the change cannot fall between the sleeper's check of stop_ and
        // its wait, where the wake-up would be missed.
        stop_ = true;
    }
    stop_signal_.notify_all();
    thread_.join();
}

bool manager::sleep_for(std::chrono::milliseconds d)
{
    std::unique_lock<std::mutex> g(stop_lock_);
    // wait_for returns the predicate's value: true on a stop, false after the full time. With
    // stop_ already set it returns without waiting.
    return !stop_signal_.wait_for(g, d, [this] { return stop_; });
}

void manager::set_current(std::shared_ptr<plugin> p)
{
    std::lock_guard<std::mutex> g(current_lock_);
    current_ = std::move(p);
}

std::shared_ptr<plugin> manager::current() const
{
    std::lock_guard<std::mutex> g(current_lock_);
    return current_;
}

void manager::run()
{
    try {
        for (;;) {
            for (const auto& handset : plugins_) {
                if (!handset->detect() || !handset->open())
                    continue;
                // Published only once open, so call notifications never reach a handset that is
                // merely being probed.
                set_current(handset);
                while (handset->poll()) {
                    if (!sleep_for(timing_.poll_period)) {
                        set_current(nullptr);
                        handset->close();
                        log_info("Device manager stopped");
                        return;
                    }
                }
                // Handset lost: it is unpublished before it is closed, and the scan goes on with
                // the next one in the list. If the second of three is lost, the third is probed
                // next, and the first only after the rescan pause.
                set_current(nullptr);
                handset->close();
            }
            if (!sleep_for(timing_.rescan_period))
                break;
        }
    } catch (const std::exception& e) {
        // Nothing may leave a thread's body; the handset is lost to this run.
        log_error(std::string("Device manager failed: ") + e.what());
        // Closed as on a stop, so that neither its handle nor its variables stay behind.
        if (const auto handset = current()) {
            set_current(nullptr);
            try {
                handset->close();
            } catch (const std::exception&) {
            }
        }
    }
    log_info("Device manager stopped");
}

std::string manager::playing_device()
{
    const auto handset = current();
    return handset ? handset->playing_device() : std::string();
}

std::string manager::recording_device()
{
    const auto handset = current();
    return handset ? handset->recording_device() : std::string();
}

void manager::on_call_started()
{
    // The handset is looked up when the handler runs, not when it is posted, so one lost in
    // between gets no call.
    boost::asio::post(loop_, [this] {
        if (const auto handset = current())
            handset->call_started();
    });
}

void manager::on_call_ended()
{
    boost::asio::post(loop_, [this] {
        if (const auto handset = current())
            handset->call_ended();
    });
}

std::unique_ptr<device_manager_interface> make_device_manager(telebridge::event_loop& loop)
{
    return std::make_unique<manager>(loop);
}

}  // namespace audio_devices
