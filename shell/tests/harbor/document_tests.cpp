// Documents of a test module in harbor.exe: SDI and MDI main windows from layout files, documents
// opened, selected, renamed, closed and refused, the tab menu, and the close sequence.
#include "HarborProcess.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace HarborTest;

namespace
{
// The class that tells the module's own windows from the shell's: CollectShownDocument gathers
// these, while FindRenamedFrame passes over them.
constexpr wchar_t kDocumentClass[] = L"HBTestDocument";
// Bases to which a test adds a document number, so kIsActive + 2 sends 0x7082 and asks about
// document 2. They stand 0x20 apart, so a number of 0x20 would already be the next command. The
// ids from 0x70C1 on take no number.
constexpr UINT kOpen = 0x7000, kSelect = 0x7020, kDestroy = 0x7040, kRename = 0x7060, kIsActive = 0x7080,
               kToggleRefusal = 0x70A0, kSettingsDir = 0x70C1, kQueryStrings = 0x70C2, kOpenTwice = 0x70C3;
constexpr DWORD kExitWait = 60000;
constexpr int kNoButton = 1006; // the changed-documents dialog's No

BOOL CALLBACK CollectShownDocument(HWND window, LPARAM context)
{
    // IsWindowVisible also looks at the ancestors, so a document inside a hidden frame is not
    // counted.
    if (ClassName(window) == kDocumentClass && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    // FALSE would end the enumeration at this window.
    return TRUE;
}

// Looks for the new title on a window other than the document itself; a match on the module's own
// window would say nothing about the shell.
BOOL CALLBACK FindRenamedFrame(HWND window, LPARAM context)
{
    if (WindowText(window) == L"Renamed 0" && ClassName(window) != kDocumentClass)
        *reinterpret_cast<bool*>(context) = true;
    return TRUE;
}

// The name serves twice, for the file and for the main window's class: "open_mdi" gives the class
// "HarborTest open_mdi", by which the tests find the window. Two tests using one name would
// overwrite each other's layout.
std::wstring Layout(const std::wstring& name, bool mdi, bool tabs = true)
{
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
        settings.GUIParams.mdiMode = mdi;
        settings.GUIParams.TabbedDocuments = tabs;
        settings.GUIParams.MainFrameClass.name = L"HarborTest " + name;
        // Without WS_VISIBLE on the main window its children would not count as visible either,
        // and VisibleDocuments would come back empty.
        settings.GUIParams.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        settings.GUIParams.Left = 0;
        settings.GUIParams.Top = 0;
        settings.GUIParams.Width = 800;
        settings.GUIParams.Height = 600;
    });
}

// The parameter is true for MDI and false for SDI. GoogleTest makes a new fixture for each run, so
// no shell process is shared between tests.
class Documents : public testing::TestWithParam<bool>
{
protected:
    bool Mdi() const { return GetParam(); }

    void Start(const std::wstring& name, std::map<std::wstring, std::wstring> env)
    {
        // Must be put together just as Layout does it, or the wait below looks for a class that is
        // never registered. The suffix keeps the files and classes of the SDI and MDI runs apart.
        m_class = L"HarborTest " + name + (Mdi() ? L"_mdi" : L"_sdi");
        const std::wstring file = Layout(name + (Mdi() ? L"_mdi" : L"_sdi"), Mdi());
        ASSERT_FALSE(file.empty());
        m_harbor = std::make_unique<HarborProcess>(L"--no-splash -l " + file, std::move(env));
        m_main = m_harbor->WaitForWindow(m_class.c_str());
        ASSERT_NE(m_main, nullptr);
    }

    // The windows of the test module's documents, visible ones only.
    std::vector<HWND> VisibleDocuments() const
    {
        std::vector<HWND> found;
        // The enumeration calls back before it returns, so passing the address of a local is fine.
        EnumChildWindows(m_main, CollectShownDocument, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Posts the close rather than sending it, so the wait has its own time limit. The code starts
    // as 0xFFFFFFFF: if the shell does not end in time and no code is filled in, a comparison with
    // 0 still fails.
    DWORD Close()
    {
        PostMessageW(m_main, WM_CLOSE, 0, 0);
        DWORD code = 0xFFFFFFFF;
        m_harbor->WaitForExit(kExitWait, &code);
        return code;
    }

    std::wstring m_class;
    std::unique_ptr<HarborProcess> m_harbor;
    HWND m_main = nullptr;
};
} // namespace

TEST_P(Documents, OpenedDocumentsAreShownAndTheLastIsActive)
{
    Start(L"open", {{L"HBT_DOCS", L"3"}});
    for (const char* line : {"open 0 0x0 refs 1", "open 1 0x0 refs 1", "open 2 0x0 refs 1"})
        EXPECT_TRUE(m_harbor->HasLog(line)) << line;
    Command(m_main, kIsActive + 2);
    Command(m_main, kIsActive + 0);
    EXPECT_TRUE(m_harbor->HasLog("isactive 2 0x0 1"));
    EXPECT_TRUE(m_harbor->HasLog("isactive 0 0x0 0"));
    if (!Mdi())
    {
        // One view at a time fills the frame; its title follows in the frame's caption.
        const auto shown = VisibleDocuments();
        // An assertion that stops the test, because shown[0] is read next.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(WindowText(shown[0]), L"Doc 2");
        EXPECT_EQ(GetDlgCtrlID(shown[0]), 0xE900);
        EXPECT_EQ(WindowText(m_main), L"Noctis 1.1.1084 - [Doc 2]");
    }
    EXPECT_EQ(Close(), 0u);
    for (const char* line : {"released 0", "released 1", "released 2"})
        EXPECT_TRUE(m_harbor->HasLog(line)) << line;
}

TEST_P(Documents, SelectingADocumentActivatesIt)
{
    Start(L"select", {{L"HBT_DOCS", L"3"}});
    Command(m_main, kSelect + 0);
    EXPECT_TRUE(m_harbor->HasLog("select 0 0x0"));
    // The answer to the command is in the log as soon as Command returns, but the activation may
    // follow later and is waited for.
    EXPECT_TRUE(m_harbor->WaitForLog("activate 0 window 1"));
    Command(m_main, kIsActive + 0);
    EXPECT_TRUE(m_harbor->HasLog("isactive 0 0x0 1"));
    if (!Mdi())
    {
        EXPECT_EQ(WindowText(m_main), L"Noctis 1.1.1084 - [Doc 0]");
    }
    // Selecting the document that is active already fires nothing more.
    const auto before = m_harbor->LogStartingWith("activate 0").size();
    Command(m_main, kSelect + 0);
    if (!Mdi())
    {
        EXPECT_EQ(m_harbor->LogStartingWith("activate 0").size(), before);
    }
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, ASecondWindowForTheSameDocumentIsRefused)
{
    Start(L"twice", {});
    Command(m_main, kOpenTwice);
    EXPECT_TRUE(m_harbor->HasLog("open 0 0x0 refs 1"));
    EXPECT_TRUE(m_harbor->HasLog("open 0 0x2 refs 1")) << "no reference kept for the refused one";
    EXPECT_EQ(VisibleDocuments().size(), 1u);
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, AModuleWindowThatIsNotMadeLeavesNothingBehind)
{
    // Two ways of failing, one document for each: number 1 under HBT_NOWIN and number 2 under
    // HBT_NULLWIN. Both must end with the same result and no reference held.
    Start(L"nowindow", {{L"HBT_NOWIN", L"1"}, {L"HBT_NULLWIN", L"2"}});
    Command(m_main, kOpen + 1);
    Command(m_main, kOpen + 2);
    EXPECT_TRUE(m_harbor->HasLog("open 1 0xffff refs 0"));
    EXPECT_TRUE(m_harbor->HasLog("open 2 0xffff refs 0"));
    // Nothing of them stands in the way of a real window for the same document later.
    EXPECT_TRUE(VisibleDocuments().empty());
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, CloseCommandsAskTheViews)
{
    Start(L"close", {{L"HBT_DOCS", L"3"}, {L"HBT_REFUSE", L"1"}});
    Command(m_main, 0x8003); // close all: the refusing document stays
    EXPECT_TRUE(m_harbor->WaitForLog("windowgone 0"));
    EXPECT_TRUE(m_harbor->WaitForLog("windowgone 2"));
    // The absence means something because the lines of documents 0 and 2 have been waited for
    // first.
    EXPECT_FALSE(m_harbor->HasLog("windowgone 1"));
    EXPECT_EQ(VisibleDocuments().size(), 1u);
    Command(m_main, 0x8002); // close active: refused
    EXPECT_FALSE(m_harbor->HasLog("windowgone 1"));
    // Turns the refusal of document 1 off, so the very command that was refused above now closes
    // it.
    Command(m_main, kToggleRefusal + 1);
    Command(m_main, 0x8002);
    EXPECT_TRUE(m_harbor->WaitForLog("windowgone 1"));
    EXPECT_TRUE(m_harbor->WaitForLog("released 1"));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, ARefusingDocumentGoesWhenTheShellCloses)
{
    // The 0 in HBT_REFUSE is a document number, not "off": document 0 refuses, and must go all the
    // same.
    Start(L"refusing", {{L"HBT_DOCS", L"1"}, {L"HBT_REFUSE", L"0"}});
    EXPECT_EQ(Close(), 0u);
    EXPECT_TRUE(m_harbor->HasLog("windowgone 0"));
    EXPECT_TRUE(m_harbor->HasLog("released 0"));
}

TEST_P(Documents, AModuleThatDestroysItsWindowClosesTheDocument)
{
    Start(L"destroy", {{L"HBT_DOCS", L"2"}});
    // Document 1 was opened last and is the active one, so its end has to bring document 0
    // forward.
    Command(m_main, kDestroy + 1);
    EXPECT_TRUE(m_harbor->WaitForLog("windowgone 1"));
    EXPECT_TRUE(m_harbor->WaitForLog("released 1"));
    EXPECT_TRUE(m_harbor->WaitForLog("activate 0 window 1")) << "the other document is shown";
    EXPECT_TRUE(WaitUntil([&] { return VisibleDocuments().size() == 1; }));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, ARenamedViewRenamesWhatShowsIt)
{
    Start(L"rename", {{L"HBT_DOCS", L"2"}});
    Command(m_main, kRename + 0); // a hidden or inactive one too
    if (Mdi())
    {
        bool found = false;
        EnumChildWindows(m_main, FindRenamedFrame, reinterpret_cast<LPARAM>(&found));
        EXPECT_TRUE(found) << "the child frame takes its view's text";
    }
    else
    {
        // The caption takes the new title although document 1 was opened after this one.
        EXPECT_EQ(WindowText(m_main), L"Noctis 1.1.1084 - [Renamed 0]");
    }
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, SettingsDirectoryAndStrings)
{
    Start(L"services", {});
    Command(m_main, kSettingsDir);
    Command(m_main, kQueryStrings);
    const auto dir = m_harbor->LogStartingWith("settingsdir");
    ASSERT_EQ(dir.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a "begins with" test.
    // What follows "needed" is left open.
    EXPECT_EQ(dir[0].rfind("settingsdir 0x5 0x5 0x0 needed ", 0), 0u) << dir[0];
    EXPECT_NE(dir[0].find(" terminated 1"), std::string::npos) << dir[0];
    EXPECT_TRUE(m_harbor->HasLog("querystring 0 0x0 text"));
    EXPECT_TRUE(m_harbor->HasLog("querystring 1 0x0 null"));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Documents, ChangedDocumentsAreHandedOverOnceEach)
{
    Start(L"changed", {{L"HBT_CHANGED", L"2"}});
    // Posted, because the shell asks its question while handling the close; a sent message would
    // hold the test until somebody answered.
    PostMessageW(m_main, WM_CLOSE, 0, 0);
    // The changed documents are offered; Cancel keeps the shell, No lets it quit without saving.
    HWND box = m_harbor->WaitForWindow(L"#32770");
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    // The old box must be gone before the next wait for the same class, which could otherwise
    // return it again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_FALSE(m_harbor->WaitForExit(500));
    EXPECT_TRUE(IsWindowVisible(m_main));
    PostMessageW(m_main, WM_CLOSE, 0, 0);
    box = m_harbor->WaitForWindow(L"#32770");
    ASSERT_NE(box, nullptr);
    // #32770 is the class of ordinary system dialogs, so the list control inside is what
    // identifies this one.
    EXPECT_EQ(ClassName(GetDlgItem(box, 1004)), L"XTPReport") << "the changed-documents dialog";
    // Shaped like a real click: the button's id in the low word, the notification in the high
    // word, the button's handle as the second parameter.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(kNoButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, kNoButton)));
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(m_harbor->WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(m_harbor->HasLog("changedlist 2 null 0x8"));
    EXPECT_TRUE(m_harbor->HasLog("changed released 0")) << "both references of the twice-added one went";
    EXPECT_TRUE(m_harbor->HasLog("changed released 1"));
    EXPECT_TRUE(m_harbor->LogStartingWith("changed saved").empty());
}

// The generator names the runs, so they are listed as Harbor/Documents.<test>/Sdi and /Mdi instead
// of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Harbor, Documents, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Mdi" : "Sdi"; });

TEST(Settings, AnUnreadableLayoutFileEndsStartUpWithoutAWindow)
{
    const std::wstring folder = ProgramFolder() + L"layouts";
    // Fails when the folder exists already, which does no harm; the assertion on the file below
    // covers a folder that could not be made.
    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE file = CreateFileW((folder + L"\\broken.xml").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "<Application><GUIParams", 24, &written, nullptr);
    // Opened with no sharing, the file could not be read by the shell while this handle is open,
    // and the test would meet a different error from the broken XML.
    CloseHandle(file);
    HarborProcess harbor(L"-l broken.xml", {});
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    // The exit code is 0 as after an ordinary run, so the empty log is what shows that start-up
    // stopped early.
    EXPECT_TRUE(harbor.Log().empty());
}

TEST(Settings, PrettyCopyIsWrittenBesideTheLayoutFile)
{
    const std::wstring file = Layout(L"pretty", false);
    const std::wstring pretty = ProgramFolder() + L"layouts\\" + file + L".pretty";
    // Removes the copy of an earlier run, so that finding the file later proves this run wrote it.
    DeleteFileW(pretty.c_str());
    HarborProcess harbor(L"--no-splash -l " + file + L" -p", {});
    const HWND main = harbor.WaitForWindow(L"HarborTest pretty");
    ASSERT_NE(main, nullptr);
    EXPECT_NE(GetFileAttributesW(pretty.c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(harbor.WaitForExit(kExitWait));
}

TEST(Closing, ASecondCloseWhileTheFirstAsksIsIgnored)
{
    const std::wstring file = Layout(L"secondclose", false);
    HarborProcess harbor(L"--no-splash -l " + file, {{L"HBT_CHANGED", L"1"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest secondclose");
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    const HWND box = harbor.WaitForWindow(L"#32770");
    ASSERT_NE(box, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    // Leaves the second close time to be handled while the box is still open; answered at once,
    // the box might be gone before it arrives.
    Sleep(500);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(kNoButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, kNoButton)));
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    // One line means the changed documents were asked for once, so the second close did not start
    // a sequence of its own.
    EXPECT_EQ(harbor.LogStartingWith("changedlist").size(), 1u);
}

TEST(Configuration, TheSaveCommandReachesTheApplicationAlsoInMdi)
{
    const std::wstring conf = ProgramFolder() + L"settings\\general.conf";
    // An earlier run's file would make the check after the command pass without any save.
    DeleteFileW(conf.c_str());
    const std::wstring file = Layout(L"saveconfig", true);
    HarborProcess harbor(L"--no-splash -l " + file, {});
    const HWND main = harbor.WaitForWindow(L"HarborTest saveconfig");
    ASSERT_NE(main, nullptr);
    Command(main, 0x8009); // inside the tab-command range, which must let it through
    EXPECT_NE(GetFileAttributesW(conf.c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(harbor.WaitForExit(kExitWait));
}

TEST(Closing, AnExitWhoseBuiltInsAreOffTheBusAlreadyIsNoCrash)
{
    const std::wstring file = Layout(L"builtinsgone", false);
    HarborProcess harbor(L"--no-splash -l " + file, {});
    const HWND main = harbor.WaitForWindow(L"HarborTest builtinsgone");
    ASSERT_NE(main, nullptr);
    Command(main, 0x70C5);
    // Stops here if the module did not do its part, since a normal exit afterwards would prove
    // nothing.
    ASSERT_TRUE(harbor.HasLog("unregistered others"));
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    // A fatal error would have ended it with 1 after a dump.
    EXPECT_EQ(code, 0u) << "unregistering the built-ins at exit fails, and that is no fatal error";
}
