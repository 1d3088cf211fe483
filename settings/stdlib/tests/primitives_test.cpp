// Text forms of the primitive types and of enumerations.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TestSupport.h"
#include "stdlib/Reflection.h"

using namespace Harbor::StdLib;

namespace
{
// The value is handed over as the caller set it. Tests preload it with something recognisable, so
// that a refused text can be seen to leave it alone.
template <class T>
int FromText(const wchar_t* text, T& value)
{
    return TestSupport::StatusOf([&] { MetaClass_Primitive<T>::Instance().FromString(text, &value); });
}

template <class T>
std::wstring ToText(const T& value)
{
    std::wstring text;
    MetaClass_Primitive<T>::Instance().ToString(text, &value);
    return text;
}
} // namespace

TEST(PrimitiveTest, SignedNumbers)
{
    // Blanks before the number are skipped, then a sign and decimal digits are read up to the
    // first other character, so "0x10" gives 0 and "1e3" gives 1. A blank after the sign leaves no
    // digits and gives 0. Values out of range stop at the nearest limit, and none of these texts
    // is an error.
    const struct
    {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"42", 42},          {L" 42abc", 42},       {L"\t-17", -17},      {L"+8", 8},
        {L"abc", 0},          {L"", 0},              {L"- 5", 0},          {L"2147483647", 2147483647},
        {L"2147483648", 2147483647}, {L"-2147483648", -2147483647 - 1}, {L"-2147483649", -2147483647 - 1},
        {L"99999999999999999999", 2147483647}, {L"0x10", 0}, {L"1e3", 1}, {L"\x0661", 0},
    };
    for (const auto& c : cases)
    {
        // Starting at 7 tells a stored 0 from a value that was not touched. One table serves both
        // types because long has 32 bits on Windows, like int.
        int i = 7;
        long l = 7;
        EXPECT_EQ(0, FromText(c.text, i));
        EXPECT_EQ(c.value, i) << TestSupport::Utf8(c.text);
        EXPECT_EQ(0, FromText(c.text, l));
        EXPECT_EQ(c.value, l) << TestSupport::Utf8(c.text);
    }
    // Spelled as a difference because 2147483648 alone does not fit an int.
    EXPECT_EQ(L"-2147483648", ToText(-2147483647 - 1));
    EXPECT_EQ(L"0", ToText(0L));
    EXPECT_EQ(L"123", ToText(123L));
}

TEST(PrimitiveTest, UnsignedNumbersAndBytes)
{
    // A minus sign negates modulo 2^32, so "-2" becomes 4294967294. A magnitude that does not fit
    // gives the maximum, with or without the sign. A byte is the low 8 bits of that result: 300 is
    // 256 + 44 and gives 44, while 4294967296 is first limited to 4294967295 and so gives 255, not
    // 0.
    const struct
    {
        const wchar_t* text;
        unsigned value;
        unsigned char byte;
    } cases[] = {
        {L"-1", 4294967295u, 255},   {L"4294967295", 4294967295u, 255}, {L"4294967296", 4294967295u, 255},
        {L"300", 300u, 44},          {L"255", 255u, 255},              {L" 12x", 12u, 12},
        {L"x", 0u, 0},               {L"-2", 4294967294u, 254},         {L"-4294967296", 4294967295u, 255},
    };
    for (const auto& c : cases)
    {
        unsigned u = 7;
        unsigned long ul = 7;
        unsigned char b = 7;
        EXPECT_EQ(0, FromText(c.text, u));
        EXPECT_EQ(c.value, u) << TestSupport::Utf8(c.text);
        EXPECT_EQ(0, FromText(c.text, ul));
        EXPECT_EQ(c.value, ul) << TestSupport::Utf8(c.text);
        EXPECT_EQ(0, FromText(c.text, b));
        EXPECT_EQ(c.byte, b) << TestSupport::Utf8(c.text);
    }
    EXPECT_EQ(L"4294967295", ToText(4294967295u));
    EXPECT_EQ(L"4294967295", ToText(4294967295ul));
    // The type is named because a plain 255 would deduce int. A byte is written as a number, not
    // as a character.
    EXPECT_EQ(L"255", ToText<unsigned char>(255));
    EXPECT_EQ(L"0", ToText<unsigned char>(0));
}

TEST(PrimitiveTest, Booleans)
{
    // The whole text must match apart from case. Unlike with numbers, blanks around it are
    // refused, and "1" is no boolean.
    const struct
    {
        const wchar_t* text;
        int code;
        bool value;
    } cases[] = {
        {L"true", 0, true},  {L"TRUE", 0, true},   {L"True", 0, true},  {L"false", 0, false}, {L"FaLsE", 0, false},
        {L" true", 16, true}, {L"true ", 16, true}, {L"1", 16, true},    {L"", 16, true},      {L"yes", 16, true},
        {L"tru\x0130", 16, true}, // no locale folds a dotted capital I into "true"
    };
    for (const auto& c : cases)
    {
        // The refused texts expect true, which is this starting value left as it was.
        bool value = true;
        EXPECT_EQ(c.code, FromText(c.text, value)) << TestSupport::Utf8(c.text);
        EXPECT_EQ(c.value, value) << TestSupport::Utf8(c.text);
    }
    EXPECT_EQ(L"false", ToText(false));
    EXPECT_EQ(L"true", ToText(true));
}

TEST(PrimitiveTest, Colours)
{
    // Seven characters are accepted here, the first being # or x; the six after it are read as one
    // hexadecimal number, red highest. That explains the odd rows: "0x12zz" is 0x12 and ends up in
    // blue, three blanks and "fff" give 0x000fff, and "-00001" is -1, whose low 24 bits are white.
    // Text without digits gives 0, but a wrong length or first character is an error.
    const struct
    {
        const wchar_t* text;
        int code;
        COLORREF value;
    } cases[] = {
        {L"#FF0000", 0, RGB(255, 0, 0)}, {L"#ff0000", 0, 255},          {L"xFF0000", 0, 255},
        {L"#00ff00", 0, RGB(0, 255, 0)}, {L"#0000FF", 0, RGB(0, 0, 255)}, {L"#12ab3c", 0, RGB(0x12, 0xab, 0x3c)},
        {L"#0x12zz", 0, RGB(0, 0, 0x12)},           {L"#zzzzzz", 0, 0},             {L"#   fff", 0, RGB(0, 0x0f, 0xff)},
        {L"#-00001", 0, RGB(255, 255, 255)},
        {L"FF0000", 16, 77},             {L"#FF00000", 16, 77},          {L"", 16, 77},
    };
    for (const auto& c : cases)
    {
        // 77 is expected back in the rows with an error, where nothing may be stored.
        Color value(77);
        EXPECT_EQ(c.code, FromText(c.text, value)) << TestSupport::Utf8(c.text);
        EXPECT_EQ(c.value, value.value) << TestSupport::Utf8(c.text);
    }
    // COLORREF keeps red in its low byte, while the text puts red first. Digits are written in
    // lower case and padded to six.
    EXPECT_EQ(L"#ff0000", ToText(Color(255)));
    EXPECT_EQ(L"#12ab3c", ToText(Color(RGB(0x12, 0xab, 0x3c))));
    EXPECT_EQ(L"#000000", ToText(Color(0)));
}

TEST(PrimitiveTest, TextsAndFaceNames)
{
    std::wstring text = L"old";
    EXPECT_EQ(0, FromText(L" keeps  blanks ", text));
    EXPECT_EQ(L" keeps  blanks ", text);
    EXPECT_EQ(L"x\x0416", ToText(std::wstring(L"x\x0416")));

    // The longest name that fits: 32 characters less the terminator.
    const std::wstring exact(31, L'f');
    // A name that is too long is refused and the old one stays; it is not cut to fit.
    const struct
    {
        std::wstring text;
        int code;
        std::wstring stored;
    } cases[] = {
        {L"Tahoma", 0, L"Tahoma"},
        {L"", 0, L""},
        {exact, 0, exact},
        {exact + L"g", 16, L"before"},
        {std::wstring(200, L'h'), 16, L"before"},
    };
    for (const auto& c : cases)
    {
        FaceName face = L"before";
        EXPECT_EQ(c.code, FromText(c.text.c_str(), face)) << TestSupport::Utf8(c.text);
        EXPECT_EQ(c.stored, std::wstring(face)) << TestSupport::Utf8(c.text);
    }
    // A face name without a terminator is written bounded to its 32 characters.
    FaceName full;
    std::wmemset(full, L'z', 32);
    EXPECT_EQ(std::wstring(32, L'z'), ToText(full));
}

namespace
{
enum Weekday
{
    Weekday_Monday = 1,
    Weekday_Tuesday = 2,
    Weekday_Nameless = 3,
    Weekday_Indigo = 4
};

// The pointer parameter only selects this overload by its type. The first name of a list is the
// one written, the rest are read as aliases, and empty parts between commas add no name.
void DescribeEnum(Weekday*, EnumNameTableBase& table)
{
    table.AddNames(L"Monday,Mon,,", Weekday_Monday);
    table.AddNames(L"Tuesday,Tue", Weekday_Tuesday);
    table.AddNames(L"Indigo,MON", Weekday_Indigo); // a later alias of the same text wins
    table.AddNames(L"", Weekday_Nameless);         // an empty name string adds nothing
}

int EnumFromText(const wchar_t* text, Weekday& value)
{
    return TestSupport::StatusOf([&] { MetaClass_Enum<Weekday>::Instance().FromString(text, &value); });
}
} // namespace

TEST(EnumerationTest, NamesInAnyCaseWrittenAsListed)
{
    // Nameless is the starting value, so in the rows with status 16 it means untouched. "mon"
    // gives Indigo because names are compared without case and the later list took over that text.
    const struct
    {
        const wchar_t* text;
        int code;
        Weekday value;
    } cases[] = {
        {L"Monday", 0, Weekday_Monday}, {L"MONDAY", 0, Weekday_Monday}, {L"mon", 0, Weekday_Indigo},
        {L"tue", 0, Weekday_Tuesday},   {L"Tuesday", 0, Weekday_Tuesday}, {L"INDIGO", 0, Weekday_Indigo},
        {L"Sunday", 16, Weekday_Nameless}, {L"", 16, Weekday_Nameless},   {L" Monday", 16, Weekday_Nameless},
        {L"\x0130ndigo", 16, Weekday_Nameless},
    };
    for (const char* locale : {"C", "Turkish_Turkey.1254"})
    {
        std::setlocale(LC_CTYPE, locale);
        for (const auto& c : cases)
        {
            Weekday value = Weekday_Nameless;
            EXPECT_EQ(c.code, EnumFromText(c.text, value)) << TestSupport::Utf8(c.text) << " in " << locale;
            EXPECT_EQ(c.value, value) << TestSupport::Utf8(c.text);
        }
    }
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_CTYPE, "C");

    std::wstring text;
    const Weekday monday = Weekday_Monday, nameless = Weekday_Nameless;
    MetaClass_Enum<Weekday>::Instance().ToString(text, &monday);
    EXPECT_EQ(L"Monday", text);
    EXPECT_EQ(HB_BADTEXT, TestSupport::StatusOf([&] { MetaClass_Enum<Weekday>::Instance().ToString(text, &nameless); })) << "a value without a name was written";
}

TEST(PrimitiveTest, ReadThroughAnOptionalFieldMovesTheCursor)
{
    struct Flags
    {
        bool on = false;
        std::vector<bool> rest;
        struct DefaultLayout : Layout<Flags>
        {
            DefaultLayout() { AddFieldEx(L"On", Element, &Flags::on, true); }
        };
    };
    // Two elements of the same name, so that the result shows which one a read has taken.
    Ref<TestSupport::Stream> root(TestSupport::Parse("<Root><On>maybe</On><On>false</On></Root>", L"Root"));
    Flags flags;
    const SerializationOptions here(L"", Kind::Element);
    // The member starts as false, so true can only come from the layout's default. The refused
    // element still counts as read, otherwise the next call would meet "maybe" again.
    MetaClass_Struct<Flags>::Instance().Read(root.get(), here, &flags);
    EXPECT_TRUE(flags.on) << "bad text gives the default";
    MetaClass_Struct<Flags>::Instance().Read(root.get(), here, &flags);
    EXPECT_FALSE(flags.on) << "the second read takes the second element";
}
