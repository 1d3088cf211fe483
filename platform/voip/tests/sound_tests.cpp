/*
 * Checks sound buffers, the fake backend and, where a device exists, the real winmm backend. The
 * tests install a backend for their own duration and open channels through
 * sound_channel::create_open, just as other callers do. With the fake, they then look at the
 * records it keeps of each channel.
 */
#include "voip/fake_sound.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voip;

namespace {

TEST(SoundBuffer, FormatAndDuration)
{
    // 800 samples of 2 bytes make 1600 bytes, and at 8000 Hz they last 100 ms.
    sound_buffer tone(std::vector<std::int16_t>(800, 1));
    EXPECT_EQ(tone.size_in_bytes(), 1600u);
    EXPECT_EQ(tone.duration(), std::chrono::milliseconds(100));
    EXPECT_EQ(sound_buffer::sample_rate, 8000u);
}

struct FakeSound : ::testing::Test
{
    std::shared_ptr<fake_sound_backend> fake =
        std::make_shared<fake_sound_backend>(std::vector<std::string>{"Handset Out", "Speakers"},
                                             std::vector<std::string>{"Handset In"});
    scoped_sound_backend installed{fake};
};

TEST_F(FakeSound, ChannelsByNameRecordWhatIsDone)
{
    EXPECT_EQ(sound_channel::device_names(sound_direction::player), (std::vector<std::string>{"Handset Out", "Speakers"}));
    auto out = sound_channel::create_open("*", "Handset Out", sound_direction::player, 1, 8000, 16);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->set_volume(30));
    EXPECT_TRUE(out->set_mute(false));
    EXPECT_TRUE(out->play_sound(sound_buffer(std::vector<std::int16_t>(160, 5)), true));
    // A player refuses to read, even when asked for zero bytes.
    EXPECT_FALSE(out->read(nullptr, 0));
    out->close();
    EXPECT_FALSE(out->write("ab", 2));
    // The record outlives the channel's closing, so its contents can still be checked.
    const auto records = fake->channels();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].volume, 30u);
    EXPECT_EQ(records[0].written.size(), 160u);
    // Lengths are counted in samples here, not bytes.
    EXPECT_EQ(records[0].played, std::vector<std::size_t>{160});
    EXPECT_FALSE(records[0].open);
}

TEST_F(FakeSound, OpenFailures)
{
    EXPECT_FALSE(sound_channel::create_open("*", "Nowhere", sound_direction::player, 1, 8000, 16));
    // The name exists, but only as a recorder.
    EXPECT_FALSE(sound_channel::create_open("*", "Handset In", sound_direction::player, 1, 8000, 16));
    EXPECT_FALSE(sound_channel::create_open("other", "Handset Out", sound_direction::player, 1, 8000, 16));
    // The next two opens fail and the third works; the attempts counted below include the failed
    // ones.
    fake->fail_opens("Handset In", sound_direction::recorder, 2);
    EXPECT_FALSE(sound_channel::create_open("*", "Handset In", sound_direction::recorder, 1, 8000, 16));
    EXPECT_FALSE(sound_channel::create_open("*", "Handset In", sound_direction::recorder, 1, 8000, 16));
    auto in = sound_channel::create_open("*", "Handset In", sound_direction::recorder, 1, 8000, 16);
    ASSERT_TRUE(in);
    EXPECT_EQ(fake->open_attempts("Handset In", sound_direction::recorder), 3);
    fake->set_recorded_sample(-7);
    std::int16_t frame[4] = {};
    EXPECT_TRUE(in->read(frame, sizeof frame));
    // The last of the four samples shows that the whole frame was filled.
    EXPECT_EQ(frame[3], -7);
}

// The real backend under Wine: the default player takes a short tone when there is one.
TEST(WinmmSound, DefaultPlayerPlaysATone)
{
    auto backend = make_winmm_backend();
    scoped_sound_backend installed{backend};
    auto out = sound_channel::create_open("*", "*", sound_direction::player, 1, 8000, 16);
    if (!out)
        GTEST_SKIP() << "no wave output device";
    std::vector<std::int16_t> samples(800);
    // A step of a quarter of pi repeats every 8 samples, which is 1000 Hz at a rate of 8000.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::sin(i * 3.14159265 / 4) * 2000);
    // Set before playing, since queued blocks would make it fail. Four blocks hold 1280 bytes and
    // the tone has 1600, so playing it also has to reuse a block.
    EXPECT_TRUE(out->set_buffers(320, 4));
    EXPECT_TRUE(out->play_sound(sound_buffer(samples), true));
    EXPECT_TRUE(out->set_volume(50));
    out->close();
    EXPECT_FALSE(out->is_open());
}

}  // namespace
