/*
 * Moves settings structures to and from XML text for the tests, and supplies the scratch files
 * this needs. Reading wraps the body in a Test root, packs it in memory and lets the given
 * MetaClass fill the value. Writing takes the opposite path through a file in a ScratchFolder,
 * then strips the layout characters and the wrapper. A library Exception becomes a status when
 * reading, while a failed write throws.
 */
#include "SchemaXml.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <zlib.h>

#include "stdlib/Xml/Stream.h"

namespace SchemaTest
{
using Harbor::StdLib::Exception;
using Harbor::StdLib::Kind;
using Harbor::StdLib::Ref;
using Harbor::StdLib::SerializationOptions;
using Harbor::StdLib::Xml::Stream;

ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so none is added here. CreateDirectoryW
    // refuses a name that already exists, so an old folder is not reused.
    m_folder = std::wstring(temp) + L"hb_schema_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
               std::to_wstring(GetTickCount());
    if (!CreateDirectoryW(m_folder.c_str(), nullptr))
        throw std::runtime_error("cannot create the scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((m_folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring file = m_folder + L"\\" + found.cFileName;
            // DeleteFileW refuses read-only files, hence the reset. The search also yields "." and
            // "..", for which the delete simply fails.
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        } while (FindNextFileW(search, &found));
        // The search must be closed before RemoveDirectoryW, which also needs the folder to be
        // empty.
        FindClose(search);
    }
    RemoveDirectoryW(m_folder.c_str());
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write a test file");
}

std::wstring ProgramFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

namespace
{
// The text in the packed form, so that a document comes in without a file.
std::vector<unsigned char> Pack(const std::string& text)
{
    // The layout is "!CMP" at 0, text size at 4, packed size at 8 and zlib data from 12.
    // compressBound gives the worst case; compress then sets packedSize to the real size, so the
    // header and the final trim must come after it.
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> packed(12 + packedSize);
    compress(packed.data() + 12, &packedSize, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
    const std::uint32_t sizes[2] = {static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(packedSize)};
    std::copy_n("!CMP", 4, packed.begin());
    std::copy_n(reinterpret_cast<const unsigned char*>(sizes), sizeof sizes, packed.begin() + 4);
    packed.resize(12 + packedSize);
    return packed;
}

std::string Compact(const std::string& text)
{
    // Tabs and newlines inside values go too, while spaces stay.
    std::string result;
    for (char c : text)
        if (c != '\n' && c != '\t')
            result += c;
    return result;
}
} // namespace

HBSTATUS ReadElement(const std::string& body, const wchar_t* name, const Harbor::StdLib::MetaClass& type, void* value)
{
    try {
        Ref<Stream> root(new Stream(L"Test"));
        const std::vector<unsigned char> packed = Pack("<Test>" + body + "</Test>");
        root->LoadPacked(packed.data(), packed.size());
        type.Read(root.get(), SerializationOptions(name, Kind::Element), value);
        return HB_OK;
    } catch (const Exception& e) {
        return static_cast<HBSTATUS>(e.Code());
    }
}

std::string WriteElement(const wchar_t* name, const Harbor::StdLib::MetaClass& type, const void* value)
{
    ScratchFolder folder;
    Ref<Stream> root(new Stream(L"Test"));
    type.Write(root.get(), SerializationOptions(name, Kind::Element), value);
    const std::wstring path = folder.Path(L"written.xml");
    if (root->SaveFile(path) != HB_OK)
        throw std::runtime_error("cannot save a test document");
    std::string text = Compact(ReadFileBytes(path));
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Test>";
    const std::string tail = "</Test>";
    // An empty root is written self-closed and would fail the head check below.
    if (text == "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Test />")
        return "";
    if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + tail.size())
        throw std::runtime_error("unexpected document: " + text);
    // The head has 44 characters and the tail 7, so a text of 56 yields substr(44, 5).
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}
} // namespace SchemaTest
