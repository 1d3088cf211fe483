/*
 * Turns one request line into one answer line and builds the text of the notices. A request is cut
 * into words from the front, and each check answers with its own error before anything is changed.
 * The variable is looked up anew for each request; between requests only the session's set of
 * watched names is kept.
 */
#include "protocol.h"

#include "librelay/variable.h"

namespace librelay::detail {
namespace {

// Splits off the next word; the rest starts after exactly one blank.
std::string next_word(std::string& rest)
{
    // "text  hi" with two blanks gives the word "text" and leaves " hi", so blanks inside a value
    // survive.
    const auto blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    return word;
}

std::string err(const char* reason)
{
    return std::string("ERR ") + reason;
}

// Variables that other programs may see; private ones do not exist for them.
std::shared_ptr<variable> served(const std::wstring& name)
{
    auto v = variable::find(name);
    return v && v->visibility() != 0 ? v : nullptr;
}

}  // namespace

std::string answer_request(const std::string& line, session_watches& watches)
{
    std::string rest = line;
    // Lines are split at the line feed alone, so a client ending lines with CR LF leaves the CR
    // here.
    if (!rest.empty() && rest.back() == '\r')
        rest.pop_back();
    const std::string verb = next_word(rest);
    const bool needs_name = verb == "GET" || verb == "SET" || verb == "WATCH" || verb == "UNWATCH";
    if (!needs_name)
        return err("unknown verb");
    const std::string name_utf8 = next_word(rest);
    if (name_utf8.empty())
        return err("missing name");
    auto name = from_utf8(name_utf8);
    if (!name)
        return err("bad name");

    // Handled before the lookup so that a watch can be dropped after its variable was eliminated.
    if (verb == "UNWATCH") {
        watches.names.erase(*name);
        return "OK";
    }
    auto v = served(*name);
    if (!v)
        return err("unknown variable");
    if (verb == "GET") {
        const auto w = to_wire(*v->get_value());
        return "VALUE " + name_utf8 + " " + w.kind + " " + w.text;
    }
    if (verb == "WATCH") {
        watches.names.insert(*name);
        return "OK";
    }
    // SET
    const std::string kind = next_word(rest);
    if (kind.empty())
        return err("missing kind");
    auto parsed = from_wire(kind, rest);
    if (!parsed)
        return err("bad value");
    if (!v->writable_by_others())
        return err("read-only variable");
    // Fails when another thread eliminated the variable after the lookup, hence the same answer as
    // for a missing one.
    if (!v->set_value(std::make_shared<const value_variant>(std::move(*parsed))))
        return err("unknown variable");
    return "OK";
}

std::string changed_line(const std::wstring& name, const value_variant& v)
{
    const auto w = to_wire(v);
    return "CHANGED " + to_utf8(name) + " " + w.kind + " " + w.text;
}

std::string gone_line(const std::wstring& name)
{
    return "GONE " + to_utf8(name);
}

std::string too_long_line()
{
    return err("line too long");
}

}  // namespace librelay::detail
