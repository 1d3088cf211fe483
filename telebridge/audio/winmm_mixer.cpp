// winmm's mixer functions behind the wrapper's seam.
#include "audio/mixer_api.h"

#include "process/log.h"

namespace audio_devices {

namespace {

class winmm_mixer final : public mixer_api {
public:
    UINT num_devs() override { return mixerGetNumDevs(); }
    MMRESULT open(HMIXER* mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) override
    {
        return mixerOpen(mixer, id, callback, instance, flags);
    }
    MMRESULT close(HMIXER mixer) override { return mixerClose(mixer); }
    MMRESULT get_dev_caps(UINT_PTR id, MIXERCAPSA* caps, UINT size) override
    {
        return mixerGetDevCapsA(id, caps, size);
    }
    MMRESULT get_line_info(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) override
    {
        return mixerGetLineInfoA(mixer, line, flags);
    }
    MMRESULT get_line_controls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) override
    {
        return mixerGetLineControlsA(mixer, controls, flags);
    }
    // The search runs on the device thread of a program without a desktop user: a modal box
    // would stop it until someone answered, and come back once a second. The log keeps it.
    void report_error(const char* text, const char*) override { log_error(text); }
};

}  // namespace

mixer_api& system_mixer()
{
    static winmm_mixer api;
    return api;
}

}  // namespace audio_devices
