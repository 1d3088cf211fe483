// A device manager that finds no handsets, so that the service runs before the handset side is
// built in; main.cpp hands the real device manager's factory to the process once it exists.

#include "calls/device_manager_interface.h"
#include "process/log.h"
#include "process/placeholder_device_manager.h"

namespace audio_devices {
namespace {

class no_handsets : public device_manager_interface
{
public:
    explicit no_handsets(telebridge::event_loop& loop) : loop_(loop) {}
    ~no_handsets() override { log_info("Device manager stopped"); }

    void init() override {}
    telebridge::event_loop& event_loop() override { return loop_; }
    std::string playing_device() override { return {}; }
    std::string recording_device() override { return {}; }
    void on_call_started() override {}
    void on_call_ended() override {}

private:
    telebridge::event_loop& loop_;
};

}  // namespace

std::unique_ptr<device_manager_interface> make_placeholder_device_manager(telebridge::event_loop& loop)
{
    return std::make_unique<no_handsets>(loop);
}

}  // namespace audio_devices
