/*
 * Finds the monitor for a window, point or rectangle and returns its full or work area in
 * virtual-screen coordinates, which can be negative on a monitor left of or above the primary one.
 * Every overload goes through AreaOf.
 */
#include "toolkit/MultiMonitor.h"

namespace
{
RECT AreaOf(HMONITOR monitor, bool work) noexcept
{
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in.
    info.cbSize = sizeof(info);
    if (monitor && GetMonitorInfoW(monitor, &info))
        return work ? info.rcWork : info.rcMonitor;
    // No monitor known: the primary screen.
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // If this call fails, the full screen size set above remains the answer.
    if (work)
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    return screen;
}
} // namespace

RECT CXTPMultiMonitor::GetScreenArea(HWND window) noexcept
{
    return AreaOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), false);
}

RECT CXTPMultiMonitor::GetScreenArea(POINT point) noexcept
{
    return AreaOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), false);
}

RECT CXTPMultiMonitor::GetScreenArea(const RECT& rect) noexcept
{
    return AreaOf(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), false);
}

RECT CXTPMultiMonitor::GetWorkArea(HWND window) noexcept
{
    return AreaOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), true);
}

RECT CXTPMultiMonitor::GetWorkArea(POINT point) noexcept
{
    return AreaOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), true);
}
