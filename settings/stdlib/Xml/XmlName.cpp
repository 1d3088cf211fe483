/*
 * Decodes a wide text from UTF-16 into code points and checks them against the XML 1.0 name
 * tables, the first against the narrower start set. Null, empty text and an unpaired surrogate are
 * refused.
 */
#include "stdlib/Xml/XmlName.h"

#include <cstdint>

namespace Harbor::StdLib::Xml
{
namespace
{
// XML 1.0 NameStartChar, by code point.
bool IsNameStart(std::uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(std::uint32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
} // namespace

bool IsXmlName(const wchar_t* name) noexcept
{
    if (!name || !*name)
        return false;
    for (bool first = true; *name; first = false)
    {
        std::uint32_t c = static_cast<std::uint16_t>(*name++);
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            // A high surrogate at the end of the text meets the terminator here; 0 is below
            // 0xDC00, so the loop never steps past the end.
            const std::uint32_t low = static_cast<std::uint16_t>(*name);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which the last start range
            // accepts.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++name;
        }
        else if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
        if (!(first ? IsNameStart(c) : IsNameChar(c)))
            return false;
    }
    return true;
}
} // namespace Harbor::StdLib::Xml
