#pragma once
// The phone's two tones: a 20 ms chunk of 500 Hz fed over and over as the dial tone, and a
// 100 ms beep of 1000 Hz at call start. Mono, 8000 samples per second, 16-bit.

#include <voip/sound_buffer.h>

namespace usb_devices {

struct tone_table {
    voip::sound_buffer dial_chunk;
    voip::sound_buffer call_beep;
};

// Built on first use and kept until the process ends.
const tone_table& tones();

}  // namespace usb_devices
