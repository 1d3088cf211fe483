#pragma once
// A blocking client of the loopback line protocol, for programs that use variables another
// process holds.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace librelay {

class client
{
public:
    client();
    ~client();
    client(const client&) = delete;
    client& operator=(const client&) = delete;

    bool connect(unsigned short port, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void send_line(const std::string& line);
    // The next line from the server (without its end), or nothing after the time-out.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);
    // Sends a request and answers the next reply that is not a CHANGED or GONE notice; those
    // are kept for next_notice.
    std::optional<std::string> request(const std::string& line,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::optional<std::string> next_notice(std::chrono::milliseconds timeout);

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace librelay
