#pragma once
// Test helper: collects the log lines written while it lives, without their time stamps.

#include "process/log.h"

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace telebridge::testing {

class log_capture
{
public:
    log_capture() : previous_(set_log_stream(&stream_)) {}
    ~log_capture() { set_log_stream(previous_); }
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    // The lines as "[info] text" / "[error] text", in the order written.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const auto& raw : raw_lines()) {
            const auto at = raw.find(" [");
            out.push_back(at == std::string::npos ? raw : raw.substr(at + 1));
        }
        return out;
    }
    std::vector<std::string> raw_lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(text());
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Forgets what was collected so far.
    void clear()
    {
        set_log_stream(previous_);
        stream_.str({});
        set_log_stream(&stream_);
    }

private:
    std::string text() const
    {
        // The writer holds its own lock per line; swapping the stream out waits for it.
        std::ostream* mine = set_log_stream(previous_);
        std::string t = stream_.str();
        set_log_stream(mine);
        return t;
    }
    std::ostringstream stream_;
    std::ostream* previous_;
};

}  // namespace telebridge::testing
