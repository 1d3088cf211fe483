#pragma once
// XML text in and out of streams for the descriptor tests, and one-item reads and writes.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "stdlib/Reflection.h"

namespace DescriptorXml
{
using Harbor::StdLib::Ref;

// A root element "Root" holding the given UTF-8 elements.
Ref<IHBStream> ParseRoot(const std::string& children);

// What the writer puts into a fresh "Root", saved to a file and read back, as canonical text.
std::wstring Written(const std::function<void(IHBStream*)>& write);

// The children of "Root" in one canonical form: no indentation, attributes as written.
std::wstring Canonical(const std::string& children);

inline Harbor::StdLib::SerializationOptions Item(const wchar_t* name)
{
    return Harbor::StdLib::SerializationOptions(name, Harbor::StdLib::Kind::Element);
}

// Reads the first element `name` of the children through the pointer descriptor of P; throws
// the library's exception on failure.
template <class P>
std::unique_ptr<std::remove_pointer_t<P>> Read(const std::string& children, const wchar_t* name)
{
    Ref<IHBStream> root = ParseRoot(children);
    P object = nullptr;
    Harbor::StdLib::DescriptorOf<P>().Read(root.get(), Item(name), &object);
    return std::unique_ptr<std::remove_pointer_t<P>>(object);
}

// The status of reading that element: 0 when it reads.
template <class P>
std::int32_t ReadStatus(const std::string& children, const wchar_t* name)
{
    try
    {
        Read<P>(children, name);
        return 0;
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        return e.Code();
    }
}

template <class P>
std::wstring Write(P object, const wchar_t* name)
{
    return Written([&](IHBStream* root) { Harbor::StdLib::DescriptorOf<P>().Write(root, Item(name), &object); });
}
} // namespace DescriptorXml
