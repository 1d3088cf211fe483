/*
 * Exercises what the phone models have in common through a subclass whose hook reports the test
 * makes itself. A raw report starts a debounce of 100 ms on the device clock; once settled, the
 * value shows in Handset/Status and off_hook() and switches the dial tone. step() lets device time
 * pass and the event loop run, so nothing settles without it. The Handset variables are looked up
 * by name outside the phone, which is why a test must close the phone before the next one opens
 * its own.
 */
#include "device_test_support.h"
#include "devices/basic_phone.h"
#include "devices/tone_table.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using device_test::step;
using device_test::variable_exists;
using device_test::variable_value;

namespace {

// A phone whose hook reports the test makes.
class test_phone final : public usb_devices::basic_phone {
public:
    // The four levels are playing 5 and recording 30 in normal use, then 5 and 5 in quiet mode.
    test_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound)
        : basic_phone(loop, sound, 0x04D8, 0x6FB0, {5, 30, 5, 5})
    {
    }
    bool poll() override { return true; }
    // Passes on an undebounced value, as a real model does when it has decoded an input report.
    void report(bool raw) { set_hook_state(raw); }
};

// Empty when the variable is absent or holds something other than a bool, so a test can tell
// "never settled" from "settled on-hook".
std::optional<bool> status()
{
    const auto v = variable_value(L"Handset/Status");
    const bool* b = v ? librelay::bool_of(v) : nullptr;
    return b ? std::optional<bool>(*b) : std::nullopt;
}

// The marker keeps an absent variable apart from one published with an empty text.
std::wstring text_variable(const std::wstring& name)
{
    const auto v = variable_value(name);
    const auto* t = v ? librelay::text_of(v) : nullptr;
    return t ? *t : L"<absent>";
}

class PhoneBase : public ::testing::Test {
protected:
    ~PhoneBase() override
    {
        // Also runs after tests whose open failed or that closed the phone already, so close() has
        // to bear being called without an open phone.
        phone->close();
        fake_hid::reset();
    }

    // detect() comes first because it finds the device that open() then works with.
    void open()
    {
        ASSERT_TRUE(phone->detect());
        ASSERT_TRUE(phone->open());
    }
    // Channels are recorded in the order they are opened, playing before recording, and a second
    // open appends numbers 2 and 3. These two helpers therefore stay with the first open. Each
    // returns a copy, so a test must call again to see later samples.
    voip::fake_sound_backend::channel_record player() const { return backend->channels().at(0); }
    voip::fake_sound_backend::channel_record recorder() const { return backend->channels().at(1); }

    telebridge::event_loop loop;
    device_test::fake_sound_system sound;
    std::shared_ptr<voip::fake_sound_backend> backend = device_test::make_handset_backend();
    voip::scoped_sound_backend scoped{backend};
    telebridge::testing::log_capture log;
    // The comma expression empties the bus before the device is added, and both happen before the
    // phone below is built.
    fake_hid::device hid = (fake_hid::reset(), device_test::add_tarvel(0x6FB0));
    std::shared_ptr<test_phone> phone = std::make_shared<test_phone>(loop, sound);
};

}  // namespace

TEST_F(PhoneBase, OpenPublishesHidTextsAndOpensTheSoundDevices)
{
    open();
    EXPECT_EQ(text_variable(L"Handset/Vendor"), L"Tarvel");
    EXPECT_EQ(text_variable(L"Handset/Product"), L"USB Phone");
    const auto quiet = variable_value(L"Handset/QuietMode");
    ASSERT_TRUE(quiet && librelay::bool_of(quiet));
    EXPECT_FALSE(*librelay::bool_of(quiet));
    // No hook change has settled yet, and the variable is only introduced by the first one.
    EXPECT_FALSE(variable_exists(L"Handset/Status"));

    EXPECT_EQ(phone->playing_device(), device_test::speaker_name(0x6FB0));
    EXPECT_EQ(phone->recording_device(), device_test::microphone_name(0x6FB0));
    ASSERT_EQ(backend->channels().size(), 2u);
    EXPECT_EQ(player().device, device_test::speaker_name(0x6FB0));
    EXPECT_EQ(player().sample_rate, 8000u);
    EXPECT_EQ(player().channels, 1u);
    EXPECT_EQ(player().bits_per_sample, 16u);
    EXPECT_EQ(player().volume, 5u);
    EXPECT_EQ(recorder().volume, 30u);
    // The system's own volume for the speaker goes to full, while the phone's level of 5 is
    // applied to the channel.
    EXPECT_EQ(sound.calls(), std::vector<std::string>{"volume {render-6FB0} 1.000000"});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[info] Using audio devices: " + device_test::speaker_name(0x6FB0) + "/" +
                                   device_test::microphone_name(0x6FB0),
                               "[info] Opening audio devices",
                               "[info] Adjusting volume level for playing device",
                               "[info] Adjusting volume level for recording device",
                           }));

    // Leaves only what close() logs for the comparison at the end.
    log.clear();
    phone->close();
    EXPECT_FALSE(variable_exists(L"Handset/Vendor"));
    EXPECT_FALSE(variable_exists(L"Handset/Product"));
    EXPECT_FALSE(variable_exists(L"Handset/QuietMode"));
    EXPECT_EQ(hid.open_handles(), 0);
    EXPECT_FALSE(player().open);
    EXPECT_FALSE(recorder().open);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[info] Closing audio devices"});
}

// A HID text that cannot be read must not fail the open: the variable is introduced all the same,
// with an empty text, and the failure goes to the log. The product text is asked before the vendor
// text, which fixes the order of the two errors.
TEST_F(PhoneBase, MissingHidTextsArePublishedEmpty)
{
    fake_hid::reset();
    fake_hid::model m;
    m.vendor_id = 0x04D8;
    m.product_id = 0x6FB0;
    m.path = "tarvel#mute";
    m.manufacturer_fails = true;
    m.product_fails = true;
    // The handle the fixture made refers to the device just removed from the bus, so it is
    // replaced by one for the new device.
    hid = fake_hid::add(m);
    open();
    EXPECT_EQ(text_variable(L"Handset/Vendor"), L"");
    EXPECT_EQ(text_variable(L"Handset/Product"), L"");
    const auto lines = log.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[error] Failed to get product string");
    EXPECT_EQ(lines[1], "[error] Failed to get vendor string");
}

TEST_F(PhoneBase, FailedOpenLeavesNothingOpenOrPublished)
{
    // HID works here and only the sound side fails, so open() has to give back a handle it already
    // holds.
    sound.remove(0x6FB0);  // its sound devices are not found
    ASSERT_TRUE(phone->detect());
    EXPECT_FALSE(phone->open());
    EXPECT_FALSE(variable_exists(L"Handset/Vendor"));
    EXPECT_FALSE(variable_exists(L"Handset/Product"));
    EXPECT_FALSE(variable_exists(L"Handset/QuietMode"));
    EXPECT_EQ(hid.open_handles(), 0);
    // Unplugged meanwhile: not detected again from a handle left open.
    hid.unplug();
    EXPECT_FALSE(phone->detect());
}

TEST_F(PhoneBase, QuietModeSwitchesBothChannelsAndReopenIntroducesItAgain)
{
    open();
    struct row {
        librelay::variable::value value;
        unsigned play, record;
    };
    // The rows build on each other: every value is set on the same open phone. The last one
    // follows a true, so its 30 shows that a text switches quiet mode off again. The playing level
    // is 5 in both modes and only the recording level tells them apart.
    const row rows[] = {
        {librelay::make_value(true), 5, 5},
        {librelay::make_value(false), 5, 30},
        {librelay::make_value(true), 5, 5},
        {librelay::make_value(L"true"), 5, 30},  // only the bool true means quiet
    };
    for (const auto& r : rows) {
        librelay::variable::find(L"Handset/QuietMode")->set_value(r.value);
        // The phone learns of the new value through a signal, so the levels change only once the
        // signals are delivered.
        librelay::drain_signals();
        EXPECT_EQ(player().volume, r.play);
        EXPECT_EQ(recorder().volume, r.record);
        EXPECT_FALSE(recorder().muted);
    }
    // Left at true on purpose: the reopened phone must start from false and the normal levels, not
    // from the old value.
    librelay::variable::find(L"Handset/QuietMode")->set_value(librelay::make_value(true));
    librelay::drain_signals();
    phone->close();
    open();
    const auto quiet = variable_value(L"Handset/QuietMode");
    ASSERT_TRUE(quiet && librelay::bool_of(quiet));
    EXPECT_FALSE(*librelay::bool_of(quiet));
    // Channels 2 and 3 are the pair made by the second open.
    EXPECT_EQ(backend->channels().at(2).volume, 5u);
    EXPECT_EQ(backend->channels().at(3).volume, 30u);
}

TEST_F(PhoneBase, DebounceOnTheDeviceClock)
{
    // The time passes first and the raw value is reported after it, so {30ms, 0} means on-hook
    // reported 30 ms after the previous event.
    struct event {
        std::chrono::milliseconds after;
        int raw;  // -1: only time passes
    };
    struct row {
        const char* name;
        std::vector<event> events;
        std::optional<bool> settled;
    };
    // The window is 100 ms from the first differing report: 99 ms leave the value open and 100 ms
    // settle it. Repeating the same value does not restart the window, so reports at 0, 40 and 80
    // ms settle at 100. Returning to the settled value drops the change: lifted at 0 and 40, back
    // at 80, and at 180 there is still no status. The last row lifts, reports on-hook at 100 and
    // off-hook at 150, and stays lifted at 250.
    const row rows[] = {
        {"glitch", {{0ms, 1}, {30ms, 0}, {200ms, -1}}, std::nullopt},
        {"real change", {{0ms, 1}, {99ms, -1}}, std::nullopt},
        {"real change settles", {{0ms, 1}, {100ms, -1}}, true},
        {"reports faster than the window", {{0ms, 1}, {40ms, 1}, {40ms, 1}, {20ms, -1}}, true},
        {"reports slower than the window", {{0ms, 1}, {150ms, 1}, {150ms, 1}}, true},
        {"settled value back within the window", {{0ms, 1}, {40ms, 1}, {40ms, 0}, {100ms, -1}}, std::nullopt},
        {"lifted and put down again", {{0ms, 1}, {100ms, 0}, {100ms, -1}}, false},
        {"put down briefly while lifted", {{0ms, 1}, {100ms, 0}, {50ms, 1}, {100ms, -1}}, true},
    };
    // The rows count milliseconds: real time must not move the clock under a loaded machine.
    usb_devices::device_clock::freeze(true);
    for (const auto& r : rows) {
        open();
        for (const auto& e : r.events) {
            step(loop, e.after);
            if (e.raw >= 0)
                phone->report(e.raw != 0);
        }
        EXPECT_EQ(status(), r.settled) << r.name;
        // Until something settles the phone counts as on-hook, although no status is published.
        EXPECT_EQ(phone->off_hook(), r.settled.value_or(false)) << r.name;
        phone->close();
        EXPECT_FALSE(variable_exists(L"Handset/Status")) << r.name;
        // Lets a timer left over from this row run out before the next row opens the phone.
        step(loop, 1000ms);
    }
    usb_devices::device_clock::freeze(false);
}

TEST_F(PhoneBase, FirstSettledChangeIntroducesStatusLaterOnesSetIt)
{
    open();
    phone->report(true);
    step(loop, 100ms);
    const auto introduced = librelay::variable::find(L"Handset/Status");
    ASSERT_TRUE(introduced);
    EXPECT_EQ(introduced->restrictions(), 3u);
    EXPECT_EQ(status(), true);
    phone->report(false);
    step(loop, 100ms);
    // The same object must be found again: a later change sets its value instead of introducing a
    // new variable, so whoever holds the first one keeps seeing changes.
    EXPECT_EQ(librelay::variable::find(L"Handset/Status"), introduced);
    EXPECT_EQ(status(), false);
}

// The debounce timer is still pending when the phone closes and fires into a closed phone. It must
// neither introduce the status again nor carry the change over into the next open.
TEST_F(PhoneBase, DebounceTimerFiringAfterCloseDoesNothing)
{
    open();
    phone->report(true);
    phone->close();
    step(loop, 200ms);
    EXPECT_FALSE(variable_exists(L"Handset/Status"));
    EXPECT_FALSE(phone->off_hook());

    // A new open starts from on-hook, without the old change.
    open();
    step(loop, 200ms);
    EXPECT_FALSE(variable_exists(L"Handset/Status"));
}

TEST_F(PhoneBase, DialToneWhileLiftedOutsideACall)
{
    open();
    phone->report(true);
    step(loop, 100ms);
    const auto written = player().written.size();
    // How many chunks go out depends on the loop, so the test asks for at least two and for whole
    // chunks only. One chunk of 160 samples lasts 20 ms at 8000 samples a second.
    EXPECT_GE(written, 320u);  // fed in chunks of 160 samples
    EXPECT_EQ(written % 160, 0u);
    const auto& chunk = usb_devices::tones().dial_chunk.samples();
    ASSERT_EQ(chunk.size(), 160u);
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), player().written.begin()));

    phone->report(false);
    step(loop, 100ms);
    const auto stopped_at = player().written.size();
    // Running the loop once more would show a feed that is still scheduled after the handset was
    // put down.
    device_test::drain(loop);
    EXPECT_EQ(player().written.size(), stopped_at);
}

TEST_F(PhoneBase, CallStopsTheDialToneAndBeepsOnce)
{
    open();
    phone->report(true);
    step(loop, 100ms);
    phone->call_started();
    device_test::drain(loop);
    const auto rec = player();
    // Only the beep appears in this list; the dial tone, though fed before, shows up in the
    // written samples alone.
    ASSERT_EQ(rec.played, std::vector<std::size_t>{800});
    // Nothing is fed after the beep.
    const auto beep = usb_devices::tones().call_beep.samples();
    // The beep's 800 samples must be the very last ones written, so no dial tone chunk may slip in
    // behind them.
    EXPECT_TRUE(std::equal(beep.begin(), beep.end(), rec.written.end() - 800));
    device_test::drain(loop);
    EXPECT_EQ(player().written.size(), rec.written.size());

    // Lifting the handset again during the call starts no tone.
    phone->report(false);
    // The call has not ended, and that alone keeps the settled lift from starting the tone again.
    step(loop, 100ms);
    phone->report(true);
    step(loop, 100ms);
    EXPECT_EQ(player().written.size(), rec.written.size());
}

// Both tones are sine waves with a peak of 2000, cut towards zero: sample 13 of the dial tone is
// -1847.8 and becomes -1847. The dial tone repeats every 16 samples, 500 Hz at 8000 samples a
// second, and the beep every 8, which is 1000 Hz. 160 samples hold exactly 10 periods, so chunks
// fed one after another join without a jump.
TEST(ToneTable, SamplesOfBothTones)
{
    const auto& t = usb_devices::tones();
    ASSERT_EQ(t.dial_chunk.size_in_bytes(), 320u);
    ASSERT_EQ(t.call_beep.size_in_bytes(), 1600u);
    const std::pair<std::size_t, std::int16_t> dial[] = {{0, 0}, {1, 765}, {4, 2000}, {8, 0}, {12, -2000}, {13, -1847}};
    for (const auto& [i, v] : dial)
        EXPECT_EQ(t.dial_chunk.samples()[i], v) << i;
    const std::pair<std::size_t, std::int16_t> beep[] = {{0, 0}, {1, 1414}, {2, 2000}, {6, -2000}, {799, -1414}};
    for (const auto& [i, v] : beep)
        EXPECT_EQ(t.call_beep.samples()[i], v) << i;
}
