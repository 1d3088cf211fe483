#pragma once
// Runs harbor.exe (beside the test program) as a child process for a test: its command line and
// the test module's environment, its main window, its log and its exit code.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace HarborTest
{
// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

class HarborProcess
{
public:
    // Starts harbor.exe with the arguments; the environment is the test's own plus `env`, plus
    // HBT_LOG naming a fresh log file of this run. It runs in `folder`, or else beside itself.
    HarborProcess(const std::wstring& arguments, std::map<std::wstring, std::wstring> env = {},
                  const std::wstring& folder = {});
    // Ends the process when it still runs.
    ~HarborProcess();
    HarborProcess(const HarborProcess&) = delete;
    HarborProcess& operator=(const HarborProcess&) = delete;

    bool Started() const noexcept { return m_process.hProcess != nullptr; }
    DWORD ProcessId() const noexcept { return m_process.dwProcessId; }

    // The first visible top-level window of the process with the class name, waiting for it.
    HWND WaitForWindow(const wchar_t* className, DWORD timeoutMs = 60000) const;
    // The first top-level window of the process with the caption (a message box), waiting for it.
    HWND WaitForWindowTitled(const wchar_t* caption, DWORD timeoutMs = 60000) const;
    // Every top-level window of the process, visible or not, with the class name.
    std::vector<HWND> Windows(const wchar_t* className) const;

    // True with the exit code when the process ended in time.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr) const;
    void Kill() const;

    // The log lines written so far, and waiting for one (exact match).
    std::vector<std::string> Log() const;
    bool WaitForLog(const std::string& line, DWORD timeoutMs = 30000) const;
    bool HasLog(const std::string& line) const;
    // The lines that start with the prefix, in order.
    std::vector<std::string> LogStartingWith(const std::string& prefix) const;

private:
    PROCESS_INFORMATION m_process{};
    std::wstring m_log;
};

// Sends a command to the window as a menu command, waiting until it has been handled.
void Command(HWND window, UINT id);
// Waits until the predicate holds, polling; false after the time-out.
template <class Predicate>
bool WaitUntil(Predicate predicate, DWORD timeoutMs = 30000)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!predicate())
    {
        if (GetTickCount64() > end)
            return false;
        Sleep(20);
    }
    return true;
}

std::wstring ClassName(HWND window);
std::wstring WindowText(HWND window);
// The visible child windows of the parent (direct children only) with the class name.
std::vector<HWND> Children(HWND parent, const wchar_t* className = nullptr);

// The pane's group window that holds a docked pane's window: a child of the panes' site, which is
// the main window's child. Null when the window is not in a pane of the main window.
HWND PaneGroupOf(HWND main, HWND paneWindow);
// Posts a click on the close button of the group's caption, where the docking kit draws it (the
// last button of the caption, 3 pixels from its right end).
void ClickCaptionCloseButton(HWND group);

// The whole screen as seen from inside Wine (layered and every top-level window), saved as a
// 24-bit BMP under the build's screenshots folder.
bool SaveScreenshot(const wchar_t* name);
} // namespace HarborTest
