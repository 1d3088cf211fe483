// Sound channels on winmm: waveOut for players, waveIn for recorders.

#include "voip/sound_channel.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace voip {
namespace {

// The first call only measures, and its count includes the terminating zero: "Abc" gives 4 and so
// a string of 3. The second call writes its zero onto the string's own terminator. A failed
// conversion gives 0 and an empty result.
std::string narrow(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::vector<std::string> player_names()
{
    std::vector<std::string> names;
    const UINT n = waveOutGetNumDevs();
    for (UINT i = 0; i < n; ++i) {
        // szPname has room for 31 characters and a zero, so a longer product name arrives cut
        // short, and a caller has to ask for the device by that cut form.
        WAVEOUTCAPSW caps{};
        if (waveOutGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
            names.push_back(narrow(caps.szPname));
    }
    return names;
}

std::vector<std::string> recorder_names()
{
    std::vector<std::string> names;
    const UINT n = waveInGetNumDevs();
    for (UINT i = 0; i < n; ++i) {
        WAVEINCAPSW caps{};
        if (waveInGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
            names.push_back(narrow(caps.szPname));
    }
    return names;
}

// The winmm device id of a name; "*" and the empty name are the mapper.
bool device_id(const std::string& device, const std::vector<std::string>& names, UINT& id)
{
    if (device.empty() || device == "*") {
        // With the mapper winmm picks the device itself, so this works without looking at the
        // names.
        id = WAVE_MAPPER;
        return true;
    }
    // The match is exact, including case, and the first of several equal names is taken.
    auto it = std::find(names.begin(), names.end(), device);
    if (it == names.end())
        return false;
    id = static_cast<UINT>(it - names.begin());
    return true;
}

// One block of sound shared with the driver. While it is queued winmm holds the addresses of
// header and data, so neither may move or be freed.
struct wave_buffer
{
    WAVEHDR header{};
    std::vector<char> data;
    // Set when the driver takes the block and cleared when this class takes it back. A block that
    // has finished but not been taken back has both this and WHDR_DONE set.
    bool queued = false;
};

class winmm_channel : public sound_channel
{
public:
    winmm_channel(std::string device, sound_direction direction) : device_(std::move(device)), direction_(direction) {}
    ~winmm_channel() override
    {
        // The device goes first, because it signals the event for as long as it is open.
        close();
        if (event_)
            CloseHandle(event_);
    }

    bool open(UINT id, unsigned channels, unsigned rate, unsigned bits)
    {
        // An auto-reset event: one signal can stand for several finished blocks, so those who wait
        // on it look at the flags of the blocks and not at the number of wake-ups.
        event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!event_)
            return false;
        format_.wFormatTag = WAVE_FORMAT_PCM;
        format_.nChannels = static_cast<WORD>(channels);
        format_.nSamplesPerSec = rate;
        format_.wBitsPerSample = static_cast<WORD>(bits);
        // Bytes for one sample on every channel. Mono at 16 bits gives 2, and at 8000 Hz the line
        // below then gives 16000 bytes per second.
        format_.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        format_.nAvgBytesPerSec = rate * format_.nBlockAlign;
        const auto callback = reinterpret_cast<DWORD_PTR>(event_);
        MMRESULT r;
        if (direction_ == sound_direction::player)
            r = waveOutOpen(&out_, id, &format_, callback, 0, CALLBACK_EVENT);
        else
            r = waveInOpen(&in_, id, &format_, callback, 0, CALLBACK_EVENT);
        if (r != MMSYSERR_NOERROR) {
            // With both handles null is_open answers false and close leaves the device calls out.
            out_ = nullptr;
            in_ = nullptr;
            return false;
        }
        return true;
    }

    const std::string& device_name() const override { return device_; }
    sound_direction direction() const override { return direction_; }
    bool is_open() const override { return out_ || in_; }

    void close() override
    {
        if (out_) {
            // Reset makes the driver give back every queued block. Without it the blocks would
            // still be in use, and neither unpreparing them nor closing the device would succeed.
            waveOutReset(out_);
            for (auto& b : buffers_)
                if (b.header.dwFlags & WHDR_PREPARED)
                    waveOutUnprepareHeader(out_, &b.header, sizeof b.header);
            waveOutClose(out_);
            out_ = nullptr;
        }
        if (in_) {
            waveInReset(in_);
            for (auto& b : buffers_)
                if (b.header.dwFlags & WHDR_PREPARED)
                    waveInUnprepareHeader(in_, &b.header, sizeof b.header);
            waveInClose(in_);
            in_ = nullptr;
        }
        // The memory may go only now that the driver has let go of it. Clearing started_ as well
        // makes a later recording queue its blocks again.
        buffers_.clear();
        recorded_.clear();
        started_ = false;
    }

    // Cuts the data into blocks of at most buffer_size_ bytes and copies each one, so the caller
    // may reuse its memory on return. With the default size 800 bytes become 320, 320 and 160.
    // With two blocks, the third piece waits until one is finished. False can come after earlier
    // pieces were already queued.
    bool write(const void* data, std::size_t bytes) override
    {
        if (!out_)
            return false;
        ensure_buffers();
        const char* p = static_cast<const char*>(data);
        while (bytes > 0) {
            wave_buffer* b = free_buffer();
            if (!b)
                return false;
            const std::size_t n = std::min(bytes, buffer_size_);
            std::memcpy(b->data.data(), p, n);
            b->header.lpData = b->data.data();
            b->header.dwBufferLength = static_cast<DWORD>(n);
            b->header.dwFlags = 0;
            if (waveOutPrepareHeader(out_, &b->header, sizeof b->header) != MMSYSERR_NOERROR ||
                waveOutWrite(out_, &b->header, sizeof b->header) != MMSYSERR_NOERROR)
                return false;
            b->queued = true;
            p += n;
            bytes -= n;
        }
        return true;
    }

    bool read(void* data, std::size_t bytes) override
    {
        if (!in_)
            return false;
        // Recording starts with the first read. The blocks are queued before waveInStart so that
        // the driver has somewhere to put the first samples.
        if (!started_) {
            ensure_buffers();
            for (auto& b : buffers_)
                if (!queue_record(b))
                    return false;
            if (waveInStart(in_) != MMSYSERR_NOERROR)
                return false;
            started_ = true;
        }
        char* p = static_cast<char*>(data);
        while (bytes > 0) {
            while (recorded_.empty()) {
                for (auto& b : buffers_) {
                    if (b.queued && (b.header.dwFlags & WHDR_DONE)) {
                        // Only the part the driver filled is taken; dwBytesRecorded can be less
                        // than the block size.
                        recorded_.insert(recorded_.end(), b.data.begin(), b.data.begin() + b.header.dwBytesRecorded);
                        // The header must be unprepared before queue_record wipes it and hands the
                        // block back to the driver.
                        waveInUnprepareHeader(in_, &b.header, sizeof b.header);
                        b.queued = false;
                        if (!queue_record(b))
                            return false;
                    }
                }
                // Wait only if the pass over the blocks brought nothing. A second without a signal
                // counts as a failed read.
                if (recorded_.empty() && WaitForSingleObject(event_, 1000) == WAIT_TIMEOUT)
                    return false;
            }
            const std::size_t n = std::min(bytes, recorded_.size());
            std::copy(recorded_.begin(), recorded_.begin() + n, p);
            // What the caller did not ask for stays for the next read: taking 100 bytes from a
            // block of 320 leaves 220.
            recorded_.erase(recorded_.begin(), recorded_.begin() + n);
            p += n;
            bytes -= n;
        }
        return true;
    }

    bool play_sound(const sound_buffer& sound, bool wait) override
    {
        if (!write(sound.data(), sound.size_in_bytes()))
            return false;
        if (wait) {
            // Finished blocks stay queued here and are taken back by a later write or by close.
            // The 100 ms limit makes the loop look at the flags again even if free_buffer has
            // already used up the signal.
            while (std::any_of(buffers_.begin(), buffers_.end(), [](const wave_buffer& b) {
                return b.queued && !(b.header.dwFlags & WHDR_DONE);
            }))
                WaitForSingleObject(event_, 100);
        }
        return true;
    }

    bool set_volume(unsigned percent) override
    {
        // The value is kept even when no player is open, though the answer is then false. Anything
        // above 100 counts as 100.
        volume_ = std::min(percent, 100u);
        return apply_volume();
    }
    bool get_volume(unsigned& percent) const override
    {
        percent = volume_;
        return is_open();
    }
    bool set_mute(bool mute) override
    {
        muted_ = mute;
        return apply_volume();
    }
    bool get_mute(bool& mute) const override
    {
        mute = muted_;
        return is_open();
    }

    bool set_buffers(std::size_t size, std::size_t count) override
    {
        // Blocks the driver may still be using cannot be replaced. A finished block counts as
        // queued until it is taken back, so sizes are best set before the first sound.
        if (size == 0 || count == 0 || std::any_of(buffers_.begin(), buffers_.end(), [](auto& b) { return b.queued; }))
            return false;
        buffer_size_ = size;
        buffer_count_ = count;
        // Emptying the list makes ensure_buffers build it anew, even when only the size has
        // changed.
        buffers_.clear();
        return true;
    }

private:
    // waveIn has no volume of its own: a recorder's level lives in the mixer, so only players
    // change here and recorders answer false.
    bool apply_volume()
    {
        if (!out_)
            return false;
        // winmm takes 16 bits per side, left in the low word and right in the high one. 50 percent
        // gives 50 * 65535 / 100 = 32767, or 0x7FFF, and the call gets 0x7FFF7FFF. Muting sends 0
        // but leaves volume_ alone, so unmuting brings the old level back.
        const DWORD level = muted_ ? 0 : volume_ * 0xFFFFu / 100u;
        return waveOutSetVolume(out_, level | (level << 16)) == MMSYSERR_NOERROR;
    }

    void ensure_buffers()
    {
        if (buffers_.size() == buffer_count_)
            return;
        buffers_ = std::deque<wave_buffer>(buffer_count_);
        for (auto& b : buffers_)
            b.data.resize(buffer_size_);
    }

    // A buffer that winmm has finished with, waiting while all are busy.
    wave_buffer* free_buffer()
    {
        for (;;) {
            for (auto& b : buffers_) {
                if (!b.queued)
                    return &b;
                if (b.header.dwFlags & WHDR_DONE) {
                    // The driver is done with the block, but its header must be unprepared before
                    // write fills it in again.
                    waveOutUnprepareHeader(out_, &b.header, sizeof b.header);
                    b.queued = false;
                    return &b;
                }
            }
            // The event is also signalled when the device opens, so waking up does not prove that
            // a block is free and the loop checks again. Two seconds without a signal give up.
            if (WaitForSingleObject(event_, 2000) == WAIT_TIMEOUT)
                return nullptr;
        }
    }

    bool queue_record(wave_buffer& b)
    {
        // Clears WHDR_DONE and the byte count of the last round; a stale flag would make read take
        // the block before it was filled.
        b.header = WAVEHDR{};
        b.header.lpData = b.data.data();
        b.header.dwBufferLength = static_cast<DWORD>(b.data.size());
        if (waveInPrepareHeader(in_, &b.header, sizeof b.header) != MMSYSERR_NOERROR ||
            waveInAddBuffer(in_, &b.header, sizeof b.header) != MMSYSERR_NOERROR)
            return false;
        b.queued = true;
        return true;
    }

    std::string device_;
    sound_direction direction_;
    HANDLE event_ = nullptr;
    WAVEFORMATEX format_{};
    HWAVEOUT out_ = nullptr;
    HWAVEIN in_ = nullptr;
    // Size in bytes: 320 is 20 ms of mono 16-bit sound at 8000 Hz.
    std::size_t buffer_size_ = 320, buffer_count_ = 2;
    std::deque<wave_buffer> buffers_;
    // Recorded bytes that no read has taken yet.
    std::vector<char> recorded_;
    bool started_ = false;
    unsigned volume_ = 100;
    bool muted_ = false;
};

class winmm_backend : public sound_backend
{
public:
    std::vector<std::string> device_names(sound_direction direction) override
    {
        return direction == sound_direction::player ? player_names() : recorder_names();
    }

    std::unique_ptr<sound_channel> open(const std::string& device, sound_direction direction, unsigned channels,
                                        unsigned sample_rate, unsigned bits_per_sample) override
    {
        UINT id;
        if (!device_id(device, device_names(direction), id))
            return nullptr;
        // The channel keeps the name as it was asked for, so one opened with "*" reports "*" and
        // not the device the mapper chose. If opening fails, its destructor frees the event.
        auto c = std::make_unique<winmm_channel>(device, direction);
        if (!c->open(id, channels, sample_rate, bits_per_sample))
            return nullptr;
        return c;
    }
};

}  // namespace

std::shared_ptr<sound_backend> make_winmm_backend()
{
    return std::make_shared<winmm_backend>();
}

}  // namespace voip
