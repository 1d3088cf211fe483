/*
 * Writes stamped log lines to a switchable stream, standard output at first. log_info and
 * log_error go through write_line, which shares one mutex with set_log_stream, so the target
 * cannot change in the middle of a line. Text is written as given; printable is a separate step
 * for callers whose text may contain control characters.
 */
#include "process/log.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <stdexcept>

namespace {

std::mutex& line_mutex()
{
    static std::mutex m;
    return m;
}

// Returns a reference to the pointer so that set_log_stream can replace it. Hold line_mutex()
// while using it.
std::ostream*& log_stream()
{
    static std::ostream* to = &std::cout;
    return to;
}

// Whole lines are written under one lock, so that lines of different threads never mix.
void write_line(const char* level, const std::string& text)
{
    // Taken before the lock, so a thread that had to wait can write an earlier time below a later
    // one.
    const std::string stamp = log_timestamp();
    std::lock_guard lock(line_mutex());
    std::ostream& out = *log_stream();
    out << stamp << level << text << std::endl;
}

}  // namespace

std::string format_log_time(const std::tm& local, long microseconds)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = local.tm_mon >= 0 && local.tm_mon < 12 ? months[local.tm_mon] : "???";
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%s-%02d %02d:%02d:%02d", local.tm_year + 1900, month, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
    // A whole second gets no fraction; 42 microseconds gives ".000042", padded so that the digits
    // keep their place value.
    if (microseconds != 0)
        std::snprintf(buf + n, sizeof buf - n, ".%06ld", microseconds);
    return buf;
}

std::string log_timestamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto since = duration_cast<microseconds>(now.time_since_epoch());
    const __time64_t seconds = static_cast<__time64_t>(since.count() / 1000000);
    const long micros = static_cast<long>(since.count() % 1000000);
    std::tm local{};
    if (_localtime64_s(&local, &seconds) != 0)
        throw std::runtime_error("could not convert calendar time to local time");
    return format_log_time(local, micros);
}

void log_info(const std::string& text)
{
    write_line(" [info] ", text);
}

void log_error(const std::string& text)
{
    write_line(" [error] ", text);
}

std::string printable(const std::string& text)
{
    std::string out;
    const auto escape = [&out](unsigned char c) {
        // Room for four characters such as \x1B and the terminating zero.
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A 0xC2 at the very end sees 0 here, fails the range test and is copied unchanged.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080 to U+009F in UTF-8: control characters too (a line break, escape starts).
            escape(c);
            // Both bytes are escaped and the second is skipped: C2 85 becomes \xC2\x85, while C2
            // A9 lies outside the range and passes through.
            escape(next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Null selects standard output. The previous stream is returned so that a caller can restore it.
// The stream is not owned and must outlive its use here; once this returns, no log line is still
// being written to the old one.
std::ostream* set_log_stream(std::ostream* to)
{
    std::lock_guard lock(line_mutex());
    std::ostream* previous = log_stream();
    log_stream() = to ? to : &std::cout;
    return previous;
}
