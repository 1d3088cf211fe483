// The dialogs in harbor.exe, driven by their controls with the test module's pages and long
// operations: the settings dialog (tree, page switching, Apply, OK, Cancel, duplicate and failing
// pages) and the long-operation window (from the GUI thread and from the module's threads,
// cancel, early and late releases, closing the shell while it shows). Screenshots of both go to
// build/screenshots.
#include "HarborProcess.h"
#include "TestSettings.h"

#include "GuiTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace HarborTest;

namespace
{
constexpr UINT kSettingsCommand = 0x8004;
constexpr int kTree = 2, kGroupBox = 3, kSelectGroup = 1000, kApply = 256, kCancel = 258, kOk = 259;
constexpr int kText = 1002, kProgress = 1001, kStop = 258;
// Bases of the command ranges that OnCommand in dialogs_module.c answers to; the numbers must stay
// the same in both files. A test adds the slot, so kPercent + 2 is 0x7132. kGuiEarly and
// kThreadEarly are single commands without a slot.
constexpr UINT kStart = 0x7100, kRelease = 0x7110, kText0 = 0x7120, kPercent = 0x7130, kMarquee = 0x7140,
               kRefused = 0x7150, kGuiEarly = 0x7160, kThreadStart = 0x7170, kThreadStop = 0x7180,
               kThreadEarly = 0x7190;
constexpr DWORD kExitWait = 60000;

// Writes the layout the shell is started with and returns its path. The main window's class name
// contains the test's name, and Start looks for exactly that class, so the two strings have to be
// built alike.
std::wstring Layout(const std::wstring& name)
{
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
        settings.PluginsDirs = L"modules-dialogs(*.hbm)";
        settings.GUIParams.mdiMode = false;
        settings.GUIParams.MainFrameClass.name = L"HarborDialogTest " + name;
        settings.GUIParams.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        settings.GUIParams.Left = 0;
        settings.GUIParams.Top = 0;
        settings.GUIParams.Width = 800;
        settings.GUIParams.Height = 600;
    });
}

// EnumChildWindows visits descendants at every depth, so pages are found however deeply the dialog
// nests them. The class name is the one the module registers; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CollectPage(HWND window, LPARAM context)
{
    if (ClassName(window) == L"HBTestSettingsPage")
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Each test runs a shell process of its own and sees it only from outside, through window handles
// and the module's log. Start comes first, since the other methods use m_harbor and m_main; Close
// comes last and yields the exit code.
class Dialogs : public testing::Test
{
protected:
    void Start(const std::wstring& name, std::map<std::wstring, std::wstring> env = {})
    {
        const std::wstring file = Layout(name);
        ASSERT_FALSE(file.empty());
        m_harbor = std::make_unique<HarborProcess>(L"--no-splash -l " + file, std::move(env));
        // Waits for the window first and then for the module. The module logs "initialize" after
        // it has subscribed to commands and read its pages, so a command given after Start finds a
        // listener.
        m_main = m_harbor->WaitForWindow((L"HarborDialogTest " + name).c_str());
        ASSERT_NE(m_main, nullptr);
        ASSERT_TRUE(m_harbor->WaitForLog("initialize"));
    }

    DWORD Close()
    {
        PostMessageW(m_main, WM_CLOSE, 0, 0);
        // Begins as a value that the expected exit code 0 cannot match.
        DWORD code = 0xFFFFFFFF;
        m_harbor->WaitForExit(kExitWait, &code);
        return code;
    }

    // The screen once the dialogs have painted what they were just told (the shell paints on
    // its own time; nothing here measures it).
    static void Screenshot(const wchar_t* name)
    {
        Sleep(600);
        EXPECT_TRUE(AppFrameTest::SaveScreenshot(name)) << "build/screenshots";
    }

    // Index of a log line, or -1.
    int LogIndex(const std::string& line) const
    {
        const auto log = m_harbor->Log();
        // Matches the whole line and finds its first occurrence. The result -1 is lower than any
        // real index, so an order check also needs to know that the earlier line exists.
        const auto it = std::find(log.begin(), log.end(), line);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }

    std::unique_ptr<HarborProcess> m_harbor;
    HWND m_main = nullptr;
};

// --- the settings dialog ---------------------------------------------------------------------

class SettingsDialog : public Dialogs
{
protected:
    // Starts the settings command and polls until the dialog is up. Returns null if it does not
    // appear in time, which the tests assert on.
    HWND Open()
    {
        // Posted: the command runs the dialog modally and returns only when it closes.
        PostMessageW(m_main, WM_COMMAND, kSettingsCommand, 0);
        HWND dialog = nullptr;
        WaitUntil([&] {
            // Every standard dialog has the class #32770, so the visible one that has a tree
            // control is taken.
            for (HWND window : m_harbor->Windows(L"#32770"))
                if (IsWindowVisible(window) && GetDlgItem(window, kTree))
                    dialog = window;
            return dialog != nullptr;
        });
        return dialog;
    }

    // Works across processes because it passes only an item handle and gets one back. Tree
    // messages that carry a pointer to a structure would have it read in the shell's address
    // space, which is why titles are read from the group box instead.
    static HTREEITEM Next(HWND tree, HTREEITEM item, UINT how)
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    }
    // The node's title as the dialog shows it in its group box once the node is selected.
    static std::wstring Select(HWND dialog, HTREEITEM item)
    {
        // Sent, so the dialog has handled the change of selection when the group box is read on
        // the next line.
        SendMessageW(GetDlgItem(dialog, kTree), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        return WindowText(GetDlgItem(dialog, kGroupBox));
    }
    // Hidden pages are included: all pages exist as windows while the dialog is open, and
    // switching only changes which one shows.
    static std::vector<HWND> Pages(HWND dialog)
    {
        std::vector<HWND> pages;
        EnumChildWindows(dialog, CollectPage, reinterpret_cast<LPARAM>(&pages));
        return pages;
    }
    static std::vector<std::wstring> VisiblePages(HWND dialog)
    {
        std::vector<std::wstring> shown;
        for (HWND page : Pages(dialog))
            if (IsWindowVisible(page))
                shown.push_back(WindowText(page));
        return shown;
    }
    static void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // Presses the page's "Change" button, id 100 in the module. The page then tells its parent,
    // and as both steps are sent messages, the dialog knows of the change when this returns.
    static void ChangePage(HWND page) { SendMessageW(GetDlgItem(page, 100), BM_CLICK, 0, 0); }
    HWND PageTitled(HWND dialog, const wchar_t* title) const
    {
        for (HWND page : Pages(dialog))
            if (WindowText(page) == title)
                return page;
        return nullptr;
    }
    // Polls, because the dialog's window can outlive the click that closes it by a moment.
    bool Gone(HWND dialog) const
    {
        return WaitUntil([&] { return !IsWindow(dialog); });
    }
};

TEST_F(SettingsDialog, PagesStandInATreeOfGroupsAndShowOneAtATime)
{
    // The entries are numbered from 0 in this order: 3 repeats page 0, 4 fails GetInfo, 5 fails
    // Create, and 6 is Display|Colours. Pages 0, 1, 2 and 6 remain, which gives the four windows
    // expected below.
    Start(L"settings_tree", {{L"HBT_PAGES", L"Network|Proxy;Network|Addresses;General|;Network|Proxy;"
                                            L"!infoBroken|x;!createBroken|y;Display|Colours"}});
    const HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const HWND tree = GetDlgItem(dialog, kTree);

    // The duplicate's window goes before the page does; failing pages are released at once.
    const int destroyed = LogIndex("page 3 window destroyed refs 1");
    const int released = LogIndex("page 3 released 0 window 0");
    EXPECT_GE(destroyed, 0);
    EXPECT_GT(released, destroyed);
    // Page 4 fails before Create is called, so there is a release but no window to destroy. Page 5
    // has handed back a window along with its failure, and that window has to go before the
    // release.
    EXPECT_TRUE(m_harbor->HasLog("page 4 released 0 window 0"));
    EXPECT_TRUE(m_harbor->HasLog("page 5 window destroyed refs 1")) << "a failed page leaves no window";
    EXPECT_TRUE(m_harbor->HasLog("page 5 released 0 window 0"));
    EXPECT_EQ(Pages(dialog).size(), 4u);

    // Groups in order, pages under them in order; a page without description is its group's.
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 6);
    // The tree is ordered by name, not by arrival: Display comes first although its page was the
    // last in the list, and Addresses stands before Proxy.
    const HTREEITEM display = Next(tree, nullptr, TVGN_ROOT);
    const HTREEITEM general = Next(tree, display, TVGN_NEXT);
    const HTREEITEM network = Next(tree, general, TVGN_NEXT);
    // There is no fourth group, so the two failing pages, both captioned "Broken", have left no
    // node behind.
    EXPECT_EQ(Next(tree, network, TVGN_NEXT), nullptr);
    EXPECT_EQ(Next(tree, general, TVGN_CHILD), nullptr);
    const HTREEITEM addresses = Next(tree, network, TVGN_CHILD);
    const HTREEITEM proxy = Next(tree, addresses, TVGN_NEXT);

    // The first group is selected: no page of its own, the hint shows; every page is hidden.
    EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), display);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, kGroupBox)), L"Display");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kSelectGroup)));
    // Display has only the page below it, so selecting the group itself shows nothing but the
    // hint.
    EXPECT_TRUE(VisiblePages(dialog).empty());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kApply)));

    EXPECT_EQ(Select(dialog, general), L"General");
    EXPECT_EQ(VisiblePages(dialog), std::vector<std::wstring>{L"page 2"});
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kSelectGroup)));
    EXPECT_EQ(Select(dialog, addresses), L"Network::Addresses");
    EXPECT_EQ(VisiblePages(dialog), std::vector<std::wstring>{L"page 1"});
    EXPECT_FALSE(IsWindowEnabled(PageTitled(dialog, L"page 2"))) << "a page that goes is disabled";
    EXPECT_EQ(Select(dialog, proxy), L"Network::Proxy");
    EXPECT_EQ(VisiblePages(dialog), std::vector<std::wstring>{L"page 0"});
    // It stands where the frame marks the page area, inside the group box.
    RECT page{}, group{};
    GetWindowRect(PageTitled(dialog, L"page 0"), &page);
    GetWindowRect(GetDlgItem(dialog, kGroupBox), &group);
    EXPECT_GT(page.left, group.left);
    EXPECT_LT(page.right, group.right);
    EXPECT_GT(page.top, group.top);
    EXPECT_LT(page.bottom, group.bottom);
    Screenshot(L"settings-dialog.png");

    Click(dialog, kCancel);
    ASSERT_TRUE(Gone(dialog));
    // The same rule as for the rejected duplicate, now for pages that were in use: each window is
    // destroyed while the page is still referenced, and only then is the page released.
    for (int index : {0, 1, 2})
    {
        const std::string n = std::to_string(index);
        EXPECT_LT(LogIndex("page " + n + " window destroyed refs 1"), LogIndex("page " + n + " released 0 window 0"))
            << index;
    }
    EXPECT_EQ(Close(), 0u);
}

// Counts the "apply" lines in the log after each step, so both a missing and a repeated Apply show
// up. Page 0 is Network|Proxy, page 1 is the General group's own page.
TEST_F(SettingsDialog, ApplyFollowsTheChangesOfThePages)
{
    Start(L"settings_apply", {{L"HBT_PAGES", L"Network|Proxy;General|"}});
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const HWND tree = GetDlgItem(dialog, kTree);
    const HTREEITEM general = Next(tree, nullptr, TVGN_ROOT);
    const HTREEITEM proxy = Next(tree, Next(tree, general, TVGN_NEXT), TVGN_CHILD);
    EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), general);
    EXPECT_EQ(VisiblePages(dialog), std::vector<std::wstring>{L"page 1"}) << "the first group carries a page";

    ChangePage(PageTitled(dialog, L"page 1"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kApply)));
    Click(dialog, kApply);
    EXPECT_EQ(m_harbor->LogStartingWith("page 1 apply").size(), 1u);
    EXPECT_TRUE(m_harbor->LogStartingWith("page 0 apply").empty()) << "only changed pages apply";
    // Applying clears the changed state, so the button is disabled again until a page reports
    // something new.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kApply)));

    Select(dialog, proxy);
    ChangePage(PageTitled(dialog, L"page 0"));
    Click(dialog, kOk);
    ASSERT_TRUE(Gone(dialog));
    EXPECT_EQ(m_harbor->LogStartingWith("page 0 apply").size(), 1u);
    // Still one: page 1 was applied before and has not changed since, so OK passes it over.
    EXPECT_EQ(m_harbor->LogStartingWith("page 1 apply").size(), 1u) << "OK applies what changed since";

    // Every opening asks for fresh pages; Cancel after a change applies nothing.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // One line for each opening. The dialog gave back its references on closing and asks the
    // module again.
    EXPECT_EQ(m_harbor->LogStartingWith("page 1 handed out").size(), 2u);
    ChangePage(PageTitled(dialog, L"page 1"));
    Click(dialog, kCancel);
    ASSERT_TRUE(Gone(dialog));
    // The count has not moved from the first opening, so the change made before Cancel was
    // dropped.
    EXPECT_EQ(m_harbor->LogStartingWith("page 1 apply").size(), 1u);
    EXPECT_EQ(Close(), 0u);
}

TEST_F(SettingsDialog, WithoutPagesTheTreeIsEmptyAndTheButtonsStillClose)
{
    // Without HBT_PAGES the module answers the page count with HB_NOTIMPL, so this also covers a
    // module that offers no pages.
    Start(L"settings_empty");
    for (int button : {kOk, kCancel})
    {
        const HWND dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kTree), TVM_GETCOUNT, 0, 0), 0);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kSelectGroup)));
        EXPECT_FALSE(IsWindowEnabled(m_main)) << "modal over the main window";
        Click(dialog, button);
        ASSERT_TRUE(Gone(dialog)) << button;
        // The main window must be usable again before the next round posts its command.
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(m_main) != FALSE; }));
    }
    EXPECT_EQ(Close(), 0u);
}

// --- the long-operation window ---------------------------------------------------------------

class LongOperation : public Dialogs
{
protected:
    // Found by caption, which the module makes from the slot; several of these windows can be up
    // at once, and their class is common to all dialogs.
    HWND WaitForOperation(const wchar_t* caption) const { return m_harbor->WaitForWindowTitled(caption); }
    bool MainEnabled() const { return IsWindowEnabled(m_main) != FALSE; }
    bool WaitMainEnabled(bool enabled) const
    {
        return WaitUntil([&] { return MainEnabled() == enabled; });
    }
    static std::wstring Label(HWND dialog) { return WindowText(GetDlgItem(dialog, kText)); }
    static bool StartsWith(const std::wstring& text, const wchar_t* prefix)
    {
        return text.compare(0, wcslen(prefix), prefix) == 0;
    }
    // Polled, since the label may be repainted with the new text only after the module's call has
    // returned.
    static bool WaitLabel(HWND dialog, const std::wstring& text)
    {
        return WaitUntil([&] { return Label(dialog) == text; });
    }
};

TEST_F(LongOperation, DrivenFromTheGuiThread)
{
    Start(L"lop_gui");
    Command(m_main, kStart + 0);
    // HasLog looks once without waiting, so this relies on Command coming back only after the
    // module has handled the command.
    EXPECT_TRUE(m_harbor->HasLog("lop 0 start 0x0"));
    const HWND dialog = WaitForOperation(L"Test operation 0");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ClassName(dialog), L"#32770");
    EXPECT_TRUE(WaitMainEnabled(false)) << "the main window is disabled while it shows";
    const HWND stop = GetDlgItem(dialog, kStop);
    EXPECT_EQ(WindowText(stop), L"Stop");
    EXPECT_TRUE(IsWindowEnabled(stop));

    Command(m_main, kText0 + 0);
    EXPECT_TRUE(WaitLabel(dialog, L"Working 0"));
    Command(m_main, kPercent + 0);
    EXPECT_TRUE(m_harbor->HasLog("lop 0 percent mode 0x0 0x0"));
    // In percentage mode the dialog appends the value to the module's text. Back in marquee mode,
    // further down, the text stands alone again.
    EXPECT_TRUE(WaitLabel(dialog, L"Working 0 (50%)"));
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kProgress), PBM_GETPOS, 0, 0), 50);
    Command(m_main, kRefused + 0);
    // The three results in the module's order: 101 percent, mode 3, and a second Start. The first
    // two get 0x8, the last 0x6.
    EXPECT_TRUE(m_harbor->HasLog("lop 0 refused 0x8 0x8 0x6"));
    Screenshot(L"long-operation-percent.png");
    Command(m_main, kMarquee + 0);
    EXPECT_TRUE(WaitLabel(dialog, L"Working 0"));

    // Cancel: the module hears of it on the GUI thread; the dialog stays until it is released.
    SendMessageW(stop, BM_CLICK, 0, 0);
    EXPECT_TRUE(m_harbor->WaitForLog("cancel 0"));
    // A disabled button gives the user no second cancel while the module is still winding up.
    EXPECT_FALSE(IsWindowEnabled(stop));
    EXPECT_TRUE(IsWindow(dialog));
    Screenshot(L"long-operation-marquee.png");

    Command(m_main, kRelease + 0);
    // The first 0 is the slot, the second the count that Release returned.
    EXPECT_TRUE(m_harbor->HasLog("lop released 0 0"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(WaitMainEnabled(true));
    EXPECT_EQ(Close(), 0u);
}

TEST_F(LongOperation, ACancelThatReleasesTheLastReferenceEndsTheWindow)
{
    // The 1 names the slot whose cancel procedure releases its own sink from inside the call.
    Start(L"lop_cancel", {{L"HBT_CANCEL_RELEASE", L"1"}});
    Command(m_main, kStart + 1);
    const HWND dialog = WaitForOperation(L"Test operation 1");
    ASSERT_NE(dialog, nullptr);
    SendMessageW(GetDlgItem(dialog, kStop), BM_CLICK, 0, 0);
    // The window keeps a reference of its own while the cancel procedure runs.
    EXPECT_TRUE(m_harbor->WaitForLog("cancel released 1 1"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(WaitMainEnabled(true));
    // The shell goes on as before.
    Command(m_main, kStart + 1);
    EXPECT_NE(WaitForOperation(L"Test operation 1"), nullptr);
    Command(m_main, kRelease + 1);
    EXPECT_EQ(Close(), 0u);
}

// A window that shows disables the main window, so besides the titles the test watches whether the
// main window stays enabled.
TEST_F(LongOperation, ReleasedEarlyFromEitherThreadItIsNeverShown)
{
    Start(L"lop_early");
    // On the GUI thread, while the window's thread is sending the show.
    Command(m_main, kGuiEarly);
    EXPECT_TRUE(m_harbor->HasLog("gui early released 0"));
    // On the module's thread, before the default delay.
    Command(m_main, kThreadEarly);
    bool seen = false;
    // The condition also samples the main window on each poll, so even a window that showed for a
    // short time before the log line appears can be noticed.
    WaitUntil(
        [&] {
            seen = seen || !MainEnabled();
            return m_harbor->HasLog("early released 0");
        },
        15000);
    EXPECT_TRUE(m_harbor->HasLog("early start 0x0"));
    EXPECT_TRUE(m_harbor->HasLog("early released 0"));
    EXPECT_FALSE(seen);
    for (HWND window : m_harbor->Windows(L"#32770"))
        EXPECT_TRUE(WindowText(window) != L"Quick" && WindowText(window) != L"Early");
    EXPECT_EQ(Close(), 0u);
}

TEST_F(LongOperation, DrivenFromTheModulesThread)
{
    Start(L"lop_thread");
    Command(m_main, kThreadStart + 0);
    const HWND dialog = WaitForOperation(L"Thread 0");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_harbor->HasLog("thread 0 start 0x0"));
    // The worker changes the text every 10 ms and the percentage is appended to it, so only the
    // beginning can be waited for.
    EXPECT_TRUE(WaitUntil([&] { return StartsWith(Label(dialog), L"Step "); }));
    EXPECT_TRUE(WaitMainEnabled(false));
    // Only signals the thread; the release happens on the worker, hence the wait for its log line.
    Command(m_main, kThreadStop + 0);
    EXPECT_TRUE(m_harbor->WaitForLog("thread 0 released 0"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(WaitMainEnabled(true));
    EXPECT_EQ(Close(), 0u);
}

// Uses slot 2 on the GUI thread and slot 1 on a worker thread, so that both kinds of window are
// open when the shell is told to close.
TEST_F(LongOperation, ClosingTheShellWhileWindowsShowEndsThemAndTheModulesReleaseLate)
{
    Start(L"lop_close");
    Command(m_main, kStart + 2);
    Command(m_main, kThreadStart + 1);
    ASSERT_NE(WaitForOperation(L"Test operation 2"), nullptr);
    ASSERT_NE(WaitForOperation(L"Thread 1"), nullptr);
    // The module's shut-down releases the GUI thread's window, then waits for its thread, which
    // releases its own window, without serving the GUI thread.
    EXPECT_EQ(Close(), 0u);
    for (const char* line : {"shutdown sees dialogs 0", "shutdown released 2 0", "thread 1 released 0",
                             "shutdown joined 1", "shutdown"})
        EXPECT_TRUE(m_harbor->HasLog(line)) << line;
}
} // namespace
