// The process's module manager, on the shell's own settings, built-ins, bus and string table.
#include "modules/ModuleManager.h"

#include "AppSettings.h"
#include "bus/Client.h"
#include "bus/Framework.h"
#include "strings/StringTable.h"

namespace Harbor_Base
{
namespace
{
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    const std::size_t slash = folder.find_last_of(L"\\/");
    folder.resize(slash == std::wstring::npos ? 0 : slash);
    return folder;
}

ModuleEnvironment ShellEnvironment()
{
    ModuleEnvironment environment;
    environment.framework = &HB_Framework::Instance();
    environment.programFolder = ProgramFolder();
    environment.pluginsDirs = [] { return HB_GlobalAppSettings::Instance().PluginsDirs; };
    environment.configurationPath = [] {
        wchar_t path[MAX_PATH];
        GetSettingsFilePath(HB_GlobalAppSettings::Instance().SettingsFile.c_str(), path);
        return std::wstring(path);
    };
    environment.signalShutdown = [] {
        std::uint32_t moduleShutdown = 0;
        FireOnSignal(&moduleShutdown);
    };
    environment.text = [](const wchar_t* name) {
        const std::shared_ptr<std::wstring> text = HB_StringTable::Instance().GetString(name);
        return text ? *text : std::wstring();
    };
    return environment;
}
} // namespace

ModuleManager& ModuleManager::Instance()
{
    static ModuleManager manager(ShellEnvironment());
    return manager;
}
} // namespace Harbor_Base
