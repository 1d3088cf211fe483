/*
 * Recognises packed text by its leading mark and inflates it with zlib, checking the sizes in the
 * header before the output buffer is allocated.
 */
#include "stdlib/Xml/PackedText.h"

#include <harbor/HBStatus.h>
#include <zlib.h>

#include <cstring>

#include "stdlib/Exception.h"

namespace Harbor::StdLib::Xml
{
namespace
{
std::uint32_t ReadLittleEndian32(const unsigned char* p)
{
    // The hexadecimal bytes 10 02 00 00 give 0x210, which is 528.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
} // namespace

bool HasPackedMagic(const void* data, std::size_t size) noexcept
{
    return data && size >= 4 && std::memcmp(data, "!CMP", 4) == 0;
}

std::vector<char> InflatePackedText(const void* data, std::size_t size)
{
    if (!HasPackedMagic(data, size) || size < kPackedHeaderSize)
        throw Exception(HB_BADTEXT);
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::uint32_t plainSize = ReadLittleEndian32(bytes + 4);
    const std::uint32_t packedSize = ReadLittleEndian32(bytes + 8);
    // The size is at least kPackedHeaderSize here, so the subtraction cannot wrap. Extra bytes
    // after the packed data are accepted.
    if (packedSize > size - kPackedHeaderSize || plainSize > kMaxPlainSize)
        throw Exception(HB_BADTEXT);

    std::vector<char> plain(std::size_t(plainSize) + 2, '\0');
    uLongf produced = plainSize;
    const int rc = uncompress(reinterpret_cast<Bytef*>(plain.data()), &produced, bytes + kPackedHeaderSize, packedSize);
    // A complete stream shorter than the header states still gives Z_OK, so the count is compared
    // too.
    if (rc != Z_OK || produced != plainSize)
        throw Exception(HB_BADTEXT);
    plain.resize(plainSize);
    return plain;
}
} // namespace Harbor::StdLib::Xml
