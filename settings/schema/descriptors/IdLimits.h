#pragma once
// Ids that the Win32 API takes in 16 bits: resource ids (MAKEINTRESOURCE) and command ids
// (the low word of WM_COMMAND). Settings that give larger ones are refused when read, so that
// they cannot be truncated into another id or read as a resource name pointer later.
#include <harbor/HBStream.h>

#include <cstdint>

namespace Harbor::Schema
{
constexpr std::uint32_t MaxWin32Id = 0xFFFF;

constexpr bool IsWin32Id(std::uint32_t id) { return id <= MaxWin32Id; }
constexpr bool IsWin32Id(std::int32_t id) { return id >= 0 && static_cast<std::uint32_t>(id) <= MaxWin32Id; }

// The result of a Serialize: a read that succeeded with ids that do not fit is refused with 8.
inline HBSTATUS RefuseUnfitIds(HBSTATUS status, const HBConfigParam* param, bool idsFit)
{
    if (status == HB_OK && param->mode == HB_CONFIG_READ && !idsFit)
        return HB_INVALID;
    return status;
}
} // namespace Harbor::Schema
