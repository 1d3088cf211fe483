#pragma once
// Type descriptors: one static instance per described type reads and writes values of that
// type through the stream of one XML element. Failures are thrown as Exception.
#include <harbor/HBStream.h>

#include <string>
#include <utility>

#include "stdlib/Exception.h"
#include "stdlib/SerializationOptions.h"

namespace Harbor::StdLib
{
class MetaClass
{
public:
    virtual void Read(IHBStream* parent, const SerializationOptions& options, void* value) const = 0;
    virtual void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const = 0;

    // As Read, but a value whose attribute or element is absent answers false instead of
    // throwing 3 (the value is then untouched); every other failure is thrown as by Read.
    // Defaults and list ends are the common case of a settings file, and a thrown exception
    // costs far more than reading a value.
    virtual bool ReadIfPresent(IHBStream* parent, const SerializationOptions& options, void* value) const
    {
        try
        {
            Read(parent, options, value);
            return true;
        }
        catch (const Exception& e)
        {
            if (e.Code() == HB_NOTFOUND)
                return false;
            throw;
        }
    }

protected:
    MetaClass() = default;
    ~MetaClass() = default;
    MetaClass(const MetaClass&) = delete;
    MetaClass& operator=(const MetaClass&) = delete;
};

// The descriptor of a member type (primitives, enumerations, structures with a layout, owned
// and polymorphic pointers); containers need an item name and are given explicitly.
template <class T>
const MetaClass& DescriptorOf();

// Holds one reference to a stream or buffer and releases it on every way out.
template <class T>
class Ref
{
public:
    Ref() = default;
    explicit Ref(T* adopted) noexcept : m_object(adopted) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    ~Ref() { Reset(); }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    // For an "out" argument; drops what is held first.
    T** out() noexcept
    {
        Reset();
        return &m_object;
    }
    void Reset() noexcept
    {
        if (m_object)
            std::exchange(m_object, nullptr)->Release();
    }

private:
    T* m_object = nullptr;
};

// The element a value is read from: the named child (first alternative present) or, for an
// empty name, the parent itself. Throws 15 for kind attribute, 3 when absent.
Ref<IHBStream> OpenFieldChild(const SerializationOptions& options, IHBStream* parent);
// The same, but absent gives an empty reference.
Ref<IHBStream> FindFieldChild(const SerializationOptions& options, IHBStream* parent);
// The element a value is written into: a new child of the first alternative, or the parent.
Ref<IHBStream> CreateFieldChild(const SerializationOptions& options, IHBStream* parent);
// The text of the attribute or child element; 3 when absent, 15 for another kind.
Ref<IHBStreamBuffer> ReadFieldText(const SerializationOptions& options, IHBStream* parent);
// The same, but absent gives an empty reference.
Ref<IHBStreamBuffer> FindFieldText(const SerializationOptions& options, IHBStream* parent);
void WriteFieldText(const SerializationOptions& options, IHBStream* parent, const std::wstring& text);

// Throws the status when it is not 0.
inline void Check(HBSTATUS status)
{
    if (status != HB_OK)
        throw Exception(static_cast<std::int32_t>(status));
}
} // namespace Harbor::StdLib
