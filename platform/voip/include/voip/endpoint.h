#pragma once
// Endpoints: the sides a call can have, found by the prefix of a party's address.

#include "voip/call.h"

#include <memory>
#include <string>
#include <vector>

namespace voip {

class endpoint
{
public:
    virtual ~endpoint() = default;
    const std::string& prefix() const { return prefix_; }
    manager& owner() const { return manager_; }

protected:
    endpoint(manager& m, std::string prefix) : manager_(m), prefix_(std::move(prefix)) {}

    enum class leg { refused, ready, pending };

private:
    friend class manager;
    // This endpoint's side of a call; `originating` when it is party A. Pending: the side
    // reports later whether it answers.
    virtual leg set_up_leg(call& c, const std::string& address, bool originating) = 0;
    // The call goes: let go of its side. False when the side acknowledges later.
    virtual bool release_leg(call& c) = 0;
    // The call has been established on both sides.
    virtual void leg_established(call&) {}

    manager& manager_;
    std::string prefix_;
};

class pcss_connection : public connection
{
public:
    pcss_connection(call& owner, endpoint& ep, std::string remote_party, std::string play_device,
                    std::string record_device, unsigned buffer_depth);
    const std::string& play_device() const { return play_device_; }
    const std::string& record_device() const { return record_device_; }
    unsigned buffer_depth() const { return buffer_depth_; }

private:
    std::string play_device_, record_device_;
    unsigned buffer_depth_;
};

// The computer's own sound devices as one side of a call.
class pcss_endpoint : public endpoint
{
public:
    pcss_endpoint(manager& m, std::string prefix);

    // "*" means the default device of the backend.
    void set_sound_channel_play_device(const std::string& name);
    void set_sound_channel_record_device(const std::string& name);
    std::string sound_channel_play_device() const;
    std::string sound_channel_record_device() const;
    void set_sound_channel_buffer_depth(unsigned depth);
    unsigned sound_channel_buffer_depth() const;

    std::vector<std::string> media_formats() const;

    // Makes this endpoint's connection for a call; the connection takes the devices set now.
    virtual bool make_handset_connection(call& c, const std::string& address, bool originating);
    // Creates the connection object.
    virtual std::unique_ptr<pcss_connection> new_connection(call& c, const std::string& remote_party,
                                                            const std::string& play_device,
                                                            const std::string& record_device, unsigned depth);
    // Whether an incoming call may be shown to the user, and whether an outgoing one may go on.
    virtual bool show_incoming(pcss_connection& c) = 0;
    virtual bool show_outgoing(pcss_connection& c) = 0;

    // The connection of a call, or null (for the library's media and tests).
    pcss_connection* connection_of(const call& c) const;

private:
    leg set_up_leg(call& c, const std::string& address, bool originating) override;
    bool release_leg(call& c) override;

    mutable std::mutex mutex_;
    std::string play_device_ = "*", record_device_ = "*";
    unsigned depth_ = 2;
    std::vector<std::pair<const call*, std::unique_ptr<pcss_connection>>> connections_;
};

}  // namespace voip
