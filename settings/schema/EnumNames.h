#pragma once
// Name tables of the schema's enumerations, given as arrays of names and values in table order.
#include <cstddef>
#include <cstdint>

#include "stdlib/Enumerations.h"

template <class E>
struct HB_EnumName
{
    const wchar_t* name;
    E value;
};

template <class E, std::size_t N>
void HB_AddEnumNames(Harbor::StdLib::EnumNameTableBase& table, const HB_EnumName<E> (&names)[N])
{
    for (const auto& entry : names)
        table.AddNames(entry.name, static_cast<std::int32_t>(entry.value));
}
