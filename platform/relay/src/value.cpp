/*
 * Turns variant values into a kind and a one-line text for the wire, and back again. On the way
 * out, to_wire visits the variant; a string goes from UTF-16 units to UTF-8 and is then escaped.
 * On the way in, from_wire picks a parser by the kind and runs the same steps backwards: unescape
 * first, then decode the UTF-8. Malformed input gives nullopt rather than a partial value. The
 * functions share no mutable state, so calls need no particular order.
 */
#include "librelay/value.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <limits>
#include <type_traits>
#include <cstdio>
#include <cstdlib>

namespace librelay {

// The pointer is borrowed from the shared value and is valid only while that value lives. A null
// value and a value of another type both give nullptr.
const std::wstring* text_of(const shared_value& v)
{
    return v ? std::get_if<std::wstring>(v.get()) : nullptr;
}

const bool* bool_of(const shared_value& v)
{
    return v ? std::get_if<bool>(v.get()) : nullptr;
}

// Two nulls are equal, and a null never equals a value. Otherwise the variants compare by type
// first, so a signed 1 and an unsigned 1 differ.
bool equal(const shared_value& a, const shared_value& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

std::string to_utf8(const std::wstring& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast to 16 bits treats each element as a UTF-16 unit and avoids sign extension where
        // wchar_t is signed.
        std::uint32_t c = static_cast<std::uint16_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            std::uint32_t low = static_cast<std::uint16_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half of a surrogate pair carries ten bits. For D83D DE00 this is 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600. The extra step of i keeps the low half from
                // being encoded again.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte takes the bits above the lowest six: U+0411 gives 0xC0 | 0x10 = D0,
            // then 0x80 | 0x11 = 91. The longer forms add more six-bit groups in the same way.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Strict decoding: the first bad lead byte, cut-off sequence, overlong form, surrogate or too
// large code point refuses the whole text.
std::optional<std::wstring> from_utf8(const std::string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::uint32_t c;
        std::size_t extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra and must lie inside the text, or the loop
        // below would read past it. A lone C3 has i = 0, extra = 1 and size 1, so it is refused.
        if (i + extra >= text.size() && extra > 0)
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (t & 0x3F);
        }
        // Smallest code point that needs each number of extra bytes. C0 80 decodes to 0 with one
        // extra byte, which is below 0x80, so this overlong form is refused and each character
        // keeps a single spelling.
        static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return std::nullopt;
        if (c >= 0x10000) {
            // The reverse of the pairing in to_utf8: 0x1F600 leaves 0xF600, whose upper ten bits
            // are 0x3D and lower ten 0x200, giving D83D DE00.
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += extra + 1;
    }
    return out;
}

namespace {

// Texts travel on one line: the backslash, line breaks and other control bytes are escaped.
std::string escape(const std::string& utf8)
{
    std::string out;
    // The bytes must be unsigned here: as negative chars, UTF-8 bytes from 0x80 up would test as
    // below 0x20 and be escaped.
    for (unsigned char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // Room for the backslash, the x, two hex digits and the terminating zero; byte 1
                // becomes \x01.
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes escape. It also takes \x with lower-case digits or for printable bytes, which escape does
// not write; other unknown escapes are refused.
std::optional<std::string> unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Escape leaves no raw control byte in its output, so one found here means the text is
        // malformed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Here i stands on the x, so both digits must exist at i + 1 and i + 2. The text \x4
            // has size 3 and i = 1, and is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

template <typename T>
std::optional<T> parse_integer(const std::string& text)
{
    // strtoll would also take leading blanks and a plus sign.
    const std::size_t first = text.size() > 1 && text[0] == '-' ? 1 : 0;
    // The longest valid text, -2147483648, has 11 characters, and this limit also keeps strtoll
    // far from overflow. A lone minus leaves first at 0, where the digit test refuses it.
    if (text.empty() || text.size() > 11 || !std::isdigit(static_cast<unsigned char>(text[first])))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || !(std::isdigit(static_cast<unsigned char>(text.back()))))
        return std::nullopt;
    // The range check alone would let -0 through for an unsigned type.
    if (std::is_unsigned_v<T> && text[0] == '-')
        return std::nullopt;
    // Both limits of the 32-bit types used here fit in long long, so the comparison happens before
    // any narrowing.
    if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
        n > static_cast<long long>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(n);
}

}  // namespace

wire_value to_wire(const value_variant& v)
{
    struct visitor
    {
        wire_value operator()(bool b) const { return {"bool", b ? "true" : "false"}; }
        wire_value operator()(std::int32_t n) const { return {"i32", std::to_string(n)}; }
        wire_value operator()(std::uint32_t n) const { return {"u32", std::to_string(n)}; }
        // to_chars and from_chars ignore the C runtime's locale, which the service sets to one
        // with a decimal comma.
        wire_value operator()(double d) const
        {
            char buf[40];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, which fits easily in 40 characters. It adds no terminating zero, so r.ptr
            // marks the end.
            const auto r = std::to_chars(buf, buf + sizeof buf, d);
            return {"double", std::string(buf, r.ptr)};
        }
        wire_value operator()(const std::wstring& s) const { return {"text", escape(to_utf8(s))}; }
        wire_value operator()(const bytes& b) const
        {
            static const char digits[] = "0123456789abcdef";
            std::string hex;
            for (auto x : b) {
                // High half first, so 0xAB becomes "ab".
                hex += digits[x >> 4];
                hex += digits[x & 15];
            }
            return {"bytes", hex};
        }
    };
    return std::visit(visitor{}, v);
}

// The kinds must match the names to_wire writes, case included. An unknown kind gives nullopt,
// just as a bad text does.
std::optional<value_variant> from_wire(const std::string& kind, const std::string& text)
{
    if (kind == "bool") {
        if (text == "true")
            return value_variant(true);
        if (text == "false")
            return value_variant(false);
        return std::nullopt;
    }
    if (kind == "i32") {
        if (auto n = parse_integer<std::int32_t>(text))
            return value_variant(*n);
        return std::nullopt;
    }
    if (kind == "u32") {
        if (auto n = parse_integer<std::uint32_t>(text))
            return value_variant(*n);
        return std::nullopt;
    }
    if (kind == "double") {
        double d = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
        // The parse must use up the whole text: "0,25" stops at the comma after reading 0 and is
        // refused.
        if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
            return std::nullopt;
        return value_variant(d);
    }
    if (kind == "text") {
        // Unescaping comes first so that bytes written as \x escapes go through the UTF-8 check
        // too.
        auto raw = unescape(text);
        if (!raw)
            return std::nullopt;
        auto wide = from_utf8(*raw);
        if (!wide)
            return std::nullopt;
        return value_variant(std::move(*wide));
    }
    if (kind == "bytes") {
        // Two digits make one byte. An empty text passes and gives an empty byte array; the even
        // length also keeps text[i + 1] in range.
        if (text.size() % 2 != 0)
            return std::nullopt;
        bytes out;
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        return value_variant(std::move(out));
    }
    return std::nullopt;
}

}  // namespace librelay
