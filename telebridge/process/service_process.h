#pragma once
// The service's process object: builds the whole service in its main routine and runs the event
// loop on the main thread until SIGINT or SIGTERM.

#include "calls/device_manager_interface.h"
#include "process/event_loop.h"

#include <voip/process.h>
#include <voip/remote.h>

#include <boost/system/error_code.hpp>

namespace telebridge {

struct process_parts
{
    audio_devices::device_manager_factory devices;
    // Null: the shipped remote side.
    std::function<std::shared_ptr<voip::remote_party>()> remote;
    unsigned short port = 8888;
};

// The default exchange peer, fixed at build time.
inline constexpr const char* default_peer_address = "127.0.0.1";

class process : public voip::process
{
public:
    explicit process(process_parts parts);
    event_loop& loop() { return loop_; }

protected:
    void main_routine() override;

private:
    void on_signal(const boost::system::error_code& error);

    event_loop loop_;
    process_parts parts_;
};

}  // namespace telebridge
