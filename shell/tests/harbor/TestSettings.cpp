#include "TestSettings.h"

#include "HarborProcess.h"
#include "SettingsFiles.h"
#include "stdlib/MetaClass_Struct.h"

#include <windows.h>

namespace HarborTest
{
namespace
{
const Harbor::StdLib::MetaClass& Root()
{
    return Harbor::StdLib::MetaClass_Struct<HB_GlobalAppSettings>::Instance();
}

HMODULE ProgramResources()
{
    static HMODULE program =
        LoadLibraryExW((ProgramFolder() + L"harbor.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return program;
}
} // namespace

std::wstring WriteLayoutFile(const std::wstring& name, const std::function<void(HB_GlobalAppSettings&)>& change)
{
    HB_GlobalAppSettings settings;
    if (LoadSettingsFromResource(ProgramResources(), &settings, Root()) != HB_OK)
        return {};
    settings.GUIParams.AllowMultipleInstances = true;
    settings.GUIParams.configuration = L"HarborTest." + name;
    change(settings);
    const std::wstring folder = ProgramFolder() + L"layouts";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = name + L".xml";
    if (SaveSettingsToFile(folder + L"\\" + file, &settings, Root()) != HB_OK)
        return {};
    return file;
}

bool CopySplashPictureToLayouts()
{
    HMODULE program = ProgramResources();
    HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(1001), L"PNG");
    HGLOBAL loaded = resource ? LoadResource(program, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return false;
    const std::wstring folder = ProgramFolder() + L"layouts";
    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE file = CreateFileW((folder + L"\\1001.png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const DWORD size = SizeofResource(program, resource);
    const bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}
} // namespace HarborTest
