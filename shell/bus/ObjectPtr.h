#pragma once
// An owning pointer to a reference-counted object of the module boundary.
#include <utility>

namespace Harbor_Base
{
template <class T>
class ObjectPtr
{
public:
    ObjectPtr() noexcept = default;
    // Takes over the reference the caller holds.
    explicit ObjectPtr(T* object) noexcept : m_object(object) {}
    ObjectPtr(const ObjectPtr& other) noexcept : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ObjectPtr(ObjectPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ObjectPtr& operator=(ObjectPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~ObjectPtr() { Reset(); }

    void Reset() noexcept
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }
    // Releases what is held and hands out the slot for an out argument.
    T** Receive() noexcept
    {
        Reset();
        return &m_object;
    }
    T* Get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};
} // namespace Harbor_Base
