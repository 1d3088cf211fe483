// The real platform calls on a machine without any handset or sound hardware: nothing may
// crash or hang, the search finds nothing, and the log shows only the device lists.
#include "audio/core_audio.h"
#include "audio/directsound_enumeration.h"
#include "audio/mixer.h"
#include "audio/sound_system.h"
#include "devices/manager.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace audio_devices;

TEST(PlatformSmoke, DirectSoundFindsNoUsbSoundDevice)
{
    device_map map;
    enumerate_audio_endpoints(system_directsound(), map);
    EXPECT_TRUE(map.empty());
    handset_audio found;
    EXPECT_FALSE(find_audio_devices(system_sound(), usb_id{0x6993, 0xB001}, found));
    // A failed search must also leave both names empty.
    EXPECT_EQ(found.playing_name, "");
    EXPECT_EQ(found.recording_name, "");
}

TEST(PlatformSmoke, MixerAndCoreAudioWithoutTheDevices)
{
    telebridge::testing::log_capture log;
    EXPECT_FALSE(has_microphone_line(system_mixer(), "Microphone (USB Phone)"));
    CMixer mixer;
    mixer.open(1000);  // no such mixer
    EXPECT_FALSE(set_endpoint_volume("{0.0.1.00000000}.{00000000-0000-0000-0000-000000000000}", 1.0f));
    mute_monitor_path("{0.0.0.00000000}.{bogus}", "{0.0.1.00000000}.{bogus}");
    // rfind with position 0 matches only at the start of a line, so this rejects error entries but
    // not a line that mentions the tag further on.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

TEST(PlatformSmoke, MixerErrorsGoToTheLogWithoutWaitingForAnAnswer)
{
    telebridge::testing::log_capture log;
    system_mixer().report_error("Mixer has no destinations!", "Error");
    // Comparing the whole list proves that the caption is dropped and that exactly one line is
    // written.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[error] Mixer has no destinations!"});
}

TEST(PlatformSmoke, DeviceManagerOnRealHidFindsNoHandset)
{
    telebridge::testing::log_capture log;
    {
        // The inner block destroys the manager before the log is read, so that its stop message is
        // included. The loop is declared first and therefore outlives the manager that refers to
        // it.
        telebridge::event_loop loop;
        manager m(loop);
        m.init();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // one rescan
        EXPECT_EQ(m.playing_device(), "");
    }
    const auto lines = log.lines();
    // Must stop the test here when lines are missing, because the checks below index from both
    // ends.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "[info] Initializing audio subsystem");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[info]  USB devices available:"), lines.end());
    // Fixing the last three lines also shows that the rescan during the sleep logged nothing: the
    // stop message directly follows the end of the initialization.
    EXPECT_EQ(lines[lines.size() - 3], "[info]  Starting device manager");
    EXPECT_EQ(lines[lines.size() - 2], "[info]  Audio subsystem initialized");
    EXPECT_EQ(lines.back(), "[info] Device manager stopped");
}
