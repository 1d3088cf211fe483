// The changed-documents dialog in harbor.exe, driven by its controls from this process (keys to its
// list, clicks on its buttons): saves that fail, documents without texts, a screenshot from
// inside Wine.
#include "HarborProcess.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace HarborTest;

namespace
{
constexpr DWORD kExitWait = 60000;
constexpr int kReport = 1004, kNo = 1006;

// The name serves twice, for the file and for the window class, which is how Start finds the main
// window again.
std::wstring Layout(const std::wstring& name)
{
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) { SetTestMainWindow(settings, name, false, 800, 600); });
}

// Posts the message that a clicked button sends to its dialog, so neither focus nor the mouse
// matters and the test doesn't block while the dialog acts.
void Press(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Posted straight to the list, so the dialog needn't be in the foreground.
void Keys(HWND list, std::initializer_list<UINT> keys)
{
    for (UINT key : keys)
    {
        PostMessageW(list, WM_KEYDOWN, key, 0);
        PostMessageW(list, WM_KEYUP, key, 0);
    }
}

class ChangedDocuments : public testing::Test
{
protected:
    void Start(const std::wstring& name, std::map<std::wstring, std::wstring> env)
    {
        harbor = std::make_unique<HarborProcess>(L"--no-splash -l " + Layout(name), std::move(env));
        main = harbor->WaitForWindow((L"HarborTest " + name).c_str());
        ASSERT_NE(main, nullptr);
    }
    // WM_CLOSE is posted because a sent one could hold the test until the dialog is closed again.
    // The checks are EXPECT since ASSERT can't be used in a function that returns a value; callers
    // check the handle for null themselves.
    HWND AskToClose()
    {
        PostMessageW(main, WM_CLOSE, 0, 0);
        const HWND dialog = harbor->WaitForWindow(L"#32770");
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(ClassName(GetDlgItem(dialog, kReport)), L"XTPReport");
        return dialog;
    }
    // Gives the process half a second to end, so a shell that is just quitting isn't taken for a
    // running one.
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
    // Posted after the keys, so the dialog gets it when document 2 has already been cleared.
    Press(dialog, IDOK);
    ASSERT_TRUE(harbor->WaitForLog("changed savefailed 1"));
    // Document 0 is saved before document 1 is tried, so its line needs no wait of its own.
    EXPECT_TRUE(harbor->HasLog("changed saved 0"));
    EXPECT_FALSE(harbor->HasLog("changed saved 2")) << "cleared: not saved";
    EXPECT_TRUE(IsWindow(dialog)) << "a document could not be saved: the dialog stays";
    EXPECT_TRUE(StillRunning());
    EXPECT_TRUE(SaveScreenshot(L"harbor-changed-documents"));

    // Yes again tries the unsaved one only; No quits without it.
    Press(dialog, IDOK);
    // The first failure is still in the log and would satisfy WaitForLog at once, so the test
    // waits for a second one.
    ASSERT_TRUE(WaitUntil([&] { return harbor->LogStartingWith("changed savefailed 1").size() == 2; }));
    EXPECT_EQ(harbor->LogStartingWith("changed saved 0").size(), 1u);
    Press(dialog, kNo);
    // Starts as a value other than 0, so the check below can't pass on a code that was never
    // written.
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor->WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    for (const char* released : {"changed released 0", "changed released 1", "changed released 2"})
        EXPECT_TRUE(harbor->HasLog(released)) << released;
}

TEST_F(ChangedDocuments, DocumentsWithoutTextsAreShownAndSaved)
{
    Start(L"nulltexts", {{L"HBT_CHANGED", L"2"}, {L"HBT_NULLTEXTS", L"0"}, {L"HBT_CHANGEDICON", L"1"}});
    const HWND dialog = AskToClose();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, IDOK);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor->WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    // Read after the process has ended, when the log can't grow any more.
    EXPECT_TRUE(harbor->HasLog("changed saved 0"));
    EXPECT_TRUE(harbor->HasLog("changed saved 1"));
}

} // namespace
