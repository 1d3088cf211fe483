#pragma once
// A call between two parties and a connection, one side of it.

#include "voip/end_reason.h"

#include <mutex>
#include <string>

namespace voip {

class endpoint;
class manager;

enum class call_state { setting_up, established, releasing, cleared };

class call
{
public:
    call(std::string token, std::string party_a, std::string party_b);

    const std::string& token() const { return token_; }
    const std::string& party_a() const { return party_a_; }
    const std::string& party_b() const { return party_b_; }
    call_state state() const;
    end_reason reason() const;

private:
    friend class manager;
    const std::string token_, party_a_, party_b_;
    mutable std::mutex mutex_;
    call_state state_ = call_state::setting_up;
    end_reason reason_{};
};

class connection
{
public:
    connection(call& owner, endpoint& ep, std::string remote_party);
    virtual ~connection() = default;

    call& owner() const { return call_; }
    endpoint& ep() const { return endpoint_; }
    // The address of the other side as this connection sees it.
    const std::string& remote_party() const { return remote_party_; }

private:
    call& call_;
    endpoint& endpoint_;
    std::string remote_party_;
};

}  // namespace voip
