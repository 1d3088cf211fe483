#pragma once
// Writes a WAV file of mono 16-bit PCM at 8000 Hz; the header's lengths are right once closed.

#include <cstdint>
#include <string>

namespace voip {

class wav_writer
{
public:
    wav_writer() = default;
    ~wav_writer() { close(); }
    wav_writer(const wav_writer&) = delete;
    wav_writer& operator=(const wav_writer&) = delete;

    // The file stays open for reading by others but cannot be removed while it is written.
    bool open(const std::wstring& path);
    bool write(const std::int16_t* samples, std::size_t count);
    void close();
    bool is_open() const { return file_ != nullptr; }
    std::uint32_t data_bytes() const { return data_bytes_; }

private:
    bool write_header();
    void* file_ = nullptr;
    std::uint32_t data_bytes_ = 0;
};

}  // namespace voip
