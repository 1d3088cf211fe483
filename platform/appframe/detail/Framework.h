#pragma once
// The framework's start and end on the GUI thread, and its message loop (defined with wx).
#include <windows.h>

namespace AppFrame
{
class WinApp;
}

namespace AppFrame::Detail
{
// Nested starts count; the last end ends it. False when the framework cannot start.
bool StartFramework(HINSTANCE instance) noexcept;
void EndFramework() noexcept;

// Runs the loop until WM_QUIT; answers its code.
int RunMessageLoop(WinApp& app);

// How many internal checks of wx failed since the start (they are logged, never shown).
int FailedChecks() noexcept;
} // namespace AppFrame::Detail
