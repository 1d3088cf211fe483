/*
 * Fills and searches the two maps behind an enumeration's names, one for reading and one for
 * writing.
 */
#include "stdlib/Enumerations.h"

namespace Harbor::StdLib
{
// "First,Alias" with value 2 writes 2 as "First" and reads both names as 2. A later call for 2
// replaces its output name.
void EnumNameTableBase::AddNames(const wchar_t* names, std::int32_t value)
{
    const std::vector<std::wstring> parts = SplitNames(names ? names : L"");
    if (parts.empty())
        return;
    m_byValue[value] = parts.front();
    for (const std::wstring& name : parts)
        m_byName[AsciiLower(name.c_str())] = value;
}

std::int32_t EnumNameTableBase::LookupEnumValue(const wchar_t* text) const
{
    const auto found = m_byName.find(text ? text : L"");
    if (found == m_byName.end())
        throw Exception(HB_BADTEXT);
    return found->second;
}

const std::wstring& EnumNameTableBase::LookupEnumName(std::int32_t value) const
{
    const auto found = m_byValue.find(value);
    if (found == m_byValue.end())
        throw Exception(HB_BADTEXT);
    return found->second;
}
} // namespace Harbor::StdLib
