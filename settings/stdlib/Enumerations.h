#pragma once
// Enumerations stored by name. Each enumeration E gets its names from a function found by
// argument-dependent lookup, declared beside E and defined once:
//
//     void DescribeEnum(HB_BrushStyle*, Harbor::StdLib::EnumNameTableBase& table)
//     {
//         table.AddNames(L"None", HB_BrushStyle_None);   // "First,Alias" adds aliases
//         ...
//     }
//
// Names are read in any case (A to Z folded, whatever the locale) and written as listed.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

#include "stdlib/Primitives.h"

namespace Harbor::StdLib
{
class EnumNameTableBase
{
public:
    // The first name is the output name of the value; every name (lower-cased) reads as it.
    void AddNames(const wchar_t* names, std::int32_t value);

    std::int32_t LookupEnumValue(const wchar_t* text) const; // 16 when no name matches
    const std::wstring& LookupEnumName(std::int32_t value) const; // 16 when the value has no name

protected:
    EnumNameTableBase() = default;
    ~EnumNameTableBase() = default;

private:
    std::map<std::wstring, std::int32_t, AsciiFoldedLess> m_byName; // keys lower-cased
    std::map<std::int32_t, std::wstring> m_byValue;
};

template <class E>
class EnumNameTable final : public EnumNameTableBase
{
public:
    static const EnumNameTable& Instance()
    {
        static const EnumNameTable table;
        return table;
    }

private:
    EnumNameTable() { DescribeEnum(static_cast<E*>(nullptr), *this); }
};

template <class E>
class MetaClass_Enum final : public MetaClass_PrimitiveBase
{
    static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(std::int32_t));

public:
    static const MetaClass_Enum& Instance()
    {
        static const MetaClass_Enum descriptor;
        return descriptor;
    }
    void FromString(const wchar_t* text, void* value) const override
    {
        *static_cast<E*>(value) = static_cast<E>(EnumNameTable<E>::Instance().LookupEnumValue(text));
    }
    void ToString(std::wstring& text, const void* value) const override
    {
        text = EnumNameTable<E>::Instance().LookupEnumName(static_cast<std::int32_t>(*static_cast<const E*>(value)));
    }

private:
    MetaClass_Enum() = default;
};
} // namespace Harbor::StdLib
