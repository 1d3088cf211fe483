/*
 * Checks the wire form of values through to_wire and from_wire alone: what is written must read
 * back equal, numbers must not follow the C locale, and malformed texts must be refused.
 */
#include "librelay/value.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace librelay;

namespace {

TEST(WireValue, RoundTrips)
{
    // Covers the limits of both integer types, empty text and bytes, characters that need
    // escaping, and a surrogate pair. The lowest int is written as a subtraction because
    // 2147483648 does not fit in an int.
    const value_variant cases[] = {
        true, false, std::int32_t(-2147483647 - 1), std::uint32_t(4294967295u), 1.5,
        std::wstring(L""), std::wstring(L"bob smith"), std::wstring(L"line\nbreak\\ and \x01 ctl"),
        std::wstring(L"\x0411\x043E\x0440\x0438\x0441 \xD83D\xDE00"), bytes{}, bytes{0, 0xAB, 0xFF},
    };
    for (const auto& v : cases) {
        const auto w = to_wire(v);
        EXPECT_EQ(w.text.find('\n'), std::string::npos);
        auto back = from_wire(w.kind, w.text);
        ASSERT_TRUE(back) << w.kind << " " << w.text;
        EXPECT_EQ(*back, v) << w.kind << " " << w.text;
    }
}

// The service runs with a locale whose decimal point is a comma.
TEST(WireValue, NumbersIgnoreTheRuntimeLocale)
{
    // Copied into a string because the next setlocale call may overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "Russian");
    EXPECT_EQ(to_wire(1.5).text, "1.5");
    EXPECT_EQ(from_wire("double", "-0.25"), value_variant(-0.25));
    EXPECT_FALSE(from_wire("double", "0,25"));
    std::setlocale(LC_ALL, before.c_str());
}

TEST(WireValue, RejectsMalformedValues)
{
    // The integers lie one past their limits. C3 lacks its second byte, and ED A0 80 decodes to
    // the surrogate D800.
    const std::pair<const char*, const char*> cases[] = {
        {"bool", "yes"}, {"bool", ""}, {"i32", "2147483648"}, {"i32", "12x"}, {"i32", ""},
        {"i32", " 5"}, {"u32", "-1"}, {"u32", "4294967296"}, {"double", "abc"}, {"double", ""},
        {"text", "bad\\q"}, {"text", "trailing\\"}, {"text", "\\x4"}, {"text", "\xC3"},
        {"text", "\xED\xA0\x80"}, {"bytes", "abc"}, {"bytes", "zz"}, {"float", "1"}, {"", ""},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_FALSE(from_wire(kind, text)) << kind << " '" << text << "'";
}

}  // namespace
