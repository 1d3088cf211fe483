#pragma once
// One element of a parsed XML document behind IHBStream. A root stream owns a new document
// and can load it from a file or from a packed resource and save it; child streams share the
// document, which lives as long as any stream of it.
#include <harbor/HBStream.h>
#include <pugixml.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stdlib/DynObject.h"

namespace Harbor::StdLib::Xml
{
namespace Detail
{
struct Document;
}

class Stream final : public DynObject<IHBStream>
{
public:
    // Root stream: a new document holding one element of that name. Throws 65535.
    explicit Stream(const std::wstring& rootName);

    HBSTATUS __cdecl GetAttribute(const wchar_t* name, IHBStreamBuffer** value) override;
    HBSTATUS __cdecl SetAttribute(const wchar_t* name, const wchar_t* text) override;
    HBSTATUS __cdecl GetValue(const wchar_t* name, IHBStreamBuffer** value) override;
    HBSTATUS __cdecl AddValue(const wchar_t* name, const wchar_t* text) override;
    HBSTATUS __cdecl OpenChild(const wchar_t* name, IHBStream** child) override;
    HBSTATUS __cdecl CreateChild(const wchar_t* name, IHBStream** child) override;
    HBSTATUS __cdecl Delete() override;

    // Replaces the document by the parsed file. Throws 65535 (cannot open or parse) or 8 (not
    // exactly one top-level element of this stream's name); on failure the stream is unchanged.
    void LoadFile(const std::wstring& path);

    // Writes the declaration and this element, UTF-8, one tab per level, through a temporary
    // file beside the target that replaces it only when complete. 0, the error of opening the
    // temporary file, or 65535 when writing, closing or replacing failed.
    HBSTATUS SaveFile(const std::wstring& path) const;

    // Replaces the document by packed settings text ("!CMP", plain size, packed size, zlib data).
    // A resource that cannot be loaded, or data without the magic, changes nothing. Throws 16
    // (bad header or data that does not inflate to the plain size), 65535 or 8 as LoadFile.
    void LoadResource(HMODULE module, HRSRC resource);
    void LoadPacked(const void* data, std::size_t size);

    // The stream itself when it is one of this class, else null. Safe for any implementation
    // of the table, also one written in C without run-time type information: only the table
    // pointer, the first word of every such object, is compared.
    static Stream* OwnStream(IHBStream* stream) noexcept;

    // For the library's own readers: the text that GetAttribute or GetValue would hand out
    // (GetValue's cursor step included), lent in place until the document changes, without a
    // buffer of its own; null where GetAttribute or GetValue would give no text.
    const wchar_t* LendAttribute(const wchar_t* name) const;
    const wchar_t* LendValue(const wchar_t* name);

private:
    friend struct Detail::Document;

    Stream(std::shared_ptr<Detail::Document> document, pugi::xml_node element);
    ~Stream() override;

    void Adopt(std::shared_ptr<Detail::Document> document);
    void ParseInto(const void* text, std::size_t size);
    pugi::xml_node NextChild(const wchar_t* name);
    void ForgetRemoved(pugi::xml_node removed, pugi::xml_node parent);

    std::shared_ptr<Detail::Document> m_document;
    pugi::xml_node m_element;
    std::wstring m_name;
    CRITICAL_SECTION m_lock;
    // Per name read, the child last returned; the node's own name is the key, so reading needs
    // no text of its own. A name without an entry starts again with its first child.
    std::vector<pugi::xml_node> m_cursors;
};
} // namespace Harbor::StdLib::Xml
