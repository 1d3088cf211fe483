/*
 * Drives the Yealink phone against a scripted device that answers each command, and decodes the
 * recorded writes to see what was sent. Each poll sends a key scan or, every second time, a hook
 * query, and also brings the backlight and the changed parts of the display up to date. Wall
 * clock, device clock and hook are all set by the test, so expected commands can be given exactly.
 * Call notifications may arrive on another thread than open, poll and close, and the last test
 * runs both sides at once.
 */
#include "device_test_support.h"
#include "devices/yealink_phone.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

using namespace std::chrono_literals;
namespace y = usb_devices::yealink;

namespace {

// One written command taken apart: the command is byte 1, the size byte 2, the offset byte 4, and
// the data starts at byte 5.
struct command_record {
    int cmd;
    int size;
    int offset;
    std::vector<int> data;
};

// Decoding also checks the frame, so every test that looks at commands verifies them too: 17 bytes
// whose sum is a multiple of 256. At most 11 data bytes are taken, bytes 5 to 15, whatever size
// the command states.
std::vector<command_record> commands(const std::vector<fake_hid::bytes>& writes)
{
    std::vector<command_record> out;
    for (const auto& w : writes) {
        EXPECT_EQ(w.size(), 17u);
        EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0u) % 256, 0u) << "checksum of command " << int(w[1]);
        out.push_back({w[1], w[2], w[4], std::vector<int>(w.begin() + 5, w.begin() + 5 + std::min<int>(w[2], 11))});
    }
    return out;
}

std::vector<int> command_bytes(const std::vector<command_record>& c)
{
    std::vector<int> out;
    for (const auto& r : c)
        out.push_back(r.cmd);
    return out;
}

// The date is fixed and only the time of day varies, so display changes between two times come
// from the clock digits and the colon.
std::tm clock_at(int hour, int min, int sec) { return device_test::local_time(2026, 12, 16, 3, hour, min, sec); }

class YealinkPhone : public ::testing::Test {
protected:
    // The phone draws its clock from this source. The lock covers a phone asking for the time on
    // one thread while the test sets it on another.
    YealinkPhone()
    {
        usb_devices::set_local_time_source([this] {
            std::lock_guard<std::mutex> g(time_lock);
            return local;
        });
    }
    ~YealinkPhone() override
    {
        phone->close();
        // The source captures this fixture and must be removed before the fixture is gone, but
        // only after close(), when the phone has finished.
        usb_devices::set_local_time_source(nullptr);
        fake_hid::reset();
    }

    void open()
    {
        ASSERT_TRUE(phone->detect());
        ASSERT_TRUE(phone->open());
        // Drops the commands sent while opening, so tests see only what comes afterwards.
        hid.clear_writes();
    }
    void set_time(std::tm t)
    {
        std::lock_guard<std::mutex> g(time_lock);
        local = t;
    }
    // Reading consumes: each call returns the commands since the previous call, so a result needed
    // twice has to be kept.
    std::vector<command_record> sent()
    {
        auto c = commands(hid.writes());
        hid.clear_writes();
        return c;
    }
    // Two polls contain exactly one hook query whichever of the two kinds is due, and leave the
    // alternation as it was. The step then lets the change settle, so the first poll after lift()
    // is the first to act on it.
    void lift(bool off_hook)
    {
        state->off_hook = off_hook;
        phone->poll();
        phone->poll();  // the hook is asked on every second poll
        device_test::step(loop, 100ms);
    }

    std::mutex time_lock;
    std::tm local = clock_at(13, 7, 21);
    telebridge::event_loop loop;
    device_test::fake_sound_system sound;
    std::shared_ptr<voip::fake_sound_backend> backend = device_test::make_handset_backend();
    voip::scoped_sound_backend scoped{backend};
    telebridge::testing::log_capture log;
    // Shared with the device's responder, so a test changes the phone's answers by changing this
    // object.
    std::shared_ptr<device_test::yealink_state> state = std::make_shared<device_test::yealink_state>();
    fake_hid::device hid = (fake_hid::reset(), device_test::add_yealink(state));
    std::shared_ptr<usb_devices::yealink_phone> phone = std::make_shared<usb_devices::yealink_phone>(loop, sound);
};

}  // namespace

TEST_F(YealinkPhone, OpenInitialisesLightsAndClearsTheDisplay)
{
    ASSERT_TRUE(phone->detect());
    ASSERT_TRUE(phone->open());
    const auto c = commands(hid.writes());
    // Initialisation, backlight on, then the display in three commands. Its 24 bytes are split
    // into 11, 11 and 2, hence the offsets 0, 11 and 22.
    ASSERT_EQ(command_bytes(c), (std::vector<int>{0x8E, 0x12, 0x04, 0x04, 0x04}));
    EXPECT_EQ(c[0].size, 11);
    EXPECT_EQ(c[1].data, std::vector<int>{1});
    EXPECT_EQ(c[2].offset, 0);
    EXPECT_EQ(c[3].offset, 11);
    EXPECT_EQ(c[4].offset, 22);
    EXPECT_EQ(c[4].size, 2);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(std::accumulate(c[i].data.begin(), c[i].data.end(), 0), 0);
    const std::string devices = device_test::speaker_name(0xB001) + "/" + device_test::microphone_name(0xB001);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[info] ------------------------------------------",
                               "[info] Initializing Yealink USB Phone [6993:b001]",
                               "[info] Using audio devices: " + devices,
                               "[info] Opening audio devices",
                               "[info] Adjusting volume level for playing device",
                               "[info] Adjusting volume level for recording device",
                               "[info] Enabling backlight",
                               "[info] Clearing screen",
                               "[info] Initialization completed",
                           }));
    EXPECT_EQ(backend->channels().at(0).volume, 30u);
    EXPECT_EQ(backend->channels().at(1).volume, 100u);
}

TEST_F(YealinkPhone, FailedOpenLeavesNothingOpenOrPublished)
{
    struct row {
        const char* name;
        int fail_at;  // how many commands succeed before the phone stops answering
    };
    for (const auto& r : {row{"init unanswered", 0}, row{"backlight unanswered", 1}}) {
        // Counts from zero for each row. With fail_at 1 the initialisation is answered and the
        // backlight command is not, so the second row fails one step later than the first.
        int answered = 0;
        hid.set_responder([&answered, r](const fake_hid::bytes& w, std::deque<fake_hid::bytes>& input) {
            if (answered++ >= r.fail_at)
                return;
            // The least the phone accepts as a reply here: 16 bytes with the command repeated in
            // the first.
            fake_hid::bytes reply(16, 0);
            reply[0] = w[1];
            input.push_back(reply);
        });
        ASSERT_TRUE(phone->detect()) << r.name;
        EXPECT_FALSE(phone->open()) << r.name;
        EXPECT_EQ(hid.open_handles(), 0) << r.name;
        EXPECT_FALSE(device_test::variable_exists(L"Handset/Vendor")) << r.name;
        EXPECT_FALSE(device_test::variable_exists(L"Handset/Product")) << r.name;
        EXPECT_FALSE(device_test::variable_exists(L"Handset/QuietMode")) << r.name;
    }
}

TEST_F(YealinkPhone, PollsAlternateKeyScanAndHookQuery)
{
    open();
    state->off_hook = true;
    ASSERT_TRUE(phone->poll());  // key scan: its reply says nothing about the hook
    // More than the debounce window passes, so a hook value taken from the key scan's reply would
    // have settled by now.
    device_test::step(loop, 200ms);
    EXPECT_FALSE(phone->off_hook());
    ASSERT_TRUE(phone->poll());
    ASSERT_TRUE(phone->poll());
    ASSERT_TRUE(phone->poll());
    std::vector<int> scans;
    // Polls also send backlight and display commands, which are left out to see the alternation
    // alone.
    for (const auto& c : sent())
        if (c.cmd == 0x80 || c.cmd == 0x8B)
            scans.push_back(c.cmd);
    EXPECT_EQ(scans, (std::vector<int>{0x80, 0x8B, 0x80, 0x8B}));
    device_test::step(loop, 100ms);
    EXPECT_TRUE(phone->off_hook());
}

TEST_F(YealinkPhone, BadReplyClosesTheHandleAndTheNextCommandReopens)
{
    open();
    for (auto bad : {device_test::yealink_reply::none, device_test::yealink_reply::short_reply,
                     device_test::yealink_reply::wrong_command}) {
        // Taken anew in each round because every round adds one open; the last check shows that
        // recovery needs exactly one.
        const int opens = hid.opens();
        state->reply = bad;
        EXPECT_FALSE(phone->poll());
        EXPECT_EQ(hid.open_handles(), 0);
        state->reply = device_test::yealink_reply::normal;
        EXPECT_TRUE(phone->poll());
        EXPECT_EQ(hid.open_handles(), 1);
        EXPECT_EQ(hid.opens(), opens + 1);
    }
}

// The countdown starts at the first poll that finds the phone idle, not at the event itself. At
// 2999 ms nothing is sent, at 3000 ms the light goes off, and further polls do not repeat the
// command.
TEST_F(YealinkPhone, BacklightGoesOffThreeSecondsAfterHookAndCallEnd)
{
    open();
    // Goes through sent() and so also discards the display and scan commands gathered up to then.
    auto backlight = [&] {
        std::vector<int> out;
        for (const auto& c : sent())
            if (c.cmd == 0x12)
                out.push_back(c.data[0]);
        return out;
    };
    phone->poll();  // the countdown begins
    usb_devices::device_clock::advance(2999ms);
    phone->poll();
    EXPECT_TRUE(backlight().empty());
    usb_devices::device_clock::advance(1ms);
    phone->poll();
    EXPECT_EQ(backlight(), std::vector<int>{0});
    phone->poll();
    EXPECT_TRUE(backlight().empty());

    lift(true);  // on at once on the next poll
    phone->poll();
    EXPECT_EQ(backlight(), std::vector<int>{1});

    lift(false);
    // The handset is down, so from here on the call alone holds the light, even over 10 s.
    phone->call_started();  // a call keeps it on
    device_test::drain(loop);
    usb_devices::device_clock::advance(10s);
    phone->poll();
    phone->poll();
    EXPECT_TRUE(backlight().empty());
    phone->call_ended();
    // Starts a new countdown, which is why the 3 s are advanced only after this poll.
    phone->poll();
    usb_devices::device_clock::advance(3s);
    phone->poll();
    EXPECT_EQ(backlight(), std::vector<int>{0});
}

TEST_F(YealinkPhone, DisplaySendsOnlyTheChunksThatChanged)
{
    open();
    auto display = [&] {
        std::vector<int> offsets;
        for (const auto& c : sent())
            if (c.cmd == 0x04)
                offsets.push_back(c.offset);
        return offsets;
    };
    phone->poll();
    EXPECT_EQ(display(), (std::vector<int>{0, 11, 22}));  // the clock over the cleared display
    phone->poll();
    EXPECT_TRUE(display().empty());  // same second: nothing
    // From second 21 to 23 the colon keeps its state because both are odd, so only the seconds
    // digit in the first chunk differs.
    set_time(clock_at(13, 7, 23));
    phone->poll();
    EXPECT_EQ(display(), std::vector<int>{0});
    set_time(clock_at(13, 7, 24));
    phone->poll();
    EXPECT_EQ(display(), (std::vector<int>{0, 11}));  // the colon blinks in byte 11
}

TEST_F(YealinkPhone, CallTimerOnTheDisplay)
{
    open();
    phone->poll();
    sent();
    // Called without a poll or a drained loop before the check below, so the display commands must
    // have been sent by the call itself.
    phone->call_started();  // redrawn at once, on the event loop's side
    // Replays the sent chunks into a copy of what the phone shows. A chunk that was wrongly left
    // out would leave old bytes here and fail the comparison.
    y::display_image shown{};
    const auto apply = [&](const std::vector<command_record>& c) {
        for (const auto& r : c)
            if (r.cmd == 0x04)
                for (int i = 0; i < r.size; ++i)
                    shown[r.offset + i] = static_cast<std::uint8_t>(r.data[i]);
    };
    const auto idle = y::render_display(y::display_image{}, clock_at(13, 7, 21), std::nullopt);
    shown = idle;
    apply(sent());
    EXPECT_EQ(shown, y::render_display(idle, clock_at(13, 7, 21), 0));

    // Device clock and wall clock move by the same 65 s, from 13:07:21 to 13:08:26; the timer
    // follows the first and the clock the second.
    usb_devices::device_clock::advance(65s);
    set_time(clock_at(13, 8, 26));
    phone->poll();
    apply(sent());
    const auto expected = y::render_display(shown, clock_at(13, 8, 26), 65);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown[5] >> 4, 0x4);  // the mark
    // 65 s are shown as 1:05, so the place for the minute tens stays blank.
    EXPECT_EQ(shown[8] >> 4, 0x0);  // no minute tens

    // After the call the year comes back with the next second.
    phone->call_ended();
    // Unlike the start of a call, its end sends nothing by itself; the next poll redraws.
    EXPECT_TRUE(sent().empty());
    set_time(clock_at(13, 8, 27));
    phone->poll();
    apply(sent());
    EXPECT_EQ(shown, y::render_display(expected, clock_at(13, 8, 27), std::nullopt));
}

TEST_F(YealinkPhone, CloseDarkensThePhoneAndLaterCallsLeaveItAlone)
{
    open();
    phone->poll();
    sent();
    log.clear();
    phone->close();
    const auto c = sent();
    // The light goes off first and the three display chunks follow, all before the handle is
    // closed.
    ASSERT_EQ(command_bytes(c), (std::vector<int>{0x12, 0x04, 0x04, 0x04}));
    EXPECT_EQ(c[0].data, std::vector<int>{0});
    EXPECT_EQ(hid.open_handles(), 0);
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[info] Yealink USB Phone [6993:b001] closed");

    // A call notification that reaches the event loop after the close touches no handle.
    phone->call_started();
    phone->call_ended();
    device_test::drain(loop);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(hid.open_handles(), 0);

    // Opened again, the display is drawn in full.
    open();
    phone->poll();
    int chunks = 0;
    for (const auto& r : sent())
        chunks += r.cmd == 0x04;
    // What was drawn before the close must not count as still shown, otherwise unchanged chunks
    // would be left out.
    EXPECT_EQ(chunks, 3);
}

// One thread reports calls without pause while the other opens, polls and closes. A notification
// that meets a close must neither use the closed handle nor open a new one.
TEST_F(YealinkPhone, CallDisplayUpdatesAndCloseDoNotMeetOnTheHandle)
{
    std::atomic<bool> done{false};
    std::thread event_loop_side([&] {
        while (!done) {
            phone->call_started();
            phone->call_ended();
        }
    });
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(phone->detect());
        ASSERT_TRUE(phone->open());
        for (int i = 0; i < 20; ++i)
            phone->poll();
        phone->close();
        // Checked while notifications still arrive, so a display update that reopened the phone
        // would show up as a handle.
        EXPECT_EQ(hid.open_handles(), 0);
    }
    // Ends the loop of the other thread, without which the join would wait forever.
    done = true;
    event_loop_side.join();
    EXPECT_EQ(hid.open_handles(), 0);
    // Every recorded write has the full length even though two threads were sending.
    for (const auto& w : hid.writes())
        EXPECT_EQ(w.size(), 17u);
}
