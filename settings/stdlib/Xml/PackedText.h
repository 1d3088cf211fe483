#pragma once
// The packed form of embedded settings text: "!CMP", plain size and packed size (unsigned
// 32-bit little-endian each), then a zlib stream of packed size bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Harbor::StdLib::Xml
{
constexpr std::size_t kPackedHeaderSize = 12;
// Far above any settings text; guards the allocation against a forged plain size.
constexpr std::uint32_t kMaxPlainSize = 64u * 1024u * 1024u;

bool HasPackedMagic(const void* data, std::size_t size) noexcept;

// The plain text. Throws 16 when the header does not fit the data, the plain size is above
// kMaxPlainSize, or the data does not inflate to exactly the plain size.
std::vector<char> InflatePackedText(const void* data, std::size_t size);
} // namespace Harbor::StdLib::Xml
