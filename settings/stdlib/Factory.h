#pragma once
// Creates the members of a polymorphic family by key and gives the key of an object's class.
// A family's factory derives from Factory and registers its classes in its constructor:
//
//     struct HB_Control_Descriptor_Factory : Factory<HB_Control_Descriptor, HB_Control_Descriptor_Selector>
//     {
//         HB_Control_Descriptor_Factory() { Register<HB_Button_Descriptor>(xtpControlButton); ... }
//     };
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

#include "stdlib/MetaClass.h"

namespace Harbor::StdLib
{
template <class T, class S>
class Factory
{
public:
    using Root = T;
    using Selector = S;
    using Creator = T* (*)();

    virtual ~Factory() = default;

    // The first registration of a key or of a class wins.
    void Register(std::int32_t key, Creator creator, const char* identity)
    {
        m_creators.emplace(key, creator);
        m_keys.emplace(identity, key);
    }
    template <class C>
    void Register(std::int32_t key)
    {
        Register(key, []() -> T* { return new C(); }, typeid(C).name());
    }

    // A new object of the key's class; 8 when no creator is registered.
    T* Create(std::int32_t key) const
    {
        const auto found = m_creators.find(key);
        if (found == m_creators.end() || !found->second)
            throw Exception(HB_INVALID);
        return found->second();
    }

    // The key of the object's run-time class; 8 when the class is not registered.
    std::int32_t KeyOf(const T& object) const
    {
        const auto found = m_keys.find(typeid(object).name());
        if (found == m_keys.end())
            throw Exception(HB_INVALID);
        return found->second;
    }

protected:
    Factory() = default;

private:
    std::map<std::int32_t, Creator> m_creators;
    std::map<std::string, std::int32_t> m_keys;
};

// The one instance of a family's factory, built on first use.
template <class F>
const F& FactoryInstance()
{
    static const F factory;
    return factory;
}
} // namespace Harbor::StdLib
