/*
 * Holds the log shared by the whole test program and the fixture's file and manager helpers. Lines
 * come from the modules through the exported function, from RecordingSink and from the shut-down
 * callback in Environment, and AddToLog stores them under one lock. SetUp gives a test a fresh
 * folder and an empty log, after which AddModule fills the folder and Load puts a manager on it.
 */
#include "ModuleFixture.h"

#include "strings/StringTable.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace
{
// Guards g_log; take it for any access.
std::mutex g_lock;
std::vector<std::wstring> g_log;

// Cuts the path before its last separator, so C:\out\tests.exe gives C:\out without a trailing
// backslash.
std::wstring ProgramFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    path.resize(path.find_last_of(L"\\/"));
    return path;
}
} // namespace

// The test modules find this export in the host program and log every call through it.
extern "C" __declspec(dllexport) void __cdecl HB_RecorderLog(const wchar_t* line)
{
    // A std::wstring cannot be built from a null pointer, so null becomes a visible text.
    AddToLog(line ? line : L"<null>");
}

void AddToLog(const std::wstring& line)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.push_back(line);
}

std::vector<std::wstring> TakeLog()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // Reads and empties under the same lock, so a line added meanwhile lands in this result or the
    // next and is not lost.
    return std::exchange(g_log, {});
}

HBSTATUS __cdecl RecordingSink::SetStage(const wchar_t* text)
{
    // Null and empty stay distinguishable: an empty text logs "Stage " and a null one "Stage
    // <null>".
    AddToLog(L"Stage " + std::wstring(text ? text : L"<null>"));
    return HB_OK;
}

HBSTATUS __cdecl RecordingSink::SetAction(const wchar_t* text)
{
    AddToLog(L"Action " + std::wstring(text ? text : L"<null>"));
    return HB_OK;
}

void ModuleFixture::SetUp()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // Names of parameterized tests contain slashes, which would otherwise turn into nested
    // folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    m_folder = ProgramFolder() + L"\\moduletests\\" + std::wstring(name.begin(), name.end());
    // TearDown leaves the folder in place, so files of an earlier run may still be here.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    TakeLog();
}

// The test body's own manager is gone by now, and this discards the lines its unloading logged.
void ModuleFixture::TearDown()
{
    TakeLog();
}

// Each copy has a path of its own, so Windows loads it as a separate library with separate
// globals. That lets two recorders in one test carry different names and answers.
void ModuleFixture::AddModule(const std::wstring& folder, const std::wstring& stem, const std::string& steer,
                              const wchar_t* module)
{
    std::filesystem::create_directories(Path(folder));
    std::filesystem::copy_file(ProgramFolder() + L"\\testmodules\\" + module, Path(folder + L"\\" + stem + L".hbm"),
                               std::filesystem::copy_options::overwrite_existing);
    // The side file must share the module's stem, since the recorder derives its name from its own
    // path.
    if (!steer.empty())
        WriteFile(folder + L"\\" + stem + L".steer", steer);
}

void ModuleFixture::WriteFile(const std::wstring& relative, const std::string& content)
{
    const std::filesystem::path path(Path(relative));
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes the file at the end of
    // the statement.
    std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string.
std::string ModuleFixture::ReadFile(const std::wstring& relative) const
{
    std::ifstream file(std::filesystem::path(Path(relative)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool ModuleFixture::Exists(const std::wstring& relative) const
{
    return std::filesystem::exists(std::filesystem::path(Path(relative)));
}

Harbor_Base::ModuleEnvironment ModuleFixture::Environment(const std::wstring& pluginsDirs) const
{
    Harbor_Base::ModuleEnvironment environment;
    environment.programFolder = m_folder;
    // The callbacks hold copies, because the manager calls them after this function's arguments
    // may be gone.
    environment.pluginsDirs = [pluginsDirs] { return pluginsDirs; };
    environment.configurationPath = [path = ConfigurationFile()] { return path; };
    environment.signalShutdown = [] { AddToLog(L"Shell.OnSignal 0"); };
    environment.text = [](const wchar_t* name) {
        const std::shared_ptr<std::wstring> text = HB_StringTable::Instance().GetString(name);
        // A name without an entry gives an empty text, not a null dereference.
        return text ? *text : std::wstring();
    };
    return environment;
}

// The sink serves the load alone; later calls on the manager take their own.
std::unique_ptr<Harbor_Base::ModuleManager> ModuleFixture::Load(const std::wstring& pluginsDirs, IHBNotificationSink* sink)
{
    auto manager = std::make_unique<Harbor_Base::ModuleManager>(Environment(pluginsDirs));
    if (!pluginsDirs.empty())
        manager->LoadModules(sink);
    return manager;
}
