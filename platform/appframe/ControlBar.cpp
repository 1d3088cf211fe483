/*
 * Default behaviour of a bar with its own window; without one it counts as hidden.
 */
#include "appframe/ControlBar.h"

namespace AppFrame
{
BOOL ControlBar::IsBarVisible() const
{
    const HWND window = GetBarWindow();
    // Reads the bar's own style bit, which stays set while the parent frame is hidden, where
    // IsWindowVisible would answer false.
    return window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ControlBar::PlaceBar(const RECT& rect)
{
    if (const HWND window = GetBarWindow())
        SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace AppFrame
