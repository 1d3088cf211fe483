/*
 * Runs the device manager's scanning thread against a fake HID bus, fake sound system and fake
 * sound backend, and checks which handset it serves, what it logs and what it leaves open. The
 * fixture builds the manager only in start(), so a test can script the bus beforehand and then
 * wait for the effects of the other thread. Destroying the manager stops that thread, and lines
 * logged on the way out are compared after that. The two plugin tests go without the fixture and
 * pass the manager a list of plugins directly, to reach an empty list and a poll that throws.
 */
#include "device_test_support.h"
#include "devices/manager.h"
#include "devices/tarvel_phone.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Asks pred at least once and then every 5 ms, looking at the limit only after a failed try. The
// limit is therefore only spent when the test is going to fail. pred runs on the test's thread
// while the device thread works on, so it has to go through objects that lock themselves.
template <typename Pred>
bool wait_until(Pred pred, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The manager is declared last because it works on the loop, the sound system and the scoped
// backend above it.
class DeviceManager : public ::testing::Test {
protected:
    ~DeviceManager() override
    {
        // The device thread has to be finished with its handset before the bus is emptied under
        // it.
        manager.reset();
        fake_hid::reset();
    }

    // Kept out of the constructor so that devices added earlier in a test are all present at the
    // very first scan.
    void start()
    {
        manager = std::make_unique<audio_devices::manager>(loop, sound, timing);
        manager->init();
    }
    // Matches a whole line including its level prefix, so a text logged at another level does not
    // count.
    bool logged(const std::string& line) const
    {
        const auto lines = log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int count(const std::string& line) const
    {
        const auto lines = log.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The manager answers an empty name while it serves no handset, so this is false between a
    // loss and the next successful open.
    bool serving(std::uint16_t product_id)
    {
        return manager->playing_device() == device_test::speaker_name(product_id);
    }

    telebridge::testing::log_capture log;
    telebridge::event_loop loop;
    device_test::fake_sound_system sound;
    std::shared_ptr<voip::fake_sound_backend> backend = device_test::make_handset_backend();
    voip::scoped_sound_backend scoped{backend};
    // A member only for the sake of its initialiser: the comma expression empties the bus of an
    // earlier test's devices before this test adds its own, and yields the 0 that is stored.
    int reset_bus = (fake_hid::reset(), 0);
    std::shared_ptr<device_test::yealink_state> yealink = std::make_shared<device_test::yealink_state>();
    // Both periods are far below the 100 and 150 ms the tests sleep, so several rounds fit into
    // one sleep.
    audio_devices::manager_timing timing{std::chrono::milliseconds(5), std::chrono::milliseconds(20)};
    std::unique_ptr<audio_devices::manager> manager;
};

}  // namespace

// The complete log is compared, so a rescan that listed the devices a second time would add lines
// and fail the test.
TEST_F(DeviceManager, WithoutHandsetListsDevicesOnceAndKeepsScanning)
{
    fake_hid::model mouse;
    mouse.vendor_id = 0x046D;
    mouse.product_id = 0xC52B;
    mouse.path = "\\\\?\\hid#vid_046d&pid_c52b#mouse";
    fake_hid::add(mouse);
    start();
    std::this_thread::sleep_for(150ms);  // several rescans
    manager.reset();
    std::vector<std::string> expected = {
        "[info] ----------------------------",
        "[info] Initializing audio subsystem",
        "[info] ----------------------------",
        "[info]  Playing devices available:",
    };
    // The names are asked from the same backend the manager uses, which keeps the expectation
    // independent of what that backend offers.
    for (const auto& name : voip::sound_channel::device_names(voip::sound_direction::player))
        expected.push_back("[info]  - " + name);
    expected.push_back("[info]  Recording devices available:");
    for (const auto& name : voip::sound_channel::device_names(voip::sound_direction::recorder))
        expected.push_back("[info]  - " + name);
    expected.push_back("[info]  USB devices available:");
    // Ids are logged as four lower-case hex digits, 0x046D as 046d, followed by the path as the
    // bus reports it.
    expected.push_back("[info]  - [046d:c52b] \\\\?\\hid#vid_046d&pid_c52b#mouse");
    expected.push_back("[info]  Starting device manager");
    expected.push_back("[info]  Audio subsystem initialized");
    expected.push_back("[info] Device manager stopped");
    EXPECT_EQ(log.lines(), expected);
}

// The Yealink phone is put on the bus first, so the order of enumeration cannot be what prefers
// the Tarvel one. The count of 0 shows that the other phone was not even tried.
TEST_F(DeviceManager, TarvelComesBeforeYealink)
{
    device_test::add_yealink(yealink);
    device_test::add_tarvel(0x6FB0);
    start();
    ASSERT_TRUE(wait_until([&] { return serving(0x6FB0); }));
    EXPECT_EQ(manager->recording_device(), device_test::microphone_name(0x6FB0));
    EXPECT_EQ(count("[info] Initializing Yealink USB Phone [6993:b001]"), 0);
}

TEST_F(DeviceManager, UnpluggedHandsetIsClosedAndTheScanGoesOn)
{
    device_test::add_yealink(yealink);
    auto tarvel = device_test::add_tarvel(0x6FB0);
    start();
    ASSERT_TRUE(wait_until([&] { return serving(0x6FB0); }));
    // Opening writes a report as well, so further writes are awaited until more than two have been
    // added; only a running poll loop produces those.
    const auto polls = tarvel.writes().size();
    ASSERT_TRUE(wait_until([&] { return tarvel.writes().size() > polls + 2; }));  // polled
    tarvel.unplug();
    // The unplugged phone fails its next poll, which makes the manager close it and scan again,
    // and that scan finds only the Yealink phone.
    ASSERT_TRUE(wait_until([&] { return serving(0xB001); }));
    EXPECT_EQ(tarvel.open_handles(), 0);
    EXPECT_TRUE(logged("[info] Tarvel Phone [04d8:6fb0] closed"));
    EXPECT_FALSE(device_test::variable_exists(L"Handset/Status"));
    // A missing variable becomes an empty text here, so the comparison fails instead of a null
    // value being dereferenced.
    EXPECT_EQ(device_test::variable_value(L"Handset/Vendor") ? *librelay::text_of(device_test::variable_value(L"Handset/Vendor")) : L"",
              L"Yealink");

    // Plugged in again, it is only taken up after the Yealink phone is lost.
    device_test::add_tarvel(0x6FB0, "tarvel#2");
    // Long enough for several scan periods: a handset being served is not displaced by one that
    // ranks before it.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(serving(0xB001));
    // Without replies the Yealink poll fails, and the next scan starts from the top of the ranking
    // again.
    yealink->reply = device_test::yealink_reply::none;
    ASSERT_TRUE(wait_until([&] { return serving(0x6FB0); }));
    EXPECT_TRUE(logged("[info] Yealink USB Phone [6993:b001] closed"));
}

TEST_F(DeviceManager, HandsetThatDoesNotOpenIsTriedAgainWithoutClose)
{
    auto tarvel = device_test::add_tarvel(0x6FB0);
    // The HID side still opens, but open() fails because the phone's sound devices cannot be
    // found.
    sound.remove(0x6FB0);
    start();
    ASSERT_TRUE(wait_until([&] { return count("[info] Initializing Tarvel Phone [04d8:6fb0]") >= 3; }));
    EXPECT_EQ(manager->playing_device(), "");
    manager.reset();
    // The closing line belongs to handsets that were opened successfully, so repeated failures
    // must not log it, not even when the manager stops.
    EXPECT_EQ(count("[info] Tarvel Phone [04d8:6fb0] closed"), 0);
    EXPECT_EQ(tarvel.open_handles(), 0);
    EXPECT_GE(tarvel.opens(), 3);  // each scan opens it afresh
}

// Three failures let the fourth attempt succeed, hence 4 attempts for the speaker. Nine failures
// use up every attempt for the microphone, which is logged as an error but does not fail the open.
TEST_F(DeviceManager, SoundChannelsAreRetriedUpToNineTimes)
{
    device_test::add_tarvel(0x6FB0);
    backend->fail_opens(device_test::speaker_name(0x6FB0), voip::sound_direction::player, 3);
    backend->fail_opens(device_test::microphone_name(0x6FB0), voip::sound_direction::recorder, 9);
    start();
    // This line comes after the last attempt on either channel, so the counts below are final.
    ASSERT_TRUE(wait_until([&] { return logged("[info] Initialization completed"); }));
    EXPECT_EQ(backend->open_attempts(device_test::speaker_name(0x6FB0), voip::sound_direction::player), 4);
    EXPECT_EQ(backend->open_attempts(device_test::microphone_name(0x6FB0), voip::sound_direction::recorder), 9);
    EXPECT_FALSE(logged("[error] Failed to open playing device"));
    EXPECT_TRUE(logged("[error] Failed to open recording device"));
    EXPECT_TRUE(serving(0x6FB0));  // still used without its microphone
}

TEST_F(DeviceManager, CallNotificationsReachTheCurrentHandsetOnly)
{
    start();
    manager->on_call_started();
    manager->on_call_ended();
    device_test::drain(loop);  // no handset: nothing happens

    device_test::add_tarvel(0x6FB0);
    ASSERT_TRUE(wait_until([&] { return serving(0x6FB0); }));
    manager->on_call_started();
    device_test::drain(loop);
    const auto channels = backend->channels();
    ASSERT_FALSE(channels.empty());
    // A single entry of 800 samples, the call beep: the call reported before a handset was there
    // is not made up for later.
    EXPECT_EQ(channels[0].played, std::vector<std::size_t>{800});
}

TEST_F(DeviceManager, StoppingClosesTheOpenHandsetOnTheDeviceThread)
{
    auto tarvel = device_test::add_tarvel(0x6FB0);
    start();
    ASSERT_TRUE(wait_until([&] { return serving(0x6FB0); }));
    // Returns only after the device thread has ended, so the log is complete and the closing line
    // must stand directly before the thread's last one.
    manager.reset();
    const auto lines = log.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "[info] Tarvel Phone [04d8:6fb0] closed");
    EXPECT_EQ(lines.back(), "[info] Device manager stopped");
    EXPECT_EQ(tarvel.open_handles(), 0);
    EXPECT_FALSE(device_test::variable_exists(L"Handset/QuietMode"));
}

TEST(DeviceManagerPlugins, EmptyListIsAStartUpError)
{
    telebridge::event_loop loop;
    try {
        // The constructor itself refuses the empty list, before init() could start a thread.
        audio_devices::manager m(loop, std::vector<std::shared_ptr<audio_devices::plugin>>{});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A01");
    }
}

namespace {

// Opens at once and then fails its poll by throwing, as a broken model class might.
class throwing_handset final : public audio_devices::plugin {
public:
    std::string playing_device() override { return "Broken Out"; }
    std::string recording_device() override { return "Broken In"; }
    bool detect() override { return true; }
    bool open() override { return true; }
    bool poll() override { throw std::runtime_error("broken"); }
    void close() override { ++closes; }
    void call_started() override {}
    void call_ended() override {}
    // Counted on the device thread and read by the test's thread.
    std::atomic<int> closes{0};
};

}  // namespace

// Detection and opening succeed, so the first poll throws while the handset is being served. The
// manager has to catch that on its thread, log it, close the handset and end the thread.
TEST(DeviceManagerPlugins, FailureOnTheDeviceThreadClosesTheHandsetItServed)
{
    telebridge::testing::log_capture log;
    telebridge::event_loop loop;
    auto handset = std::make_shared<throwing_handset>();
    audio_devices::manager m(loop, {handset}, {std::chrono::milliseconds(5), std::chrono::milliseconds(20)});
    m.init();
    // Other threads of the process may log after it: the line is looked for, not taken as last.
    const bool stopped = wait_until([&] {
        const auto lines = log.lines();
        return std::find(lines.begin(), lines.end(), "[info] Device manager stopped") != lines.end();
    });
    ASSERT_TRUE(stopped) << ::testing::PrintToString(log.lines());
    // Checked while the manager still exists, so the one close comes from the failure and not from
    // the destructor.
    EXPECT_EQ(handset->closes, 1);
    EXPECT_FALSE(m.current());
    EXPECT_EQ(m.playing_device(), "");
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[error] Device manager failed: broken"), lines.end());
}
