#pragma once
// The program's own texts and the files it finds beside itself.
#include <string>

namespace Shared::Utils
{
// String resources of the program.
constexpr unsigned kHelpTextId = 1;
constexpr unsigned kHelpCaptionId = 2;
constexpr unsigned kLayoutsFolderId = 8; // "layouts"

// The program's string resource, or an empty text.
std::wstring ResourceString(unsigned id);
// The running program's file, whatever its length.
std::wstring ProgramPath();
// The folder of the running program's file, without a trailing backslash; empty when the
// program's path does not fit MAX_PATH characters (a cut-off path would name another folder).
std::wstring ProgramFolder();
// The program's folder, the layouts folder and the value, each joined by the system's rule (an
// absolute value replaces what stands before it); empty when a part is missing or it does not fit.
std::wstring LayoutFilePath(const std::wstring& value);
// The path names an existing file, not a folder.
bool IsExistingFile(const std::wstring& path);
} // namespace Shared::Utils
