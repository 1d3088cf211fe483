#pragma once
// A structure's fields in XML order; every field binds one member to its name, kind and
// type descriptor.
#include <memory>
#include <vector>

#include "stdlib/MetaClass.h"

namespace Harbor::StdLib
{
class FieldBase : public SerializationOptions
{
public:
    FieldBase(std::wstring name, Kind kind, const MetaClass& type) : SerializationOptions(std::move(name), kind), m_type(type) {}
    virtual ~FieldBase() = default;
    FieldBase(const FieldBase&) = delete;
    FieldBase& operator=(const FieldBase&) = delete;

    // The whole structure is passed; the field finds its member in it.
    virtual void Read(IHBStream* stream, void* object) const = 0;
    virtual void Write(IHBStream* stream, const void* object) const = 0;
    // The member compared and copied between two structures (defaults of structure members).
    virtual bool Equal(const void* left, const void* right) const = 0;
    virtual void Assign(void* target, const void* source) const = 0;

    const MetaClass& Type() const { return m_type; }

private:
    const MetaClass& m_type;
};

class LayoutBase
{
public:
    static constexpr Kind Attribute = Kind::Attribute;
    static constexpr Kind Element = Kind::Element;

    LayoutBase() = default;
    virtual ~LayoutBase() = default;
    LayoutBase(const LayoutBase&) = delete;
    LayoutBase& operator=(const LayoutBase&) = delete;

    void ReadFields(IHBStream* element, void* object) const
    {
        for (const auto& field : m_fields)
            field->Read(element, object);
    }
    void WriteFields(IHBStream* element, const void* object) const
    {
        for (const auto& field : m_fields)
            field->Write(element, object);
    }
    bool Equal(const void* left, const void* right) const
    {
        for (const auto& field : m_fields)
            if (!field->Equal(left, right))
                return false;
        return true;
    }
    void Assign(void* target, const void* source) const
    {
        for (const auto& field : m_fields)
            field->Assign(target, source);
    }

protected:
    void Append(std::unique_ptr<FieldBase> field) { m_fields.push_back(std::move(field)); }

private:
    std::vector<std::unique_ptr<FieldBase>> m_fields;
};
} // namespace Harbor::StdLib
