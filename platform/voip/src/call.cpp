/*
 * Builds calls and connections, and gives locked reads of a call's state and end reason, which the
 * manager changes on its own thread.
 */
#include "voip/call.h"
#include "voip/endpoint.h"

namespace voip {

call::call(std::string token, std::string party_a, std::string party_b)
    : token_(std::move(token)), party_a_(std::move(party_a)), party_b_(std::move(party_b))
{
}

call_state call::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

// Set in the same locked step as the releasing state, so it tells nothing about a call that is
// still being set up or running.
end_reason call::reason() const
{
    std::lock_guard lock(mutex_);
    return reason_;
}

connection::connection(call& owner, endpoint& ep, std::string remote_party)
    : call_(owner), endpoint_(ep), remote_party_(std::move(remote_party))
{
}

pcss_connection::pcss_connection(call& owner, endpoint& ep, std::string remote_party, std::string play_device,
                                 std::string record_device, unsigned buffer_depth)
    : connection(owner, ep, std::move(remote_party)), play_device_(std::move(play_device)),
      record_device_(std::move(record_device)), buffer_depth_(buffer_depth)
{
}

}  // namespace voip
