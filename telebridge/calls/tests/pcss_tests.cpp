// The devices a call uses: those of the handset open when the call is made.

#include "call_fixture.h"

using namespace calls_test;
using namespace std::chrono_literals;

namespace {

using PcssEndpoint = CallFixture;

TEST_F(PcssEndpoint, CallsTakeTheCurrentHandsetsDevices)
{
    struct row
    {
        const char* play;
        const char* record;
        const char* used_play;
        const char* used_record;
    };
    // Each row is one call after the previous; an empty name keeps the previous device.
    const row rows[] = {
        {"", "", "Speakers", "Microphone"},
        {"Handset Out", "Handset In", "Handset Out", "Handset In"},
        {"Speakers", "", "Speakers", "Handset In"},
        {"", "", "Speakers", "Handset In"},
    };
    EXPECT_EQ(mgr->pcss().sound_channel_buffer_depth(), 4u);
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.play) + "/" + r.record);
        devices.set_names(r.play, r.record);
        const auto before = sound->channels().size();
        write_party(L"alice");
        std::this_thread::sleep_for(60ms);
        write_party(L"");
        const auto channels = sound->channels();
        ASSERT_EQ(channels.size(), before + 2);
        EXPECT_EQ(channels[before].device, r.used_play);
        EXPECT_EQ(channels[before].direction, voip::sound_direction::player);
        EXPECT_EQ(channels[before + 1].device, r.used_record);
        EXPECT_EQ(channels[before + 1].buffer_count, 4u);
    }
}

}  // namespace
