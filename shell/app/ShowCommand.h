#pragma once
// How the main window is first shown, from the settings' window style.
#include <windows.h>

#include <cstdint>

namespace Harbor_Base
{
// Hidden without WS_VISIBLE; otherwise normal, maximised with WS_MAXIMIZE, minimised with
// WS_MINIMIZE (which wins).
constexpr int ShowCommandFromStyle(std::uint32_t style) noexcept
{
    if (!(style & WS_VISIBLE))
        return SW_HIDE;
    if (style & WS_MINIMIZE)
        return SW_SHOWMINIMIZED;
    if (style & WS_MAXIMIZE)
        return SW_SHOWMAXIMIZED;
    return SW_SHOWNORMAL;
}
} // namespace Harbor_Base
