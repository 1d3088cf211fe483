#include "building/LayoutFiles.h"

#include <shlwapi.h>

#include <cwchar>

namespace Harbor_Base
{
namespace
{
constexpr UINT LayoutsFolderString = 8;
} // namespace

bool LayoutFilePath(std::uint32_t number, const wchar_t* extension, wchar_t (&path)[MAX_PATH]) noexcept
{
    path[0] = L'\0';
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A cut-off program path would name another folder.
    if (length == 0 || length >= MAX_PATH || !PathRemoveFileSpecW(program))
        return false;
    const wchar_t* folder = nullptr;
    const int folderLength = LoadStringW(GetModuleHandleW(nullptr), LayoutsFolderString,
                                         reinterpret_cast<LPWSTR>(&folder), 0);
    if (folderLength <= 0 || !folder)
        return false;
    wchar_t folderName[MAX_PATH];
    if (folderLength >= MAX_PATH)
        return false;
    wmemcpy(folderName, folder, static_cast<size_t>(folderLength));
    folderName[folderLength] = L'\0';
    wchar_t name[32];
    if (swprintf(name, 32, L"%u.%ls", static_cast<unsigned>(number), extension ? extension : L"") < 0)
        return false;
    wchar_t layouts[MAX_PATH];
    if (!PathCombineW(layouts, program, folderName) || !PathCombineW(path, layouts, name))
    {
        path[0] = L'\0';
        return false;
    }
    return true;
}
} // namespace Harbor_Base
