#pragma once
// A handset model as the device manager sees it. Always held by shared pointer.

#include <memory>
#include <string>

namespace audio_devices {

class plugin : public std::enable_shared_from_this<plugin> {
public:
    virtual ~plugin() = default;
    // Sound-channel names of the handset's devices.
    virtual std::string playing_device() = 0;
    virtual std::string recording_device() = 0;
    // The handset is present (its HID interface opens).
    virtual bool detect() = 0;
    // False when the handset cannot be used; a failed open leaves nothing open or published.
    virtual bool open() = 0;
    // One poll step; false when the handset is lost.
    virtual bool poll() = 0;
    virtual void close() = 0;
    virtual void call_started() = 0;
    virtual void call_ended() = 0;
};

}  // namespace audio_devices
