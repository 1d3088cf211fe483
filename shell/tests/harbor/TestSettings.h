#pragma once
// Layout files for tests: the embedded default settings of harbor.exe, changed by the test and
// written into the layouts folder beside the program, where -l finds them.
#include "AppSettings.h"

#include <functional>
#include <string>

namespace HarborTest
{
// Writes layouts\<name>.xml from the embedded default after `change`; answers the file name
// (the value for -l). Every file allows several instances and has a mutex name of its own, so
// that tests may run side by side.
std::wstring WriteLayoutFile(const std::wstring& name, const std::function<void(HB_GlobalAppSettings&)>& change);
// The same for the harbor.exe in `harborFolder` (with a trailing backslash).
std::wstring WriteLayoutFileFor(const std::wstring& harborFolder, const std::wstring& name,
                                const std::function<void(HB_GlobalAppSettings&)>& change);

// Adds the string "<nameSpace>.<id>" to the settings' string sets.
void AddString(HB_GlobalAppSettings& settings, const std::wstring& nameSpace, const std::wstring& id,
               const std::wstring& text);

// A visible main window of the class "HarborTest <name>", MDI or SDI, at the top left of the
// screen with the size.
void SetTestMainWindow(HB_GlobalAppSettings& settings, const std::wstring& name, bool mdi, int width, int height);

// Drops the layouts' image and icon resources: pictures read from files would need the files
// beside a layout given with -l.
void DropPictureResources(HB_GlobalAppSettings& settings);

// Copies the program's splash picture (PNG resource 1001) to layouts\1001.png, where a run with
// -l looks for it.
bool CopySplashPictureToLayouts();
} // namespace HarborTest
