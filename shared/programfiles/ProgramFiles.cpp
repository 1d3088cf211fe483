/*
 * Loads strings from the running executable's resources and builds paths beside it. LayoutFilePath
 * joins the ProgramFolder result, a folder name read through ResourceString and the caller's
 * value. Failures come back as an empty string, so callers test for emptiness.
 */
#include "programfiles/ProgramFiles.h"

#include <windows.h>
#include <shlwapi.h>

namespace Shared::Utils
{
std::wstring ResourceString(unsigned id)
{
    const wchar_t* text = nullptr;
    // With a zero buffer size LoadStringW hands out a pointer into the resource itself.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means a cut-off path, so the buffer doubles, from 260
        // to 520 and so on. A failed call gives 0 and ends the loop with an empty path.
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !PathRemoveFileSpecW(path))
        return {};
    return path;
}

std::wstring LayoutFilePath(const std::wstring& value)
{
    const std::wstring program = ProgramFolder();
    const std::wstring layouts = ResourceString(kLayoutsFolderId);
    // PathCombineW expects parts of at most MAX_PATH characters; the program's folder already
    // fits, having come from a buffer of that size.
    if (program.empty() || layouts.empty() || value.empty() || layouts.size() >= MAX_PATH || value.size() >= MAX_PATH)
        return {};
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    if (!PathCombineW(folder, program.c_str(), layouts.c_str()) || !PathCombineW(path, folder, value.c_str()))
        return {};
    return path;
}

bool IsExistingFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace Shared::Utils
