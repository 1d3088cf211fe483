#pragma once
// An owned pointer to a member of a polymorphic family, chosen on reading by the selector
// (the attribute "type") and created by the family's factory.
#include <memory>

#include "stdlib/Factory.h"
#include "stdlib/MetaClass_Struct.h"
#include "stdlib/Serializable.h"

namespace Harbor::StdLib
{
// S holds the key in its member "type"; F is the family's factory class.
template <class Ptr, class T, class S, class F>
class MetaClass_Polymorphic_Pointer final : public MetaClass
{
public:
    static const MetaClass_Polymorphic_Pointer& Instance()
    {
        static const MetaClass_Polymorphic_Pointer descriptor;
        return descriptor;
    }

    // Replaces what the pointer held; on failure the new object is freed and the pointer is null.
    void Read(IHBStream* parent, const SerializationOptions& options, void* value) const override
    {
        if (!ReadIfPresent(parent, options, value))
            throw Exception(HB_NOTFOUND);
    }
    bool ReadIfPresent(IHBStream* parent, const SerializationOptions& options, void* value) const override
    {
        Ptr& pointer = *static_cast<Ptr*>(value);
        delete pointer;
        pointer = nullptr;
        Ref<IHBStream> item = FindFieldChild(options, parent);
        if (!item)
            return false;
        S selector{};
        MetaClass_Struct<S>::Instance().Read(item.get(), Here(), &selector);
        std::unique_ptr<T> object(FactoryInstance<F>().Create(static_cast<std::int32_t>(selector.type)));
        HBConfigParam param{HB_CONFIG_READ, item.get()};
        Check(object->Serialize(&param));
        pointer = object.release();
        return true;
    }

    // "type" first, then every level of the object; a null pointer cannot be written: 8.
    void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const override
    {
        const Ptr& pointer = *static_cast<const Ptr*>(value);
        if (!pointer)
            throw Exception(HB_INVALID);
        const std::int32_t key = FactoryInstance<F>().KeyOf(*pointer);
        Ref<IHBStream> item = CreateFieldChild(options, parent);
        S selector{};
        selector.type = static_cast<decltype(selector.type)>(key);
        MetaClass_Struct<S>::Instance().Write(item.get(), Here(), &selector);
        HBConfigParam param{HB_CONFIG_WRITE, item.get()};
        Check(pointer->Serialize(&param));
    }

private:
    MetaClass_Polymorphic_Pointer() = default;

    static const SerializationOptions& Here()
    {
        static const SerializationOptions here(L"", Kind::Element);
        return here;
    }
};
} // namespace Harbor::StdLib
