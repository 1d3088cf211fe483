/*
 * Keeps one sound backend for the whole process and opens channels through it. The winmm backend
 * is created on the first request if none was installed, and scoped_sound_backend puts another in
 * its place for a limited time. A mutex guards the shared pointer, while the backend's own work
 * runs outside the lock on a copy of that pointer.
 */
#include "voip/fake_sound.h"

#include <mutex>

namespace voip {
namespace {

std::mutex backend_mutex;

std::shared_ptr<sound_backend>& installed()
{
    static std::shared_ptr<sound_backend> backend;
    return backend;
}

}  // namespace

void set_sound_backend(std::shared_ptr<sound_backend> backend)
{
    std::lock_guard lock(backend_mutex);
    installed() = std::move(backend);
}

std::shared_ptr<sound_backend> current_sound_backend()
{
    std::lock_guard lock(backend_mutex);
    if (!installed())
        installed() = make_winmm_backend();
    return installed();
}

std::vector<std::string> sound_channel::device_names(sound_direction direction)
{
    return current_sound_backend()->device_names(direction);
}

std::unique_ptr<sound_channel> sound_channel::create_open(const std::string& driver, const std::string& device,
                                                          sound_direction direction, unsigned channels,
                                                          unsigned sample_rate, unsigned bits_per_sample)
{
    if (!driver.empty() && driver != "*" && driver != "winmm")
        return nullptr;
    if (channels == 0 || sample_rate == 0 || (bits_per_sample != 8 && bits_per_sample != 16))
        return nullptr;
    return current_sound_backend()->open(device, direction, channels, sample_rate, bits_per_sample);
}

scoped_sound_backend::scoped_sound_backend(std::shared_ptr<sound_backend> backend)
{
    std::lock_guard lock(backend_mutex);
    // Saving and replacing happen under one lock, so no other change can slip in between. A null
    // previous_ is kept as it is: once restored, the next request creates the winmm backend.
    previous_ = installed();
    installed() = std::move(backend);
}

scoped_sound_backend::~scoped_sound_backend()
{
    set_sound_backend(std::move(previous_));
}

}  // namespace voip
