/*
 * Owns a run of samples and reports its length in samples, bytes and time.
 */
#pragma once
// A sound in the one format the service plays: mono, 8000 samples per second, 16-bit signed.

#include <chrono>
#include <cstdint>
#include <vector>

namespace voip {

class sound_buffer
{
public:
    static constexpr unsigned sample_rate = 8000;
    static constexpr unsigned channels = 1;
    static constexpr unsigned bits_per_sample = 16;

    sound_buffer() = default;
    explicit sound_buffer(std::vector<std::int16_t> samples) : samples_(std::move(samples)) {}

    const std::vector<std::int16_t>& samples() const { return samples_; }
    const void* data() const { return samples_.data(); }
    std::size_t sample_count() const { return samples_.size(); }
    std::size_t size_in_bytes() const { return samples_.size() * sizeof(std::int16_t); }
    std::chrono::microseconds duration() const
    {
        // The multiplication comes first and in 64 bits, so integer division costs no more than a
        // fraction of a microsecond: 160 samples give 160 * 1000000 / 8000 = 20000 microseconds.
        return std::chrono::microseconds(samples_.size() * 1000000ull / sample_rate);
    }

private:
    std::vector<std::int16_t> samples_;
};

}  // namespace voip
