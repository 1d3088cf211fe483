/*
 * Filters a text by plain character ranges, so the locale has no say; a null name counts as empty.
 */
#include "modules/ElementName.h"

namespace Harbor_Base
{
std::wstring MakeElementName(const wchar_t* name)
{
    std::wstring element;
    for (const wchar_t* p = name; p && *p; ++p)
    {
        const wchar_t c = *p;
        if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
            element += c;
    }
    // An XML name can't begin with a digit.
    if (!element.empty() && element[0] >= L'0' && element[0] <= L'9')
        element.insert(element.begin(), L'S');
    return element;
}
} // namespace Harbor_Base
