/*
 * Checks the exact reports the Tarvel phones exchange over HID and what a failing write does to an
 * open phone. Opening writes report A; after that a poll takes one waiting input report, or writes
 * report B when there is none. An accepted input report feeds the hook debounce of the base class,
 * so a lift only shows after 100 ms of device time. The rig is a template because the two models
 * are separate classes with their own product id and sound levels.
 */
#include "device_test_support.h"
#include "devices/tarvel_phone.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const fake_hid::bytes report_a{0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const fake_hid::bytes report_b{0x00, 0x00, 0x08, 0x00, 0x00, 0x80, 0x00, 0x00, 0x08,
                               0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// The phone refers to the loop and the sound system, so it is declared after them and destroyed
// before them.
template <typename Phone>
struct tarvel_rig {
    // hid is declared before phone, so the bus is emptied and refilled before the phone is built.
    // The inner parentheses make the comma an operator instead of separating two arguments.
    explicit tarvel_rig(std::uint16_t product_id)
        : hid((fake_hid::reset(), device_test::add_tarvel(product_id))),
          phone(std::make_shared<Phone>(loop, sound))
    {
    }
    ~tarvel_rig()
    {
        phone->close();
        fake_hid::reset();
    }

    telebridge::event_loop loop;
    device_test::fake_sound_system sound;
    std::shared_ptr<voip::fake_sound_backend> backend = device_test::make_handset_backend();
    voip::scoped_sound_backend scoped{backend};
    telebridge::testing::log_capture log;
    fake_hid::device hid;
    std::shared_ptr<Phone> phone;
};

}  // namespace

TEST(TarvelPhone, OpenMutesTheMonitorPathThenSendsReportAOnce)
{
    tarvel_rig<usb_devices::tarvel_phone> rig(0x6FB0);
    ASSERT_TRUE(rig.phone->detect());
    ASSERT_TRUE(rig.phone->open());
    // Compared before any poll, so opening sends this one report and nothing else.
    EXPECT_EQ(rig.hid.writes(), std::vector<fake_hid::bytes>{report_a});
    EXPECT_EQ(rig.sound.calls(), (std::vector<std::string>{"volume {render-6FB0} 1.000000",
                                                           "mute {render-6FB0} {capture-6FB0}"}));
    const auto lines = rig.log.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[info] -----------------------------------------");
    EXPECT_EQ(lines[1], "[info] Initializing Tarvel Phone [04d8:6fb0]");
    EXPECT_EQ(lines.back(), "[info] Initialization completed");
    EXPECT_EQ(rig.backend->channels().at(0).volume, 5u);
    EXPECT_EQ(rig.backend->channels().at(1).volume, 30u);
}

TEST(TarvelPhone, SecondModelLogsItsIdsAndUsesItsLevels)
{
    tarvel_rig<usb_devices::tarvel_phone_gen2> rig(0x6FB1);
    ASSERT_TRUE(rig.phone->detect());
    ASSERT_TRUE(rig.phone->open());
    // This model plays at 3 where the first one plays at 5; the recording level is the same.
    EXPECT_EQ(rig.backend->channels().at(0).volume, 3u);
    EXPECT_EQ(rig.backend->channels().at(1).volume, 30u);
    rig.phone->close();
    const auto lines = rig.log.lines();
    EXPECT_EQ(lines[1], "[info] Initializing Tarvel Phone [04d8:6fb1]");
    EXPECT_EQ(lines.back(), "[info] Tarvel Phone [04d8:6fb1] closed");
    // No poll ran in between, so the second report A was written by close().
    EXPECT_EQ(rig.hid.writes(), (std::vector<fake_hid::bytes>{report_a, report_a}));
    EXPECT_EQ(rig.hid.open_handles(), 0);
}

TEST(TarvelPhone, EachPollReadsAReportOrAsksForOne)
{
    tarvel_rig<usb_devices::tarvel_phone> rig(0x6FB0);
    ASSERT_TRUE(rig.phone->detect());
    ASSERT_TRUE(rig.phone->open());
    rig.hid.clear_writes();

    EXPECT_TRUE(rig.phone->poll());  // nothing waiting: report B
    EXPECT_EQ(rig.hid.writes(), std::vector<fake_hid::bytes>{report_b});
    rig.hid.clear_writes();

    rig.hid.push_input(device_test::tarvel_input(true));
    EXPECT_TRUE(rig.phone->poll());  // a report: read, nothing written
    EXPECT_TRUE(rig.hid.writes().empty());
    // One read for each poll, the empty one included, so opening the phone reads nothing.
    EXPECT_EQ(rig.hid.reads(), 2);
    device_test::step(rig.loop, 100ms);
    EXPECT_TRUE(rig.phone->off_hook());

    // Too short to be decoded: the poll still succeeds, but it goes on as if nothing had been
    // waiting.
    fake_hid::bytes short_report(15, 0);  // not an input report: ask again
    rig.hid.push_input(short_report);
    EXPECT_TRUE(rig.phone->poll());
    EXPECT_EQ(rig.hid.writes(), std::vector<fake_hid::bytes>{report_b});
}

// The lift is taken back after 30 ms, inside the 100 ms window, and the following reports repeat
// on-hook. The status must then stay absent however much time passes.
TEST(TarvelPhone, GlitchInTheReportsNeverChangesStatus)
{
    tarvel_rig<usb_devices::tarvel_phone> rig(0x6FB0);
    ASSERT_TRUE(rig.phone->detect());
    ASSERT_TRUE(rig.phone->open());
    rig.hid.push_input(device_test::tarvel_input(true));
    rig.phone->poll();
    for (int i = 0; i < 3; ++i) {
        device_test::step(rig.loop, 30ms);
        rig.hid.push_input(device_test::tarvel_input(false));
        rig.phone->poll();
    }
    device_test::step(rig.loop, 200ms);
    EXPECT_FALSE(device_test::variable_exists(L"Handset/Status"));
}

TEST(TarvelPhone, FailedWriteFailsThePollAndClosesTheHandle)
{
    tarvel_rig<usb_devices::tarvel_phone> rig(0x6FB0);
    ASSERT_TRUE(rig.phone->detect());
    ASSERT_TRUE(rig.phone->open());
    // A write that answers one byte less than asked counts as failed, and the poll closes the
    // handle itself without waiting for close().
    rig.hid.short_writes(true);
    EXPECT_FALSE(rig.phone->poll());
    EXPECT_EQ(rig.hid.open_handles(), 0);

    // A report A that cannot be written fails the open and takes everything back.
    rig.phone->close();
    // Short writes are still switched on, so detection succeeds and only the report written during
    // open() fails.
    ASSERT_TRUE(rig.phone->detect());
    EXPECT_FALSE(rig.phone->open());
    EXPECT_EQ(rig.hid.open_handles(), 0);
    EXPECT_FALSE(device_test::variable_exists(L"Handset/Vendor"));
    EXPECT_FALSE(device_test::variable_exists(L"Handset/QuietMode"));
}
