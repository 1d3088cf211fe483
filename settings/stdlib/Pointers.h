#pragma once
// An owned pointer to a structure: null means none.
#include <memory>

#include "stdlib/MetaClass_Struct.h"

namespace Harbor::StdLib
{
template <class Ptr, class T>
class MetaClass_Pointer final : public MetaClass
{
public:
    static const MetaClass_Pointer& Instance()
    {
        static const MetaClass_Pointer descriptor;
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
        auto object = std::make_unique<T>();
        if (!MetaClass_Struct<T>::Instance().ReadIfPresent(parent, options, object.get()))
            return false;
        pointer = object.release();
        return true;
    }

    // A null pointer cannot be written: 8.
    void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const override
    {
        const Ptr& pointer = *static_cast<const Ptr*>(value);
        if (!pointer)
            throw Exception(HB_INVALID);
        MetaClass_Struct<T>::Instance().Write(parent, options, pointer);
    }

private:
    MetaClass_Pointer() = default;
};
} // namespace Harbor::StdLib
