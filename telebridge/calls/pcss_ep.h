#pragma once
// The local side of every call: the sound devices of the handset that is open when a call
// is made.

#include "calls/device_manager_interface.h"

#include <voip/endpoint.h>

namespace h323_iax2 {

class pcss_con : public voip::pcss_connection
{
public:
    using voip::pcss_connection::pcss_connection;
};

class pcss_ep : public voip::pcss_endpoint
{
public:
    pcss_ep(voip::manager& m, audio_devices::device_manager_interface& devices);

    bool make_handset_connection(voip::call& c, const std::string& address, bool originating) override;
    std::unique_ptr<voip::pcss_connection> new_connection(voip::call& c, const std::string& remote_party,
                                                          const std::string& play_device,
                                                          const std::string& record_device, unsigned depth) override;
    bool show_incoming(voip::pcss_connection&) override { return confirm_show_call(); }
    bool show_outgoing(voip::pcss_connection&) override { return confirm_show_call(); }

private:
    // Calls go on without anyone being asked.
    static bool confirm_show_call() { return true; }

    audio_devices::device_manager_interface& devices_;
};

}  // namespace h323_iax2
