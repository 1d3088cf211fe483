/*
 * Parses the fixed 44-byte header layout and the samples behind it, so tests can compare what the
 * header claims with what the file holds. The fields mean something only when valid is set; a
 * missing, short or differently laid out file leaves it false.
 */
#pragma once
// Reads back a WAV file written by the library, for checks.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace voip::testing {

struct wav_file
{
    bool valid = false;
    std::uint32_t riff_size = 0, fmt_size = 0, sample_rate = 0, byte_rate = 0, data_size = 0;
    std::uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
    std::size_t file_size = 0;
    std::vector<std::int16_t> samples;

    static wav_file read(const std::wstring& path)
    {
        wav_file w;
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        w.file_size = b.size();
        if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVEfmt ", 8) ||
            std::memcmp(b.data() + 36, "data", 4))
            return w;
        // Copying avoids unaligned reads; the bytes are taken in host order, which is low byte
        // first on Windows.
        auto u32 = [&](std::size_t at) { std::uint32_t v; std::memcpy(&v, b.data() + at, 4); return v; };
        auto u16 = [&](std::size_t at) { std::uint16_t v; std::memcpy(&v, b.data() + at, 2); return v; };
        w.riff_size = u32(4);
        w.fmt_size = u32(16);
        w.format = u16(20);
        w.channels = u16(22);
        w.sample_rate = u32(24);
        w.byte_rate = u32(28);
        w.block_align = u16(32);
        w.bits = u16(34);
        w.data_size = u32(40);
        // Counted from the size of the file and not from data_size, so a wrong header cannot hide
        // samples or invent them.
        w.samples.resize((b.size() - 44) / 2);
        std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
        w.valid = true;
        return w;
    }

    // Mono 16-bit PCM at 8000 Hz whose header lengths agree with the file.
    bool consistent() const
    {
        // valid comes first, because the subtractions below need at least 44 bytes. For 2000 data
        // bytes the file has 2044, data_size must be 2000 and riff_size 2036.
        return valid && format == 1 && channels == 1 && sample_rate == 8000 && byte_rate == 16000 &&
               block_align == 2 && bits == 16 && fmt_size == 16 && data_size == file_size - 44 &&
               riff_size == file_size - 8;
    }
};

}  // namespace voip::testing
