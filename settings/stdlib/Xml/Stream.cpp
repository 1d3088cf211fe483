/*
 * Reads and writes XML through reference-counted streams, each bound to one element of a pugixml
 * document that they share. Reads by name move a cursor kept per child name, so repeated calls
 * step through the children of that name. Loading parses into a fresh document and swaps it in
 * only when its root name matches; saving goes through a temporary file. Before an element is
 * freed, the document's streams let go of it. Where both locks are held, the document's is taken
 * before the stream's.
 */
#include "stdlib/Xml/Stream.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "stdlib/Exception.h"
#include "stdlib/MetaClass.h"
#include "stdlib/Xml/PackedText.h"
#include "stdlib/Xml/StreamBuffer.h"
#include "stdlib/Xml/XmlName.h"

namespace Harbor::StdLib::Xml
{
namespace
{
// Freed stream memory, up to a bound; the list's header and links need no lock.
SLIST_HEADER g_freeStreams;
constexpr USHORT kMaxFreeStreams = 256;
} // namespace

namespace Detail
{
// The parsed document and every stream bound into it, so that removing an element can
// detach the streams and cursors that would otherwise point at freed nodes. The streams are
// linked through themselves: attaching and detaching one costs no allocation and no search.
struct Document
{
    pugi::xml_document xml;
    SpinLock lock; // guards the list of streams
    Stream* streams = nullptr;
    // Counts the changes of the element tree through any stream; never 0, so that 0 means
    // "not noted yet" to a stream.
    std::atomic<std::uint32_t> changes{1};

    // Called once a change is complete: a reader that noted the count in the middle of it
    // would otherwise keep what it saw then as the answer for the new count.
    void Changed() noexcept
    {
        // The count wraps from 0xFFFFFFFF to 0, which is replaced by 1. The release store pairs
        // with the acquire load in MayHaveChild, so a reader of the new count also sees what was
        // written before this call.
        std::uint32_t next = changes.load(std::memory_order_relaxed) + 1;
        changes.store(next != 0 ? next : 1, std::memory_order_release);
    }

    void Attach(Stream* stream) noexcept
    {
        SpinLockGuard guard(lock);
        stream->m_previous = nullptr;
        stream->m_next = streams;
        if (streams)
            streams->m_previous = stream;
        streams = stream;
    }

    // The stream must be in this list: a null m_previous is taken to mean the head, so detaching a
    // stream that was never attached would drop all the others from the list.
    void Detach(Stream* stream) noexcept
    {
        SpinLockGuard guard(lock);
        if (stream->m_previous)
            stream->m_previous->m_next = stream->m_next;
        else
            streams = stream->m_next;
        if (stream->m_next)
            stream->m_next->m_previous = stream->m_previous;
        stream->m_previous = stream->m_next = nullptr;
    }

    // Must run while the element is still linked, because the streams look at its parent and
    // siblings. A stream being destroyed meanwhile waits in Detach until the walk is over.
    void Removing(pugi::xml_node removed)
    {
        const pugi::xml_node parent = removed.parent();
        SpinLockGuard guard(lock);
        for (Stream* stream = streams; stream; stream = stream->m_next)
            stream->ForgetRemoved(removed, parent);
    }
};

// m_isSpilled is set only after the copy has succeeded, so running out of memory leaves the inline
// cursors in use.
void Cursors::Add(pugi::xml_node node)
{
    if (!m_isSpilled && m_count < kInline)
    {
        m_inline[m_count++] = node;
        return;
    }
    if (!m_isSpilled)
    {
        m_spilled.reserve(2 * kInline);
        m_spilled.assign(m_inline, m_inline + m_count);
        m_isSpilled = true;
    }
    m_spilled.push_back(node);
}

// Fills the gap with the last cursor: removing a from a, b, c leaves c, b. Once spilled, the
// cursors stay in the vector until Clear, however few remain.
void Cursors::Remove(pugi::xml_node* cursor) noexcept
{
    if (!m_isSpilled)
    {
        *cursor = m_inline[--m_count];
        return;
    }
    *cursor = m_spilled.back();
    m_spilled.pop_back();
}

void Cursors::Clear() noexcept
{
    m_count = 0;
    m_isSpilled = false;
    m_spilled.clear();
}
} // namespace Detail

namespace
{
// Inline rather than a library call: every cursor step compares with each cursor of the stream.
bool SameName(const wchar_t* left, const wchar_t* right) noexcept
{
    while (*left == *right)
    {
        if (!*left)
            return true;
        ++left;
        ++right;
    }
    return false;
}

// The node or its first following sibling of that name (as pugixml's named lookups, which
// compare through a library call for every node passed).
pugi::xml_node FirstNamed(pugi::xml_node node, const wchar_t* name) noexcept
{
    for (; node; node = node.next_sibling())
        if (SameName(node.name(), name))
            return node;
    return pugi::xml_node();
}

pugi::xml_attribute FindAttribute(pugi::xml_node element, const wchar_t* name) noexcept
{
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (SameName(attribute.name(), name))
            return attribute;
    return pugi::xml_attribute();
}

bool IsWithin(pugi::xml_node node, pugi::xml_node ancestor)
{
    for (; node; node = node.parent())
        if (node == ancestor)
            return true;
    return false;
}

// pugixml frees a removed element's subtree recursively; taking the subtree apart from its
// leaves upwards first keeps that to one level, however deep the document nests.
bool RemoveElement(pugi::xml_node parent, pugi::xml_node removed)
{
    // For an element A holding B and D, with C inside B, the order is D, C, B: the walk goes down
    // along last children, removes the leaf and resumes from its parent. It ends when A has no
    // children left; A itself goes below.
    for (pugi::xml_node node = removed; node != removed || node.first_child();)
    {
        if (const pugi::xml_node last = node.last_child())
        {
            node = last;
            continue;
        }
        pugi::xml_node up = node.parent();
        up.remove_child(node);
        node = up;
    }
    return parent.remove_child(removed);
}

// Reading: null pointers are invalid; an empty name finds nothing.
HBSTATUS CheckRead(const wchar_t* name, const void* out)
{
    if (!name || !out)
        return HB_INVALID;
    return *name ? HBSTATUS(HB_OK) : HBSTATUS(HB_NOTFOUND);
}

// Writing: null pointers are invalid; no element or attribute without a valid name is made.
HBSTATUS CheckWrite(const wchar_t* name, const void* text)
{
    if (!name || !text)
        return HB_INVALID;
    return IsXmlName(name) ? HBSTATUS(HB_OK) : HBSTATUS(HB_FAIL);
}

// The text is copied out of the document, so the buffer stays valid when the element is changed or
// removed later.
HBSTATUS HandOut(std::wstring text, IHBStreamBuffer** value)
{
    *value = new StreamBuffer(std::move(text));
    return HB_OK;
}

// Every interface operation answers a status code; nothing is thrown across the table.
template <class Operation>
HBSTATUS Guarded(Operation&& operation) noexcept
{
    try
    {
        return operation();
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

// pugixml output into a C file, remembering any short write.
class CheckedFileWriter final : public pugi::xml_writer
{
public:
    explicit CheckedFileWriter(FILE* file) : m_file(file) {}
    void write(const void* data, size_t size) override
    {
        if (std::fwrite(data, 1, size, m_file) != size)
            m_failed = true;
    }
    bool Failed() const { return m_failed; }

private:
    FILE* m_file;
    bool m_failed = false;
};

// A file that does not fit into memory cannot be read either; the file is closed on every way out.
std::vector<char> ReadWholeFile(const std::wstring& path)
{
    FILE* opened = nullptr;
    if (_wfopen_s(&opened, path.c_str(), L"rb") != 0 || !opened)
        throw Exception(HB_FAIL);
    const std::unique_ptr<FILE, int (*)(FILE*)> file(opened, &std::fclose);
    std::vector<char> data;
    char chunk[64 * 1024];
    size_t got;
    try
    {
        // fread answers 0 both at the end of the file and on an error; ferror below tells the two
        // apart.
        while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
            data.insert(data.end(), chunk, chunk + got);
    }
    catch (const std::bad_alloc&)
    {
        throw Exception(HB_FAIL);
    }
    catch (const std::length_error&)
    {
        throw Exception(HB_FAIL);
    }
    if (std::ferror(file.get()) != 0)
        throw Exception(HB_FAIL);
    return data;
}
} // namespace

HBSTATUS __cdecl StreamBuffer::GetBuffer(const wchar_t** text, uint32_t* length)
{
    if (!text)
        return HB_INVALID;
    *text = m_text.c_str();
    if (length)
        *length = static_cast<uint32_t>(m_text.size());
    return HB_OK;
}

void* Stream::operator new(std::size_t size)
{
    // Blocks from the heap and entries of the free list have this alignment, so a Stream must not
    // need more.
    static_assert(alignof(Stream) <= MEMORY_ALLOCATION_ALIGNMENT);
    if (size == sizeof(Stream))
        if (PSLIST_ENTRY block = InterlockedPopEntrySList(&g_freeStreams))
            return block;
    return ::operator new(size);
}

void Stream::operator delete(void* block, std::size_t size) noexcept
{
    if (size == sizeof(Stream) && QueryDepthSList(&g_freeStreams) < kMaxFreeStreams)
        InterlockedPushEntrySList(&g_freeStreams, static_cast<PSLIST_ENTRY>(block));
    else
        ::operator delete(block);
}

Stream::Stream(const std::wstring& rootName) : m_name(rootName)
{
    // The document stays local until its root element exists: if the constructor throws, the
    // destructor does not run, so nothing may be attached yet.
    auto document = std::make_shared<Detail::Document>();
    m_element = document->xml.append_child(rootName.c_str());
    if (!m_element)
        throw Exception(HB_FAIL);
    m_document = std::move(document);
    m_document->Attach(this);
}

Stream::Stream(std::shared_ptr<Detail::Document> document, pugi::xml_node element)
    : m_document(std::move(document)), m_element(element)
{
    m_document->Attach(this);
}

Stream::~Stream()
{
    m_document->Detach(this);
}

void Stream::ForgetRemoved(pugi::xml_node removed, pugi::xml_node parent)
{
    SpinLockGuard guard(m_lock);
    // The stream stands on the removed element or below it. The name is copied now because its
    // node is about to be freed. With a null m_element, later reads find nothing and later writes
    // fail.
    if (IsWithin(m_element, removed))
    {
        try
        {
            m_name = m_element.name();
        }
        catch (...)
        {
            // Without memory for the name, only a later load into this stream fails (8).
            m_name.clear();
        }
        m_element = pugi::xml_node();
        m_cursors.Clear();
        return;
    }
    if (m_element != parent)
        return;
    // A cursor on the removed element steps back, so the next read gets the element after it.
    for (pugi::xml_node* cursor = m_cursors.begin(); cursor != m_cursors.end();)
    {
        if (*cursor != removed)
        {
            ++cursor;
            continue;
        }
        // Among children a1, a2, a3 with the cursor on a2, removing a2 moves it to a1, and the
        // next read gives a3. If a1 is removed with the cursor on it, nothing precedes it, so the
        // cursor is dropped and the next read starts at a2.
        if (const pugi::xml_node previous = removed.previous_sibling(removed.name()))
        {
            *cursor = previous;
            ++cursor;
        }
        else
            m_cursors.Remove(cursor); // the last cursor moved here: look at this place again
    }
}

// A cursor stands on the child returned last for its name. For children a1, b1, a2, reads of a
// give a1, a2, nothing and then a1 again, while reads of b move a cursor of their own. The name
// must not be empty, because text nodes have empty names.
pugi::xml_node Stream::NextChild(const wchar_t* name)
{
    SpinLockGuard guard(m_lock);
    for (pugi::xml_node* cursor = m_cursors.begin(); cursor != m_cursors.end(); ++cursor)
    {
        if (!SameName(cursor->name(), name))
            continue;
        const pugi::xml_node next = FirstNamed(cursor->next_sibling(), name);
        if (next)
            *cursor = next;
        else
            m_cursors.Remove(cursor); // past the last: the next read starts again
        return next;
    }
    if (!MayHaveChild(name))
        return pugi::xml_node();
    const pugi::xml_node first = FirstNamed(m_element.first_child(), name);
    if (first)
        m_cursors.Add(first);
    return first;
}

namespace
{
// Initials whose codes differ by a multiple of 64 share a bit: z is 122 and the colon 58, and both
// give bit 58.
std::uint64_t InitialBit(const wchar_t* name) noexcept
{
    return std::uint64_t(1) << (static_cast<unsigned>(*name) % 64);
}
} // namespace

// A set bit means only that a child may have this name, so NextChild still has to look; a clear
// bit rules it out. The caller must hold m_lock, which guards the bits and the noted count.
bool Stream::MayHaveChild(const wchar_t* name)
{
    const std::uint32_t changes = m_document->changes.load(std::memory_order_acquire);
    if (m_initialsChangeCount != changes)
    {
        m_childInitials = 0;
        for (pugi::xml_node child = m_element.first_child(); child; child = child.next_sibling())
            if (const wchar_t* childName = child.name(); *childName)
                m_childInitials |= InitialBit(childName);
        m_initialsChangeCount = changes;
    }
    return (m_childInitials & InitialBit(name)) != 0;
}

// Recognises this class by the address of its virtual table, the first word of the object, and
// learns that address from a probe made on the first call. If the probe cannot be made, the
// address stays null for the rest of the process and every stream gets null here.
Stream* Stream::OwnStream(IHBStream* stream) noexcept
{
    static const void* const table = []() -> const void* {
        try
        {
            Ref<Stream> probe(new Stream(L"probe"));
            return *reinterpret_cast<const void* const*>(static_cast<IHBStream*>(probe.get()));
        }
        catch (...)
        {
            return nullptr;
        }
    }();
    if (!stream || !table || *reinterpret_cast<const void* const*>(stream) != table)
        return nullptr;
    return static_cast<Stream*>(stream);
}

// The pointer leads into the document and is valid only until the attribute or its element is
// changed or removed; GetAttribute hands out a copy.
const wchar_t* Stream::LendAttribute(const wchar_t* name) const
{
    if (!name || !*name)
        return nullptr;
    const pugi::xml_attribute attribute = FindAttribute(m_element, name);
    return attribute ? attribute.value() : nullptr;
}

// Moves the same cursor as GetValue and OpenChild, so mixed calls continue one sequence. Null
// means no child was found; a child without text gives an empty text.
const wchar_t* Stream::LendValue(const wchar_t* name)
{
    if (!name || !*name)
        return nullptr;
    const pugi::xml_node child = NextChild(name);
    return child ? child.child_value() : nullptr;
}

HBSTATUS __cdecl Stream::GetAttribute(const wchar_t* name, IHBStreamBuffer** value)
{
    return Guarded([&]() -> HBSTATUS {
        if (const HBSTATUS status = CheckRead(name, value); status != HB_OK)
            return status;
        const pugi::xml_attribute attribute = FindAttribute(m_element, name);
        if (!attribute)
            return HB_NOTFOUND;
        return HandOut(attribute.value(), value);
    });
}

HBSTATUS __cdecl Stream::SetAttribute(const wchar_t* name, const wchar_t* text)
{
    return Guarded([&]() -> HBSTATUS {
        if (const HBSTATUS status = CheckWrite(name, text); status != HB_OK)
            return status;
        pugi::xml_attribute attribute = m_element.attribute(name);
        if (!attribute)
            attribute = m_element.append_attribute(name);
        return attribute && attribute.set_value(text) ? HB_OK : HB_FAIL;
    });
}

HBSTATUS __cdecl Stream::GetValue(const wchar_t* name, IHBStreamBuffer** value)
{
    return Guarded([&]() -> HBSTATUS {
        if (const HBSTATUS status = CheckRead(name, value); status != HB_OK)
            return status;
        const pugi::xml_node child = NextChild(name);
        if (!child)
            return HB_NOTFOUND;
        return HandOut(child.child_value(), value);
    });
}

HBSTATUS __cdecl Stream::AddValue(const wchar_t* name, const wchar_t* text)
{
    return Guarded([&]() -> HBSTATUS {
        if (const HBSTATUS status = CheckWrite(name, text); status != HB_OK)
            return status;
        pugi::xml_node child = m_element.append_child(name);
        if (!child)
            return HB_FAIL;
        pugi::xml_node content = child.append_child(pugi::node_pcdata);
        if (!content || !content.set_value(text))
        {
            m_element.remove_child(child);
            return HB_FAIL;
        }
        m_document->Changed();
        return HB_OK;
    });
}

HBSTATUS __cdecl Stream::OpenChild(const wchar_t* name, IHBStream** child)
{
    return Guarded([&]() -> HBSTATUS {
        if (const HBSTATUS status = CheckRead(name, child); status != HB_OK)
            return status;
        const pugi::xml_node element = NextChild(name);
        if (!element)
            return HB_NOTFOUND;
        *child = new Stream(m_document, element);
        return HB_OK;
    });
}

HBSTATUS __cdecl Stream::CreateChild(const wchar_t* name, IHBStream** child)
{
    return Guarded([&]() -> HBSTATUS {
        if (const HBSTATUS status = CheckWrite(name, child); status != HB_OK)
            return status;
        const pugi::xml_node element = m_element.append_child(name);
        if (!element)
            return HB_FAIL;
        try
        {
            *child = new Stream(m_document, element);
        }
        catch (...)
        {
            // Without a stream the caller could not reach the new element, so it is taken out
            // again before Guarded turns the exception into a status.
            m_element.remove_child(element);
            throw;
        }
        m_document->Changed();
        return HB_OK;
    });
}

HBSTATUS __cdecl Stream::Delete()
{
    return Guarded([&]() -> HBSTATUS {
        // A separate handle is needed because Removing sets this stream's m_element to null. A
        // stream whose element is already gone answers HB_FAIL.
        const pugi::xml_node removed = m_element;
        pugi::xml_node parent = removed.parent();
        if (!removed || !parent)
            return HB_FAIL;
        m_document->Changed();
        m_document->Removing(removed);
        if (!RemoveElement(parent, removed))
            return HB_FAIL;
        // Gives up a reference on success only, and comes last because it may free this stream.
        Release();
        return HB_OK;
    });
}

// The checks come first and nothing after them throws, so a refused document leaves the stream as
// it was. Other streams stay bound to the old document and keep it alive.
void Stream::Adopt(std::shared_ptr<Detail::Document> document)
{
    const pugi::xml_node top = document->xml.first_child();
    // Exactly one top-level node is accepted. parse_default drops the declaration and comments, so
    // a file that has them still passes.
    if (!top || top.next_sibling() || top.type() != pugi::node_element || std::wcscmp(Name(), top.name()) != 0)
        throw Exception(HB_INVALID);
    // Both document locks are taken and released before m_lock, because Removing locks the
    // document first and then each stream.
    m_document->Detach(this);
    document->Attach(this);
    SpinLockGuard guard(m_lock);
    m_document = std::move(document);
    m_element = top;
    // Cursors and initials of the old contents would outlive them.
    m_cursors.Clear();
    // A new document counts from 1 again, so a stream that had noted 1 for the old one would take
    // its old initials as current.
    m_initialsChangeCount = 0;
}

void Stream::ParseInto(const void* text, std::size_t size)
{
    auto document = std::make_shared<Detail::Document>();
    if (!document->xml.load_buffer(text, size, pugi::parse_default, pugi::encoding_auto))
        throw Exception(HB_FAIL);
    Adopt(std::move(document));
}

void Stream::LoadFile(const std::wstring& path)
{
    const std::vector<char> data = ReadWholeFile(path);
    ParseInto(data.data(), data.size());
}

// Data without the mark is ignored and the stream keeps its contents; marked data that is damaged
// throws.
void Stream::LoadPacked(const void* data, std::size_t size)
{
    if (!HasPackedMagic(data, size))
        return;
    const std::vector<char> text = InflatePackedText(data, size);
    ParseInto(text.data(), text.size());
}

// A resource that is missing or cannot be loaded leaves the stream unchanged. Its memory belongs
// to the module, so nothing is freed here.
void Stream::LoadResource(HMODULE module, HRSRC resource)
{
    if (!resource)
        return;
    const HGLOBAL loaded = ::LoadResource(module, resource);
    if (!loaded)
        return;
    const void* data = LockResource(loaded);
    if (!data)
        return;
    LoadPacked(data, SizeofResource(module, resource));
}

HBSTATUS Stream::SaveFile(const std::wstring& path) const
{
    return Guarded([&]() -> HBSTATUS {
        if (!m_element)
            return HB_FAIL;
        // Process 4242 saving a.xml first writes a.xml.4242.saving in the same folder, so the move
        // stays on one volume and a failed write leaves the old file in place.
        const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".saving";
        FILE* file = nullptr;
        if (const errno_t error = _wfopen_s(&file, temporary.c_str(), L"wb"); error != 0 || !file)
            return error != 0 ? static_cast<HBSTATUS>(error) : HBSTATUS(HB_FAIL);

        CheckedFileWriter writer(file);
        pugi::xml_document declaration;
        pugi::xml_node node = declaration.append_child(pugi::node_declaration);
        node.append_attribute(L"version").set_value(L"1.0");
        node.append_attribute(L"encoding").set_value(L"UTF-8");
        declaration.save(writer, L"\t", pugi::format_default, pugi::encoding_utf8);
        m_element.print(writer, L"\t", pugi::format_default, pugi::encoding_utf8);

        // Buffered data may fail to be written as late as the flush or the close, so both results
        // count. The file must be closed before it is moved or deleted.
        const bool flushed = std::fflush(file) == 0;
        const bool closed = std::fclose(file) == 0;
        if (writer.Failed() || !flushed || !closed ||
            !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        {
            DeleteFileW(temporary.c_str());
            return HB_FAIL;
        }
        return HB_OK;
    });
}
} // namespace Harbor::StdLib::Xml
