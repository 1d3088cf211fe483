/*
 * Lists the dump files in a folder and checks one by reading its raw bytes. The check goes from
 * the header to the stream directory, then to each stream's extent, and last to the required
 * types. It stops at the first fault and names it in the result.
 */
#include "Minidump.h"

#include <windows.h>

#include <dbghelp.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace HarborTesting
{
std::vector<std::wstring> DumpFiles(const std::wstring& folder)
{
    std::vector<std::wstring> dumps;
    // The order is whatever the file system gives, and a missing folder throws.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == L".dmp")
            dumps.push_back(entry.path().filename().wstring());
    return dumps;
}

testing::AssertionResult IsCompleteMinidump(const std::wstring& path)
{
    std::ifstream file(fs::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 32 || bytes.compare(0, 4, "MDMP") != 0)
        return testing::AssertionFailure() << "no MDMP header in " << bytes.size() << " bytes";
    // Copied out because an offset need not be aligned; callers check the range first.
    const auto word = [&](std::size_t at) {
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    const std::uint32_t streams = word(8);
    const std::uint32_t directory = word(12);
    // Summed in 64 bits so that large values cannot wrap. Entries take 12 bytes: type, size,
    // offset.
    if (directory + std::uint64_t(streams) * 12 > bytes.size())
        return testing::AssertionFailure() << "stream directory outside the file";
    std::set<std::uint32_t> present;
    for (std::uint32_t i = 0; i < streams; ++i)
    {
        const std::size_t entry = directory + i * 12;
        const std::uint32_t size = word(entry + 4);
        if (std::uint64_t(word(entry + 8)) + size > bytes.size())
            return testing::AssertionFailure() << "stream " << i << " cut off";
        // An empty stream counts as missing.
        if (size > 0)
            present.insert(word(entry));
    }
    for (const std::uint32_t type : {ThreadListStream, ModuleListStream, ExceptionStream})
        if (!present.count(type))
            return testing::AssertionFailure() << "stream type " << type << " missing in " << bytes.size() << " bytes";
    return testing::AssertionSuccess();
}
} // namespace HarborTesting
