#pragma once
// The service's log: one line per call on standard output, flushed at once.
//   <local time> [info] <text>
//   <local time> [error] <text>

#include <ctime>
#include <iosfwd>
#include <string>

// Local wall-clock time with microseconds, e.g. "2015-Mar-04 13:07:21.004512"; the fraction is
// left out when it is zero.
std::string log_timestamp();
std::string format_log_time(const std::tm& local, long microseconds);

void log_info(const std::string& text);
void log_error(const std::string& text);

// Text that came from outside (party and caller names) with its control characters written
// as \xHH, so that it cannot break or forge log lines.
std::string printable(const std::string& text);

// Where log lines go (standard output unless replaced, e.g. by tests); answers the previous one.
std::ostream* set_log_stream(std::ostream* to);
