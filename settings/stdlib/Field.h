#pragma once
// Fields: a mandatory member (Field) and a member with a default (FieldEx).
#include <type_traits>

#include "stdlib/LayoutBase.h"
#include "stdlib/ValueTraits.h"

namespace Harbor::StdLib
{
template <class T, class M>
class Field : public FieldBase
{
public:
    Field(std::wstring name, Kind kind, M T::*member, const MetaClass& type)
        : FieldBase(std::move(name), kind, type), m_member(member)
    {
    }

    // Every failure passes up unchanged.
    void Read(IHBStream* stream, void* object) const override { Type().Read(stream, *this, &Member(object)); }
    void Write(IHBStream* stream, const void* object) const override { Type().Write(stream, *this, &Member(object)); }
    bool Equal(const void* left, const void* right) const override { return ValuesEqual(Member(left), Member(right)); }
    void Assign(void* target, const void* source) const override { AssignValue(Member(target), Member(source)); }

protected:
    M& Member(void* object) const { return static_cast<T*>(object)->*m_member; }
    const M& Member(const void* object) const { return static_cast<const T*>(object)->*m_member; }

private:
    M T::*m_member;
};

// D is the stored default: a value of M, or for structures a pointer to a static default
// object (so that objects holding handles are never copied).
template <class T, class M, class D>
class FieldEx final : public Field<T, M>
{
    static_assert(!std::is_array_v<M>, "array members have no default");
    static_assert(std::is_same_v<D, M> || std::is_same_v<D, const M*>);

public:
    FieldEx(std::wstring name, Kind kind, M T::*member, const MetaClass& type, D defaultValue)
        : Field<T, M>(std::move(name), kind, member, type), m_default(std::move(defaultValue))
    {
    }

    // Any Exception (absent, bad text, a mandatory value missing deeper down) gives the default.
    void Read(IHBStream* stream, void* object) const override
    {
        try
        {
            if (this->Type().ReadIfPresent(stream, *this, &this->Member(object)))
                return;
        }
        catch (const Exception&)
        {
        }
        AssignValue(this->Member(object), Default());
    }

    // A member equal to its default is left out.
    void Write(IHBStream* stream, const void* object) const override
    {
        if (!ValuesEqual(this->Member(object), Default()))
            Field<T, M>::Write(stream, object);
    }

    const M& Default() const
    {
        if constexpr (std::is_pointer_v<D> && !std::is_pointer_v<M>)
            return *m_default;
        else
            return m_default;
    }

private:
    D m_default;
};
} // namespace Harbor::StdLib
