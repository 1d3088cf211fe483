#pragma once
// A sound backend for tests: named devices that record what is done with them.

#include "voip/sound_channel.h"

#include <map>
#include <mutex>

namespace voip {

class fake_sound_backend : public sound_backend, public std::enable_shared_from_this<fake_sound_backend>
{
public:
    struct channel_record
    {
        std::string device;
        sound_direction direction = sound_direction::player;
        unsigned channels = 0, sample_rate = 0, bits_per_sample = 0;
        bool open = true;
        unsigned volume = 100;
        bool muted = false;
        std::size_t buffer_size = 0, buffer_count = 0;
        std::vector<std::int16_t> written;     // every sample written or played
        std::vector<std::size_t> played;       // sample counts of the sounds played
        std::size_t bytes_read = 0;
    };

    fake_sound_backend(std::vector<std::string> players, std::vector<std::string> recorders);

    // The next `count` opens of the device in that direction fail.
    void fail_opens(const std::string& device, sound_direction direction, int count);
    // The sample value that every recorder delivers.
    void set_recorded_sample(std::int16_t sample);

    // Every channel opened so far, in the order opened.
    std::vector<channel_record> channels() const;
    int open_attempts(const std::string& device, sound_direction direction) const;

    std::vector<std::string> device_names(sound_direction direction) override;
    std::unique_ptr<sound_channel> open(const std::string& device, sound_direction direction, unsigned channels,
                                        unsigned sample_rate, unsigned bits_per_sample) override;

private:
    class channel;
    friend class channel;

    mutable std::mutex mutex_;
    std::vector<std::string> players_, recorders_;
    std::map<std::pair<std::string, sound_direction>, int> failures_, attempts_;
    std::int16_t recorded_sample_ = 0;
    std::vector<channel_record> records_;
};

// Installs a backend for the life of a scope and puts the previous one back afterwards.
class scoped_sound_backend
{
public:
    explicit scoped_sound_backend(std::shared_ptr<sound_backend> backend);
    ~scoped_sound_backend();
    scoped_sound_backend(const scoped_sound_backend&) = delete;
    scoped_sound_backend& operator=(const scoped_sound_backend&) = delete;

private:
    std::shared_ptr<sound_backend> previous_;
};

}  // namespace voip
