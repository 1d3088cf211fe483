// harbor.exe on its embedded default settings: help, the main window, a second instance, the
// close sequence and the exit codes. The default allows one instance only, so these run alone.
#include "HarborProcess.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace HarborTest;

namespace
{
constexpr wchar_t kDefaultClass[] = L"Tarvel Noctis - MainWindow";
constexpr wchar_t kDefaultCaption[] = L"Noctis 1.1.1084";
// Upper bound in milliseconds for each wait on a process that is expected to end.
constexpr DWORD kExitWait = 60000;

// Closes the main window and answers the exit code, or 0xFFFFFFFF when the process stayed.
DWORD CloseAndWait(const HarborProcess& harbor, HWND main)
{
    // Posted, not sent, so this call returns at once and the wait below is what bounds the time
    // the close may take.
    PostMessageW(main, WM_CLOSE, 0, 0);
    // Starts as the failure value, which differs from the 0 that callers expect.
    DWORD code = 0xFFFFFFFF;
    if (!harbor.WaitForExit(kExitWait, &code))
        return 0xFFFFFFFF;
    return code;
}
} // namespace

TEST(Startup, HelpShowsOnlyTheHelpBox)
{
    // HBT_DOCS=1 would make the test module open a document if it were loaded, so the help option
    // has to win over all the other settings given here.
    HarborProcess harbor(L"-h --no-splash -l missing.xml", {{L"HBT_DOCS", L"1"}});
    ASSERT_TRUE(harbor.Started());
    const HWND box = harbor.WaitForWindowTitled(L"Command-line options");
    ASSERT_NE(box, nullptr);
    // The box's text is the help text; nothing else was started.
    bool found = false;
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test
    // on each static control of the box.
    for (HWND child : Children(box, L"Static"))
        found = found || WindowText(child).rfind(L"Application mode:", 0) == 0;
    EXPECT_TRUE(found);
    EXPECT_TRUE(harbor.Windows(kDefaultClass).empty());
    // Stands in for a click on the OK button; the process is then expected to end by itself.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harbor.LogStartingWith("initialize").empty()) << "no module was loaded";
}

TEST(Startup, EmbeddedDefaultShowsTheSdiWindowFromTheSettings)
{
    HarborProcess harbor(L"", {});
    ASSERT_TRUE(harbor.Started());
    const HWND main = harbor.WaitForWindow(kDefaultClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), kDefaultCaption);
    // Style 298778624: visible, maximised, overlapped window.
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_NE(GetDlgItem(main, 0xE801), nullptr) << "status bar";
    // The modules ran with the start splash as their sink, and saw the window only once shown.
    EXPECT_TRUE(harbor.HasLog("initialize sink 1"));
    EXPECT_TRUE(harbor.HasLog("postinitialize sink 1 visible 0xffff"));
    EXPECT_EQ(CloseAndWait(harbor, main), 0u);
    const auto log = harbor.Log();
    // A line that is absent gets the log's size as its position, so a comparison whose left line
    // is absent fails.
    const auto position = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(position("canquit agree"), position("signal 0"));
    EXPECT_LT(position("signal 0"), position("shutdown sink 1")) << "the closing splash is the sink";
}

TEST(Startup, NoSplashGivesTheModulesNoSink)
{
    HarborProcess harbor(L"--no-splash", {});
    const HWND main = harbor.WaitForWindow(kDefaultClass);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(harbor.HasLog("initialize sink 0"));
    EXPECT_EQ(CloseAndWait(harbor, main), 0u);
    EXPECT_TRUE(harbor.HasLog("shutdown sink 0"));
}

TEST(Startup, SecondInstanceEndsSilentlyWhileTheFirstRuns)
{
    HarborProcess first(L"--no-splash", {});
    const HWND main = first.WaitForWindow(kDefaultClass);
    ASSERT_NE(main, nullptr);
    HarborProcess second(L"--no-splash", {});
    DWORD code = 0xFFFFFFFF;
    // The second process has to end without any message from the test, while the first still holds
    // its window.
    ASSERT_TRUE(second.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(second.Log().empty()) << "no module of the second instance ran";
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(CloseAndWait(first, main), 0u);
}

TEST(Startup, MissingLayoutFileStartsFromTheEmbeddedSettingsWithoutPrettyCopy)
{
    const std::wstring pretty = ProgramFolder() + L"layouts\\missing.xml.pretty";
    // Removes a copy left by an earlier run, so that the check below speaks about this run only.
    // It does not matter if there was none.
    DeleteFileW(pretty.c_str());
    HarborProcess harbor(L"--no-splash -l missing.xml -p", {});
    const HWND main = harbor.WaitForWindow(kDefaultClass);
    ASSERT_NE(main, nullptr);
    // INVALID_FILE_ATTRIBUTES is the answer for a file that does not exist.
    EXPECT_EQ(GetFileAttributesW(pretty.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CloseAndWait(harbor, main), 0u);
}

TEST(Startup, VetoedCloseKeepsTheWindowUntilTheModuleAgrees)
{
    HarborProcess harbor(L"--no-splash", {{L"HBT_VETO", L"1"}});
    const HWND main = harbor.WaitForWindow(kDefaultClass);
    ASSERT_NE(main, nullptr);
    // Sent, not posted: the call returns once the window has handled the close, so the veto is
    // already decided when the checks below run.
    SendMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(harbor.HasLog("canquit veto"));
    EXPECT_TRUE(IsWindowVisible(main));
    // A wait of zero asks only about the state at this moment.
    EXPECT_FALSE(harbor.WaitForExit(0));
    EXPECT_FALSE(harbor.HasLog("signal 0"));
    // The command toggles the veto, which HBT_VETO=1 had set at load time, so one call turns it
    // off and a second would turn it on again.
    Command(main, 0x70C0); // the module agrees from now on
    EXPECT_EQ(CloseAndWait(harbor, main), 0u);
    EXPECT_TRUE(harbor.HasLog("canquit agree"));
}

TEST(Startup, ExitCommandClosesTheShell)
{
    HarborProcess harbor(L"--no-splash", {});
    const HWND main = harbor.WaitForWindow(kDefaultClass);
    ASSERT_NE(main, nullptr);
    // The id lies outside the module's own range of 0x7000 to 0x70FF, so the module only logs it
    // and the closing is the shell's work.
    PostMessageW(main, WM_COMMAND, 0x8001, 0);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harbor.HasLog("command 0x8001")) << "every command reaches the modules first";
}
