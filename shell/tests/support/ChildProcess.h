#pragma once
// Test support: other programs run as child processes, and a fresh folder per test.
#include <windows.h>

#include <string>

namespace HarborTesting
{
struct ChildResult
{
    bool started = false;
    bool finished = false;   // false: still running at the time-out, and then ended by force
    DWORD exitCode = 0;
};

// Runs the command line in the given working folder (empty: the test's own) and waits for its end.
ChildResult RunChild(const std::wstring& commandLine, const std::wstring& folder = {}, DWORD timeoutMs = 60000);

// The folder of the running test program.
std::wstring ProgramFolder();
// <test program folder>\<area>\<test suite>_<test name>, emptied and created anew.
std::wstring FreshTestFolder(const wchar_t* area);
// The text in double quotes, as a command line needs a path with blanks.
std::wstring Quoted(const std::wstring& text);
} // namespace HarborTesting
