// Start-up of harbor.exe (embedded default settings, --no-splash, no modules) from the launch to
// its main window shown, against a bare Win32 window program and a bare wx frame program under
// the same Wine. Each run ends its program by closing the window. Target: at most twice the bare
// Win32 program. (The shell's idle CPU is measured from outside Wine by idle_cpu.sh: Wine does not
// report another process's times.)
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

namespace
{
std::wstring BenchFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    path.resize(path.find_last_of(L"\\/") + 1);
    return path;
}

struct Program
{
    const wchar_t* file;
    const wchar_t* windowClass;
    const wchar_t* arguments;
};

const Program kPrograms[] = {
    {L"programs\\bare_win32.exe", L"BareWin32Window", L""},
    {L"programs\\bare_wx.exe", nullptr, L""},
    // A copy of the shell in a folder without modules.
    {L"startup\\harbor.exe", L"Tarvel Noctis - MainWindow", L"--no-splash"},
};

struct Search
{
    DWORD process;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !IsWindowVisible(window))
        return TRUE;
    wchar_t name[256];
    GetClassNameW(window, name, 256);
    if (search.windowClass && wcscmp(name, search.windowClass) != 0)
        return TRUE;
    search.found = window;
    return FALSE;
}

struct Launched
{
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};

Launched LaunchUntilShown(const Program& program)
{
    Launched launched;
    const std::wstring path = BenchFolder() + program.file;
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    std::wstring commandLine = L"\"" + path + L"\" " + program.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &launched.process))
        return launched;
    CloseHandle(launched.process.hThread);
    Search search{launched.process.dwProcessId, program.windowClass, nullptr};
    while (!search.found && WaitForSingleObject(launched.process.hProcess, 0) == WAIT_TIMEOUT)
    {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(1);
    }
    launched.window = search.found;
    return launched;
}

void End(Launched& launched)
{
    if (!launched.process.hProcess)
        return;
    if (launched.window)
        PostMessageW(launched.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(launched.process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(launched.process.hProcess, 1);
    CloseHandle(launched.process.hProcess);
}

void StartUntilShown(benchmark::State& state)
{
    const Program& program = kPrograms[state.range(0)];
    for (auto _ : state)
    {
        Launched launched = LaunchUntilShown(program);
        state.PauseTiming();
        if (!launched.window)
            state.SkipWithError("no window appeared");
        End(launched);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(program.file, program.file + wcslen(program.file)));
}
BENCHMARK(StartUntilShown)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
