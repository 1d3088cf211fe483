#pragma once
// The settings' list of module folders and file patterns: "modules(*.hbm)", several entries one
// after another, optionally separated by ";".
#include <string>
#include <vector>

namespace Harbor_Base
{
struct ModuleFolder
{
    std::wstring folder;    // everything before the opening parenthesis, blanks included
    std::wstring pattern;   // what the parentheses hold
};

// Every "folder(pattern)" in order, where neither part is empty or holds a parenthesis; text
// that does not take that form is skipped.
std::vector<ModuleFolder> ParsePluginsDirs(const std::wstring& text);
} // namespace Harbor_Base
