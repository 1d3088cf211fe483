// Docking panes of a C test module in harbor.exe: panes that ask their module for windows, the
// pane services, closes the module's view refuses, a module that destroys or replaces its pane
// window, layout switches with the lent panes going stale, the close sequence, the pane state
// across a restart, pane switch buttons of a ribbon, and screenshots of docked, tabbed and
// auto-hidden panes under tool bars and under a ribbon.
#include "HarborProcess.h"
#include "TestSettings.h"

#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "descriptors/ResourceDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace HarborTest;

namespace
{
constexpr wchar_t kPaneViewClass[] = L"HBTestPaneView";
constexpr UINT kShow = 0x7100, kClose = 0x7110, kSelect = 0x7120, kIsClosed = 0x7130, kDestroy = 0x7140,
               kSecondView = 0x7150, kTakeOut = 0x7160, kToggleRefusal = 0x7170, kSwitch = 0x7180,
               kCurrent = 0x7190, kStaleLent = 0x7191;
constexpr DWORD kExitWait = 60000;

HB_DockingPane_Descriptor* MakePane(std::uint32_t id, XTPDockingPaneDirection direction, const wchar_t* title)
{
    auto* pane = new HB_DockingPane_Descriptor;
    pane->id = id;
    pane->DockDirection = direction;
    pane->Title = title;
    pane->Description = std::wstring(L"Описание ") + title;
    pane->Dimensions = SIZE{220, 170};
    pane->Visible = true;
    pane->DockOnTab = true;
    return pane;
}

// Layout 2000 (the default): 1 alone on the left (selected), 2 on the right with 3 as its tab,
// 4 auto-hidden at the bottom, 5 closed. Layout 1000: 6 on the right. Both take a version of their
// own, so that state stored by other tests is not loaded here.
void AddPanes(HB_GlobalAppSettings& settings, std::int32_t version)
{
    for (HB_AppLayout* layout : settings.GUIParams.Layouts)
    {
        layout->version = version;
        if (layout->id == 2000)
        {
            HB_DockingPane_Descriptor* first = MakePane(1, xtpDockingPaneDirectionLeft, L"Журнал");
            first->Selected = true;
            HB_DockingPane_Descriptor* second = MakePane(2, xtpDockingPaneDirectionRight, L"Контроллеры");
            HB_DockingPane_Descriptor* third = MakePane(3, xtpDockingPaneDirectionRight, L"Заявки");
            third->NeighbourID = 2;
            HB_DockingPane_Descriptor* fourth = MakePane(4, xtpDockingPaneDirectionBottom, L"Осциллограф");
            fourth->AutoHide = true;
            HB_DockingPane_Descriptor* fifth = MakePane(5, xtpDockingPaneDirectionLeft, L"Статистика");
            fifth->Visible = false;
            layout->DockingPanes = {first, second, third, fourth, fifth};
        }
        else if (layout->id == 1000)
            layout->DockingPanes = {MakePane(6, xtpDockingPaneDirectionRight, L"Карта")};
    }
}

template <class Control>
Control* MakeControl(std::int32_t id, const wchar_t* caption)
{
    auto* control = new Control;
    control->id = id;
    control->Caption = caption;
    control->Category = L"Панели";
    control->Enabled = true;
    control->Wrap = true;
    return control;
}

HB_ControlPaneSwitch_Descriptor* MakeSwitch(std::int32_t id, const wchar_t* caption, std::uint32_t pane, bool toggle)
{
    auto* control = MakeControl<HB_ControlPaneSwitch_Descriptor>(id, caption);
    control->paneID = pane;
    control->toggleMode = toggle;
    return control;
}

HB_RibbonGroup_Descriptor* MakeGroup(std::uint32_t id, const wchar_t* name, HB_ControlList controls)
{
    auto* group = new HB_RibbonGroup_Descriptor;
    group->id = id;
    group->name = name;
    group->Controls = std::move(controls);
    return group;
}

// The group names by which the tests find the switch buttons' panels.
constexpr wchar_t kShowGroup[] = L"Просмотр", kToggleGroup[] = L"Сводка";

// Layout 2000's bars replaced by a ribbon: lighting buttons (module commands), a group with a
// switch button that shows pane 1, one with a toggling switch button of pane 5, and a second tab.
void UseRibbon(HB_AppLayout& layout)
{
    for (HB_CommandBar_Descriptor* bar : layout.CommandBars)
        delete bar;
    auto* ribbon = new HB_RibbonBar_Descriptor;
    ribbon->id = 300;
    ribbon->Title = L"Лента";
    ribbon->Visible = true;
    auto* home = new HB_RibbonTab_Descriptor;
    home->id = 1;
    home->name = L"Главная";
    home->Groups = {MakeGroup(11, L"Освещение",
                              {MakeControl<HB_ControlButton_Descriptor>(200, L"Рабочее"),
                               MakeControl<HB_ControlButton_Descriptor>(201, L"Дежурное"),
                               MakeControl<HB_ControlButton_Descriptor>(202, L"Выключить")}),
                    MakeGroup(12, kShowGroup, {MakeSwitch(206, L"Журнал", 1, false)}),
                    MakeGroup(13, kToggleGroup, {MakeSwitch(208, L"Статистика", 5, true)})};
    auto* second = new HB_RibbonTab_Descriptor;
    second->id = 2;
    second->name = L"Настройка";
    second->Groups = {MakeGroup(21, L"Приложение", {MakeControl<HB_ControlButton_Descriptor>(32772, L"Настройка"),
                                                    MakeControl<HB_ControlButton_Descriptor>(32773, L"Полный экран")})};
    ribbon->Tabs = {home, second};
    layout.CommandBars = {ribbon};
}

// ribbon: layout 2000 with the ribbon and the program's pictures (copied for -l).
std::wstring PaneLayout(const std::wstring& name, bool mdi, std::int32_t version, bool ribbon = false)
{
    if (ribbon)
        for (unsigned strip : {105u, 106u, 107u})
            if (!CopyPictureToLayouts(strip))
                return {};
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
        SetTestMainWindow(settings, name, mdi, 1000, 720);
        settings.GUIParams.UseDockingPanes = true;
        AddPanes(settings, version);
        if (ribbon)
        {
            // As a ribbon is meant to be seen: its theme (and so the default skin) for the bars and
            // the matching one for the panes.
            settings.GUIParams.ThemeOptions.CommandBars.theme = XTPPaintTheme::Ribbon;
            settings.GUIParams.ThemeOptions.DockingPanes.theme = XTPDockingPanePaintTheme::Office2007;
        }
        for (HB_AppLayout* layout : settings.GUIParams.Layouts)
            if (ribbon && layout->id == 2000)
                UseRibbon(*layout);
            else
                DropPictures(*layout);
    });
}

// A version that no earlier run stored.
std::int32_t FreshVersion()
{
    return static_cast<std::int32_t>(GetTickCount() % 1000000) + 100;
}

struct Search
{
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK FindByText(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<Search*>(context);
    if (WindowText(window) != search->text)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindDescendant(HWND parent, const wchar_t* text)
{
    Search search{text, nullptr};
    EnumChildWindows(parent, FindByText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectPaneView(HWND window, LPARAM context)
{
    if (ClassName(window) == kPaneViewClass)
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

class Panes : public testing::TestWithParam<bool>
{
protected:
    bool Mdi() const { return GetParam(); }

    // Started, with the first pane's window there unless waitForFirstPane is false.
    void Start(const std::wstring& name, std::map<std::wstring, std::wstring> env, std::int32_t version = 0,
               bool waitForFirstPane = true)
    {
        m_class = L"HarborTest " + name + (Mdi() ? L"_mdi" : L"_sdi");
        const std::wstring file =
            PaneLayout(name + (Mdi() ? L"_mdi" : L"_sdi"), Mdi(), version ? version : FreshVersion(), m_ribbon);
        ASSERT_FALSE(file.empty());
        if (env.find(L"HBT_PANES") == env.end())
            env[L"HBT_PANES"] = L"123456";
        m_harbor = std::make_unique<HarborProcess>(L"--no-splash -l " + file, std::move(env));
        m_main = m_harbor->WaitForWindow(m_class.c_str());
        ASSERT_NE(m_main, nullptr);
        ASSERT_TRUE(m_harbor->WaitForLog(waitForFirstPane ? "pane setwindow 1.0 0x0 refs 2" : "pane initialize"));
    }

    // The module's window of the pane, visible or not.
    HWND PaneView(int pane) const
    {
        std::vector<HWND> found;
        EnumChildWindows(m_main, CollectPaneView, reinterpret_cast<LPARAM>(&found));
        for (HWND window : found)
            if (WindowText(window) == L"Pane " + std::to_wstring(pane))
                return window;
        return nullptr;
    }

    HWND GroupOf(HWND view) const { return PaneGroupOf(m_main, view); }

    // The tall group window farthest to the left among the site's (an empty pane's, which has no
    // view to start from; the strips of auto-hidden panes are low).
    static HWND LeftmostGroup(HWND site)
    {
        HWND found = nullptr;
        LONG left = LONG_MAX;
        for (HWND child = GetWindow(site, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            RECT rect{};
            GetWindowRect(child, &rect);
            if (IsWindowVisible(child) && rect.bottom - rect.top > 100 && rect.left < left)
            {
                left = rect.left;
                found = child;
            }
        }
        return found;
    }

    // A click on the close button of the group's caption, where the docking library draws it (the
    // last button of the caption, 3 pixels from its right end).
    void ClickCloseButtonOf(HWND group)
    {
        ASSERT_NE(group, nullptr);
        ClickCaptionCloseButton(group);
        Command(m_main, kCurrent); // the clicks are handled before this returns
    }

    // The same over the pane's window.
    void ClickCloseButton(HWND view) { ClickCloseButtonOf(GroupOf(view)); }

    // A click on the one button of a ribbon group: the group's panel carries its name as window
    // text, and its button bar is the panel's child.
    void ClickGroupButton(const wchar_t* name)
    {
        HWND panel = FindDescendant(m_main, name);
        ASSERT_NE(panel, nullptr) << "no ribbon group panel";
        HWND buttons = GetWindow(panel, GW_CHILD);
        ASSERT_NE(buttons, nullptr);
        RECT rect{};
        GetClientRect(buttons, &rect);
        const LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom / 2);
        PostMessageW(buttons, WM_MOUSEMOVE, 0, at);
        PostMessageW(buttons, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(buttons, WM_LBUTTONUP, 0, at);
    }

    // Whether the module's query of the pane's closed state answers `closed`, asked until it does.
    bool PaneBecomes(int pane, bool closed)
    {
        const std::string line = "pane isclosed " + std::to_string(pane) + " 0x0 " + (closed ? "1" : "0");
        return WaitUntil([&] {
            const size_t before = m_harbor->LogStartingWith(line).size();
            Command(m_main, kIsClosed + pane);
            return m_harbor->LogStartingWith(line).size() > before;
        });
    }

    DWORD Close()
    {
        PostMessageW(m_main, WM_CLOSE, 0, 0);
        DWORD code = 0xFFFFFFFF;
        m_harbor->WaitForExit(kExitWait, &code);
        return code;
    }

    bool m_ribbon = false; // layout 2000 with a ribbon (UseRibbon)
    std::wstring m_class;
    std::unique_ptr<HarborProcess> m_harbor;
    HWND m_main = nullptr;
};
} // namespace

TEST_P(Panes, ShownPanesAskTheirModuleAndGetItsWindows)
{
    Start(L"panes_shown", {});
    HWND first = PaneView(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_TRUE(m_harbor->WaitForLog("pane panecreate 3")) << "the tab shown on the right";
    // The tab behind, the auto-hidden and the closed pane asked for nothing.
    EXPECT_FALSE(m_harbor->HasLog("pane panecreate 2"));
    EXPECT_FALSE(m_harbor->HasLog("pane panecreate 4"));
    EXPECT_FALSE(m_harbor->HasLog("pane panecreate 5"));
    // The module's window fills the pane and sits beside the client.
    RECT pane{};
    GetClientRect(GetParent(first), &pane);
    RECT window{};
    GetClientRect(first, &window);
    EXPECT_EQ(window.right, pane.right);
    EXPECT_GT(window.right, 150);
    EXPECT_EQ(Close(), 0u);
    EXPECT_TRUE(m_harbor->HasLog("pane windowgone 1.0"));
}

TEST_P(Panes, ThePaneServicesActOnThePanesById)
{
    Start(L"panes_services", {});
    Command(m_main, kIsClosed + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 5 0x0 1"));
    Command(m_main, kSelect + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane select 5 0x6")) << "a closed pane is not selected";
    Command(m_main, kShow + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane show 5 0x0"));
    EXPECT_TRUE(m_harbor->WaitForLog("pane setwindow 5.0 0x0 refs 2")) << "shown, it asks for its window";
    Command(m_main, kIsClosed + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 5 0x0 0"));
    Command(m_main, kSelect + 2);
    EXPECT_TRUE(m_harbor->HasLog("pane select 2 0x0"));
    EXPECT_TRUE(m_harbor->WaitForLog("pane setwindow 2.0 0x0 refs 2")) << "the tab behind, selected";
    Command(m_main, kClose + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane close 5 0x0"));
    Command(m_main, kIsClosed + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 5 0x0 1"));
    EXPECT_FALSE(IsWindowVisible(PaneView(5)));
    // An auto-hidden pane slides out when shown.
    Command(m_main, kShow + 4);
    EXPECT_TRUE(m_harbor->WaitForLog("pane setwindow 4.0 0x0 refs 2"));
    EXPECT_TRUE(WaitUntil([&] { return PaneView(4) && IsWindowVisible(PaneView(4)); }));
    for (UINT service : {kShow, kClose, kSelect, kIsClosed})
        Command(m_main, service + 9);
    for (const char* line : {"pane show 9 0x3", "pane close 9 0x3", "pane select 9 0x3", "pane isclosed 9 0x3 7"})
        EXPECT_TRUE(m_harbor->HasLog(line)) << line;
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Panes, AViewThatRefusesKeepsItsPaneOpenUntilTheShellCloses)
{
    Start(L"panes_refuse", {{L"HBT_PANE_REFUSE", L"1"}});
    ClickCloseButton(PaneView(1));
    EXPECT_TRUE(m_harbor->WaitForLog("pane canclose 1 no"));
    Command(m_main, kIsClosed + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 1 0x0 0"));
    EXPECT_FALSE(m_harbor->HasLog("pane windowgone 1.0"));

    Command(m_main, kToggleRefusal + 1);
    ClickCloseButton(PaneView(1));
    EXPECT_TRUE(m_harbor->WaitForLog("pane canclose 1 yes"));
    EXPECT_TRUE(m_harbor->WaitForLog("pane windowgone 1.0")) << "agreed, the view is taken out";
    Command(m_main, kIsClosed + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 1 0x0 1"));

    // Refusing again, the pane on the right still goes when the shell closes, unasked.
    Command(m_main, kToggleRefusal + 3);
    const size_t asked = m_harbor->LogStartingWith("pane canclose").size();
    EXPECT_EQ(Close(), 0u);
    EXPECT_EQ(m_harbor->LogStartingWith("pane canclose").size(), asked);
    EXPECT_TRUE(m_harbor->HasLog("pane windowgone 3.0"));
}

TEST_P(Panes, APaneThatNoModuleFillsStaysEmptyAndTheUserClosesIt)
{
    Start(L"panes_unowned", {{L"HBT_PANES", L"23456"}}, 0, false);
    ASSERT_TRUE(m_harbor->WaitForLog("pane setwindow 3.0 0x0 refs 2"));
    EXPECT_EQ(PaneView(1), nullptr);
    EXPECT_TRUE(PaneBecomes(1, false));
    ClickCloseButtonOf(LeftmostGroup(GetParent(GroupOf(PaneView(3)))));
    EXPECT_TRUE(PaneBecomes(1, true));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Panes, AModuleThatDestroysItsPaneWindowClosesThePane)
{
    Start(L"panes_destroy", {});
    Command(m_main, kDestroy + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane destroyed 1.0 refs 1")) << "the pane let go of the view";
    EXPECT_FALSE(m_harbor->HasLog("pane windowgone 1.0"));
    Command(m_main, kIsClosed + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 1 0x0 1"));
    // Shown again, the empty pane asks once more.
    Command(m_main, kShow + 1);
    EXPECT_TRUE(WaitUntil([&] { return m_harbor->LogStartingWith("pane createwindow 1.0").size() == 2; }));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Panes, ASecondViewReplacesTheFirstAndTakenOutThePaneIsEmpty)
{
    Start(L"panes_replace", {});
    Command(m_main, kSecondView + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane windowgone 1.0"));
    EXPECT_TRUE(m_harbor->HasLog("pane setwindow 1.1 0x0 refs 2"));
    Command(m_main, kTakeOut + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane setwindow 1 null 0x0"));
    EXPECT_TRUE(m_harbor->HasLog("pane windowgone 1.1"));
    Command(m_main, kTakeOut + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane setwindow 1 null 0x0") &&
                m_harbor->LogStartingWith("pane windowgone 1.1").size() == 1);
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Panes, ALayoutSwitchTakesThePanesDownAndTheLentOnesGoStale)
{
    Start(L"panes_switch", {});
    ASSERT_TRUE(m_harbor->WaitForLog("pane setwindow 3.0 0x0 refs 2"));
    Command(m_main, kClose + 3);
    Command(m_main, kSwitch + 1);
    EXPECT_TRUE(m_harbor->HasLog("pane switch 1000 0x0 previous 2000"));
    // The outgoing layout's views heard that their windows go, and the windows went.
    EXPECT_TRUE(m_harbor->HasLog("pane windowgone 1.0"));
    EXPECT_TRUE(m_harbor->HasLog("pane windowgone 3.0"));
    EXPECT_TRUE(m_harbor->HasLog("pane window destroyed 1"));
    EXPECT_TRUE(m_harbor->WaitForLog("pane setwindow 6.0 0x0 refs 2"));
    EXPECT_EQ(PaneView(1), nullptr);
    // The panes lent before the switch refuse a view now; the one of the new layout takes it.
    Command(m_main, kStaleLent);
    EXPECT_TRUE(m_harbor->HasLog("pane lent 0 0x6"));
    EXPECT_TRUE(m_harbor->HasLog("pane lent 1 0x6"));
    EXPECT_TRUE(m_harbor->HasLog("pane lent 2 0x0"));
    // Back: the layout comes back with the state it was left in.
    Command(m_main, kSwitch + 2);
    EXPECT_TRUE(m_harbor->HasLog("pane switch 2000 0x0 previous 1000"));
    Command(m_main, kIsClosed + 3);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 3 0x0 1"));
    Command(m_main, kSwitch + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane switch 5000 0xffff previous 7"));
    Command(m_main, kCurrent);
    EXPECT_TRUE(m_harbor->HasLog("pane current 0x0 2000"));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Panes, ViewsAreLetGoBeforeTheirModuleIsUnloaded)
{
    Start(L"panes_exit", {});
    Command(m_main, kShow + 5);
    EXPECT_TRUE(m_harbor->WaitForLog("pane setwindow 5.0 0x0 refs 2"));
    Command(m_main, kClose + 5); // closed, its window still attached
    EXPECT_EQ(Close(), 0u);
    const std::vector<std::string> log = m_harbor->LogStartingWith("pane ");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "pane unloaded");
    EXPECT_TRUE(m_harbor->LogStartingWith("pane held at unload").empty());
    const auto shutdown = std::find(log.begin(), log.end(), "pane shutdown");
    const auto gone = std::find(log.begin(), log.end(), "pane windowgone 1.0");
    EXPECT_LT(gone, shutdown) << "the panes let go of their views before the modules shut down";
}

TEST_P(Panes, PaneStateComesBackAfterARestart)
{
    const std::int32_t version = FreshVersion();
    Start(L"panes_restart", {}, version);
    Command(m_main, kClose + 1);
    Command(m_main, kShow + 5);
    EXPECT_EQ(Close(), 0u);
    Start(L"panes_restart", {}, version, false);
    Command(m_main, kIsClosed + 1);
    Command(m_main, kIsClosed + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 1 0x0 1"));
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 5 0x0 0"));
    EXPECT_EQ(Close(), 0u);
    // Another version: built from the settings again.
    Start(L"panes_restart", {}, version + 1);
    Command(m_main, kIsClosed + 5);
    EXPECT_TRUE(m_harbor->HasLog("pane isclosed 5 0x0 1"));
    EXPECT_EQ(Close(), 0u);
}

TEST_P(Panes, RibbonSwitchButtonsShowAndToggleTheirPanes)
{
    m_ribbon = true;
    Start(L"panes_ribbon", {});
    // Toggle mode: the closed pane is shown (and asks for its window), then closed again.
    ClickGroupButton(kToggleGroup);
    EXPECT_TRUE(m_harbor->WaitForLog("pane setwindow 5.0 0x0 refs 2"));
    EXPECT_TRUE(PaneBecomes(5, false));
    ClickGroupButton(kToggleGroup);
    EXPECT_TRUE(PaneBecomes(5, true));
    // Without toggle mode the button only shows: twice, the pane stays open.
    Command(m_main, kClose + 1);
    EXPECT_TRUE(PaneBecomes(1, true));
    ClickGroupButton(kShowGroup);
    EXPECT_TRUE(PaneBecomes(1, false));
    EXPECT_TRUE(IsWindowVisible(PaneView(1)));
    ClickGroupButton(kShowGroup);
    EXPECT_TRUE(PaneBecomes(1, false));
    EXPECT_EQ(Close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, Panes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Mdi" : "Sdi"; });

// What a person sees: panes docked on both sides (two tabbed on the right), an auto-hidden one
// slid out from the bottom edge, the module's windows in them, under the default's tool bar and
// under a ribbon; captured from inside Wine (build/screenshots/harbor-[ribbon-]panes-*.bmp).
class PanesLook : public testing::TestWithParam<bool>
{
};

TEST_P(PanesLook, Screenshot)
{
    const bool ribbon = GetParam();
    const std::wstring name = ribbon ? L"panes_look_ribbon" : L"panes_look";
    const std::wstring shot = ribbon ? L"harbor-ribbon-panes" : L"harbor-panes";
    const std::wstring file = PaneLayout(name, false, FreshVersion(), ribbon);
    ASSERT_FALSE(file.empty());
    HarborProcess harbor(L"--no-splash -l " + file, {{L"HBT_PANES", L"123456"}});
    HWND main = harbor.WaitForWindow((L"HarborTest " + name).c_str());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(harbor.WaitForLog("pane setwindow 3.0 0x0 refs 2"));
    // Painted before it is taken.
    auto capture = [&](const wchar_t* what) {
        Sleep(500);
        EXPECT_TRUE(SaveScreenshot((shot + what).c_str()));
    };
    capture(L"-docked");
    Command(main, 0x7104); // the auto-hidden pane slides out
    ASSERT_TRUE(harbor.WaitForLog("pane setwindow 4.0 0x0 refs 2"));
    capture(L"-slid-out");
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(harbor.WaitForExit(kExitWait, &code));
}

INSTANTIATE_TEST_SUITE_P(Bars, PanesLook, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Ribbon" : "ToolBars"; });
