#pragma once
// Values of shared variables and their text form on the wire.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace librelay {

using bytes = std::vector<std::uint8_t>;
using value_variant = std::variant<bool, std::int32_t, std::uint32_t, double, std::wstring, bytes>;

// Values are shared between threads, so they are never changed once made.
using shared_value = std::shared_ptr<const value_variant>;

template <typename T>
shared_value make_value(T v)
{
    return std::make_shared<const value_variant>(std::move(v));
}
inline shared_value make_value(const wchar_t* text) { return make_value(std::wstring(text)); }

// The text of a value when it holds one, else nothing.
const std::wstring* text_of(const shared_value& v);
const bool* bool_of(const shared_value& v);

bool equal(const shared_value& a, const shared_value& b);

// Wire form: a kind word ("bool", "i32", "u32", "double", "text", "bytes") and the value's text.
struct wire_value
{
    std::string kind;
    std::string text;
};
wire_value to_wire(const value_variant& v);
// Nothing when the kind is unknown or the text is not a value of that kind.
std::optional<value_variant> from_wire(const std::string& kind, const std::string& text);

// UTF-8 <-> UTF-16; invalid input gives nothing.
std::string to_utf8(const std::wstring& text);
std::optional<std::wstring> from_utf8(const std::string& text);

}  // namespace librelay
