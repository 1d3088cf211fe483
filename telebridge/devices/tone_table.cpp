/*
 * Computes both tones on the first call of tones() and returns the same table afterwards.
 */
#include "devices/tone_table.h"

#include <cmath>
#include <numbers>

namespace usb_devices {

namespace {

// sin(i * step) * 2000, truncated toward zero.
voip::sound_buffer sine(std::size_t samples, double step)
{
    std::vector<std::int16_t> out(samples);
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::sin(static_cast<double>(i) * step) * 2000.0);
    return voip::sound_buffer(std::move(out));
}

}  // namespace

const tone_table& tones()
{
    // A step of pi / 8 repeats after 16 samples, so 160 samples hold ten whole periods and the
    // looped chunk joins smoothly.
    static const tone_table table{sine(160, std::numbers::pi / 8), sine(800, std::numbers::pi / 4)};
    return table;
}

}  // namespace usb_devices
