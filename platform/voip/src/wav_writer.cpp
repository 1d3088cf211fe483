/*
 * Writes mono 16-bit PCM at 8000 Hz into a WAV file that grows as samples arrive. The header goes
 * in first with a data length of zero, write appends samples behind it and counts their bytes, and
 * close rewrites the header with the final count. While the file is open, its length fields
 * therefore lag behind its contents.
 */
#include "voip/wav_writer.h"

#include <windows.h>

#include <cstring>

namespace voip {
namespace {

void put16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Low byte first on any host, as WAV requires: 8000 is 0x1F40 and is stored as 40 1F 00 00.
void put32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool write_all(HANDLE f, const void* data, DWORD bytes)
{
    DWORD done = 0;
    return WriteFile(f, data, bytes, &done, nullptr) && done == bytes;
}

}  // namespace

bool wav_writer::open(const std::wstring& path)
{
    close();
    // Others may read the file while it grows; nobody may delete it under the writer.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    file_ = f;
    data_bytes_ = 0;
    if (!write_header()) {
        close();
        // The delete has to follow close, because the open handle does not share delete access.
        DeleteFileW(path.c_str());
        return false;
    }
    return true;
}

bool wav_writer::write_header()
{
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF length leaves out the first 8 bytes of the file: 2000 data bytes give 2036 here and
    // a file of 2044.
    put32(h + 4, 36 + data_bytes_);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);          // PCM
    put16(h + 22, 1);          // mono
    put32(h + 24, 8000);       // samples per second
    put32(h + 28, 8000 * 2);   // bytes per second
    put16(h + 32, 2);          // block align
    put16(h + 34, 16);         // bits per sample
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data_bytes_);
    HANDLE f = static_cast<HANDLE>(file_);
    LARGE_INTEGER start{}, end{};
    LARGE_INTEGER here{};
    if (!SetFilePointerEx(f, LARGE_INTEGER{}, &here, FILE_CURRENT) || !SetFilePointerEx(f, start, nullptr, FILE_BEGIN))
        return false;
    const bool ok = write_all(f, h, sizeof h);
    // Go back to where the next sample belongs. After 2000 data bytes that is 2044, where the file
    // stood before; in a new file the position was 0, so it moves to 44, just behind the header.
    end.QuadPart = here.QuadPart > 44 ? here.QuadPart : 44;
    return SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && ok;
}

bool wav_writer::write(const std::int16_t* samples, std::size_t count)
{
    if (!file_)
        return false;
    const DWORD bytes = static_cast<DWORD>(count * 2);
    // Sizes above 4 GiB cannot be expressed in the header.
    if (data_bytes_ > 0xFFFFFFFFu - 36 - bytes)
        return false;
    if (!write_all(static_cast<HANDLE>(file_), samples, bytes))
        return false;
    data_bytes_ += bytes;
    return true;
}

void wav_writer::close()
{
    if (!file_)
        return;
    write_header();
    CloseHandle(static_cast<HANDLE>(file_));
    file_ = nullptr;
}

}  // namespace voip
