/*
 * Converts single values between text and memory and carries that text to and from a stream.
 * Reading looks the text up by the field's alternatives and passes it to the FromString of the
 * value's type; absence is answered with false, which Read turns into HB_NOTFOUND. Writing builds
 * the text with ToString and stores it through WriteFieldText. Numbers are parsed leniently, with
 * clamping and no errors, while flags, face names and colours throw HB_BADTEXT for text of the
 * wrong form or length.
 */
#include "stdlib/Primitives.h"

#include "stdlib/Xml/Stream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <limits>

namespace Harbor::StdLib
{
namespace
{
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

// Gives -1 for anything that is not a hexadecimal digit, the terminator included, which is what
// ends the digit loop in ReadLeadingNumber.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Leading blanks, one sign, then the digits up to the first other character. The magnitude
// saturates just above the 32-bit range so that callers can clamp.
struct LeadingNumber
{
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// Text without digits gives magnitude 0, and what follows the digits is ignored: "  -12px" gives
// negative with magnitude 12.
LeadingNumber ReadLeadingNumber(const wchar_t* text, unsigned base)
{
    // Capping at 2^33 after each digit keeps the next step below 2^38 even in base 16, so digits
    // of any length cannot wrap the 64-bit magnitude.
    constexpr std::uint64_t saturated = std::uint64_t(1) << 33;
    LeadingNumber number;
    const wchar_t* p = text;
    while (IsBlank(*p))
        ++p;
    if (*p == L'+' || *p == L'-')
        number.negative = *p++ == L'-';
    // Each character is looked at only after the one before it has matched, so the test cannot run
    // past the terminator.
    if (base == 16 && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && HexDigit(p[2]) >= 0)
        p += 2;
    // The base check stops a decimal number at "a" to "f", which HexDigit accepts.
    for (int digit; (digit = HexDigit(*p)) >= 0 && unsigned(digit) < base; ++p)
        number.magnitude = std::min(saturated, number.magnitude * base + unsigned(digit));
    return number;
}

std::uint32_t ToUnsigned(const LeadingNumber& number)
{
    // The clamp comes before the sign, so "-5000000000" also gives 4294967295.
    if (number.magnitude > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    const auto magnitude = static_cast<std::uint32_t>(number.magnitude);
    // A minus sign wraps modulo 2^32: "-1" gives 4294967295.
    return number.negative ? 0u - magnitude : magnitude;
}

template <class... Args>
std::wstring Format(const wchar_t* format, Args... args)
{
    // The longest 32-bit number, "-2147483648", takes 11 characters; if the text did not fit,
    // swprintf would return a negative count.
    wchar_t buffer[32];
    const int written = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, args...);
    if (written < 0)
        throw Exception(HB_NUMBERTEXT);
    return std::wstring(buffer, static_cast<std::size_t>(written));
}

// The cast is unchecked: the pointer must lead to a T, which holds as long as a field's descriptor
// matches its member's type.
template <class T>
T& As(void* value)
{
    return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value)
{
    return *static_cast<const T*>(value);
}

// Never throws, so a FieldEx whose text is "abc" reads as 0 and not as its default.
std::int32_t ParseSigned32(const wchar_t* text)
{
    const LeadingNumber number = ReadLeadingNumber(text, 10);
    // A magnitude of 2^31 has no positive 32-bit counterpart to negate, so it is answered with the
    // minimum directly.
    if (number.negative)
        return number.magnitude >= std::uint64_t(1) << 31 ? std::numeric_limits<std::int32_t>::min()
                                                           : -static_cast<std::int32_t>(number.magnitude);
    // Clamps upwards: "3000000000" gives 2147483647.
    return number.magnitude > std::uint64_t(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                                       : static_cast<std::int32_t>(number.magnitude);
}

std::uint32_t ParseUnsigned32(const wchar_t* text)
{
    return ToUnsigned(ReadLeadingNumber(text, 10));
}
} // namespace

// Only A to Z change, so the result does not depend on the locale.
std::wstring AsciiLower(const wchar_t* text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

int AsciiFoldedCompare(const wchar_t* left, const wchar_t* right) noexcept
{
    const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    for (;; ++left, ++right)
    {
        const wchar_t a = fold(*left), b = fold(*right);
        // If one text ends first, its terminator differs from the other's character and the loop
        // stops here, so neither is read past its end.
        if (a != b)
            return a < b ? -1 : 1;
        if (!a)
            return 0;
    }
}

void MetaClass_PrimitiveBase::Read(IHBStream* parent, const SerializationOptions& options, void* value) const
{
    if (!ReadIfPresent(parent, options, value))
        throw Exception(HB_NOTFOUND);
}

bool MetaClass_PrimitiveBase::ReadIfPresent(IHBStream* parent, const SerializationOptions& options, void* value) const
{
    // A stream of this library's own documents lends the text in place: a buffer per value
    // costs two allocations, more than the rest of reading the value. The same alternatives
    // and kinds as FindFieldText.
    if (Xml::Stream* stream = Xml::Stream::OwnStream(parent))
    {
        for (const std::wstring& name : options.Alternatives())
        {
            const wchar_t* text;
            if (options.GetKind() == Kind::Attribute)
                text = stream->LendAttribute(name.c_str());
            else if (options.GetKind() == Kind::Element)
                text = stream->LendValue(name.c_str());
            else
                throw Exception(HB_WRONGKIND);
            if (text)
            {
                // The FromString specialisations parse or copy the text before returning, so the
                // lent pointer is not kept.
                FromString(text, value);
                return true;
            }
        }
        return false;
    }
    Ref<IHBStreamBuffer> buffer = FindFieldText(options, parent);
    if (!buffer)
        return false;
    const wchar_t* text = nullptr;
    Check(buffer->GetBuffer(&text, nullptr));
    // A buffer without text counts as empty text: a number becomes 0 and a flag throws HB_BADTEXT.
    FromString(text ? text : L"", value);
    return true;
}

void MetaClass_PrimitiveBase::Write(IHBStream* parent, const SerializationOptions& options, const void* value) const
{
    std::wstring text;
    // The text is built before the stream is touched, so a formatting failure writes nothing.
    ToString(text, value);
    WriteFieldText(options, parent, text);
}

template <>
void MetaClass_Primitive<int>::FromString(const wchar_t* text, void* value) const
{
    As<int>(value) = ParseSigned32(text);
}
template <>
void MetaClass_Primitive<int>::ToString(std::wstring& text, const void* value) const
{
    text = Format(L"%d", As<int>(value));
}

template <>
void MetaClass_Primitive<long>::FromString(const wchar_t* text, void* value) const
{
    As<long>(value) = ParseSigned32(text);
}
template <>
void MetaClass_Primitive<long>::ToString(std::wstring& text, const void* value) const
{
    text = Format(L"%ld", As<long>(value));
}

template <>
void MetaClass_Primitive<unsigned int>::FromString(const wchar_t* text, void* value) const
{
    As<unsigned int>(value) = ParseUnsigned32(text);
}
template <>
void MetaClass_Primitive<unsigned int>::ToString(std::wstring& text, const void* value) const
{
    text = Format(L"%u", As<unsigned int>(value));
}

template <>
void MetaClass_Primitive<unsigned long>::FromString(const wchar_t* text, void* value) const
{
    As<unsigned long>(value) = ParseUnsigned32(text);
}
template <>
void MetaClass_Primitive<unsigned long>::ToString(std::wstring& text, const void* value) const
{
    text = Format(L"%lu", As<unsigned long>(value));
}

template <>
void MetaClass_Primitive<unsigned char>::FromString(const wchar_t* text, void* value) const
{
    // Keeps the low eight bits instead of clamping: "300" gives 44 and "-1" gives 255.
    As<unsigned char>(value) = static_cast<unsigned char>(ParseUnsigned32(text) & 0xFF);
}
template <>
void MetaClass_Primitive<unsigned char>::ToString(std::wstring& text, const void* value) const
{
    text = Format(L"%u", unsigned(As<unsigned char>(value)));
}

template <>
void MetaClass_Primitive<bool>::FromString(const wchar_t* text, void* value) const
{
    // Case is ignored but nothing else is: "TRUE" is accepted, "1" and " true" throw, and a
    // FieldEx then takes its default.
    if (AsciiFoldedCompare(text, L"true") == 0)
        As<bool>(value) = true;
    else if (AsciiFoldedCompare(text, L"false") == 0)
        As<bool>(value) = false;
    else
        throw Exception(HB_BADTEXT);
}
template <>
void MetaClass_Primitive<bool>::ToString(std::wstring& text, const void* value) const
{
    text = As<bool>(value) ? L"true" : L"false";
}

template <>
void MetaClass_Primitive<std::wstring>::FromString(const wchar_t* text, void* value) const
{
    As<std::wstring>(value) = text;
}
template <>
void MetaClass_Primitive<std::wstring>::ToString(std::wstring& text, const void* value) const
{
    text = As<std::wstring>(value);
}

template <>
void MetaClass_Primitive<FaceName>::FromString(const wchar_t* text, void* value) const
{
    constexpr std::size_t capacity = sizeof(FaceName) / sizeof(wchar_t);
    // The search is bounded by the capacity, and reaching it means there is no room for the
    // terminator; the longest accepted name has capacity - 1 characters.
    const std::size_t length = wcsnlen(text, capacity);
    if (length >= capacity)
        throw Exception(HB_BADTEXT);
    wchar_t* face = static_cast<wchar_t*>(value);
    std::wmemcpy(face, text, length);
    // Terminates the name and clears what a longer earlier one left behind.
    std::wmemset(face + length, L'\0', capacity - length);
}
template <>
void MetaClass_Primitive<FaceName>::ToString(std::wstring& text, const void* value) const
{
    // Bounded: a face name filled to the last character has no terminator.
    const wchar_t* face = static_cast<const wchar_t*>(value);
    text.assign(face, wcsnlen(face, sizeof(FaceName) / sizeof(wchar_t)));
}

template <>
void MetaClass_Primitive<Color>::FromString(const wchar_t* text, void* value) const
{
    // "#rrggbb": the first character is not examined.
    if (std::wcslen(text) != 7)
        throw Exception(HB_BADTEXT);
    const std::uint32_t rgb = ToUnsigned(ReadLeadingNumber(text + 1, 16));
    const std::uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    // COLORREF keeps red in the lowest byte, the reverse of the text: "#ff8000" is read as
    // 0xFF8000 and stored as 0x0080FF.
    As<Color>(value) = Color(red | green << 8 | blue << 16);
}
template <>
void MetaClass_Primitive<Color>::ToString(std::wstring& text, const void* value) const
{
    const COLORREF rgb = As<Color>(value).value;
    // Two padded digits per channel keep the text at the seven characters FromString requires; the
    // top byte of the value is not written.
    text = Format(L"#%02x%02x%02x", unsigned(GetRValue(rgb)), unsigned(GetGValue(rgb)), unsigned(GetBValue(rgb)));
}
} // namespace Harbor::StdLib
