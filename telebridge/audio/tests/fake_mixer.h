/*
 * Plays the part of winmm's mixer functions from plain data, so that mixer code can run against
 * devices that do not exist. A test fills the list of mixers with destinations and source lines;
 * opening one yields a handle, and the query methods turn that handle back into the device and
 * answer from its data. Failures are switched on per device, while reported errors and the balance
 * of open handles are kept for the test to inspect.
 */
#pragma once
// Made-up winmm mixers for the mixer wrapper.

#include "audio/mixer_api.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace audio_test {

struct fake_line {
    DWORD component = 0;
    std::vector<DWORD> control_types;
};

struct fake_destination {
    fake_line line;
    std::vector<fake_line> sources;
};

struct fake_mixer_device {
    std::string name;
    std::vector<fake_destination> destinations;
    bool open_fails = false;
    bool line_info_fails = false;
};

class fake_mixer_api final : public audio_devices::mixer_api {
public:
    std::vector<fake_mixer_device> mixers;
    std::vector<std::pair<std::string, std::string>> errors;  // text, caption
    int open_handles = 0;

    UINT num_devs() override { return static_cast<UINT>(mixers.size()); }

    MMRESULT open(HMIXER* mixer, UINT id, DWORD_PTR, DWORD_PTR, DWORD) override
    {
        // An id past the end and a device with open_fails give the same error; neither writes the
        // handle nor counts as open.
        if (id >= mixers.size() || mixers[id].open_fails)
            return MMSYSERR_BADDEVICEID;
        *mixer = reinterpret_cast<HMIXER>(static_cast<UINT_PTR>(id + 1));
        ++open_handles;
        return MMSYSERR_NOERROR;
    }

    MMRESULT close(HMIXER) override
    {
        --open_handles;
        return MMSYSERR_NOERROR;
    }

    MMRESULT get_dev_caps(UINT_PTR id, MIXERCAPSA* caps, UINT) override
    {
        // The id is looked up as a handle from open, not as a device index, so 0 fails even when a
        // mixer exists.
        const auto* m = by_handle(id);
        if (!m)
            return MMSYSERR_INVALHANDLE;
        std::strncpy(caps->szPname, m->name.c_str(), sizeof(caps->szPname) - 1);
        caps->cDestinations = static_cast<DWORD>(m->destinations.size());
        return MMSYSERR_NOERROR;
    }

    MMRESULT get_line_info(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) override
    {
        const auto* m = by_handle(reinterpret_cast<UINT_PTR>(mixer));
        if (!m || m->line_info_fails || line->dwDestination >= m->destinations.size())
            return MIXERR_INVALLINE;
        const auto& d = m->destinations[line->dwDestination];
        const fake_line* l = &d.line;
        // The mask drops the other flag bits before the comparison. Every query kind except SOURCE
        // is answered as a destination query.
        if ((flags & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_SOURCE) {
            if (line->dwSource >= d.sources.size())
                return MIXERR_INVALLINE;
            l = &d.sources[line->dwSource];
            line->cConnections = 0;
            // The ID packs both indexes for get_line_controls: destination 2 is 200 and its first
            // source 201, which decodes to 201 / 100 = 2 and 201 % 100 = 1, hence sources[0]. This
            // holds for up to 99 sources per destination.
            line->dwLineID = line->dwDestination * 100 + line->dwSource + 1;
        } else {
            line->cConnections = static_cast<DWORD>(d.sources.size());
            line->dwLineID = line->dwDestination * 100;
        }
        line->dwComponentType = l->component;
        line->cChannels = 2;
        line->cControls = static_cast<DWORD>(l->control_types.size());
        return MMSYSERR_NOERROR;
    }

    MMRESULT get_line_controls(HMIXEROBJ mixer, MIXERLINECONTROLSA* request, DWORD) override
    {
        const auto* m = by_handle(reinterpret_cast<UINT_PTR>(mixer));
        if (!m)
            return MMSYSERR_INVALHANDLE;
        const DWORD d = request->dwLineID / 100;
        const DWORD s = request->dwLineID % 100;
        if (d >= m->destinations.size() || (s > 0 && s > m->destinations[d].sources.size()))
            return MIXERR_INVALLINE;
        const fake_line& l = s == 0 ? m->destinations[d].line : m->destinations[d].sources[s - 1];
        // cControls is the capacity of the caller's array, so a short array gets only the first
        // entries. Control IDs are positions within one line and repeat across lines.
        for (std::size_t i = 0; i < l.control_types.size() && i < request->cControls; ++i) {
            request->pamxctrl[i].dwControlID = static_cast<DWORD>(i);
            request->pamxctrl[i].dwControlType = l.control_types[i];
        }
        return MMSYSERR_NOERROR;
    }

    void report_error(const char* text, const char* caption) override { errors.emplace_back(text, caption); }

private:
    // Handles are the index plus one, which keeps zero invalid: with two mixers, 1 and 2 are
    // found, 0 and 3 give null.
    const fake_mixer_device* by_handle(UINT_PTR handle) const
    {
        return handle >= 1 && handle <= mixers.size() ? &mixers[handle - 1] : nullptr;
    }
};

}  // namespace audio_test
