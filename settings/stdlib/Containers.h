#pragma once
// Lists and vectors (of structures, owned pointers or primitive values) and maps, each item
// one child element of the item name inside the container element.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "stdlib/Layout.h"
#include "stdlib/ValueTraits.h"

namespace Harbor::StdLib
{
namespace Detail
{
// One descriptor per container type and item name, built on first use.
template <class Descriptor>
const Descriptor& DescriptorForItemName(const std::wstring& itemName)
{
    // An item name must find exactly one element per read: an empty name would read the
    // container element itself, and alternatives would restart their cursors for ever.
    if (itemName.empty() || itemName.find(L',') != std::wstring::npos)
        throw Exception(HB_INVALID);
    static std::mutex lock;
    static std::map<std::wstring, std::unique_ptr<Descriptor>> descriptors;
    std::lock_guard guard(lock);
    std::unique_ptr<Descriptor>& descriptor = descriptors[itemName];
    if (!descriptor)
        descriptor.reset(new Descriptor(itemName));
    return *descriptor;
}

// Runs the item reads until no item is left (readOne answers false) or the first failure;
// 3 ends the container normally.
template <class ReadOne>
void ReadItems(IHBStream* parent, const SerializationOptions& options, ReadOne&& readOne)
{
    Ref<IHBStream> element = OpenFieldChild(options, parent);
    for (;;)
    {
        try
        {
            if (!readOne(element.get()))
                return;
        }
        catch (const Exception& e)
        {
            if (e.Code() == HB_NOTFOUND)
                return;
            throw;
        }
    }
}
} // namespace Detail

template <class C>
class MetaClass_Container final : public MetaClass
{
    using Item = typename C::value_type;

public:
    static const MetaClass_Container& Instance(const std::wstring& itemName)
    {
        return Detail::DescriptorForItemName<MetaClass_Container>(itemName);
    }

    // Appends the items found; never clears the container first.
    void Read(IHBStream* parent, const SerializationOptions& options, void* value) const override
    {
        C& container = *static_cast<C*>(value);
        const MetaClass& itemType = DescriptorOf<Item>();
        Detail::ReadItems(parent, options, [&](IHBStream* element) {
            Item item{};
            if (!itemType.ReadIfPresent(element, m_item, &item))
                return false;
            try
            {
                container.push_back(std::move(item));
            }
            catch (...)
            {
                if constexpr (std::is_pointer_v<Item>)
                    delete item;
                throw;
            }
            return true;
        });
    }

    // An empty named container still leaves its element.
    void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const override
    {
        const C& container = *static_cast<const C*>(value);
        const MetaClass& itemType = DescriptorOf<Item>();
        Ref<IHBStream> element = CreateFieldChild(options, parent);
        for (const Item& item : container)
            itemType.Write(element.get(), m_item, &item);
    }

private:
    friend const MetaClass_Container& Detail::DescriptorForItemName<MetaClass_Container>(const std::wstring&);
    explicit MetaClass_Container(const std::wstring& itemName) : m_item(itemName, Kind::Element) {}

    SerializationOptions m_item;
};

// The item of a map: the elements _Key and _Value, both mandatory.
template <class K, class V>
struct PairLayout_Internal : Layout<std::pair<K, V>>
{
    PairLayout_Internal()
    {
        this->AddField(L"_Key", Kind::Element, &std::pair<K, V>::first);
        this->AddField(L"_Value", Kind::Element, &std::pair<K, V>::second);
    }
};

template <class K, class V>
struct LayoutOf<std::pair<K, V>>
{
    using type = PairLayout_Internal<K, V>;
};

template <class M>
class MetaClass_MapContainer final : public MetaClass
{
    using Pair = std::pair<typename M::key_type, typename M::mapped_type>;

public:
    static const MetaClass_MapContainer& Instance(const std::wstring& itemName)
    {
        return Detail::DescriptorForItemName<MetaClass_MapContainer>(itemName);
    }

    // Adds the pairs found; a key already present: 16.
    void Read(IHBStream* parent, const SerializationOptions& options, void* value) const override
    {
        M& map = *static_cast<M*>(value);
        Detail::ReadItems(parent, options, [&](IHBStream* element) {
            Pair pair{};
            if (!MetaClass_Struct<Pair>::Instance().ReadIfPresent(element, m_item, &pair))
                return false;
            if (!map.emplace(std::move(pair)).second)
                throw Exception(HB_BADTEXT);
            return true;
        });
    }

    // In the map's (ascending key) order.
    void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const override
    {
        const M& map = *static_cast<const M*>(value);
        Ref<IHBStream> element = CreateFieldChild(options, parent);
        for (const auto& [key, mapped] : map)
        {
            const Pair pair(key, mapped);
            MetaClass_Struct<Pair>::Instance().Write(element.get(), m_item, &pair);
        }
    }

private:
    friend const MetaClass_MapContainer& Detail::DescriptorForItemName<MetaClass_MapContainer>(const std::wstring&);
    explicit MetaClass_MapContainer(const std::wstring& itemName) : m_item(itemName, Kind::Element) {}

    SerializationOptions m_item;
};
} // namespace Harbor::StdLib
