// harbor.exe driven through its modal parts: the MDI tab menu, the print dialog, the print preview
// and the About splash. Menus close when another program takes the foreground, so these run alone.
#include "HarborProcess.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace HarborTest;

namespace
{
constexpr DWORD kExitWait = 60000;

std::wstring MdiLayout(const std::wstring& name)
{
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
        settings.GUIParams.mdiMode = true;
        settings.GUIParams.MainFrameClass.name = L"HarborTest " + name;
        settings.GUIParams.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        settings.GUIParams.Left = 0;
        settings.GUIParams.Top = 0;
        settings.GUIParams.Width = 800;
        settings.GUIParams.Height = 600;
    });
}

HWND ChildOfClass(HWND parent, const wchar_t* className)
{
    const auto found = Children(parent, className);
    return found.empty() ? nullptr : found.front();
}

// Presses keys in the process's popup menu once it is up.
bool PressInMenu(const HarborProcess& harbor, std::initializer_list<UINT> keys)
{
    const HWND menu = harbor.WaitForWindow(L"#32768", 10000);
    if (!menu)
        return false;
    for (UINT key : keys)
    {
        PostMessageW(menu, WM_KEYDOWN, key, 1);
        PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
        Sleep(50);
    }
    return true;
}

// Right-clicks the tab at the point until its menu is up: the tab strip follows new documents at
// idle time, so under load the first click may come before the tab is there.
bool OpenTabMenu(const HarborProcess& harbor, HWND main, HWND client, POINT onTab)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        SetForegroundWindow(main);
        PostMessageW(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(client), MAKELPARAM(onTab.x, onTab.y));
        if (harbor.WaitForWindow(L"#32768", 1000))
            return true;
    }
    return false;
}

// A top-level window of the process other than the given ones, visible, waiting for it.
HWND OtherWindow(const HarborProcess& harbor, std::initializer_list<HWND> known)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : harbor.Windows(nullptr))
            if (IsWindowVisible(window) && std::find(known.begin(), known.end(), window) == known.end() &&
                ClassName(window) != L"#32768" && ClassName(window) != L"tooltips_class32")
            {
                found = window;
                return true;
            }
        return false;
    });
    return found;
}

void CloseShell(const HarborProcess& harbor, HWND main)
{
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(harbor.WaitForExit(kExitWait));
}
} // namespace

TEST(TabMenu, OffersTheShellItemsAndTheViewsOwnAndRoutesTheirCommands)
{
    const std::wstring file = MdiLayout(L"tabmenu");
    HarborProcess harbor(L"--no-splash -l " + file, {{L"HBT_DOCS", L"2"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest tabmenu");
    ASSERT_NE(main, nullptr);
    // The main window stands before the module opens its documents: their tabs first.
    ASSERT_TRUE(harbor.WaitForLog("createwindow 1 ok"));
    const HWND client = ChildOfClass(main, L"MDIClient");
    ASSERT_NE(client, nullptr);
    RECT strip;
    GetWindowRect(client, &strip); // the tabs stand in the client's frame, above its client area
    const POINT onFirstTab{strip.left + 30, strip.top + 10};

    ASSERT_TRUE(OpenTabMenu(harbor, main, client, onFirstTab));
    // Close, Close all but this, the module's item (the disabled one after it is skipped).
    ASSERT_TRUE(PressInMenu(harbor, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(harbor.WaitForLog("contextcommand 0 0"));
    // Index 1024 was taken, 1025 and an item without caption refused, the separator added.
    EXPECT_TRUE(harbor.HasLog("fillmenu 0 0x1 0x1 0xffff 0xffff 0x0"));

    // "Close all but this" on the first tab closes the second document.
    ASSERT_TRUE(OpenTabMenu(harbor, main, client, onFirstTab));
    ASSERT_TRUE(PressInMenu(harbor, {VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(harbor.WaitForLog("windowgone 1"));
    EXPECT_FALSE(harbor.HasLog("windowgone 0"));

    // A shell command after the tab menu reaches no view's context command.
    Command(main, 0x8009);
    EXPECT_EQ(harbor.LogStartingWith("contextcommand").size(), 1u);
    CloseShell(harbor, main);
}

TEST(TabMenu, ARightClickBesideTheTabsShowsNothing)
{
    const std::wstring file = MdiLayout(L"besidetabs");
    HarborProcess harbor(L"--no-splash -l " + file, {{L"HBT_DOCS", L"1"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest besidetabs");
    ASSERT_NE(main, nullptr);
    const HWND client = ChildOfClass(main, L"MDIClient");
    RECT strip;
    GetWindowRect(client, &strip);
    PostMessageW(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(client), MAKELPARAM(strip.right - 5, strip.top + 10));
    EXPECT_EQ(harbor.WaitForWindow(L"#32768", 1500), nullptr);
    EXPECT_TRUE(harbor.LogStartingWith("fillmenu").empty());
    // 0x8006 without a context tab closes nothing.
    Command(main, 0x8006);
    EXPECT_FALSE(harbor.HasLog("windowgone 0"));
    CloseShell(harbor, main);
}

TEST(Printing, TheDialogComesFirstAndPhaseZeroCanCancel)
{
    HarborProcess harbor(L"--no-splash -l " + MdiLayout(L"printing"), {{L"HBT_DOCS", L"1"}, {L"HBT_PRINTNO", L"1"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest printing");
    ASSERT_NE(main, nullptr);

    PostMessageW(main, WM_COMMAND, 0xE107, 0);
    HWND dialog = OtherWindow(harbor, {main});
    ASSERT_NE(dialog, nullptr) << "the print dialog";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(harbor.LogStartingWith("print 0").empty()) << "a cancelled dialog prints nothing";

    PostMessageW(main, WM_COMMAND, 0xE107, 0);
    dialog = OtherWindow(harbor, {main});
    ASSERT_NE(dialog, nullptr);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(harbor.WaitForLog("print 0 phase 0 page 1 dc 0"));
    Sleep(500);
    EXPECT_EQ(harbor.LogStartingWith("print 0").size(), 1u) << "phase 0 answered 1: no job";
    CloseShell(harbor, main);
}

TEST(Printing, PreviewRunsThePhasesOnTheViewAndCloses)
{
    HarborProcess harbor(L"--no-splash -l " + MdiLayout(L"preview"), {{L"HBT_DOCS", L"1"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest preview");
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_COMMAND, 0x70E0, 0);
    const HWND preview = OtherWindow(harbor, {main});
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(harbor.WaitForLog("print 0 phase 1 page 1 dc 1"));
    EXPECT_TRUE(harbor.WaitForLog("print 0 phase 3 page 1 dc 1"));
    PostMessageW(preview, WM_CLOSE, 0, 0);
    EXPECT_TRUE(harbor.WaitForLog("preview 0 0x0"));
    EXPECT_TRUE(harbor.WaitForLog("print 0 phase 4 page 1 dc 1"));
    CloseShell(harbor, main);
}

TEST(About, TheSplashOverTheMainWindowClosesOnAClick)
{
    const std::wstring file = WriteLayoutFile(L"about", [](HB_GlobalAppSettings& settings) {
        settings.GUIParams.MainFrameClass.name = L"HarborTest about";
        settings.GUIParams.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        HB_SplashSettings about = settings.GUIParams.SplashScreens.front();
        about.id = L"App.About";
        settings.GUIParams.SplashScreens.push_back(about);
    });
    ASSERT_TRUE(CopySplashPictureToLayouts());
    HarborProcess harbor(L"--no-splash -l " + file, {});
    const HWND main = harbor.WaitForWindow(L"HarborTest about");
    ASSERT_NE(main, nullptr);
    Command(main, 0x70C4);
    EXPECT_TRUE(harbor.HasLog("visible 0x0")) << "the shown main window is visible to the modules";
    PostMessageW(main, WM_COMMAND, 0x8008, 0);
    const HWND splash = harbor.WaitForWindow(L"SplashWindow32", 10000);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(main); })) << "its owner is disabled while it shows";
    PostMessageW(splash, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(splash); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }));
    CloseShell(harbor, main);
}

TEST(Screens, MdiWithTabsAndTheStartSplash)
{
    // Looked at by people: the start splash over the desktop, then the MDI window with tabs.
    const std::wstring file = MdiLayout(L"screens");
    ASSERT_TRUE(CopySplashPictureToLayouts());
    HarborProcess harbor(L"-l " + file, {{L"HBT_DOCS", L"3"}});
    const HWND splash = harbor.WaitForWindow(L"SplashWindow32", 30000);
    ASSERT_NE(splash, nullptr);
    Sleep(300); // its picture is put into the layered window after the window exists
    EXPECT_TRUE(SaveScreenshot(L"harbor-splash"));
    const HWND main = harbor.WaitForWindow(L"HarborTest screens");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(splash); }));
    Sleep(500);
    EXPECT_TRUE(SaveScreenshot(L"harbor-mdi"));
    CloseShell(harbor, main);
}
