/*
 * Makes layout files from the default settings that harbor.exe carries as a resource. The settings
 * are loaded into memory, given a configuration name for the test, passed to the test's callback
 * and saved as XML under layouts; an empty file name tells the caller that loading or saving
 * failed. The functions that add strings, set the main window or drop pictures are edits for that
 * callback, while CopyPictureToLayouts works on files alone.
 */
#include "TestSettings.h"

#include "HarborProcess.h"
#include "SettingsFiles.h"
#include "descriptors/AppLayout.h"
#include "descriptors/ResourceDescriptors.h"
#include "stdlib/MetaClass_Struct.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace HarborTest
{
namespace
{
const Harbor::StdLib::MetaClass& Root()
{
    return Harbor::StdLib::MetaClass_Struct<HB_GlobalAppSettings>::Instance();
}

// Mapped once per folder, for the test program's life.
HMODULE ProgramResources(const std::wstring& harborFolder)
{
    static std::map<std::wstring, HMODULE> loaded;
    // A new folder gets a null entry here. If the load fails the entry stays null, so the next
    // call tries again.
    HMODULE& program = loaded[harborFolder];
    // Mapped as data, the program can be searched for resources without any of its code running.
    if (!program)
        program = LoadLibraryExW((harborFolder + L"harbor.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return program;
}

HMODULE ProgramResources()
{
    return ProgramResources(ProgramFolder());
}
} // namespace

std::wstring WriteLayoutFile(const std::wstring& name, const std::function<void(HB_GlobalAppSettings&)>& change)
{
    return WriteLayoutFileFor(ProgramFolder(), name, change);
}

std::wstring WriteLayoutFileFor(const std::wstring& harborFolder, const std::wstring& name,
                                const std::function<void(HB_GlobalAppSettings&)>& change)
{
    HB_GlobalAppSettings settings;
    if (LoadSettingsFromResource(ProgramResources(harborFolder), &settings, Root()) != HB_OK)
        return {};
    // Both values are set before `change` runs, so a test can still override them.
    settings.GUIParams.AllowMultipleInstances = true;
    settings.GUIParams.configuration = L"HarborTest." + name;
    change(settings);
    // The name may lead through folders inside layouts.
    const std::wstring file = name + L".xml";
    const std::filesystem::path path = std::filesystem::path(harborFolder) / L"layouts" / file;
    std::error_code error;
    // For the name "a\b" this makes layouts\a, and layouts itself on a first run. An existing
    // folder is no error, and this overload reports failure without throwing.
    std::filesystem::create_directories(path.parent_path(), error);
    if (SaveSettingsToFile(path.wstring(), &settings, Root()) != HB_OK)
        return {};
    return file;
}

// Appends to the first set with the namespace, or adds a set when none has it. An id already there
// isn't replaced: a second item joins it.
void AddString(HB_GlobalAppSettings& settings, const std::wstring& nameSpace, const std::wstring& id,
               const std::wstring& text)
{
    HB_StringItem item;
    item.id = id;
    item.Expression = text;
    for (HB_StringSet_Settings& set : settings.Strings)
        if (set.Namespace == nameSpace)
        {
            set.strings.push_back(item);
            return;
        }
    settings.Strings.push_back({nameSpace, {item}});
}

void SetTestMainWindow(HB_GlobalAppSettings& settings, const std::wstring& name, bool mdi, int width, int height)
{
    HB_GUISettings& gui = settings.GUIParams;
    gui.mdiMode = mdi;
    gui.MainFrameClass.name = L"HarborTest " + name;
    // HarborProcess::WaitForWindow passes over hidden windows, so a test that waits for the main
    // window needs WS_VISIBLE.
    gui.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    gui.Left = 0;
    gui.Top = 0;
    gui.Width = width;
    gui.Height = height;
}

void DropPictures(HB_AppLayout& layout)
{
    auto& resources = layout.Resources;
    // The list holds raw pointers, so erasing an entry wouldn't free its descriptor. Deleting
    // inside the predicate works because remove_if calls it exactly once for each element; a null
    // entry fails both casts and stays.
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [](HB_Resource_Descriptor* resource) {
                                       const bool picture = dynamic_cast<HB_ImageResource_Descriptor*>(resource) ||
                                                            dynamic_cast<HB_IconResource_Descriptor*>(resource);
                                       if (picture)
                                           delete resource;
                                       return picture;
                                   }),
                    resources.end());
}

bool CopyPictureToLayouts(unsigned id)
{
    HMODULE program = ProgramResources();
    HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(id), L"PNG");
    HGLOBAL loaded = resource ? LoadResource(program, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return false;
    const std::wstring folder = ProgramFolder() + L"layouts";
    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE file = CreateFileW((folder + L"\\" + std::to_wstring(id) + L".png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const DWORD size = SizeofResource(program, resource);
    // A short write counts as a failure. The resource's memory belongs to the mapped module and
    // isn't freed here.
    const bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}
} // namespace HarborTest
