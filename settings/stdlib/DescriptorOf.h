/*
 * Chooses at compile time, from the type alone, the shared descriptor instance that reads and
 * writes a member.
 */
#pragma once
// Which descriptor serves a member type.
#include <type_traits>

#include "stdlib/Enumerations.h"
#include "stdlib/MetaClass_Struct.h"
#include "stdlib/Pointers.h"
#include "stdlib/Polymorphic.h"
#include "stdlib/Primitives.h"

namespace Harbor::StdLib
{
// A family root names its selector and factory (see Serializable.h).
template <class T>
concept IsFamilyRoot = requires {
    typename T::FamilySelector;
    typename T::FamilyFactory;
};

// Depends on T so that the static_assert below fires only when its branch is instantiated; a plain
// false could be rejected by the compiler at once.
template <class T>
inline constexpr bool kNoDescriptor = false;

template <class T>
const MetaClass& DescriptorOf()
{
    if constexpr (std::is_pointer_v<T>)
    {
        using Pointee = std::remove_pointer_t<T>;
        // The family members are looked up in the pointee, so it must be a complete type here.
        if constexpr (IsFamilyRoot<Pointee>)
            return MetaClass_Polymorphic_Pointer<T, Pointee, typename Pointee::FamilySelector, typename Pointee::FamilyFactory>::Instance();
        else
            return MetaClass_Pointer<T, Pointee>::Instance();
    }
    else if constexpr (std::is_enum_v<T>)
        return MetaClass_Enum<T>::Instance();
    else if constexpr (IsPrimitive<T>)
        return MetaClass_Primitive<T>::Instance();
    else if constexpr (HasLayout<T>)
        return MetaClass_Struct<T>::Instance();
    else
        static_assert(kNoDescriptor<T>, "no descriptor for this member type; containers are added with AddList");
}
} // namespace Harbor::StdLib
