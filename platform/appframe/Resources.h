#pragma once
// Resources of the current module state, and the framework's own texts.
#include <windows.h>

#include <string>

namespace AppFrame
{
// Where resources are looked up: the calling thread's module state's resources.
HINSTANCE ResourceHandle() noexcept;
// A string resource; empty when there is none.
std::wstring LoadResourceString(UINT id);
// The framework's texts: the resource when the program has one, else the built-in English text
// (kIdleMessageId "Ready", kCommandFailedId "Command failed.").
std::wstring FrameworkString(UINT id);
// A message box with a framework text, owned by the thread's main window.
int MessageBoxForId(UINT id, UINT type = MB_OK | MB_ICONEXCLAMATION);
} // namespace AppFrame
