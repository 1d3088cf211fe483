/*
 * Starts harbor.exe as a child process with a log file of its own and lets a test observe it from
 * outside. The constructor passes the log's path in the environment; later calls work from the
 * process handle, the process id, which finds the top-level windows, and the log, read afresh each
 * time. The window and log waits poll through WaitUntil, and the window waits also stop once the
 * process has ended. The free functions act on window handles or on the whole screen.
 */
#include "HarborProcess.h"

#include <fstream>
#include <sstream>

namespace HarborTest
{
namespace
{
// The process id keeps test programs that run at once apart, the counter the runs within one: the
// second run of process 1234 gets harbor-test-1234-2.log.
std::wstring UniqueLogPath()
{
    static LONG counter = 0;
    wchar_t name[64];
    swprintf(name, 64, L"harbor-test-%lu-%ld.log", GetCurrentProcessId(), InterlockedIncrement(&counter));
    return ProgramFolder() + L"logs\\" + name;
}

// The test's environment with the given variables replaced or added.
std::wstring EnvironmentBlock(const std::map<std::wstring, std::wstring>& overrides)
{
    std::map<std::wstring, std::wstring> variables;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
    {
        const std::wstring text(entry);
        // Searching from index 1 keeps Windows' per-drive entries, whose names begin with an
        // equals sign: "=C:=C:\work" splits into "=C:" and "C:\work".
        const std::size_t equals = text.find(L'=', 1);
        if (equals != std::wstring::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    FreeEnvironmentStringsW(block);
    for (const auto& [name, value] : overrides)
        variables[name] = value;
    std::wstring result;
    for (const auto& [name, value] : variables)
        result += name + L"=" + value + L'\0';
    // A second null in a row ends the block: A=1 and B=2 become "A=1\0B=2\0\0".
    result += L'\0';
    return result;
}

// Filter and result of one search. A null className or caption matches any window; both strings
// are borrowed and must last until EnumWindows returns.
struct WindowSearch
{
    DWORD processId;
    const wchar_t* className;
    const wchar_t* caption;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId)
        return TRUE;
    if (search.visibleOnly && !IsWindowVisible(window))
        return TRUE;
    if (search.className && ClassName(window) != search.className)
        return TRUE;
    if (search.caption && WindowText(window) != search.caption)
        return TRUE;
    search.found.push_back(window);
    return TRUE;
}

std::vector<HWND> FindWindows(DWORD processId, const wchar_t* className, const wchar_t* caption, bool visibleOnly)
{
    WindowSearch search{processId, className, caption, visibleOnly, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
} // namespace

std::wstring ProgramFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    path.resize(path.find_last_of(L"\\/") + 1);
    return path;
}

HarborProcess::HarborProcess(const std::wstring& arguments, std::map<std::wstring, std::wstring> env,
                             const std::wstring& folder)
    : m_log(UniqueLogPath())
{
    CreateDirectoryW((ProgramFolder() + L"logs").c_str(), nullptr);
    // Process ids are reused, so an earlier run may have left a log of this name, whose lines
    // would pass for this run's.
    DeleteFileW(m_log.c_str());
    env[L"HBT_LOG"] = m_log;
    std::wstring environment = EnvironmentBlock(env);
    const std::wstring program = ProgramFolder() + L"harbor.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The flag tells Windows that the block holds wide characters. On failure m_process is zeroed,
    // which Started and the destructor take as no process.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folder.empty() ? ProgramFolder().c_str() : folder.c_str(), &startup,
                        &m_process))
        m_process = {};
    else
        CloseHandle(m_process.hThread);
}

HarborProcess::~HarborProcess()
{
    if (!m_process.hProcess)
        return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
    {
        // TerminateProcess can return before the process is gone, so the wait gives it up to ten
        // seconds to let go of its files.
        TerminateProcess(m_process.hProcess, 0xDEAD);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hProcess);
}

HWND HarborProcess::WaitForWindow(const wchar_t* className, DWORD timeoutMs) const
{
    HWND window = nullptr;
    // The predicate also holds once the process has ended, so a shell that dies early yields null
    // at once and not after the full time-out.
    WaitUntil(
        [&] {
            const auto found = FindWindows(m_process.dwProcessId, className, nullptr, true);
            window = found.empty() ? nullptr : found.front();
            return window != nullptr || WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
        },
        timeoutMs);
    return window;
}

HWND HarborProcess::WaitForWindowTitled(const wchar_t* caption, DWORD timeoutMs) const
{
    HWND window = nullptr;
    WaitUntil(
        [&] {
            const auto found = FindWindows(m_process.dwProcessId, nullptr, caption, true);
            window = found.empty() ? nullptr : found.front();
            return window != nullptr || WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
        },
        timeoutMs);
    return window;
}

std::vector<HWND> HarborProcess::Windows(const wchar_t* className) const
{
    return FindWindows(m_process.dwProcessId, className, nullptr, false);
}

// False also when the process never started. On false, exitCode keeps the value the caller gave
// it.
bool HarborProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const
{
    if (!m_process.hProcess || WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        GetExitCodeProcess(m_process.hProcess, exitCode);
    return true;
}

void HarborProcess::Kill() const
{
    if (m_process.hProcess)
        TerminateProcess(m_process.hProcess, 0xDEAD);
}

std::vector<std::string> HarborProcess::Log() const
{
    std::vector<std::string> lines;
    // Sharing for writing lets the open succeed while harbor.exe still has the log open. A log not
    // yet created gives an empty list.
    HANDLE file = CreateFileW(m_log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    std::istringstream stream(text);
    // Splits at \n alone. A last line without its newline counts too, so a read during a write may
    // show a line cut short.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool HarborProcess::HasLog(const std::string& line) const
{
    for (const std::string& logged : Log())
        if (logged == line)
            return true;
    return false;
}

// A line logged before the call counts as well; to wait for a repeat, count the matches of
// LogStartingWith.
bool HarborProcess::WaitForLog(const std::string& line, DWORD timeoutMs) const
{
    return WaitUntil([&] { return HasLog(line); }, timeoutMs);
}

std::vector<std::string> HarborProcess::LogStartingWith(const std::string& prefix) const
{
    std::vector<std::string> lines;
    // rfind from position 0 can match at the very start alone. The prefix "changed saved 1" would
    // also take "changed saved 10".
    for (const std::string& logged : Log())
        if (logged.rfind(prefix, 0) == 0)
            lines.push_back(logged);
    return lines;
}

void Command(HWND window, UINT id)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, 30000, &result);
}

std::wstring ClassName(HWND window)
{
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring WindowText(HWND window)
{
    wchar_t text[512];
    const int length = GetWindowTextW(window, text, 512);
    return std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

namespace
{
struct ChildSearch
{
    HWND parent;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<ChildSearch*>(context);
    // EnumChildWindows visits grandchildren too, so the parent check keeps the direct children.
    if (GetParent(window) != search.parent || !IsWindowVisible(window))
        return TRUE;
    if (!search.className || ClassName(window) == search.className)
        search.found.push_back(window);
    return TRUE;
}
} // namespace

HWND PaneGroupOf(HWND main, HWND paneWindow)
{
    HWND group = paneWindow;
    // Climbs until the grandparent is the main window: with the pane in the group, the group in
    // the site and the site in main, it stops at the group. Outside main it runs off the top and
    // ends with null.
    while (group && GetParent(GetParent(group)) != main)
        group = GetParent(group);
    return group;
}

void ClickCaptionCloseButton(HWND group)
{
    HWND site = GetParent(group);
    RECT rect{};
    GetWindowRect(group, &rect);
    MapWindowPoints(nullptr, site, reinterpret_cast<POINT*>(&rect), 2);
    // The caption lies in the site above the group, hence the subtraction from the top: a group
    // with right 300 and top 40 is clicked at (290, 31).
    const LPARAM at = MAKELPARAM(rect.right - 10, rect.top - 9);
    // Posted in the order a mouse would give them and not awaited, so the caller must wait for the
    // click's effect.
    PostMessageW(site, WM_MOUSEMOVE, 0, at);
    PostMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(site, WM_LBUTTONUP, 0, at);
}

bool SaveScreenshot(const wchar_t* name)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height means rows from the bottom up, the order a BMP file uses, so the bits can
    // be written unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    // GDI batches its calls, and the pixels are read straight from memory below, so the copy must
    // be finished first.
    GdiFlush();
    // Each row is padded to a multiple of 4 bytes: a width of 1366 has 4098 bytes of pixels and
    // takes 4100.
    const DWORD size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + size;
    const std::wstring folder = HB_SCREENSHOT_DIR;
    CreateDirectoryW(folder.c_str(), nullptr);
    bool ok = false;
    HANDLE out = CreateFileW((folder + L"\\" + name + L".bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out != INVALID_HANDLE_VALUE)
    {
        DWORD written = 0;
        ok = WriteFile(out, &file, sizeof(file), &written, nullptr) &&
             WriteFile(out, &info.bmiHeader, sizeof(BITMAPINFOHEADER), &written, nullptr) &&
             WriteFile(out, bits, size, &written, nullptr);
        CloseHandle(out);
    }
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

std::vector<HWND> Children(HWND parent, const wchar_t* className)
{
    ChildSearch search{parent, className, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
} // namespace HarborTest
