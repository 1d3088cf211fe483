#pragma once
// Bridges the PC sound endpoint and H.323. Other programs order calls through "H323/Party";
// the current call's token and recording are published in "CallToken" and "Filename".

#include "calls/device_manager_interface.h"
#include "calls/pcss_ep.h"
#include "calls/recording_list.h"
#include "variables/variable_holder.h"

#include <voip/manager.h>
#include <voip/remote.h>

#include <atomic>
#include <set>

namespace h323_iax2::internal {

class manager : public voip::manager
{
public:
    manager(audio_devices::device_manager_interface& devices, std::shared_ptr<voip::remote_party> remote);
    ~manager() override;

    // The change handler of "H323/Party" (on the library's thread).
    void on_party_changed(const librelay::variable::value& value, const std::string& prefix);
    // Logs and posts the clearing of every call.
    void clear_all_calls();

    voip::answer answer_incoming_call(voip::connection& c, const std::string& caller) override;
    void call_established(voip::call& c) override;
    void call_cleared(voip::call& c) override;

    voip::remote_endpoint& h323() const { return *h323_; }
    pcss_ep& pcss() const { return *pcss_; }
    bool in_call() const { return in_call_.load() != 0; }
    const recording_list& recordings() const { return recordings_; }

private:
    void make_call(const std::string& party, const std::string& prefix);
    void log_media_formats();
    template <typename F>
    void post(F&& job);

    audio_devices::device_manager_interface& devices_;
    voip::remote_endpoint* h323_ = nullptr;
    pcss_ep* pcss_ = nullptr;
    std::atomic<std::uint8_t> in_call_{0};
    telebridge::variable_holder party_, call_token_;
    recording_list recordings_;
    telebridge::variable_holder filename_;

    // Which call is the current one. Notifications of other calls (a refused incoming call, the
    // old call after a new party was dialled) may come in any order and must leave it alone.
    std::mutex current_mutex_;
    std::string current_token_;
    std::set<std::string> recorded_;
};

}  // namespace h323_iax2::internal

namespace h323_iax2 {

extern std::shared_ptr<internal::manager> manager_instance;

// The call side for the life of the main routine.
class subsystem
{
public:
    // A null remote side stands for the shipped one, which places no calls.
    explicit subsystem(audio_devices::device_manager_interface& devices,
                       std::shared_ptr<voip::remote_party> remote = nullptr);
    ~subsystem();
    subsystem(const subsystem&) = delete;
    subsystem& operator=(const subsystem&) = delete;
};

}  // namespace h323_iax2
