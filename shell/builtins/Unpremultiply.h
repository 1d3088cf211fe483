#pragma once
// Turns premultiplied 32-bit BGRA pixels back into straight alpha, as modules expect of the
// images handed out by "BuiltIn::GetCommandInfo".
#include <cstddef>
#include <cstdint>

namespace Harbor_Base
{
// Each colour byte c of a pixel with alpha a > 0 becomes c * 255 / a, at most 255 (a damaged
// image may hold colours above its alpha); pixels with alpha 0 keep their bytes.
inline void UnpremultiplyPixels(std::uint8_t* bgra, std::size_t pixelCount) noexcept
{
    for (std::size_t i = 0; i < pixelCount; ++i, bgra += 4)
    {
        const unsigned alpha = bgra[3];
        if (alpha == 0)
            continue;
        for (int channel = 0; channel < 3; ++channel)
        {
            const unsigned value = bgra[channel] * 255u / alpha;
            bgra[channel] = static_cast<std::uint8_t>(value > 255u ? 255u : value);
        }
    }
}
} // namespace Harbor_Base
