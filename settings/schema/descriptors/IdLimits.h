#pragma once
// Ids that the Win32 API takes in 16 bits: resource ids (MAKEINTRESOURCE) and command ids
// (the low word of WM_COMMAND). Settings that give larger ones are refused when read, so that
// they cannot be truncated into another id or read as a resource name pointer later.
#include <cstdint>

namespace Harbor::Schema
{
constexpr std::uint32_t MaxWin32Id = 0xFFFF;

constexpr bool IsWin32Id(std::uint32_t id) { return id <= MaxWin32Id; }
constexpr bool IsWin32Id(std::int32_t id) { return id >= 0 && static_cast<std::uint32_t>(id) <= MaxWin32Id; }
} // namespace Harbor::Schema
