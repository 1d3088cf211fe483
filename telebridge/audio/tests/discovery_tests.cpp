/*
 * Checks the search for a handset's sound devices from the bottom up: reading USB ids from
 * interface paths, matching names, the DirectSound enumeration, the mixer wrapper with its
 * microphone test, and last find_audio_devices(), which joins the results. Fakes stand in for
 * DirectSound, winmm and the whole sound system, so no sound hardware is needed. Their switches
 * make single calls fail, and their records, such as the enumeration runs, the open handles and
 * the reported errors, show what the code did on the way.
 */
#include "audio/directsound_enumeration.h"
#include "audio/mixer.h"
#include "audio/sound_system.h"
#include "fake_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace audio_devices;
using audio_test::fake_mixer_api;

namespace {

// The number goes into Data1, from which the fake DirectSound finds its device again.
constexpr GUID guid_of(int n) { return GUID{static_cast<unsigned long>(n), 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}; }

// The tests fill this by position in brace lists, so the order of the fields matters; query_fails
// is last and can be left out.
struct fake_ds_device {
    bool has_guid = true;
    bool capture = false;
    std::string description;
    std::string module;
    std::string interface_path;
    bool query_fails = false;
};

class fake_directsound final : public directsound_api {
public:
    std::vector<fake_ds_device> devices;
    bool render_fails = false;
    bool capture_fails = false;
    std::vector<bool> enumerated;  // capture flag of each enumeration run

    bool enumerate(bool capture, const device_callback& callback) override
    {
        // Noted before the failure switch is looked at, so a run that fails is recorded too.
        enumerated.push_back(capture);
        if (capture ? capture_fails : render_fails)
            return false;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const auto& d = devices[i];
            if (d.capture != capture)
                continue;
            // Numbers start at 1: the device at index 0 gets 1, and query_device_description()
            // subtracts it again.
            const GUID g = guid_of(static_cast<int>(i + 1));
            // A callback that answers false ends the list, but the enumeration itself still counts
            // as successful, which the failure test below relies on.
            if (!callback(d.has_guid ? &g : nullptr, d.description, d.module))
                break;
        }
        return true;
    }

    bool query_device_description(const GUID& device, device_description& out) override
    {
        const auto& d = devices.at(device.Data1 - 1);
        if (d.query_fails)
            return false;
        out.description = d.description;
        out.render = !d.capture;
        out.interface_path = d.interface_path;
        return true;
    }
};

const std::string handset_path = "\\\\?\\SWD#MMDEVAPI#x#{usb}\\USB#VID_04D8&PID_6FB0&MI_00#7&1234";

}  // namespace

TEST(InterfacePath, UsbIdsAnyCase)
{
    struct row {
        std::string path;
        bool found;
        std::uint16_t vid, pid;
    };
    // The rows cover upper and lower case, a PCI-style path with VEN and DEV instead of VID and
    // PID, a product id without the closing '&', a vendor id of five digits and an empty path.
    const row rows[] = {
        {handset_path, true, 0x04D8, 0x6FB0},
        {"\\\\?\\usb#vid_6993&pid_b001&mi_00#6&abc", true, 0x6993, 0xB001},
        {"HDAUDIO#FUNC_01&VEN_10EC&DEV_0888#4&1", false, 0, 0},
        {"USB#VID_04D8&PID_6FB0", false, 0, 0},  // no '&' after the product id
        {"USB#VID_104D8&PID_6FB0&MI_00", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& r : rows) {
        const auto id = usb_id_from_interface_path(r.path);
        // Has to be an ASSERT_: the path is streamed to name the failing row, and the ids below
        // are compared only when one was found.
        ASSERT_EQ(id.has_value(), r.found) << r.path;
        if (id) {
            EXPECT_EQ(id->vendor_id, r.vid) << r.path;
            EXPECT_EQ(id->product_id, r.pid) << r.path;
        }
    }
}

// The first fitting name in the list wins, not the longest: "USB Audio" stands before "USB Audio
// Device" and is taken although both fit. The empty name at the front must not match, though it is
// a prefix of any text.
TEST(SoundDeviceName, FirstPrefixInListOrder)
{
    const std::vector<std::string> names = {"", "Speakers", "USB Audio", "USB Audio Device"};
    EXPECT_EQ(match_sound_device("USB Audio Device (2- Tarvel)", names), "USB Audio");
    EXPECT_EQ(match_sound_device("Speakers (Realtek)", names), "Speakers");
    EXPECT_EQ(match_sound_device("Headset", names), "");
    EXPECT_EQ(match_sound_device("", names), "");
    EXPECT_EQ(match_sound_device("USB", names), "");  // a longer name is no prefix
}

TEST(DirectSoundSearch, CollectsUsbEndpointsOfBothDirections)
{
    fake_directsound ds;
    // Of the four devices, the first has no GUID and the third has no USB id in its path. The
    // other two share one path, so the map gets one key with two entries, the render one first.
    ds.devices = {
        {false, false, "Primary Sound Driver", "", ""},
        {true, false, "Speakers (Tarvel)", "{render-id}", handset_path},
        {true, false, "Speakers (Realtek)", "{onboard}", "HDAUDIO#FUNC_01&VEN_10EC#4&1"},
        {true, true, "Microphone (Tarvel)", "{capture-id}", handset_path},
    };
    device_map map;
    EXPECT_TRUE(enumerate_audio_endpoints(ds, map));
    ASSERT_EQ(map.size(), 1u);
    const auto& list = map.at(usb_id{0x04D8, 0x6FB0});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, endpoint_render);
    EXPECT_EQ(list[0].description, "Speakers (Tarvel)");
    EXPECT_EQ(list[0].endpoint_id, "{render-id}");
    EXPECT_EQ(list[1].kind, endpoint_capture);
    EXPECT_EQ(list[1].endpoint_id, "{capture-id}");
}

TEST(DirectSoundSearch, FailuresStopTheSearch)
{
    fake_directsound ds;
    ds.devices = {
        {true, false, "Broken", "{a}", handset_path, true},
        {true, false, "Speakers (Tarvel)", "{b}", handset_path},
        {true, true, "Microphone (Tarvel)", "{c}", handset_path},
    };
    device_map map;
    // A failed description query ends that enumeration; the capture one still runs.
    EXPECT_TRUE(enumerate_audio_endpoints(ds, map));
    // The broken device comes first in the render list, so "{b}" behind it is not reached; the
    // single entry is the capture device "{c}".
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.size(), 1u);
    EXPECT_EQ(map.begin()->second[0].kind, endpoint_capture);

    ds.render_fails = true;
    ds.enumerated.clear();
    map.clear();
    EXPECT_FALSE(enumerate_audio_endpoints(ds, map));
    // One recorded run with the capture flag false shows that the capture enumeration was not
    // started.
    EXPECT_EQ(ds.enumerated, std::vector<bool>{false});

    ds.render_fails = false;
    ds.capture_fails = true;
    EXPECT_FALSE(enumerate_audio_endpoints(ds, map));
}

namespace {

// Builds a mixer with one wave-in destination and two sources: a plain line at index 0 and, at
// index 1, the given component with a volume and a mute control.
audio_test::fake_mixer_device headset_mixer(const std::string& name, DWORD source_component)
{
    audio_test::fake_mixer_device m;
    m.name = name;
    audio_test::fake_destination wave_in;
    wave_in.line.component = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    wave_in.line.control_types = {MIXERCONTROL_CONTROLTYPE_MUX};
    wave_in.sources = {{MIXERLINE_COMPONENTTYPE_SRC_LINE, {}},
                       {source_component, {MIXERCONTROL_CONTROLTYPE_VOLUME, MIXERCONTROL_CONTROLTYPE_MUTE}}};
    m.destinations = {wave_in};
    return m;
}

}  // namespace

TEST(Mixer, OpensAndReadsDestinationsAndSources)
{
    fake_mixer_api api;
    api.mixers = {headset_mixer("USB Audio", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)};
    {
        CMixer mixer(api);
        // The answer is the number of mixers, here 1, not the index that was opened.
        EXPECT_EQ(mixer.open(0), 1);
        EXPECT_EQ(mixer.destination_count(), 1);
        EXPECT_EQ(mixer.source_count(0), 2);
        EXPECT_EQ(mixer.source_count(1), -1);
        MIXERLINEA line{};
        EXPECT_EQ(mixer.source_line(0, 1, line), 0);
        EXPECT_EQ(line.dwComponentType, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
        EXPECT_EQ(mixer.source_line(0, 2, line), -1);
        MIXERCAPSA caps{};
        EXPECT_EQ(mixer.caps(caps), 0);
        EXPECT_STREQ(caps.szPname, "USB Audio");
        EXPECT_EQ(mixer.open(1), -1);  // out of range
        // The refused index did not close the mixer opened before, so its handle is still counted;
        // the end of the block then runs the destructor, which brings the count to 0.
        EXPECT_EQ(api.open_handles, 1);
    }
    EXPECT_EQ(api.open_handles, 0);
    EXPECT_TRUE(api.errors.empty());
}

TEST(Mixer, ErrorsAreReportedNotRaised)
{
    fake_mixer_api api;
    api.mixers = {headset_mixer("Empty", 0), headset_mixer("Broken lines", 0)};
    api.mixers[0].destinations.clear();
    api.mixers[1].line_info_fails = true;
    CMixer none(api);
    // A mixer without destinations fails open() as a whole, whereas unreadable lines do not: the
    // second open() answers 2, the number of mixers, and its destination just has no sources.
    EXPECT_EQ(none.open(0), -1);
    CMixer broken(api);
    EXPECT_EQ(broken.open(1), 2);
    EXPECT_EQ(broken.source_count(0), 0);
    using error = std::pair<std::string, std::string>;
    EXPECT_EQ(api.errors, (std::vector<error>{{"Mixer has no destinations!", "Error"},
                                               {"mixerGetLineInfo call failed!", "Error"}}));

    fake_mixer_api nothing;
    CMixer empty(nothing);
    EXPECT_EQ(empty.open(0), -1);
    MIXERCAPSA caps{};
    // Without mixers caps() refuses and leaves its argument alone.
    EXPECT_EQ(empty.caps(caps), -1);
}

TEST(MixerControl, RefusesLinesWithUnreadableControls)
{
    fake_mixer_api api;
    api.mixers = {headset_mixer("USB Audio", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)};
    HMIXER h = nullptr;
    ASSERT_EQ(api.open(&h, 0, 0, 0, 0), MMSYSERR_NOERROR);
    MIXERLINEA line{};
    line.cbStruct = sizeof(line);
    line.dwDestination = 0;
    line.dwSource = 1;
    ASSERT_EQ(api.get_line_info(reinterpret_cast<HMIXEROBJ>(h), &line, MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR);

    CMixerControl controls(api);
    EXPECT_EQ(controls.load(h, line), 0);
    // Volume is a fader and mute a switch, so both are accepted, each with 4 bytes per value and
    // the two channels of the line.
    ASSERT_EQ(controls.details().size(), 2u);
    EXPECT_EQ(controls.details()[0].cChannels, 2u);
    EXPECT_EQ(controls.details()[0].cbDetails, 4u);

    api.mixers[0].destinations[0].sources[1].control_types.push_back(MIXERCONTROL_CONTROLTYPE_PEAKMETER);
    // The line was read before the meter was added, so its control count is raised from 2 to 3 by
    // hand.
    line.cControls = 3;
    EXPECT_EQ(controls.load(h, line), -1);
    // The lists of the successful load above must be gone as well, not just those of the failed
    // one.
    EXPECT_TRUE(controls.controls().empty());
    EXPECT_TRUE(controls.details().empty());
}

TEST(MicrophoneLine, OnlyOnAMixerNamedLikeTheDevice)
{
    fake_mixer_api api;
    api.mixers = {headset_mixer("Realtek", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE),
                  headset_mixer("USB Audio", MIXERLINE_COMPONENTTYPE_SRC_LINE),
                  headset_mixer("USB Phone", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)};
    // The mixer "USB Audio" fits the description but has line sources alone, and the microphones
    // of the other two mixers do not count because their names do not fit.
    EXPECT_FALSE(has_microphone_line(api, "USB Audio Device"));
    EXPECT_TRUE(has_microphone_line(api, "USB Phone (Tarvel)"));
    EXPECT_TRUE(has_microphone_line(api, "Realtek HD"));
    EXPECT_FALSE(has_microphone_line(api, "Other"));
    api.mixers[2].open_fails = true;
    // A mixer that cannot be opened is passed over, so the same description that succeeded above
    // now finds no microphone.
    EXPECT_FALSE(has_microphone_line(api, "USB Phone (Tarvel)"));
    EXPECT_EQ(api.open_handles, 0);
}

namespace {

// A sound system made of plain lists. It looks for microphones by the exact description, not by a
// prefix as the mixer search does, so each test must list the full text.
class fake_sound final : public sound_system {
public:
    bool enumerate_ok = true;
    device_map endpoints;
    std::vector<std::string> microphones;  // descriptions with a microphone line
    std::vector<std::string> players, recorders;

    bool enumerate_audio_endpoints(device_map& map) override
    {
        map = endpoints;
        return enumerate_ok;
    }
    bool has_microphone_line(const std::string& d) override
    {
        return std::find(microphones.begin(), microphones.end(), d) != microphones.end();
    }
    std::vector<std::string> device_names(bool player) override { return player ? players : recorders; }
    bool set_endpoint_volume(const std::string&, float) override { return true; }
    void mute_monitor_path(const std::string&, const std::string&) override {}
};

const usb_id tarvel{0x04D8, 0x6FB0};

}  // namespace

TEST(FindAudioDevices, PicksRenderAndMicrophoneCaptureByName)
{
    fake_sound sound;
    sound.endpoints[tarvel] = {{endpoint_render, "Speakers (USB Phone)", "{r1}"},
                               {endpoint_capture, "Line (USB Phone)", "{c-line}"},
                               {endpoint_capture, "Microphone (USB Phone)", "{c-mic}"},
                               {endpoint_render, "Speakers 2 (USB Phone)", "{r2}"}};
    sound.endpoints[usb_id{0x6993, 0xB001}] = {{endpoint_render, "Other phone", "{o}"}};
    sound.microphones = {"Microphone (USB Phone)"};
    // "Speakers (USB" would fit the first render entry but not the second. Getting "Speakers 2
    // (USB Phone)" therefore proves that the name was matched from the later entry.
    sound.players = {"Speakers (USB", "Speakers 2 (USB Phone)"};
    sound.recorders = {"Microphone (USB Phone)"};

    handset_audio found;
    EXPECT_TRUE(find_audio_devices(sound, tarvel, found));
    EXPECT_EQ(found.playing_name, "Speakers 2 (USB Phone)");  // later entries win
    EXPECT_EQ(found.render_endpoint_id, "{r2}");
    EXPECT_EQ(found.recording_name, "Microphone (USB Phone)");
    EXPECT_EQ(found.capture_endpoint_id, "{c-mic}");
}

TEST(FindAudioDevices, MissingPartsAnswerFalse)
{
    fake_sound sound;
    sound.players = {"Speakers"};
    sound.recorders = {"Microphone"};

    // Only a render entry: a playing name, no recording name.
    sound.endpoints[tarvel] = {{endpoint_render, "Speakers (USB)", "{r}"}};
    handset_audio found;
    EXPECT_FALSE(find_audio_devices(sound, tarvel, found));
    // The part that was found is filled in even though the answer is false.
    EXPECT_EQ(found.playing_name, "Speakers");
    EXPECT_EQ(found.recording_name, "");

    // A capture entry without a microphone line is ignored.
    sound.endpoints[tarvel].push_back({endpoint_capture, "Microphone (USB)", "{c}"});
    // Starts again from empty fields, so nothing from the step before can hide a wrong result.
    found = {};
    EXPECT_FALSE(find_audio_devices(sound, tarvel, found));
    EXPECT_EQ(found.capture_endpoint_id, "");

    // A device that is not among the endpoints changes nothing.
    found = {"kept", "kept too", "{x}", "{y}"};
    EXPECT_FALSE(find_audio_devices(sound, usb_id{0x6993, 0xB001}, found));
    EXPECT_EQ(found.playing_name, "kept");

    // A failed enumeration re-matches the names found before.
    sound.enumerate_ok = false;
    // The endpoints are still in the fake's map, but a failed enumeration means they are not read:
    // the names given here are cut to the channel names "Speakers" and "Microphone".
    found = {"Speakers (USB)", "Microphone (USB)", "{r}", "{c}"};
    EXPECT_TRUE(find_audio_devices(sound, tarvel, found));
    EXPECT_EQ(found.playing_name, "Speakers");
    EXPECT_EQ(found.recording_name, "Microphone");

    // Names that no sound channel knows.
    sound.players.clear();
    // With no player names to match against, the playing name becomes empty and the answer is
    // false, though the recording name is still known.
    EXPECT_FALSE(find_audio_devices(sound, tarvel, found));
}
