#include "DescriptorXml.h"

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "stdlib/Xml/Stream.h"

namespace DescriptorXml
{
namespace
{
void PutLittleEndian32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The packed form that the stream loads from memory.
std::string Pack(const std::string& text)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    packed.resize(size);
    std::string out = "!CMP";
    PutLittleEndian32(out, static_cast<std::uint32_t>(text.size()));
    PutLittleEndian32(out, static_cast<std::uint32_t>(packed.size()));
    return out + packed;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb"))
    {
        char chunk[4096];
        for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, got);
        fclose(file);
    }
    return bytes;
}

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
    auto* stream = new Harbor::StdLib::Xml::Stream(L"Root");
    Ref<IHBStream> root(stream);
    const std::string packed = Pack("<Root>" + children + "</Root>");
    stream->LoadPacked(packed.data(), packed.size());
    return root;
}

std::wstring Written(const std::function<void(IHBStream*)>& write)
{
    auto* stream = new Harbor::StdLib::Xml::Stream(L"Root");
    Ref<IHBStream> root(stream);
    write(root.get());
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"hbd", 0, path);
    const HBSTATUS saved = stream->SaveFile(path);
    const std::string bytes = ReadFileBytes(path);
    DeleteFileW(path);
    if (saved != HB_OK)
        throw std::runtime_error("cannot save the written stream");
    return CanonicalDocument(bytes);
}

std::wstring Canonical(const std::string& children)
{
    return CanonicalDocument("<Root>" + children + "</Root>");
}
} // namespace DescriptorXml
