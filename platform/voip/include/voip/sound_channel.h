#pragma once
// Sound channels by device name. The program uses winmm; tests install a fake backend.

#include "voip/sound_buffer.h"

#include <memory>
#include <string>
#include <vector>

namespace voip {

enum class sound_direction { player, recorder };

class sound_channel
{
public:
    virtual ~sound_channel() = default;

    virtual const std::string& device_name() const = 0;
    virtual sound_direction direction() const = 0;
    virtual bool is_open() const = 0;
    virtual void close() = 0;

    // Player: queues the bytes, blocking while every buffer is full. Recorder: fails.
    virtual bool write(const void* data, std::size_t bytes) = 0;
    // Recorder: fills the bytes, blocking until they have been recorded. Player: fails.
    virtual bool read(void* data, std::size_t bytes) = 0;
    // Player: plays the sound; with wait, returns once it has been played.
    virtual bool play_sound(const sound_buffer& sound, bool wait) = 0;

    // Volume in percent, 0 to 100.
    virtual bool set_volume(unsigned percent) = 0;
    virtual bool get_volume(unsigned& percent) const = 0;
    virtual bool set_mute(bool mute) = 0;
    virtual bool get_mute(bool& mute) const = 0;

    // Size of one buffer in bytes and how many may be queued (the channel's depth).
    virtual bool set_buffers(std::size_t size, std::size_t count) = 0;

    // Device names of the backend in use, in its order.
    static std::vector<std::string> device_names(sound_direction direction);
    // An opened channel, or null. The driver "*" (or empty) means any; the device "*" (or
    // empty) the default device of that direction.
    static std::unique_ptr<sound_channel> create_open(const std::string& driver, const std::string& device,
                                                      sound_direction direction, unsigned channels,
                                                      unsigned sample_rate, unsigned bits_per_sample);
};

class sound_backend
{
public:
    virtual ~sound_backend() = default;
    virtual std::vector<std::string> device_names(sound_direction direction) = 0;
    virtual std::unique_ptr<sound_channel> open(const std::string& device, sound_direction direction,
                                                unsigned channels, unsigned sample_rate, unsigned bits_per_sample) = 0;
};

// Replaces the backend for the whole process; null goes back to winmm.
void set_sound_backend(std::shared_ptr<sound_backend> backend);
std::shared_ptr<sound_backend> current_sound_backend();
std::shared_ptr<sound_backend> make_winmm_backend();

}  // namespace voip
