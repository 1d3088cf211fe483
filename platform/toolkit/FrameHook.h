#pragma once
// The Office 2007 frame of a window that carries command bars: a switch that the frame's look
// follows (a frame border in the theme's colour around the client area).
#include <windows.h>

class CXTPCommandBars;

class CXTPCommandBarsFrameHook
{
public:
    CXTPCommandBarsFrameHook() = default;
    virtual ~CXTPCommandBarsFrameHook();
    CXTPCommandBarsFrameHook(const CXTPCommandBarsFrameHook&) = delete;
    CXTPCommandBarsFrameHook& operator=(const CXTPCommandBarsFrameHook&) = delete;

    // With command bars: the frame of their site is drawn themed. Null: the frame is plain again.
    void EnableOffice2007Frame(CXTPCommandBars* commandBars);
    // The same for a window given directly (null: off).
    void EnableOffice2007Frame(HWND site);
    BOOL IsFrameHooked() const noexcept { return m_site != nullptr; }
    HWND GetSite() const noexcept { return m_site; }

private:
    HWND m_site = nullptr;
};
