/*
 * Links the manager to a remote party. Requests from the manager go straight to the party, while
 * its answers, endings and acknowledgements are queued as manager jobs, so they can come from
 * another thread. live_ holds the tokens of legs the party has not yet ended or released.
 */
#include "voip/manager.h"
#include "voip/remote.h"

namespace voip {

remote_endpoint::remote_endpoint(manager& m, std::string prefix, std::shared_ptr<remote_party> party)
    : endpoint(m, std::move(prefix)), party_(std::move(party))
{
    party_->attach(this);
}

remote_endpoint::~remote_endpoint()
{
    party_->attach(nullptr);
}

void remote_endpoint::remove_listener(const char* address)
{
    // There is one listener, the remote party's incoming calls; any address names it.
    (void)address;
    {
        std::lock_guard lock(mutex_);
        listening_ = false;
    }
    party_->stop();
}

endpoint::leg remote_endpoint::set_up_leg(call& c, const std::string& address, bool originating)
{
    {
        std::lock_guard lock(mutex_);
        // Entered before dialling, so that even an immediate ending finds the token to remove.
        live_.insert(c.token());
    }
    if (originating)
        return leg::ready;
    party_->dial(c.token(), address);
    return leg::pending;
}

bool remote_endpoint::release_leg(call& c)
{
    {
        std::lock_guard lock(mutex_);
        // The party ended this leg itself or never had it, so no acknowledgement will follow.
        if (!live_.count(c.token()))
            return true;
    }
    party_->release(c.token());
    return false;
}

void remote_endpoint::leg_established(call& c)
{
    // Only a call that came in from this endpoint has its prefix on party A; calls dialled out are
    // not reported as accepted.
    if (c.party_a().rfind(prefix() + ":", 0) == 0)
        party_->accepted(c.token());
}

void remote_endpoint::answered(const std::string& token)
{
    owner().post([this, token] { owner().establish(token); });
}

void remote_endpoint::ended(const std::string& token, end_reason reason)
{
    {
        std::lock_guard lock(mutex_);
        live_.erase(token);
    }
    owner().post([this, token, reason] { owner().release(token, reason); });
}

void remote_endpoint::released(const std::string& token)
{
    {
        std::lock_guard lock(mutex_);
        live_.erase(token);
    }
    owner().post([this, token] { owner().finish(token); });
}

std::string remote_endpoint::incoming(const std::string& caller, const std::string& called)
{
    {
        std::lock_guard lock(mutex_);
        if (!listening_)
            return {};
    }
    return owner().arrive(*this, prefix() + ":" + caller, called);
}

}  // namespace voip
