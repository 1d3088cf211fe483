#pragma once
// Families of classes read and written polymorphically. The root derives from Serializable_
// over itself; every further level from SerializableEx_ over itself, its direct base and the
// root. Each level declares its own fields as a nested DefaultLayout; all levels share one
// element, the root's fields first. To be held by polymorphic pointers the root names its
// selector and factory:
//
//     struct HB_Control_Descriptor : Harbor::StdLib::Serializable_<HB_Control_Descriptor>
//     {
//         using FamilySelector = Harbor::StdLib::Selectors::HB_Control_Descriptor_Selector;
//         using FamilyFactory = Harbor::StdLib::Selectors::HB_Control_Descriptor_Factory;
//         ...
//     };
#include <type_traits>

#include "stdlib/MetaClass_Struct.h"

namespace Harbor::StdLib
{
template <class T>
class Serializable_
{
public:
    // Mode 1 writes, 2 reads, any other mode answers 8. Never throws: failures are the result.
    virtual HBSTATUS Serialize(HBConfigParam* param) { return SerializeLevel(static_cast<T*>(this), param); }
    virtual ~Serializable_() = default;

protected:
    template <class Level>
    static HBSTATUS SerializeLevel(Level* self, HBConfigParam* param) noexcept
    {
        try
        {
            if (!param || !param->element)
                return HB_INVALID;
            static const SerializationOptions here(L"", Kind::Element);
            switch (param->mode)
            {
            case HB_CONFIG_WRITE:
                MetaClass_Struct<Level>::Instance().Write(param->element, here, self);
                return HB_OK;
            case HB_CONFIG_READ:
                MetaClass_Struct<Level>::Instance().Read(param->element, here, self);
                return HB_OK;
            default:
                return HB_INVALID;
            }
        }
        catch (const Exception& e)
        {
            return static_cast<HBSTATUS>(e.Code());
        }
        catch (...)
        {
            return HB_FAIL;
        }
    }
};

template <class L, class B, class R>
class SerializableEx_ : public B
{
public:
    // The base level first (its own Serialize, not the virtual one); then this level's fields.
    HBSTATUS Serialize(HBConfigParam* param) override
    {
        const HBSTATUS status = B::Serialize(param);
        if (status != HB_OK)
            return status;
        // A level without a layout of its own would otherwise find its base's layout again.
        if constexpr (std::is_same_v<typename LayoutOf<L>::type, typename LayoutOf<B>::type>)
            return HB_OK;
        else
            return Serializable_<R>::SerializeLevel(static_cast<L*>(this), param);
    }
};
} // namespace Harbor::StdLib
