#pragma once
// The themed frame look: the window's border drawn in the current theme's frame colour.
#include <windows.h>

namespace Toolkit::Detail
{
void ThemeFrame(HWND frame);
void UnthemeFrame(HWND frame) noexcept;
bool IsFrameThemed(HWND frame) noexcept;
} // namespace Toolkit::Detail
