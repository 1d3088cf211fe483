#pragma once
// Documents in and out of streams for the tests: text in, text out, temporary files.
#include <windows.h>

#include <string>
#include <vector>

#include "stdlib/Exception.h"
#include "stdlib/Xml/Stream.h"

namespace TestSupport
{
using Harbor::StdLib::Xml::Stream;

// A folder of its own under the temporary folder, removed with its files at the end.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);

// UTF-8 XML text: "!CMP", plain size, packed size, zlib data.
std::string Pack(const std::string& text);
std::string Pack(const std::string& text, std::uint32_t plainSize, std::uint32_t packedSize);

// A root stream of that name loaded from UTF-8 text; the caller releases it.
Stream* Parse(const std::string& utf8, const std::wstring& rootName);
// The file that SaveFile writes for the stream.
std::string Saved(const Stream& stream);

// What a saved document holds inside its top-level element.
std::string Inner(const std::string& saved);

std::wstring Text(IHBStreamBuffer* buffer); // releases the buffer

// 0, or the code of the Exception that the call threw.
template <class Call>
int StatusOf(Call&& call)
{
    try
    {
        call();
        return 0;
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        return e.Code();
    }
}
std::string Utf8(const std::wstring& text);
} // namespace TestSupport
