#pragma once
// Wrapper of a winmm mixer: its destinations, their source lines and each line's controls.

#include "audio/mixer_api.h"

#include <memory>
#include <string>
#include <vector>

class CMixerControl {
public:
    explicit CMixerControl(audio_devices::mixer_api& api) : api_(api) {}
    // All controls of the line and a details record for each; a meter, number, time or list
    // control fails the whole load and keeps nothing. Answers 0 or -1.
    int load(HMIXER mixer, const MIXERLINEA& line);
    const std::vector<MIXERCONTROLA>& controls() const { return controls_; }
    const std::vector<MIXERCONTROLDETAILS>& details() const { return details_; }

private:
    audio_devices::mixer_api& api_;
    std::vector<MIXERCONTROLA> controls_;
    std::vector<MIXERCONTROLDETAILS> details_;
    std::vector<std::vector<unsigned char>> values_;  // what each details record points to
};

class CMixerDestination {
public:
    explicit CMixerDestination(audio_devices::mixer_api& api) : api_(api) {}
    int init(int index, HMIXER mixer);
    int load_sources();
    int source_count() const { return source_count_; }
    int control_count() const { return control_count_; }
    bool initialised() const { return index_ >= 0; }
    const MIXERLINEA& line() const { return line_; }
    const std::vector<MIXERLINEA>& sources() const { return sources_; }

private:
    audio_devices::mixer_api& api_;
    int source_count_ = 0;
    int control_count_ = 0;
    int index_ = -1;
    HMIXER mixer_ = reinterpret_cast<HMIXER>(-1);
    MIXERLINEA line_{};
    std::vector<MIXERLINEA> sources_;
    std::unique_ptr<CMixerControl> own_controls_;
    std::vector<std::unique_ptr<CMixerControl>> source_controls_;
};

class CMixer {
public:
    explicit CMixer(audio_devices::mixer_api& api = audio_devices::system_mixer());
    ~CMixer();
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;

    // Answers the number of mixers, or a negative value on failure.
    int open(int index, HWND callback_window = nullptr);
    void close();
    int load_destinations();

    int caps(MIXERCAPSA& out) const;
    int destination_count() const { return destination_count_; }
    int source_count(int destination) const;
    int source_line(int destination, int source, MIXERLINEA& out) const;

private:
    audio_devices::mixer_api& api_;
    int mixer_count_ = 0;
    int destination_count_ = 0;
    int index_ = -1;
    MIXERCAPSA caps_{};
    HMIXER mixer_ = invalid_mixer();
    std::vector<std::unique_ptr<CMixerDestination>> destinations_;

    static HMIXER invalid_mixer() { return reinterpret_cast<HMIXER>(-1); }
};

namespace audio_devices {

// Whether a mixer whose name begins the description has a microphone source line.
bool has_microphone_line(mixer_api& api, const std::string& description);

}  // namespace audio_devices
