#pragma once
// The program's own texts and the files it finds beside itself.
#include <string>

namespace Harbor_Base
{
// String resources of the program.
constexpr unsigned kHelpTextId = 1;
constexpr unsigned kHelpCaptionId = 2;
constexpr unsigned kLayoutsFolderId = 8; // "layouts"

// The program's string resource, or an empty text.
std::wstring ResourceString(unsigned id);
// The folder of the running program's file, without a trailing backslash.
std::wstring ProgramFolder();
// The program's folder, the layouts folder and the layout option's value, each joined by the
// system's rule (an absolute value replaces what stands before it); empty when it does not fit.
std::wstring LayoutFilePath(const std::wstring& value);
// The path names an existing file, not a folder.
bool IsExistingFile(const std::wstring& path);
} // namespace Harbor_Base
