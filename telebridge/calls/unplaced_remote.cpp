/*
 * Answers a dial with an ended event and a release with a released event, both sent under the
 * mutex, so once attach has replaced or cleared the receiver, the old one hears nothing more.
 */
#include "calls/unplaced_remote.h"

#include "process/log.h"

namespace h323_iax2 {

void unplaced_remote::attach(voip::remote_events* events)
{
    std::lock_guard lock(mutex_);
    events_ = events;
}

void unplaced_remote::dial(const std::string& token, const std::string& party)
{
    log_error("No H.323 stack: the call to " + printable(party) + " is not placed");
    std::lock_guard lock(mutex_);
    if (events_)
        events_->ended(token, reason);
}

void unplaced_remote::release(const std::string& token)
{
    std::lock_guard lock(mutex_);
    if (events_)
        events_->released(token);
}

}  // namespace h323_iax2
