#pragma once
// One element of a parsed XML document behind IHBStream. A root stream owns a new document
// and can load it from a file or from a packed resource and save it; child streams share the
// document, which lives as long as any stream of it.
#include <harbor/HBStream.h>
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stdlib/DynObject.h"
#include "stdlib/Xml/SpinLock.h"

namespace Harbor::StdLib::Xml
{
namespace Detail
{
struct Document;

// The cursors of one stream, one per name read. An element's few names fit in place, so
// opening a child costs no allocation; more spill into a vector. Order is not kept.
class Cursors
{
public:
    pugi::xml_node* begin() noexcept { return m_isSpilled ? m_spilled.data() : m_inline; }
    pugi::xml_node* end() noexcept { return m_isSpilled ? m_spilled.data() + m_spilled.size() : m_inline + m_count; }
    void Add(pugi::xml_node node);
    // Replaces the cursor by the last one; the caller looks at the same position again.
    void Remove(pugi::xml_node* cursor) noexcept;
    void Clear() noexcept;

private:
    static constexpr std::size_t kInline = 8;
    pugi::xml_node m_inline[kInline];
    std::size_t m_count = 0;
    // Once spilled, the cursors stay in the vector until cleared, also when it runs empty: a
    // pass over them must not find its end moved into the other storage.
    bool m_isSpilled = false;
    std::vector<pugi::xml_node> m_spilled;
};
} // namespace Detail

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

    // Streams are made and freed once per element read; their memory is kept for the next.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

private:
    friend struct Detail::Document;

    Stream(std::shared_ptr<Detail::Document> document, pugi::xml_node element);
    ~Stream() override;

    void Adopt(std::shared_ptr<Detail::Document> document);
    void ParseInto(const void* text, std::size_t size);
    pugi::xml_node NextChild(const wchar_t* name);
    bool MayHaveChild(const wchar_t* name);
    void ForgetRemoved(pugi::xml_node removed, pugi::xml_node parent);

    // The element's name: its own while bound, else the copy kept when it was removed.
    const wchar_t* Name() const noexcept { return m_element ? m_element.name() : m_name.c_str(); }

    std::shared_ptr<Detail::Document> m_document;
    pugi::xml_node m_element;
    // Set for a root stream, and for a child whose element was removed; a child bound to its
    // element reads the name from there, so opening one copies no text.
    std::wstring m_name;
    SpinLock m_lock; // guards the cursors
    // The document's list of its streams, guarded by the document's lock.
    Stream* m_previous = nullptr;
    Stream* m_next = nullptr;
    // Per name read, the child last returned; the node's own name is the key, so reading needs
    // no text of its own. A name without an entry starts again with its first child.
    Detail::Cursors m_cursors;
    // One bit per initial (modulo 64) of the element's child names, valid while the document's
    // change count is the one noted: most optional values are absent, and this answers for
    // them without a pass over the children. Guarded by the lock, as the cursors.
    std::uint64_t m_childInitials = 0;
    std::uint32_t m_initialsChangeCount = 0;
};
} // namespace Harbor::StdLib::Xml
