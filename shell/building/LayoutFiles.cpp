/*
 * Forms "<number>.<extension>", has the program-files helper turn it into a full path and copies
 * that into the caller's buffer, which is left empty on failure.
 */
#include "building/LayoutFiles.h"

#include "programfiles/ProgramFiles.h"

#include <cwchar>

namespace Harbor_Base
{
bool LayoutFilePath(std::uint32_t number, const wchar_t* extension, wchar_t (&path)[MAX_PATH]) noexcept
{
    path[0] = L'\0';
    try
    {
        wchar_t name[32];
        if (swprintf(name, 32, L"%u.%ls", static_cast<unsigned>(number), extension ? extension : L"") < 0)
            return false;
        const std::wstring file = Shared::Utils::LayoutFilePath(name);
        // The limit leaves room for the terminator copied below: with MAX_PATH at 260, 259
        // characters fit and 260 do not.
        if (file.empty() || file.size() >= MAX_PATH)
            return false;
        wmemcpy(path, file.c_str(), file.size() + 1);
        return true;
    }
    catch (...) // out of memory: no path
    {
        path[0] = L'\0';
        return false;
    }
}
} // namespace Harbor_Base
