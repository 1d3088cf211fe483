/*
 * Talks to the loopback server with blocking calls while one background thread cuts the incoming
 * bytes into lines and queues them. Callers wait on that queue until a deadline. A request sends
 * its line and takes lines until one is no notice, setting notices aside for next_notice. One
 * mutex guards both queues and the closed flag; a connection must be made before anything is sent
 * or awaited.
 */
#include "librelay/client.h"

#include <utility>  // boost 1.74 asio uses std::exchange without it under C++20
#include <boost/asio.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace librelay {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct client::impl
{
    // Never run: every socket operation here blocks its calling thread.
    asio::io_context io;
    tcp::socket socket{io};
    std::thread reader;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string> lines, notices;
    bool closed = false;

    ~impl()
    {
        boost::system::error_code ignored;
        // The shutdown ends the read in which the reader may be blocked; without it the join could
        // wait forever. On a socket that never connected it fails harmlessly and there is no
        // thread to join.
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        if (reader.joinable())
            reader.join();
    }

    void read_all()
    {
        // Holds the bytes after the last line end. If "OK\nCHAN" arrives, "OK" is queued and
        // "CHAN" waits for the rest; an unfinished line is dropped when the connection ends.
        std::string pending;
        char buf[512];
        for (;;) {
            boost::system::error_code ec;
            const std::size_t n = socket.read_some(asio::buffer(buf), ec);
            if (ec)
                break;
            pending.append(buf, n);
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::lock_guard lock(mutex);
                lines.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                arrived.notify_all();
            }
        }
        std::lock_guard lock(mutex);
        // Wakes waiters at once instead of letting them sit out their time-out. Lines already
        // queued can still be taken.
        closed = true;
        arrived.notify_all();
    }

    // The caller holds the lock; waiting releases it so that the reader can add lines. Nothing
    // comes back on time-out, or when the connection has ended and the queue is empty.
    std::optional<std::string> pop(std::deque<std::string>& from, std::unique_lock<std::mutex>& lock,
                                   std::chrono::steady_clock::time_point until)
    {
        if (!arrived.wait_until(lock, until, [&] { return !from.empty() || closed; }) || from.empty())
            return std::nullopt;
        auto line = std::move(from.front());
        from.pop_front();
        return line;
    }
};

client::client() : impl_(std::make_unique<impl>()) {}
client::~client() = default;

bool client::connect(unsigned short port, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    const tcp::endpoint at(asio::ip::address_v4::loopback(), port);
    for (;;) {
        boost::system::error_code ec;
        impl_->socket.connect(at, ec);
        if (!ec)
            break;
        // A failed socket is closed so that the next attempt opens a fresh one. At least one
        // attempt is made, even with a zero time-out.
        impl_->socket.close(ec);
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    impl_->reader = std::thread([this] { impl_->read_all(); });
    return true;
}

void client::send_line(const std::string& line)
{
    // A failed write is not reported; the caller notices it by getting no reply.
    boost::system::error_code ignored;
    asio::write(impl_->socket, asio::buffer(line + "\n"), ignored);
}

std::optional<std::string> client::read_line(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(impl_->mutex);
    return impl_->pop(impl_->lines, lock, std::chrono::steady_clock::now() + timeout);
}

std::optional<std::string> client::request(const std::string& line, std::chrono::milliseconds timeout)
{
    send_line(line);
    // One deadline for the whole exchange, so a stream of notices cannot prolong the wait.
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(impl_->mutex);
    for (;;) {
        auto reply = impl_->pop(impl_->lines, lock, until);
        if (!reply)
            return std::nullopt;
        if (reply->rfind("CHANGED ", 0) == 0 || reply->rfind("GONE ", 0) == 0) {
            impl_->notices.push_back(std::move(*reply));
            continue;
        }
        return reply;
    }
}

std::optional<std::string> client::next_notice(std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(impl_->mutex);
    // Notices set aside by request arrived before anything still queued, so they go first to keep
    // the order.
    if (!impl_->notices.empty()) {
        auto n = std::move(impl_->notices.front());
        impl_->notices.pop_front();
        return n;
    }
    for (;;) {
        auto line = impl_->pop(impl_->lines, lock, until);
        if (!line)
            return std::nullopt;
        // Lines that are not notices are dropped while searching.
        if (line->rfind("CHANGED ", 0) == 0 || line->rfind("GONE ", 0) == 0)
            return line;
    }
}

}  // namespace librelay
