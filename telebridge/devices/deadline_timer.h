#pragma once
// One-shot timer of the event loop, held by shared pointer: the wait starts at construction and
// is cancelled when the timer goes (the handler then sees operation_aborted).

#include "devices/device_clock.h"
#include "process/event_loop.h"

#include <boost/asio/basic_waitable_timer.hpp>

#include <functional>

namespace usb_devices {

class deadline_timer {
public:
    using handler = std::function<void(const boost::system::error_code&)>;

    deadline_timer(telebridge::event_loop& loop, device_clock::duration after, handler h)
        : timer_(loop)
    {
        timer_.expires_from_now(after);  // raises "expires_from_now" on failure
        timer_.async_wait(std::move(h));
    }
    ~deadline_timer() { cancel(); }
    deadline_timer(const deadline_timer&) = delete;
    deadline_timer& operator=(const deadline_timer&) = delete;

    void cancel()
    {
        boost::system::error_code ignored;
        timer_.cancel(ignored);
    }

private:
    boost::asio::basic_waitable_timer<device_clock> timer_;
};

}  // namespace usb_devices
