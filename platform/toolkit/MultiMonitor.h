#pragma once
// The screen areas of the monitors: the whole monitor or its work area (without the task bar)
// that a window, a point or a rectangle is on (the nearest monitor when it is on none).
#include <windows.h>

class CXTPMultiMonitor
{
public:
    static RECT GetScreenArea(HWND window) noexcept;
    static RECT GetScreenArea(POINT point) noexcept;
    static RECT GetScreenArea(const RECT& rect) noexcept;
    static RECT GetWorkArea(HWND window) noexcept;
    static RECT GetWorkArea(POINT point) noexcept;
};
