#include "modules/PluginsDirs.h"

namespace Harbor_Base
{
// Equivalent to searching repeatedly for "(([^()]+)\(([^()]+)\);?)". Scanned by hand, without
// backtracking: every start between two parentheses leads to the same parenthesis, so a failed
// start lets the search go on after it. (A library regex would also recurse per character.)
std::vector<ModuleFolder> ParsePluginsDirs(const std::wstring& text)
{
    std::vector<ModuleFolder> folders;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t open = text.find_first_of(L"()", start);
        if (open == std::wstring::npos)
            break;
        if (text[open] != L'(' || open == start)
        {
            start = open + 1;
            continue;
        }
        const std::size_t close = text.find_first_of(L"()", open + 1);
        if (close == std::wstring::npos)
            break;
        if (text[close] != L')' || close == open + 1)
        {
            // "((" or "()": no match can start before this parenthesis, nor at the opening one.
            start = open + 1;
            continue;
        }
        folders.push_back({text.substr(start, open - start), text.substr(open + 1, close - open - 1)});
        start = close + 1;
        if (start < text.size() && text[start] == L';')
            ++start;
    }
    return folders;
}
} // namespace Harbor_Base
