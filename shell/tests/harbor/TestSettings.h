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

// Pictures from files (-l) need the files: without them the layout's bars go without pictures.
void DropPictures(HB_AppLayout& layout);

// Copies the program's PNG resource `id` to layouts\<id>.png, where a run with -l looks for the
// pictures of the layouts' resources.
bool CopyPictureToLayouts(unsigned id);
// The splash picture (PNG resource 1001).
inline bool CopySplashPictureToLayouts()
{
    return CopyPictureToLayouts(1001);
}
} // namespace HarborTest
