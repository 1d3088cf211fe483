// The process's module manager, on the shell's own settings, built-ins, bus and string table.
#include "modules/ModuleManager.h"

#include "AppSettings.h"
#include "bus/Client.h"
#include "bus/Framework.h"
#include "programfiles/ProgramFiles.h"
#include "strings/StringTable.h"

namespace Harbor_Base
{
namespace
{
// The framework pointer and the program folder are fixed here, once. The folder list and the
// configuration path are functions that read the settings at each call, so the one manager follows
// later changes to them.
ModuleEnvironment ShellEnvironment()
{
    ModuleEnvironment environment;
    environment.framework = &HB_Framework::Instance();
    environment.programFolder = Shared::Utils::ProgramFolder();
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
    environment.text = [](const wchar_t* name) { return HB_StringTable::Instance().GetStringOr(name); };
    return environment;
}
} // namespace

ModuleManager& ModuleManager::Instance()
{
    // Built on the first call, the only time ShellEnvironment runs; at process exit the destructor
    // unloads whatever modules are still loaded.
    static ModuleManager manager(ShellEnvironment());
    return manager;
}
} // namespace Harbor_Base
