// The shell's dialogs in harbor.exe, driven by their controls from this process: the changed-
// documents dialog (keys to its list, clicks on its buttons) with saves that fail and texts that
// are missing, and the property grid as a module on its own threads drives it. Screenshots are
// taken from inside Wine into build/screenshots.
#include "HarborProcess.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace HarborTest;

namespace
{
constexpr DWORD kExitWait = 60000;
constexpr int kReport = 1004, kNo = 1006;

// WaitForWindow looks for this class name and for visible windows alone, so Start depends on both
// the name and WS_VISIBLE here.
std::wstring Layout(const std::wstring& name)
{
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
        settings.GUIParams.mdiMode = false;
        settings.GUIParams.MainFrameClass.name = L"HarborTest " + name;
        settings.GUIParams.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        settings.GUIParams.Left = 0;
        settings.GUIParams.Top = 0;
        settings.GUIParams.Width = 800;
        settings.GUIParams.Height = 600;
    });
}

// The whole screen as Wine shows it, as build/screenshots/<name>.bmp.
bool Screenshot(const std::wstring& name)
{
    // ProgramFolder ends with a backslash, so this is the screenshots folder next to the program's
    // own.
    const std::wstring folder = ProgramFolder() + L"..\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring command = L"\"" + ProgramFolder() + L"wincapture.exe\" \"" + folder + L"\\" + name + L".bmp\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Without an application name Windows takes the program from the first quoted part of the
    // command line, which must be a writable buffer.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // The result needs no check: after a time-out the exit code reads as STILL_ACTIVE (259), which
    // isn't 0, so the function answers false.
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

// The dialog gets the message a real click on the button would cause. It is posted, so the caller
// has to wait for a log line, the dialog's end or the process's exit.
void Press(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// The keys go into the list's message queue in order, each with its release, and don't depend on
// which window has the focus.
void Keys(HWND list, std::initializer_list<UINT> keys)
{
    for (UINT key : keys)
    {
        PostMessageW(list, WM_KEYDOWN, key, 0);
        PostMessageW(list, WM_KEYUP, key, 0);
    }
}

// Each test gets a shell of its own. The fixture owns it, so a test that stops at a failed
// assertion still ends the process through HarborProcess's destructor.
class ChangedDocuments : public testing::Test
{
protected:
    void Start(const std::wstring& name, std::map<std::wstring, std::wstring> env)
    {
        harbor = std::make_unique<HarborProcess>(L"--no-splash -l " + Layout(name), std::move(env));
        main = harbor->WaitForWindow((L"HarborTest " + name).c_str());
        ASSERT_NE(main, nullptr);
    }
    // Posting WM_CLOSE returns at once, while sending it could block until the dialog it opens is
    // answered. A missing dialog is recorded as a failure and returned as null, so callers assert
    // on the handle before using it.
    HWND AskToClose()
    {
        PostMessageW(main, WM_CLOSE, 0, 0);
        const HWND dialog = harbor->WaitForWindow(L"#32770");
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(ClassName(GetDlgItem(dialog, kReport)), L"XTPReport");
        return dialog;
    }
    // True means that the process didn't end within 500 ms, which costs a passing test that half
    // second.
    bool StillRunning() const { return !harbor->WaitForExit(500); }

    std::unique_ptr<HarborProcess> harbor;
    HWND main = nullptr;
};

TEST_F(ChangedDocuments, AFailedSaveKeepsTheShellRunningUntilNo)
{
    Start(L"savefail", {{L"HBT_CHANGED", L"3"}, {L"HBT_SAVEFAIL", L"1"}, {L"HBT_CHANGEDICON", L"0"}});
    const HWND dialog = AskToClose();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDOK)), L"&Да") << "the shipped settings' texts";

    // One heading, then documents 0, 1 and 2: the last one is cleared.
    Keys(GetDlgItem(dialog, kReport), {VK_HOME, VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE});
    // The keys were posted first, so document 2 is cleared by the time the dialog handles Yes.
    Press(dialog, IDOK);
    ASSERT_TRUE(harbor->WaitForLog("changed savefailed 1"));
    EXPECT_TRUE(harbor->HasLog("changed saved 0"));
    EXPECT_FALSE(harbor->HasLog("changed saved 2")) << "cleared: not saved";
    EXPECT_TRUE(IsWindow(dialog)) << "a document could not be saved: the dialog stays";
    EXPECT_TRUE(StillRunning());
    EXPECT_TRUE(Screenshot(L"harbor-changed-documents"));

    // Yes again tries the unsaved one only; No quits without it.
    Press(dialog, IDOK);
    // Counts to two because the line of the first attempt stays in the log and would end a plain
    // WaitForLog at once.
    ASSERT_TRUE(WaitUntil([&] { return harbor->LogStartingWith("changed savefailed 1").size() == 2; }));
    EXPECT_EQ(harbor->LogStartingWith("changed saved 0").size(), 1u);
    Press(dialog, kNo);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor->WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    // Each document must be released, including 1, whose save failed, and 2, which was cleared.
    for (const char* released : {"changed released 0", "changed released 1", "changed released 2"})
        EXPECT_TRUE(harbor->HasLog(released)) << released;
}

TEST_F(ChangedDocuments, CancelKeepsTheShellAndMissingTextsShowEmpty)
{
    Start(L"nulltexts", {{L"HBT_CHANGED", L"2"}, {L"HBT_NULLTEXTS", L"0"}, {L"HBT_CHANGEDICON", L"1"}});
    HWND dialog = AskToClose();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, IDCANCEL);
    // The old dialog must be gone before the shell is asked again, or AskToClose could find it by
    // its class and return a handle about to be destroyed.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(StillRunning());
    // The half second spent in StillRunning also gives a save started by mistake time to reach the
    // log.
    EXPECT_TRUE(harbor->LogStartingWith("changed saved").empty());

    // Asked again: Yes saves both, the one without texts too, and the shell quits.
    dialog = AskToClose();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, IDOK);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor->WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harbor->HasLog("changed saved 0"));
    EXPECT_TRUE(harbor->HasLog("changed saved 1"));
}

TEST(PropertyGrid, AModuleDrivesTheGridFromItsOwnThread)
{
    HarborProcess harbor(L"--no-splash -l " + Layout(L"propgrid"), {{L"HBT_PROPGRID", L"1"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest propgrid");
    ASSERT_NE(main, nullptr);
    // Checked without waiting: both lines must be in the log by the time the main window is
    // visible.
    EXPECT_TRUE(harbor.HasLog("propgrid query 0x0"));
    EXPECT_TRUE(harbor.HasLog("propgrid start 0x0"));

    // Command returns when the main window has handled the message, but work on the module's own
    // thread may be logged later. Waiting for each line before the next command keeps the steps
    // from overlapping.
    Command(main, 0x7103);
    EXPECT_TRUE(harbor.WaitForLog("propgrid null 0x8 other 0x11"));
    Command(main, 0x7101);
    EXPECT_TRUE(harbor.WaitForLog("propgrid thread set 0x0 refresh 0x0 set 0x0 clear 0x0"));
    Command(main, 0x7104);
    EXPECT_TRUE(harbor.WaitForLog("propgrid notcategory 0x0"));
    Command(main, 0x7102);
    EXPECT_TRUE(harbor.WaitForLog("propgrid clear 0x0"));
    Command(main, 0x7100);
    EXPECT_TRUE(harbor.WaitForLog("propgrid show 0x0"));

    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    // These last lines are written while the shell shuts down, so they are read once the process
    // has ended.
    EXPECT_TRUE(harbor.HasLog("propgrid after detach 0x6")) << "the grid is detached before the modules go";
    EXPECT_TRUE(harbor.HasLog("propgrid live 0")) << "every list and property was released";
}
} // namespace
