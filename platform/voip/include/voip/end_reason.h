#pragma once
// Why a call ended: a code of this library and a Q.931 cause.

#include <cstdint>

namespace voip {

enum class end_code : std::uint32_t {
    local_user = 0,     // this side cleared the call
    no_accept = 1,      // the local side did not take the call
    answer_denied = 2,  // an incoming call was refused
    remote_user = 3,    // the remote party hung up
    refusal = 4,        // the remote party refused the call
    no_answer = 5,
    unreachable = 6,    // the remote party could not be reached
    no_route = 7,       // no route entry or endpoint for the destination
    shutdown = 8,       // the library was shut down with the call running
};

struct end_reason
{
    end_code code = end_code::local_user;
    std::uint32_t q931_cause = 0;

    // The reason as one number: the code plus 256 times the cause.
    std::uint32_t value() const { return static_cast<std::uint32_t>(code) + 256u * q931_cause; }
    bool operator==(const end_reason&) const = default;
};

}  // namespace voip
