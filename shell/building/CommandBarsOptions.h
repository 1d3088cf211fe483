#pragma once
// The settings' command-bar options handed to the kit, and the default skin file's path.
#include <string>

struct HB_CommandBarsOptions;
class CXTPCommandBarsOptions;

namespace Harbor_Base
{
// Every option of the settings to the kit's option of the same meaning: the fixed options, the
// hidden and used command sets (entries already in the kit's sets and absent from the settings
// stay), the keyboard-cue display last.
void ApplyCommandBarsOptions(const HB_CommandBarsOptions& settings, CXTPCommandBarsOptions& options);

// The themes folder (ending in a backslash) followed directly by "default.theme".
std::wstring DefaultThemeFilePath(const std::wstring& themesFolder);
} // namespace Harbor_Base
