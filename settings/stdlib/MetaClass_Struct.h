#pragma once
// The descriptor of a structure: its fields, read from and written into one element.
#include <type_traits>

#include "stdlib/LayoutBase.h"

namespace Harbor::StdLib
{
// The layout of T: T::DefaultLayout, or a foreign layout given by a specialisation.
template <class T, class = void>
struct LayoutOf
{
};
template <class T>
struct LayoutOf<T, std::void_t<typename T::DefaultLayout>>
{
    using type = typename T::DefaultLayout;
};

template <class T>
concept HasLayout = requires { typename LayoutOf<T>::type; };

class MetaClass_StructBase : public MetaClass
{
public:
    virtual const LayoutBase& FieldLayout() const = 0;

protected:
    // The element is released on every way out; fields read before a failure keep their values.
    void ReadStruct(IHBStream* parent, const SerializationOptions& options, void* object) const
    {
        Ref<IHBStream> element = OpenFieldChild(options, parent);
        FieldLayout().ReadFields(element.get(), object);
    }
    bool ReadStructIfPresent(IHBStream* parent, const SerializationOptions& options, void* object) const
    {
        Ref<IHBStream> element = FindFieldChild(options, parent);
        if (!element)
            return false;
        FieldLayout().ReadFields(element.get(), object);
        return true;
    }
    // The element is created even when every field is left out.
    void WriteStruct(IHBStream* parent, const SerializationOptions& options, const void* object) const
    {
        Ref<IHBStream> element = CreateFieldChild(options, parent);
        FieldLayout().WriteFields(element.get(), object);
    }
};

// L describes L::Struct, which is T or a base of T (a record derived from a Windows record).
template <class T, class L = typename LayoutOf<T>::type>
class MetaClass_Struct final : public MetaClass_StructBase
{
public:
    using Described = typename L::Struct;
    static_assert(std::is_base_of_v<Described, T>, "the layout describes another type");

    static const MetaClass_Struct& Instance()
    {
        static const MetaClass_Struct descriptor;
        return descriptor;
    }

    // Built on first use, so that layouts may refer to each other through pointers.
    const LayoutBase& FieldLayout() const override
    {
        static const L layout;
        return layout;
    }

    void Read(IHBStream* parent, const SerializationOptions& options, void* value) const override
    {
        ReadStruct(parent, options, Adjust(value));
    }
    bool ReadIfPresent(IHBStream* parent, const SerializationOptions& options, void* value) const override
    {
        return ReadStructIfPresent(parent, options, Adjust(value));
    }
    void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const override
    {
        WriteStruct(parent, options, Adjust(value));
    }
    bool Equal(const T& left, const T& right) const
    {
        return FieldLayout().Equal(Adjust(&left), Adjust(&right));
    }
    void Assign(T& target, const T& source) const { FieldLayout().Assign(Adjust(&target), Adjust(&source)); }

private:
    MetaClass_Struct() = default;

    static void* Adjust(void* value) { return static_cast<Described*>(static_cast<T*>(value)); }
    static const void* Adjust(const void* value) { return static_cast<const Described*>(static_cast<const T*>(value)); }
};
} // namespace Harbor::StdLib
