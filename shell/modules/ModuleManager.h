#pragma once
// Finds the module files named by the settings, loads them through the module contract, starts
// their items in four phases, reads and writes the modules' configuration file, shuts the items
// down and unloads the modules.
//
// No lock: every operation runs on one thread (the GUI thread, or the service's thread).
#include <harbor/HBModule.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace Harbor_Base
{
class ModuleFramework;

// What the manager takes from the rest of the shell.
struct ModuleEnvironment
{
    IHBFramework* framework = nullptr;   // each module gets its own view of it
    std::wstring programFolder;          // the folders of PluginsDirs are relative to it
    std::function<std::wstring()> pluginsDirs;
    std::function<std::wstring()> configurationPath;   // asked again before every load and save
    std::function<void()> signalShutdown;              // "BuiltIn::OnSignal" with code 0
    std::function<std::wstring(const wchar_t*)> text;  // a named text of the string table
};

class ModuleManager
{
public:
    // More items than this are not asked for: a module answering an absurd count is cut off.
    static constexpr std::uint32_t kMaxItems = 4096;

    struct ItemRecord
    {
        IHBModuleItem* item;            // one reference held
        const HBModuleItemInfo* info;   // owned by the module
        bool failed;
    };

    // One loaded module file: one load of the library and one reference to the module object.
    class ModuleRecord
    {
    public:
        ModuleRecord(std::wstring path, HMODULE library, IHBFramework* framework);
        ~ModuleRecord();   // leftovers taken off the bus, items released, module released, library freed
        ModuleRecord(const ModuleRecord&) = delete;
        ModuleRecord& operator=(const ModuleRecord&) = delete;

        std::wstring path;
        HMODULE library;
        HB_QueryModuleProc entry = nullptr;
        IHBModule* module = nullptr;
        const HBModuleInfo* info = nullptr;
        std::list<ItemRecord> items;   // highest index first
        std::unique_ptr<ModuleFramework> framework;   // the module's view of the bus
    };

    // The process's manager, on the shell's settings, built-ins, bus and string table.
    static ModuleManager& Instance();

    explicit ModuleManager(ModuleEnvironment environment);
    ~ModuleManager();   // unloads whatever is still loaded
    ModuleManager(const ModuleManager&) = delete;
    ModuleManager& operator=(const ModuleManager&) = delete;

    void LoadModules(IHBNotificationSink* sink);
    void FindModuleFiles(const std::wstring& folder, const std::wstring& pattern, IHBNotificationSink* sink);
    // A file that fails any step is dropped without a message.
    void LoadModuleFile(const std::wstring& path);
    void StartModules(IHBNotificationSink* sink);
    void NotifyModulesShutdown(IHBNotificationSink* sink);
    void UnloadModules(IHBNotificationSink* sink);

    // Writes every module's and item's configuration. Elements of modules that are not loaded
    // this time are kept; the file is replaced only by a complete new one. 0 when the file was
    // written, or deleted because nothing was left to write; otherwise the failure.
    HBSTATUS SaveModuleConfiguration();

    void UpdateConfigurationPath();
    const std::wstring& ConfigurationPath() const { return m_configurationPath; }

    // Newest module first; for the settings dialog.
    const std::list<ModuleRecord>& Modules() const { return m_modules; }

private:
    std::wstring Text(const wchar_t* name) const;
    enum class Phase
    {
        Initialize,
        SetupDependencies,
        PostInitialize,
    };
    void RunPhase(Phase phase, IHBNotificationSink* sink);
    void LoadItemConfigurations(IHBNotificationSink* sink);
    void RemoveFailed(IHBNotificationSink* sink);

    ModuleEnvironment m_environment;
    std::wstring m_configurationPath;
    std::list<ModuleRecord> m_modules;   // newest first
};
} // namespace Harbor_Base
