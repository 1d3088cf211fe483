/*
 * Builds the surroundings in which the handset classes are tested: scripted phones on the fake HID
 * bus, sound endpoints and sound-channel devices to match, and a way to step the event loop
 * through device time. One table of product ids feeds both the endpoints and the sound backend, so
 * the names agree on either side. A test adds a phone, changes its state or queues input, then
 * calls step() to let timers fire.
 */
#include "device_test_support.h"

#include "devices/tarvel_phone.h"
#include "devices/yealink_phone.h"

#include <boost/asio/basic_waitable_timer.hpp>

#include <algorithm>
#include <cstdio>

namespace device_test {

namespace {

const std::uint16_t handset_products[] = {usb_devices::tarvel_phone::product, usb_devices::tarvel_phone_gen2::product,
                                          usb_devices::yealink_phone::product};

// Any product id other than the Yealink one is taken as a Tarvel.
std::uint16_t vendor_of(std::uint16_t product_id)
{
    return product_id == usb_devices::yealink_phone::product ? usb_devices::yealink_phone::vendor
                                                             : usb_devices::tarvel_phone::vendor;
}

// Upper-case digits, so 0x6FB0 gives "6FB0" and the speaker is named "Speakers (USB Phone 6FB0)".
std::string hex(std::uint16_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

}  // namespace

fake_hid::device add_yealink(const std::shared_ptr<yealink_state>& state, const std::string& path)
{
    fake_hid::model m;
    m.vendor_id = usb_devices::yealink_phone::vendor;
    m.product_id = usb_devices::yealink_phone::product;
    m.path = path;
    m.manufacturer = L"Yealink";
    m.product = L"USB-P1K";
    // Runs inside hid_write with the bus lock held, so it must not call back into the fake bus. It
    // shares state with the test, which can change the hook or the kind of reply after the phone
    // was added.
    m.responder = [state](const fake_hid::bytes& written, std::deque<fake_hid::bytes>& input) {
        fake_hid::bytes reply(16, 0);
        // Byte 0 of a write is the HID report number, so the command is byte 1; the reply echoes
        // it in its own byte 0.
        reply[0] = written.size() > 1 ? written[1] : 0;
        reply[4] = state->off_hook ? 0x00 : 0x10;
        switch (state->reply.load()) {
        case yealink_reply::normal: break;
        case yealink_reply::none: return;
        case yealink_reply::short_reply: reply.resize(15); break;
        // Flips the lowest bit, so the echo never matches: 0x80 would come back as 0x81.
        case yealink_reply::wrong_command: reply[0] ^= 0x01; break;
        }
        input.push_back(reply);
    };
    return fake_hid::add(m);
}

// Has no responder: writes are recorded but bring no answer, and input must be queued with
// push_input, for instance from tarvel_input().
fake_hid::device add_tarvel(std::uint16_t product_id, const std::string& path)
{
    fake_hid::model m;
    m.vendor_id = usb_devices::tarvel_phone::vendor;
    m.product_id = product_id;
    m.path = path;
    m.manufacturer = L"Tarvel";
    m.product = L"USB Phone";
    return fake_hid::add(m);
}

fake_hid::bytes tarvel_input(bool off_hook)
{
    fake_hid::bytes report(16, 0);
    report[6] = off_hook ? 0x01 : 0x00;
    return report;
}

std::string speaker_name(std::uint16_t product_id) { return "Speakers (USB Phone " + hex(product_id) + ")"; }
std::string microphone_name(std::uint16_t product_id) { return "Microphone (USB Phone " + hex(product_id) + ")"; }

fake_sound_system::fake_sound_system()
{
    for (auto pid : handset_products) {
        endpoints_[{vendor_of(pid), pid}] = {
            {audio_devices::endpoint_render, speaker_name(pid), "{render-" + hex(pid) + "}"},
            {audio_devices::endpoint_capture, microphone_name(pid), "{capture-" + hex(pid) + "}"}};
    }
}

bool fake_sound_system::enumerate_audio_endpoints(audio_devices::device_map& map)
{
    std::lock_guard<std::mutex> g(lock_);
    map = endpoints_;
    return true;
}

bool fake_sound_system::has_microphone_line(const std::string& description)
{
    // True only when the description starts with the word: "Microphone (USB Phone 6FB0)" passes,
    // "Speakers (USB Phone 6FB0)" does not.
    return description.rfind("Microphone", 0) == 0;
}

std::vector<std::string> fake_sound_system::device_names(bool player)
{
    // Names come from the sound channels, not from endpoints_, so remove() does not change this
    // list.
    return voip::sound_channel::device_names(player ? voip::sound_direction::player : voip::sound_direction::recorder);
}

bool fake_sound_system::set_endpoint_volume(const std::string& render_endpoint_id, float level)
{
    std::lock_guard<std::mutex> g(lock_);
    // std::to_string writes six decimals: a level of 0.5 on the first Tarvel is recorded as
    // "volume {render-6FB0} 0.500000".
    calls_.push_back("volume " + render_endpoint_id + " " + std::to_string(level));
    return true;
}

void fake_sound_system::mute_monitor_path(const std::string& render_endpoint_id, const std::string& capture_endpoint_id)
{
    std::lock_guard<std::mutex> g(lock_);
    calls_.push_back("mute " + render_endpoint_id + " " + capture_endpoint_id);
}

void fake_sound_system::remove(std::uint16_t product_id)
{
    std::lock_guard<std::mutex> g(lock_);
    endpoints_.erase({vendor_of(product_id), product_id});
}

std::vector<std::string> fake_sound_system::calls() const
{
    std::lock_guard<std::mutex> g(lock_);
    return calls_;
}

std::shared_ptr<voip::fake_sound_backend> make_handset_backend()
{
    // The onboard devices come first, so a handset is never the first entry of either list.
    std::vector<std::string> players{"Speakers (Onboard)"}, recorders{"Microphone (Onboard)"};
    for (auto pid : handset_products) {
        players.push_back(speaker_name(pid));
        recorders.push_back(microphone_name(pid));
    }
    return std::make_shared<voip::fake_sound_backend>(players, recorders);
}

void step(telebridge::event_loop& loop, std::chrono::milliseconds d)
{
    usb_devices::device_clock::advance(d);
    // A timer that is due at once makes the loop look at all its timers against the moved clock.
    boost::asio::basic_waitable_timer<usb_devices::device_clock> marker(loop);
    marker.expires_at(usb_devices::device_clock::now());
    bool fired = false;
    marker.async_wait([&](const boost::system::error_code&) { fired = true; });
    // A loop that has run out of work stays stopped until restarted; run_one() would then return
    // at once and the wait below would spin forever.
    loop.restart();
    // Handlers already queued may run before the marker. The loop is left only once the marker has
    // fired, so its references to locals stay valid.
    while (!fired)
        loop.run_one();
    drain(loop);
}

void drain(telebridge::event_loop& loop, int limit)
{
    loop.restart();
    // poll_one() never waits and returns 0 when nothing is ready, which ends the loop before the
    // limit.
    for (int i = 0; i < limit && loop.poll_one(); ++i) {
    }
}

// std::tm counts years from 1900 and months from 0, so year 2024, month 3 is stored as 124 and 2.
// The fields not set here stay 0.
std::tm local_time(int year, int month, int day, int weekday, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

librelay::variable::value variable_value(const std::wstring& name)
{
    const auto v = librelay::variable::find(name);
    return v ? v->get_value() : nullptr;
}

bool variable_exists(const std::wstring& name) { return librelay::variable::find(name) != nullptr; }

}  // namespace device_test
