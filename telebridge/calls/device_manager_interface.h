#pragma once
// What the call side and the main routine need of the device manager. The device manager
// implements it; the call manager and the PC sound endpoint hold it by plain reference.

#include "process/event_loop.h"

#include <functional>
#include <memory>
#include <string>

namespace audio_devices {

class device_manager_interface
{
public:
    virtual ~device_manager_interface() = default;

    // Lists the sound and USB devices and starts the device thread.
    virtual void init() = 0;

    // The loop on which call requests and handset notifications run.
    virtual telebridge::event_loop& event_loop() = 0;

    // Sound-device names of the current handset; empty when no handset is open.
    virtual std::string playing_device() = 0;
    virtual std::string recording_device() = 0;

    // Post the handset's call-start or call-end handling to the event loop.
    virtual void on_call_started() = 0;
    virtual void on_call_ended() = 0;
};

// Builds the device manager on the loop; may raise std::runtime_error("A01") when it has no
// handset plugins. main.cpp passes the device side's factory to the process.
using device_manager_factory = std::function<std::unique_ptr<device_manager_interface>(telebridge::event_loop&)>;

}  // namespace audio_devices
