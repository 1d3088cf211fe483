#pragma once
// Files of the layouts folder beside the program, where a layout named on the command line
// brings its own pictures.
#include <windows.h>

#include <cstdint>

namespace Harbor_Base
{
// path: the program's folder joined with the program's string resource 8 ("layouts") and the
// file "<number>.<extension>"; false (path empty) when a part is missing or the path does not
// fit MAX_PATH characters.
bool LayoutFilePath(std::uint32_t number, const wchar_t* extension, wchar_t (&path)[MAX_PATH]) noexcept;
} // namespace Harbor_Base
