// harbor.exe meeting a fatal error: the phase module fails in one of the ways the run-time
// library reports, and the shell leaves one minidump in its current folder and ends with 1.
#include "ChildProcess.h"
#include "HarborProcess.h"
#include "Minidump.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace HarborTest;

namespace
{
constexpr wchar_t kMainClass[] = L"Tarvel Noctis - MainWindow";
constexpr DWORD kExitWait = 60000;

// "yyyy.mm.dd_hh.mm.ss" of the local time, as the dump's name has it.
std::wstring LocalStamp()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04hu.%02hu.%02hu_%02hu.%02hu.%02hu", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    return stamp;
}

class HarborCrash : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = HarborTesting::FreshTestFolder(L"harborcrash");
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("crash_") + test->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_layout = WriteLayoutFile(std::wstring(name.begin(), name.end()), [](HB_GlobalAppSettings& settings) {
            settings.PluginsDirs = L"phase_modules(*.hbm)";
            settings.version = L"4.2";
        });
        ASSERT_FALSE(m_layout.empty());
        m_before = LocalStamp();
    }

    std::map<std::wstring, std::wstring> Crash(const wchar_t* way, const wchar_t* phase = L"initialize") const
    {
        return {{L"HBT_CRASH", way}, {L"HBT_CRASH_IN", phase}};
    }

    // Exactly one dump with the version part and a time of the run, written whole.
    void ExpectOneDump(const std::wstring& versionPattern) const
    {
        const std::vector<std::wstring> dumps = HarborTesting::DumpFiles(m_folder);
        ASSERT_EQ(dumps.size(), 1u);
        const std::wregex pattern(L"minidump_" + versionPattern +
                                  L"_(\\d{4}\\.\\d{2}\\.\\d{2}_\\d{2}\\.\\d{2}\\.\\d{2})\\.dmp");
        std::wsmatch match;
        ASSERT_TRUE(std::regex_match(dumps[0], match, pattern)) << fs::path(dumps[0]).string();
        EXPECT_LE(m_before, match[1].str());
        EXPECT_LE(match[1].str(), LocalStamp());
        EXPECT_TRUE(HarborTesting::IsCompleteMinidump(m_folder + L"\\" + dumps[0]));
    }

    std::wstring m_folder;
    std::wstring m_layout;
    std::wstring m_before;
};

struct Way
{
    const char* name;
    const wchar_t* way;
};

class EveryWay : public HarborCrash, public testing::WithParamInterface<Way>
{
};
} // namespace

// The module fails in its first phase: nothing runs after it, not even the module's unloading.
TEST_P(EveryWay, LeavesOneDumpAndEndsWithOne)
{
    HarborProcess harbor(L"--no-splash -l " + m_layout, Crash(GetParam().way), m_folder);
    ASSERT_TRUE(harbor.Started());
    DWORD code = 0;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code)) << "harbor hung";
    EXPECT_EQ(code, 1u);
    ExpectOneDump(L"4\\.2");
    const std::vector<std::string> log = harbor.Log();
    ASSERT_EQ(log.size(), 3u) << "the phases ran on, or the module never ran";
    EXPECT_EQ(log[1], "initialize sink 0 service 0");
    EXPECT_EQ(log[2], "crash " + fs::path(GetParam().way).string());
}

// Pure call: the slot this tool chain gives a pure virtual function (it ends in abort). Failed
// allocation: the shared run-time's operator new.
INSTANTIATE_TEST_SUITE_P(Module, EveryWay,
                         testing::Values(Way{"AccessViolation", L"access"}, Way{"PureCall", L"purecall"},
                                         Way{"FailedAllocation", L"alloc"}, Way{"Abort", L"abort"},
                                         Way{"SigInt", L"sigint"}, Way{"SigTerm", L"sigterm"}),
                         [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

// A fault inside the main window's close handler, on the GUI thread.
TEST_F(HarborCrash, AFaultWhileShuttingDownEndsTheSameWay)
{
    HarborProcess harbor(L"--no-splash -l " + m_layout, Crash(L"access", L"shutdown"), m_folder);
    const HWND main = harbor.WaitForWindow(kMainClass);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(harbor.WaitForLog("postinitialize sink 0 service 0"));
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code)) << "harbor hung";
    EXPECT_EQ(code, 1u);
    ExpectOneDump(L"4\\.2");
    const std::vector<std::string> log = harbor.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "shutdown sink 0 service 0");
    EXPECT_EQ(log.back(), "crash access");
}

// The shared run-time here (msvcrt.dll) answers an invalid parameter with EINVAL and goes on: no
// fatal error, so no dump, and the shell runs on.
TEST_F(HarborCrash, AnInvalidParameterThatTheRuntimeOnlyRefusesIsNoFatalError)
{
    HarborProcess harbor(L"--no-splash -l " + m_layout, Crash(L"invalid"), m_folder);
    const HWND main = harbor.WaitForWindow(kMainClass);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(harbor.WaitForLog("postinitialize sink 0 service 0"));
    EXPECT_TRUE(harbor.HasLog("copied 22"));
    EXPECT_TRUE(harbor.HasLog("after invalid"));
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(HarborTesting::DumpFiles(m_folder).empty());
}

// The handlers are in place from static construction on: a fault while the help box is up, long
// before start-up sets the product version, is written with an empty version part.
TEST_F(HarborCrash, BeforeTheVersionIsSetTheVersionPartIsEmpty)
{
    HarborProcess harbor(L"-h", {}, m_folder);
    ASSERT_NE(harbor.WaitForWindowTitled(L"Command-line options"), nullptr);
    const HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                           PROCESS_VM_WRITE | PROCESS_VM_READ,
                                       FALSE, harbor.ProcessId());
    ASSERT_NE(process, nullptr);
    // A thread of harbor's that starts in the never-mapped first page.
    const HANDLE thread =
        CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(0x10), nullptr, 0, nullptr);
    CloseHandle(process);
    ASSERT_NE(thread, nullptr);
    CloseHandle(thread);
    DWORD code = 0;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code)) << "harbor hung";
    EXPECT_EQ(code, 1u);
    ExpectOneDump(L"");
}
