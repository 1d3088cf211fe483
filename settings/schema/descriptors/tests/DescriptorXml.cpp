/*
 * Turns test XML into streams, and stream contents back into text that can be compared. Expected
 * and written documents both pass through CanonicalDocument, so differences of indentation drop
 * out and only content and order count.
 */
#include "DescriptorXml.h"

#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "TestSupport.h"

namespace DescriptorXml
{
namespace
{
std::wstring CanonicalDocument(const std::string& utf8)
{
    pugi::xml_document document;
    if (!document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8))
        throw std::runtime_error("test XML does not parse");
    std::wostringstream out;
    for (pugi::xml_node child : document.document_element().children())
        child.print(out, L"", pugi::format_raw);
    return out.str();
}
} // namespace

Ref<IHBStream> ParseRoot(const std::string& children)
{
    return Ref<IHBStream>(TestSupport::Parse("<Root>" + children + "</Root>", L"Root"));
}

std::wstring Written(const std::function<void(IHBStream*)>& write)
{
    // Saved needs the concrete type, so the plain pointer is kept beside the reference.
    auto* stream = new TestSupport::Stream(L"Root");
    Ref<IHBStream> root(stream);
    write(root.get());
    return CanonicalDocument(TestSupport::Saved(*stream));
}

std::wstring Canonical(const std::string& children)
{
    return CanonicalDocument("<Root>" + children + "</Root>");
}
} // namespace DescriptorXml
