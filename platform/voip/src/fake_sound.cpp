/*
 * Keeps sound channels entirely in memory: written samples are appended to a record, and reads
 * return one constant sample. Each successful open adds a record to the backend and returns a
 * channel that knows it only by index, so records outlive their channels and can be examined after
 * closing. One mutex in the backend guards the records, the attempt counts and the planned
 * failures, and the channels lock it too. Reads and writes do not pace themselves like a real
 * device.
 */
#include "voip/fake_sound.h"

#include <algorithm>
#include <cstring>

namespace voip {

// Shares ownership of the backend, so the record it refers to exists for as long as the channel
// does.
class fake_sound_backend::channel : public sound_channel
{
public:
    channel(std::shared_ptr<fake_sound_backend> owner, std::size_t index, std::string device, sound_direction d)
        : owner_(std::move(owner)), index_(index), device_(std::move(device)), direction_(d)
    {
    }
    ~channel() override { close(); }

    const std::string& device_name() const override { return device_; }
    sound_direction direction() const override { return direction_; }
    bool is_open() const override
    {
        std::lock_guard lock(owner_->mutex_);
        return record().open;
    }
    void close() override
    {
        std::lock_guard lock(owner_->mutex_);
        record().open = false;
    }

    bool write(const void* data, std::size_t bytes) override
    {
        std::lock_guard lock(owner_->mutex_);
        auto& r = record();
        if (!r.open || direction_ != sound_direction::player)
            return false;
        const auto* samples = static_cast<const std::int16_t*>(data);
        // Bytes become 16-bit samples, an odd last byte being dropped: 320 bytes append 160
        // samples.
        r.written.insert(r.written.end(), samples, samples + bytes / 2);
        return true;
    }
    bool read(void* data, std::size_t bytes) override
    {
        std::lock_guard lock(owner_->mutex_);
        auto& r = record();
        if (!r.open || direction_ != sound_direction::recorder)
            return false;
        auto* samples = static_cast<std::int16_t*>(data);
        std::fill(samples, samples + bytes / 2, owner_->recorded_sample_);
        r.bytes_read += bytes;
        return true;
    }
    bool play_sound(const sound_buffer& sound, bool) override
    {
        // write locks the backend's mutex itself, so the lock for the played list is taken only
        // after it returns.
        if (!write(sound.data(), sound.size_in_bytes()))
            return false;
        std::lock_guard lock(owner_->mutex_);
        record().played.push_back(sound.sample_count());
        return true;
    }
    bool set_volume(unsigned percent) override
    {
        std::lock_guard lock(owner_->mutex_);
        // Values above 100 are stored as 100. The setting is kept even on a closed channel, though
        // the result is then false.
        record().volume = std::min(percent, 100u);
        return record().open;
    }
    bool get_volume(unsigned& percent) const override
    {
        std::lock_guard lock(owner_->mutex_);
        percent = record().volume;
        return record().open;
    }
    bool set_mute(bool mute) override
    {
        std::lock_guard lock(owner_->mutex_);
        record().muted = mute;
        return record().open;
    }
    bool get_mute(bool& mute) const override
    {
        std::lock_guard lock(owner_->mutex_);
        mute = record().muted;
        return record().open;
    }
    bool set_buffers(std::size_t size, std::size_t count) override
    {
        std::lock_guard lock(owner_->mutex_);
        record().buffer_size = size;
        record().buffer_count = count;
        return size > 0 && count > 0;
    }

private:
    // Looked up afresh on each use, because an open may add a record and move the others in
    // memory. Callers hold the backend's mutex.
    channel_record& record() const { return owner_->records_[index_]; }
    std::shared_ptr<fake_sound_backend> owner_;
    std::size_t index_;
    std::string device_;
    sound_direction direction_;
};

fake_sound_backend::fake_sound_backend(std::vector<std::string> players, std::vector<std::string> recorders)
    : players_(std::move(players)), recorders_(std::move(recorders))
{
}

void fake_sound_backend::fail_opens(const std::string& device, sound_direction direction, int count)
{
    std::lock_guard lock(mutex_);
    // Replaces any count left from before. The key is the name as the opener will pass it, so
    // failures planned for "*" do not affect opens by the device's real name.
    failures_[{device, direction}] = count;
}

void fake_sound_backend::set_recorded_sample(std::int16_t sample)
{
    std::lock_guard lock(mutex_);
    recorded_sample_ = sample;
}

std::vector<fake_sound_backend::channel_record> fake_sound_backend::channels() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

int fake_sound_backend::open_attempts(const std::string& device, sound_direction direction) const
{
    std::lock_guard lock(mutex_);
    auto it = attempts_.find({device, direction});
    return it == attempts_.end() ? 0 : it->second;
}

std::vector<std::string> fake_sound_backend::device_names(sound_direction direction)
{
    std::lock_guard lock(mutex_);
    return direction == sound_direction::player ? players_ : recorders_;
}

std::unique_ptr<sound_channel> fake_sound_backend::open(const std::string& device, sound_direction direction,
                                                        unsigned channels, unsigned sample_rate,
                                                        unsigned bits_per_sample)
{
    std::lock_guard lock(mutex_);
    // Counted before the checks, so unknown names and planned failures are attempts too.
    ++attempts_[{device, direction}];
    auto& names = direction == sound_direction::player ? players_ : recorders_;
    std::string name = device;
    if (name.empty() || name == "*") {
        if (names.empty())
            return nullptr;
        name = names.front();
    } else if (std::find(names.begin(), names.end(), name) == names.end()) {
        return nullptr;
    }
    // A planned failure is used up only by an open that got past the name check; with a count of 2
    // the third such open succeeds.
    if (int& left = failures_[{device, direction}]; left > 0) {
        --left;
        return nullptr;
    }
    channel_record r;
    r.device = name;
    r.direction = direction;
    r.channels = channels;
    r.sample_rate = sample_rate;
    r.bits_per_sample = bits_per_sample;
    records_.push_back(r);
    // The new record is the last one, so its index is the size minus one. shared_from_this needs
    // the backend to be owned by a shared_ptr.
    return std::make_unique<channel>(shared_from_this(), records_.size() - 1, name, direction);
}

}  // namespace voip
