/*
 * Writes real files in the temporary folder and reads them back with wav_file to check the header,
 * the lengths and the sharing rules.
 */
#include "voip/wav_writer.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::wstring temp_path(const wchar_t* name)
{
    return (std::filesystem::temp_directory_path() / name).wstring();
}

TEST(WavWriter, HeaderAndLengthsWhenClosed)
{
    const auto path = temp_path(L"voip-wav-test.wav");
    {
        // The inner block ends the writer's life, so the final lengths must be in the file before
        // it is read back.
        voip::wav_writer w;
        ASSERT_TRUE(w.open(path));
        // While open the header already describes the format.
        EXPECT_TRUE(voip::testing::wav_file::read(path).valid);
        std::vector<std::int16_t> samples(1000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(i * 7 - 3000);
        // Two writes show that the second one continues behind the first.
        ASSERT_TRUE(w.write(samples.data(), 600));
        ASSERT_TRUE(w.write(samples.data() + 600, 400));
        EXPECT_EQ(w.data_bytes(), 2000u);
    }
    const auto f = voip::testing::wav_file::read(path);
    EXPECT_TRUE(f.consistent());
    EXPECT_EQ(f.data_size, 2000u);
    ASSERT_EQ(f.samples.size(), 1000u);
    // 999 * 7 - 3000 = 3993, the last sample of the second write.
    EXPECT_EQ(f.samples[999], 999 * 7 - 3000);
    std::filesystem::remove(path);
}

TEST(WavWriter, OpenFileCannotBeRemovedAndBadPathFails)
{
    const auto path = temp_path(L"voip-wav-open.wav");
    voip::wav_writer w;
    ASSERT_TRUE(w.open(path));
    std::error_code ec;
    // The writer's handle does not share delete access, so removal works only after close.
    EXPECT_FALSE(std::filesystem::remove(path, ec));
    w.close();
    EXPECT_TRUE(std::filesystem::remove(path, ec));
    EXPECT_FALSE(w.open(temp_path(L"no-such-folder\\x.wav")));
}

}  // namespace
