#pragma once
// The winmm mixer calls that the mixer wrapper makes, and its error report, behind one seam so
// that the wrapper can run on made-up mixers and never blocks a thread with a dialog.

#include <windows.h>
#include <mmsystem.h>

namespace audio_devices {

class mixer_api {
public:
    virtual ~mixer_api() = default;
    virtual UINT num_devs() = 0;
    virtual MMRESULT open(HMIXER* mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) = 0;
    virtual MMRESULT close(HMIXER mixer) = 0;
    virtual MMRESULT get_dev_caps(UINT_PTR id, MIXERCAPSA* caps, UINT size) = 0;
    virtual MMRESULT get_line_info(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) = 0;
    virtual MMRESULT get_line_controls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) = 0;
    // An error that the user should learn of (text, caption).
    virtual void report_error(const char* text, const char* caption) = 0;
};

// winmm itself; errors go to the error log instead of a modal box that nobody may be there to answer.
mixer_api& system_mixer();

}  // namespace audio_devices
