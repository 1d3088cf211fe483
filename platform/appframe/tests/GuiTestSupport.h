#pragma once
// What the window tests share: the framework started once for the process, message pumping
// until a condition holds, and raw windows of a plain test class.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace AppFrameTest
{
// Dispatches this thread's messages (and runs the application's idle time when asked) until the
// condition holds or the time is up; answers the condition. WM_QUIT is swallowed.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20),
               bool idle = false);
// Dispatches what is there now, then gives idle time once.
void PumpPending(bool idle = true);

// A plain window class of the test program (system procedure), for raw child windows.
const wchar_t* PlainClass();
HWND MakePlainWindow(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW);

std::wstring ClassNameOf(HWND window);

// How many internal checks of wx failed so far (a test that triggers one has a fault).
int FailedChecks();

// A screenshot of the whole screen as seen from inside Wine, saved as PNG under build/screenshots.
bool SaveScreenshot(const wchar_t* name);
} // namespace AppFrameTest
