/*
 * Opens a winmm mixer and reads its tree in one go: open() loads the capabilities and then the
 * destinations, and each destination loads its line, its source lines and their controls. Later
 * queries such as source_line() read these stored copies without calling winmm.
 * has_microphone_line() walks the tree of one mixer after another to find a microphone source.
 * Failures come back as negative results, and a destination that cannot be read keeps its place,
 * so that indexes stay those of winmm.
 */
#include "audio/mixer.h"

#include <cstring>

namespace {

HMIXEROBJ as_object(HMIXER mixer) { return reinterpret_cast<HMIXEROBJ>(mixer); }

}  // namespace

// Works on local lists and moves them into the members at the end, so a failure at any step leaves
// the object empty rather than half filled.
int CMixerControl::load(HMIXER mixer, const MIXERLINEA& line)
{
    controls_.clear();
    details_.clear();
    values_.clear();
    if (line.cControls == 0)
        return 0;

    std::vector<MIXERCONTROLA> controls(line.cControls);
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof(request);
    request.dwLineID = line.dwLineID;
    request.cControls = line.cControls;
    request.cbmxctrl = sizeof(MIXERCONTROLA);
    request.pamxctrl = controls.data();
    if (api_.get_line_controls(as_object(mixer), &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL) !=
        MMSYSERR_NOERROR)
        return -1;

    std::vector<MIXERCONTROLDETAILS> details(controls.size());
    std::vector<std::vector<unsigned char>> values(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const MIXERCONTROLA& c = controls[i];
        MIXERCONTROLDETAILS& d = details[i];
        d.cbStruct = sizeof(d);
        d.dwControlID = c.dwControlID;
        d.cChannels = line.cChannels;
        d.cMultipleItems = (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? c.cMultipleItems : 0;
        // An ordinary control has cMultipleItems 0 but still needs room for one value per channel:
        // 2 channels take 4 * 2 * 1 = 8 bytes, and with 3 items 4 * 2 * 3 = 24.
        const DWORD items = d.cMultipleItems ? d.cMultipleItems : 1;
        switch (c.dwControlType & MIXERCONTROL_CT_CLASS_MASK) {
        case MIXERCONTROL_CT_CLASS_SWITCH:
        case MIXERCONTROL_CT_CLASS_SLIDER:
        case MIXERCONTROL_CT_CLASS_FADER:
            d.cbDetails = 4;
            values[i].resize(std::size_t(4) * line.cChannels * items);
            break;
        case MIXERCONTROL_CT_CLASS_CUSTOM:
            d.cbDetails = c.Metrics.cbCustomData;
            values[i].resize(c.Metrics.cbCustomData);
            break;
        default:  // meter, number, time, list
            return -1;
        }
        // The pointer leads into the inner vector's heap block. Moving the outer vector below does
        // not move that block, so the pointer stays valid as long as values_ is not changed.
        d.paDetails = values[i].empty() ? nullptr : values[i].data();
    }
    controls_ = std::move(controls);
    details_ = std::move(details);
    values_ = std::move(values);
    return 0;
}

int CMixerDestination::init(int index, HMIXER mixer)
{
    index_ = index;
    mixer_ = mixer;
    line_ = MIXERLINEA{};
    line_.cbStruct = sizeof(line_);
    line_.dwDestination = static_cast<DWORD>(index);
    if (api_.get_line_info(as_object(mixer), &line_, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION) !=
        MMSYSERR_NOERROR) {
        api_.report_error("mixerGetLineInfo call failed!", "Error");
        control_count_ = 0;
        return -1;
    }
    control_count_ = static_cast<int>(line_.cControls);
    source_count_ = static_cast<int>(line_.cConnections);
    // Comes before the return for a line without controls, since such a destination can still have
    // sources.
    load_sources();
    if (control_count_ == 0)
        return 0;
    own_controls_ = std::make_unique<CMixerControl>(api_);
    return own_controls_->load(mixer, line_);
}

int CMixerDestination::load_sources()
{
    sources_.clear();
    source_controls_.clear();
    if (mixer_ == reinterpret_cast<HMIXER>(-1))
        return -1;
    if (source_count_ <= 0)
        return -2;
    for (int i = 0; i < source_count_; ++i) {
        // The copy brings the destination number along; dwSource then picks the source within it.
        MIXERLINEA source = line_;
        source.cbStruct = sizeof(source);
        source.dwSource = static_cast<DWORD>(i);
        api_.get_line_info(as_object(mixer_), &source, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE);
        sources_.push_back(source);
        auto controls = std::make_unique<CMixerControl>(api_);
        // The result is left aside: a source with an unsupported control, such as a meter, still
        // counts as a source and keeps its index in both lists.
        controls->load(mixer_, source);
        source_controls_.push_back(std::move(controls));
    }
    return 0;
}

CMixer::CMixer(audio_devices::mixer_api& api) : api_(api), mixer_count_(static_cast<int>(api.num_devs())) {}

CMixer::~CMixer() { close(); }

void CMixer::close()
{
    if (mixer_ != invalid_mixer()) {
        api_.close(mixer_);
        mixer_ = invalid_mixer();
    }
    destinations_.clear();
    destination_count_ = 0;
}

// The index is checked before close(), so a number out of range leaves the mixer that is open now
// untouched. With a valid index the old mixer is closed first, even if the new one then fails to
// open.
int CMixer::open(int index, HWND callback_window)
{
    if (mixer_count_ <= 0 || index < 0 || index >= mixer_count_)
        return -1;
    close();
    HMIXER mixer = nullptr;
    const DWORD flags = MIXER_OBJECTF_MIXER | (callback_window ? CALLBACK_WINDOW : 0);
    if (api_.open(&mixer, static_cast<UINT>(index), reinterpret_cast<DWORD_PTR>(callback_window), 0, flags) !=
        MMSYSERR_NOERROR) {
        mixer_ = invalid_mixer();
        return -1;
    }
    mixer_ = mixer;
    index_ = index;
    const int loaded = load_destinations();
    return loaded < 0 ? loaded : mixer_count_;
}

int CMixer::load_destinations()
{
    caps_ = MIXERCAPSA{};
    // winmm accepts an open handle here in place of a device number.
    api_.get_dev_caps(reinterpret_cast<UINT_PTR>(mixer_), &caps_, sizeof(caps_));
    destination_count_ = static_cast<int>(caps_.cDestinations);
    destinations_.clear();
    if (destination_count_ == 0) {
        api_.report_error("Mixer has no destinations!", "Error");
        return -1;
    }
    for (int i = 0; i < destination_count_; ++i) {
        auto destination = std::make_unique<CMixerDestination>(api_);
        // A failing destination does not fail open(); it stays in the list with a source count of
        // 0.
        destination->init(i, mixer_);
        destinations_.push_back(std::move(destination));
    }
    return destination_count_;
}

int CMixer::caps(MIXERCAPSA& out) const
{
    if (mixer_count_ <= 0)
        return -1;
    out = caps_;
    return 0;
}

int CMixer::source_count(int destination) const
{
    if (destination < 0 || destination >= static_cast<int>(destinations_.size()))
        return -1;
    return destinations_[destination]->source_count();
}

int CMixer::source_line(int destination, int source, MIXERLINEA& out) const
{
    if (destination < 0 || destination >= static_cast<int>(destinations_.size()))
        return -1;
    const auto& d = *destinations_[destination];
    if (!d.initialised() || source < 0 || source >= static_cast<int>(d.sources().size()))
        return -1;
    out = d.sources()[source];
    return 0;
}

namespace audio_devices {

bool has_microphone_line(mixer_api& api, const std::string& description)
{
    const int count = static_cast<int>(api.num_devs());
    for (int index = 0; index < count; ++index) {
        // A new object for each turn, so its destructor closes the handle on `continue` and on the
        // early return alike.
        CMixer mixer(api);
        if (mixer.open(index) < 0)
            continue;
        MIXERCAPSA caps{};
        if (mixer.caps(caps) < 0)
            continue;
        // szPname holds 31 characters and a terminator, so winmm cuts longer names. Hence the
        // mixer's name need only begin the description: "USB Phone" fits "USB Phone (2)".
        const std::string name(caps.szPname, strnlen(caps.szPname, sizeof(caps.szPname)));
        if (description.compare(0, name.size(), name) != 0)
            continue;
        for (int d = 0; d < mixer.destination_count(); ++d) {
            for (int s = 0; s < mixer.source_count(d); ++s) {
                MIXERLINEA line{};
                if (mixer.source_line(d, s, line) == 0 &&
                    line.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace audio_devices
