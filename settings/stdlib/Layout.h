#pragma once
// The typed base of every layout. A structure declares its XML form as a nested DefaultLayout
// whose constructor adds the fields in XML order:
//
//     struct HB_Example
//     {
//         std::wstring name;
//         unsigned long version = 1;
//         std::list<HB_Pane> panes;
//
//         struct DefaultLayout : Harbor::StdLib::Layout<HB_Example>
//         {
//             DefaultLayout()
//             {
//                 AddField(L"name", Attribute, &HB_Example::name);           // mandatory
//                 AddFieldEx(L"version", Attribute, &HB_Example::version, 1ul); // with a default
//                 AddList(L"Panes", &HB_Example::panes, L"Pane");            // list of Pane elements
//             }
//         };
//     };
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <windows.h>

#include "stdlib/DescriptorOf.h"
#include "stdlib/Field.h"
#include "stdlib/LayoutBase.h"

namespace Harbor::StdLib
{
template <class C>
class MetaClass_Container;
template <class M>
class MetaClass_MapContainer;

// Text of an 8-bit default, in the system's code page.
std::wstring FromSystemCodePage(const char* text);

template <class T>
class Layout : public LayoutBase
{
public:
    using Struct = T;

protected:
    // A mandatory member; its descriptor is chosen by the member's type unless given.
    template <class M>
    void AddField(std::wstring name, Kind kind, M T::*member)
    {
        AddField(std::move(name), kind, member, DescriptorOf<M>());
    }
    template <class M>
    void AddField(std::wstring name, Kind kind, M T::*member, const MetaClass& type)
    {
        Append(std::make_unique<Field<T, M>>(std::move(name), kind, member, type));
    }

    // A member with a default: a value of the member's type, a wide or 8-bit text for a text
    // member, nullptr for a pointer, or a static default object for a structure member.
    template <class M, class D>
    void AddFieldEx(std::wstring name, Kind kind, M T::*member, D&& defaultValue)
    {
        AddFieldEx(std::move(name), kind, member, std::forward<D>(defaultValue), DescriptorOf<M>());
    }
    template <class M, class D>
    void AddFieldEx(std::wstring name, Kind kind, M T::*member, D&& defaultValue, const MetaClass& type)
    {
        using Given = std::remove_cvref_t<D>;
        if constexpr (HasLayout<M> && std::is_same_v<Given, M>)
        {
            static_assert(std::is_lvalue_reference_v<D>, "a structure default must be a static object");
            Append(std::make_unique<FieldEx<T, M, const M*>>(std::move(name), kind, member, type, &defaultValue));
        }
        else if constexpr (std::is_same_v<M, std::wstring> &&
                           (std::is_same_v<std::decay_t<D>, const char*> || std::is_same_v<std::decay_t<D>, char*>))
            Append(std::make_unique<FieldEx<T, M, M>>(std::move(name), kind, member, type, FromSystemCodePage(defaultValue)));
        else
            Append(std::make_unique<FieldEx<T, M, M>>(std::move(name), kind, member, type, M(std::forward<D>(defaultValue))));
    }

    // A mandatory container element holding one element of itemName per item (lists and
    // vectors of structures, owned pointers or primitives; maps as _Key/_Value pairs).
    template <class C>
    void AddList(std::wstring name, C T::*member, const std::wstring& itemName)
    {
        if constexpr (IsMap<C>)
            AddField(std::move(name), Kind::Element, member, MetaClass_MapContainer<C>::Instance(itemName));
        else
            AddField(std::move(name), Kind::Element, member, MetaClass_Container<C>::Instance(itemName));
    }
};
} // namespace Harbor::StdLib

#include "stdlib/Containers.h"
