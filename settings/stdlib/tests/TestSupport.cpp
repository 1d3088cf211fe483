/*
 * Carries XML text into streams and back out for the tests. Parse packs the text in memory and
 * loads it through LoadPacked, so reading needs no file; Saved goes through SaveFile into a folder
 * that is gone on return. Inner cuts out the part of a saved text that can be wrapped in a new
 * root and parsed again.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace TestSupport
{
TempFolder::TempFolder()
{
    static int counter = 0;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id keeps test programs running side by side apart, the counter the folders of
    // one process.
    m_path = std::wstring(base) + L"hb_stdlib_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // With an error code, a file still held open does not make the destructor throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadBytes(const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return std::string();
    std::string bytes;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

namespace
{
void PutLittleEndian32(std::string& out, std::uint32_t value)
{
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Deflate(const std::string& text)
{
    // An upper bound; compress replaces it by the real length, to which the text is then cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    packed.resize(size);
    return packed;
}
} // namespace

// Both sizes go into the header unchecked, so a test can state sizes that do not match the data.
std::string Pack(const std::string& text, std::uint32_t plainSize, std::uint32_t packedSize)
{
    std::string out = "!CMP";
    PutLittleEndian32(out, plainSize);
    PutLittleEndian32(out, packedSize);
    return out + Deflate(text);
}

std::string Pack(const std::string& text)
{
    const std::string packed = Deflate(text);
    return Pack(text, static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(packed.size()));
}

Stream* Parse(const std::string& utf8, const std::wstring& rootName)
{
    auto* stream = new Stream(rootName);
    try
    {
        const std::string packed = Pack(utf8);
        stream->LoadPacked(packed.data(), packed.size());
    }
    catch (...)
    {
        // The destructor is private, so a stream that failed to load is given up by Release.
        stream->Release();
        throw;
    }
    return stream;
}

std::string Saved(const Stream& stream)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"saved.xml");
    EXPECT_EQ(HB_OK, stream.SaveFile(path));
    return ReadBytes(path);
}

std::string Inner(const std::string& saved)
{
    const size_t top = saved.find('<', saved.find("?>"));
    const size_t begin = saved.find('>', top) + 1;
    const size_t end = saved.rfind("</");
    // A root written as <Root /> has no closing tag, so the result is empty.
    return begin < end && end != std::string::npos ? saved.substr(begin, end - begin) : std::string();
}

std::wstring Text(IHBStreamBuffer* buffer)
{
    if (!buffer)
        return L"<null>";
    const wchar_t* text = nullptr;
    buffer->GetBuffer(&text, nullptr);
    // Copied before the Release, which may end the text's life.
    std::wstring copy = text ? text : L"";
    buffer->Release();
    return copy;
}

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}
} // namespace TestSupport
