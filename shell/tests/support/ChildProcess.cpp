/*
 * Runs a program to its end or to a time-out, and names folders beside the test program for its
 * files. RunChild reports through ChildResult and raises no test failure itself. FreshTestFolder
 * builds on ProgramFolder and needs a running test for its name.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace HarborTesting
{
ChildResult RunChild(const std::wstring& commandLine, const std::wstring& folder, DWORD timeoutMs)
{
    ChildResult result;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring text = commandLine;
    if (!CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return result;
    result.started = true;
    CloseHandle(process.hThread);
    result.finished = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!result.finished)
    {
        TerminateProcess(process.hProcess, 0xDEAD);
        // TerminateProcess only starts the ending; without this wait the exit code could still
        // read as "still active".
        WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    return result;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path().wstring();
}

std::wstring FreshTestFolder(const wchar_t* area)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // Parameterised tests have slashes in their names, which would make nested folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::wstring folder = ProgramFolder() + L"\\" + area + L"\\" + std::wstring(name.begin(), name.end());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}
} // namespace HarborTesting
