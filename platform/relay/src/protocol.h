#pragma once
// The loopback line protocol. Requests, one per line, UTF-8:
//   GET <name>                  -> VALUE <name> <kind> <value>
//   SET <name> <kind> <value>   -> OK
//   WATCH <name>                -> OK, then CHANGED <name> <kind> <value> after every write and
//                                  GONE <name> when the variable is eliminated
//   UNWATCH <name>              -> OK
// Any failure answers ERR <reason> and changes nothing.

#include "librelay/value.h"

#include <set>
#include <string>

namespace librelay::detail {

constexpr std::size_t max_line_length = 4096;

struct session_watches
{
    std::set<std::wstring> names;
};

std::string answer_request(const std::string& line, session_watches& watches);
std::string changed_line(const std::wstring& name, const value_variant& v);
std::string gone_line(const std::wstring& name);
std::string too_long_line();

}  // namespace librelay::detail
