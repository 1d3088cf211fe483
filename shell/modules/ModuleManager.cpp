/*
 * Loads module libraries, takes their items through the start-up phases, saves their configuration
 * and unloads them. LoadModules puts a record for each usable file into m_modules; StartModules
 * then runs the phases over that list and drops the items that failed. NotifyModulesShutdown
 * belongs before UnloadModules, which releases items without calling their Shutdown. Records and
 * items are inserted at the front, so walking backwards gives load order and walking forwards the
 * reverse. SaveModuleConfiguration needs the modules still loaded, since they write their own
 * elements.
 */
#include "modules/ModuleManager.h"

#include "modules/ConfigurationFile.h"
#include "modules/ElementName.h"
#include "modules/ModuleFramework.h"
#include "modules/PluginsDirs.h"

#include "stdlib/Exception.h"

#include <harbor/HBStream.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>

namespace Harbor_Base
{
namespace
{
using Harbor::StdLib::Xml::Stream;

// The text is not copied, so the pointer may be used only while the record exists.
const wchar_t* DisplayName(const ModuleManager::ModuleRecord& record)
{
    return record.info->displayName ? record.info->displayName : L"";
}

// The element of that name below `parent` when there is one, else a new empty "Fake" element.
Ref<IHBStream> ElementOrFake(IHBStream& parent, const wchar_t* name)
{
    // Saving uses MakeElementName too, so what was written for a name is found again. A "Fake"
    // element is not attached to `parent`; it spares the caller a null check.
    Ref<IHBStream> element;
    if (parent.OpenChild(MakeElementName(name).c_str(), element.out()) == HB_OK && element)
        return element;
    return Ref<IHBStream>(new Stream(L"Fake"));
}
} // namespace

// The record owns `library` only once this constructor has finished. If make_unique throws, the
// destructor does not run and the caller must free the library.
ModuleManager::ModuleRecord::ModuleRecord(std::wstring path, HMODULE library, IHBFramework* framework)
    : path(std::move(path)), library(library)
{
    if (framework)
        this->framework = std::make_unique<ModuleFramework>(*framework);
}

ModuleManager::ModuleRecord::~ModuleRecord()
{
    // Whatever the module left registered would otherwise be called into released objects and
    // freed code; revoking first also waits for calls still running into it.
    if (framework)
        framework->Revoke();
    // Items and module go before FreeLibrary, because Release runs code in that library. The
    // framework view is a member and outlives this body, so a module may still call it while being
    // released.
    for (ItemRecord& item : items)
        item.item->Release();
    items.clear();
    if (module)
        module->Release();
    FreeLibrary(library);
}

ModuleManager::ModuleManager(ModuleEnvironment environment) : m_environment(std::move(environment))
{
}

ModuleManager::~ModuleManager()
{
    UnloadModules(nullptr);
}

// A missing or throwing callback gives an empty text, so a failed lookup can't interrupt the work
// being reported.
std::wstring ModuleManager::Text(const wchar_t* name) const
{
    try
    {
        return m_environment.text ? m_environment.text(name) : std::wstring();
    }
    catch (...)
    {
        return std::wstring();
    }
}

// An empty path means that none is known; SaveModuleConfiguration then gives up with HB_FAIL.
void ModuleManager::UpdateConfigurationPath()
{
    try
    {
        m_configurationPath = m_environment.configurationPath ? m_environment.configurationPath() : std::wstring();
    }
    catch (...)
    {
        m_configurationPath.clear();
    }
}

void ModuleManager::LoadModules(IHBNotificationSink* sink)
{
    if (sink)
        sink->SetStage(Text(L"System.Modules.Loading").c_str());
    try
    {
        const std::wstring text = m_environment.pluginsDirs ? m_environment.pluginsDirs() : std::wstring();
        // The order of these entries decides the load order, and with it the order in which the
        // phases reach the modules.
        for (const ModuleFolder& entry : ParsePluginsDirs(text))
            FindModuleFiles(entry.folder, entry.pattern, sink);
    }
    catch (...)
    {
        // Out of memory while listing folders: the modules loaded so far stay.
    }
    if (sink)
    {
        sink->SetStage(L"");
        sink->SetAction(L"");
    }
}

void ModuleManager::FindModuleFiles(const std::wstring& folder, const std::wstring& pattern, IHBNotificationSink* sink)
{
    wchar_t directory[MAX_PATH];
    wchar_t search[MAX_PATH];
    // PathCombineW returns null when the result does not fit into MAX_PATH, and the folder is
    // skipped. A relative folder is taken below programFolder; a fully qualified one stands by
    // itself.
    if (!PathCombineW(directory, m_environment.programFolder.c_str(), folder.c_str()) ||
        !PathCombineW(search, directory, pattern.c_str()))
        return;
    // Found names replace the pattern, which is the last part of the search path.
    std::wstring base(search);
    const std::size_t slash = base.find_last_of(L"\\/");
    base.resize(slash == std::wstring::npos ? 0 : slash + 1);

    WIN32_FIND_DATAW found;
    HANDLE search_handle = FindFirstFileW(search, &found);
    if (search_handle == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (sink)
            sink->SetAction(found.cFileName);
        LoadModuleFile(base + found.cFileName);
    } while (FindNextFileW(search_handle, &found));
    FindClose(search_handle);
}

void ModuleManager::LoadModuleFile(const std::wstring& path)
{
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library)
        return;
    // The record is built here and joins the list only when every step succeeded; leaving early
    // destroys it, which releases what was obtained and frees the library.
    std::list<ModuleRecord> loading;
    try
    {
        loading.emplace_front(path, library, m_environment.framework);
    }
    catch (...)
    {
        // No record has taken over the library here. Past this point the record's destructor frees
        // it, so the returns below must not.
        FreeLibrary(library);
        return;
    }
    try
    {
        ModuleRecord& record = loading.front();
        record.entry = reinterpret_cast<HB_QueryModuleProc>(
            reinterpret_cast<void*>(GetProcAddress(library, HB_QUERY_MODULE_NAME)));
        if (!record.entry)
            return;
        IHBModule* module = nullptr;
        if (record.entry(&module) != HB_OK || !module)
            return;
        // Stored at once, so that each return below releases the module through the record.
        record.module = module;

        const HBModuleInfo* info = nullptr;
        if (module->GetInfo(&info) != HB_OK || !info || !info->name)
            return;
        record.info = info;
        // The GUID must match exactly before the module is attached or asked for items.
        GUID version{};
        if (module->GetVersion(&version) != HB_OK ||
            std::memcmp(&version, &HB_MODULE_INTERFACE_VERSION, sizeof(GUID)) != 0)
            return;
        // The module gets its own view of the framework, so that the record can later revoke what
        // it registers; the pointer is null when the environment has no framework.
        if (module->Attach(record.framework.get()) != HB_OK)
            return;

        // LoadItemConfigurations later reads from the path set here without asking for it again.
        UpdateConfigurationPath();
        try
        {
            Ref<Stream> root = LoadConfiguration(m_configurationPath);
            Ref<IHBStream> element;
            if (root->OpenChild(MakeElementName(info->name).c_str(), element.out()) == HB_OK && element)
            {
                // Only the module's own configuration is read here; its items get theirs in
                // LoadItemConfigurations. Loading goes on whatever Serialize returns.
                const HBConfigParam param{HB_CONFIG_READ, element.get()};
                module->Serialize(&param);
            }
        }
        catch (const Harbor::StdLib::Exception&)
        {
            // No readable configuration: the module goes on without its element.
        }

        std::uint32_t count = 0;
        if (module->GetItemCount(&count) != HB_OK)
            return;
        count = std::min(count, kMaxItems);
        for (std::uint32_t index = 0; index < count; ++index)
        {
            IHBModuleItem* item = nullptr;
            if (module->GetItem(index, &item) != HB_OK || !item)
                continue;
            const HBModuleItemInfo* itemInfo = nullptr;
            if (item->GetInfo(&itemInfo) != HB_OK || !itemInfo || !itemInfo->name)
            {
                // Only this item is left out, not the module. Later code reads the item's name
                // unchecked, so one without it must not enter the list.
                item->Release();
                continue;
            }
            try
            {
                // Until push_front succeeds the record does not own the item, hence the Release on
                // failure; the rethrow then drops the whole module. Items 0, 1, 2 end up stored as
                // 2, 1, 0.
                record.items.push_front({item, itemInfo, false});
            }
            catch (...)
            {
                item->Release();
                throw;
            }
        }
        // Splicing moves the node without allocating and leaves `loading` empty, so nothing is
        // released on return. The newest module is now in front.
        m_modules.splice(m_modules.begin(), loading);
    }
    catch (...)
    {
        // Dropped like any other failure.
    }
}

void ModuleManager::RunPhase(Phase phase, IHBNotificationSink* sink)
{
    const wchar_t* const action = phase == Phase::Initialize          ? L"System.Module.Initialize"
                                  : phase == Phase::SetupDependencies ? L"System.Module.SetupDependencies"
                                                                      : L"System.Module.PostInitialize";
    // Oldest module first, items in index order.
    for (auto record = m_modules.rbegin(); record != m_modules.rend(); ++record)
    {
        if (sink)
        {
            sink->SetStage(DisplayName(*record));
            sink->SetAction(Text(action).c_str());
        }
        for (auto item = record->items.rbegin(); item != record->items.rend(); ++item)
        {
            if (item->failed)
                continue;
            IHBModuleItem& target = *item->item;
            const HBSTATUS status = phase == Phase::Initialize          ? target.Initialize(sink)
                                    : phase == Phase::SetupDependencies ? target.SetupDependencies(sink)
                                                                        : target.PostInitialize(sink);
            // The item stays in the list, so the iterators remain valid; later phases skip it and
            // RemoveFailed takes it out. The module's other items carry on.
            if (status != HB_OK)
                item->failed = true;
        }
    }
}

void ModuleManager::LoadItemConfigurations(IHBNotificationSink* sink)
{
    try
    {
        Ref<Stream> root;
        try
        {
            root = LoadConfiguration(m_configurationPath);
        }
        catch (const Harbor::StdLib::Exception&)
        {
            // An empty root has no children, so the items below get "Fake" elements and their
            // Serialize is still called.
            root = Ref<Stream>(new Stream(L"Fake"));
        }
        if (sink)
            sink->SetStage(Text(L"System.Settings.Loading").c_str());
        for (auto record = m_modules.rbegin(); record != m_modules.rend(); ++record)
        {
            if (sink)
                sink->SetAction(DisplayName(*record));
            Ref<IHBStream> moduleElement = ElementOrFake(*root.get(), record->info->name);
            for (auto item = record->items.rbegin(); item != record->items.rend(); ++item)
            {
                if (item->failed)
                    continue;
                Ref<IHBStream> itemElement = ElementOrFake(*moduleElement.get(), item->info->name);
                const HBConfigParam param{HB_CONFIG_READ, itemElement.get()};
                const HBSTATUS status = item->item->Serialize(&param);
                // HB_NOTIMPL is accepted here, unlike in RunPhase, where anything but HB_OK is a
                // failure.
                if (status != HB_OK && status != HB_NOTIMPL)
                    item->failed = true;
            }
        }
    }
    catch (const Harbor::StdLib::Exception&)
    {
        // Ends this phase only; the remaining items get no configuration.
    }
}

void ModuleManager::RemoveFailed(IHBNotificationSink* sink)
{
    for (auto record = m_modules.begin(); record != m_modules.end();)
    {
        for (auto item = record->items.begin(); item != record->items.end();)
        {
            if (!item->failed)
            {
                ++item;
                continue;
            }
            // Shutdown is called whichever phase failed, so an item must cope with it even after
            // an unsuccessful Initialize.
            item->item->Shutdown(sink);
            IHBModuleItem* released = item->item;
            // Erased before Release, so that the record's destructor can't release the item a
            // second time.
            item = record->items.erase(item);
            released->Release();
        }
        // This also drops a module that had no items from the start. Erasing the record unloads
        // its library.
        if (record->items.empty())
            record = m_modules.erase(record);
        else
            ++record;
    }
}

void ModuleManager::StartModules(IHBNotificationSink* sink)
{
    try
    {
        // Each phase passes over all modules before the next begins, so in SetupDependencies the
        // items of every module have already had their Initialize call.
        RunPhase(Phase::Initialize, sink);
        RunPhase(Phase::SetupDependencies, sink);
        LoadItemConfigurations(sink);
        RunPhase(Phase::PostInitialize, sink);
        if (sink)
        {
            sink->SetStage(Text(L"System.Application.Starting").c_str());
            sink->SetAction(L"");
        }
    }
    catch (...)
    {
        // Only our own bookkeeping can throw (out of memory); the removal below still runs.
    }
    RemoveFailed(sink);
}

void ModuleManager::NotifyModulesShutdown(IHBNotificationSink* sink)
{
    try
    {
        // Signalled before the first item shuts down. An exception is swallowed so that the items
        // still get their Shutdown.
        if (m_environment.signalShutdown)
            m_environment.signalShutdown();
    }
    catch (...)
    {
    }
    for (ModuleRecord& record : m_modules)
    {
        if (sink)
        {
            sink->SetStage(DisplayName(record));
            sink->SetAction(Text(L"System.Module.Shutdown").c_str());
        }
        // Items are only told here, not released; their code stays loaded until UnloadModules.
        for (ItemRecord& item : record.items)
            item.item->Shutdown(sink);
    }
}

void ModuleManager::UnloadModules(IHBNotificationSink* sink)
{
    if (sink)
        sink->SetStage(Text(L"System.Modules.Unloading").c_str());
    while (!m_modules.empty())
    {
        // The name must be read before pop_front, which destroys the record and frees its library.
        // The newest module goes first.
        if (sink)
            sink->SetAction(DisplayName(m_modules.front()));
        m_modules.pop_front();
    }
    if (sink)
    {
        sink->SetStage(Text(L"System.Application.Closing").c_str());
        sink->SetAction(L"");
    }
}

HBSTATUS ModuleManager::SaveModuleConfiguration()
{
    try
    {
        UpdateConfigurationPath();
        if (m_configurationPath.empty())
            return HB_FAIL;
        std::vector<std::wstring> loadedNames;
        // Old elements under these names are removed from the file's content, so the ones created
        // below don't become duplicates.
        for (const ModuleRecord& record : m_modules)
            loadedNames.push_back(MakeElementName(record.info->name));
        ConfigurationFile file(m_configurationPath, loadedNames);

        bool written = false;
        IHBStream& root = file.Root();
        for (ModuleRecord& record : m_modules)
        {
            IHBStream* moduleElement = nullptr;
            if (root.CreateChild(MakeElementName(record.info->name).c_str(), &moduleElement) != HB_OK || !moduleElement)
                continue;
            bool itemWritten = false;
            for (ItemRecord& item : record.items)
            {
                IHBStream* itemElement = nullptr;
                if (moduleElement->CreateChild(MakeElementName(item.info->name).c_str(), &itemElement) != HB_OK ||
                    !itemElement)
                    continue;
                const HBConfigParam param{HB_CONFIG_WRITE, itemElement};
                if (item.item->Serialize(&param) == HB_OK)
                {
                    itemWritten = true;
                    // Each created element gets either Release or Remove, not both, since Remove
                    // gives up the reference as well.
                    itemElement->Release();
                }
                else
                {
                    ConfigurationFile::Remove(itemElement);
                }
            }
            const HBConfigParam param{HB_CONFIG_WRITE, moduleElement};
            // Serialize stands left of || so that the module is asked even when an item has
            // written. If one of two items returns HB_OK and the module does not, the element
            // stays, with that one item in it.
            if (record.module->Serialize(&param) == HB_OK || itemWritten)
            {
                written = true;
                moduleElement->Release();
            }
            else
            {
                ConfigurationFile::Remove(moduleElement);
            }
        }
        return file.Commit(written);
    }
    catch (const Harbor::StdLib::Exception& failure)
    {
        // A code of 0 would look like success to the caller, so it becomes HB_FAIL.
        return failure.Code() ? static_cast<HBSTATUS>(failure.Code()) : static_cast<HBSTATUS>(HB_FAIL);
    }
    catch (...)
    {
        return HB_FAIL;
    }
}
} // namespace Harbor_Base
