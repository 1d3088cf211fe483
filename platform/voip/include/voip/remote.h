#pragma once
// The far side of calls. This library carries no network protocol: a remote party object
// stands for the other end of every call on the remote endpoint.

#include "voip/endpoint.h"

#include <cstdint>
#include <memory>
#include <set>

namespace voip {

// What a remote party tells the library; may be called on any thread.
class remote_events
{
public:
    virtual void answered(const std::string& token) = 0;
    // The remote ended or refused the call.
    virtual void ended(const std::string& token, end_reason reason) = 0;
    // Acknowledges a release that the library asked for.
    virtual void released(const std::string& token) = 0;
    // A call from `caller` arrives; answers its token.
    virtual std::string incoming(const std::string& caller, const std::string& called) = 0;

protected:
    ~remote_events() = default;
};

class remote_party
{
public:
    virtual ~remote_party() = default;
    // Null detaches the library.
    virtual void attach(remote_events* events) = 0;
    virtual void dial(const std::string& token, const std::string& party) = 0;
    // An incoming call was answered by the local side.
    virtual void accepted(const std::string&) {}
    // The library ends the call; the party answers with released().
    virtual void release(const std::string& token) = 0;
    // The remote side's sound for the next frame (silence unless filled).
    virtual void receive_audio(const std::string&, std::int16_t*, std::size_t) {}
    // No more incoming calls.
    virtual void stop() {}
};

class remote_endpoint : public endpoint, private remote_events
{
public:
    remote_endpoint(manager& m, std::string prefix, std::shared_ptr<remote_party> party);
    ~remote_endpoint() override;

    // Stops taking incoming calls; null means every listener.
    void remove_listener(const char* address);
    remote_party& party() const { return *party_; }

private:
    leg set_up_leg(call& c, const std::string& address, bool originating) override;
    bool release_leg(call& c) override;
    void leg_established(call& c) override;

    void answered(const std::string& token) override;
    void ended(const std::string& token, end_reason reason) override;
    void released(const std::string& token) override;
    std::string incoming(const std::string& caller, const std::string& called) override;

    std::shared_ptr<remote_party> party_;
    std::mutex mutex_;
    bool listening_ = true;
    std::set<std::string> live_;  // calls whose remote side has not ended
};

}  // namespace voip
