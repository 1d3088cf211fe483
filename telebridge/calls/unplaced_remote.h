#pragma once
// The far side of calls in the shipped program. No H.323 stack is built in, so every outgoing
// call ends at once and no call comes in.

#include <voip/remote.h>

#include <mutex>

namespace h323_iax2 {

class unplaced_remote : public voip::remote_party
{
public:
    static constexpr voip::end_reason reason{voip::end_code::unreachable, 0};

    void attach(voip::remote_events* events) override;
    void dial(const std::string& token, const std::string& party) override;
    void release(const std::string& token) override;

private:
    std::mutex mutex_;
    voip::remote_events* events_ = nullptr;
};

}  // namespace h323_iax2
