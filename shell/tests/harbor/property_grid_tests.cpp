// The property grid in harbor.exe as a C module drives it: from the GUI thread and from a thread
// of its own, the wrong calls, and the grid detached before the modules go; the grid in its pane,
// closed and shown again by the shell's command, and a screenshot of it.
#include "HarborProcess.h"
#include "TestSettings.h"

#include "descriptors/AppLayout.h"
#include "descriptors/DockingPaneDescriptor.h"

#include <gtest/gtest.h>

#include <harbor/HBBuiltIns.h>

using namespace HarborTest;

namespace
{
constexpr DWORD kExitWait = 60000;
constexpr DWORD kClickWait = 5000;
constexpr UINT kFromThread = 0x7101, kClosePane = 0x7105, kPaneState = 0x7106;

BOOL CALLBACK FindGridWindow(HWND window, LPARAM found)
{
    if (GetDlgCtrlID(window) == static_cast<int>(HB_PROPERTY_GRID_PANE_ID) && IsWindowVisible(window))
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

// Tries the action (which answers whether it had its effect) up to three times.
template <class Action>
bool Retried(Action action)
{
    for (int attempt = 0; attempt < 3; ++attempt)
        if (action())
            return true;
    return false;
}

// The visible window of the property-grid pane inside the main window, or null.
HWND GridWindow(HWND main)
{
    HWND found = nullptr;
    EnumChildWindows(main, FindGridWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Every layout docks the property-grid pane on the right, shown; a version no earlier run stored.
std::wstring PaneLayout(const std::wstring& name, bool mdi)
{
    const auto version = static_cast<std::int32_t>(GetTickCount() % 1000000) + 100;
    return WriteLayoutFile(name, [&](HB_GlobalAppSettings& settings) {
        SetTestMainWindow(settings, name, mdi, 1000, 700);
        settings.GUIParams.UseDockingPanes = true;
        for (HB_AppLayout* layout : settings.GUIParams.Layouts)
        {
            DropPictures(*layout);
            auto* pane = new HB_DockingPane_Descriptor;
            pane->id = HB_PROPERTY_GRID_PANE_ID;
            pane->DockDirection = xtpDockingPaneDirectionRight;
            pane->Title = L"Свойства";
            pane->Description = L"Свойства объекта";
            pane->Dimensions = SIZE{330, 400};
            pane->Visible = true;
            pane->Selected = true;
            layout->version = version;
            layout->DockingPanes = {pane};
        }
    });
}

TEST(PropertyGrid, AModuleDrivesTheGridFromItsOwnThread)
{
    const std::wstring file = WriteLayoutFile(L"propgrid", [](HB_GlobalAppSettings& settings) {
        settings.GUIParams.MainFrameClass.name = L"HarborTest propgrid";
        settings.GUIParams.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    });
    HarborProcess harbor(L"--no-splash -l " + file, {{L"HBT_PROPGRID", L"1"}});
    const HWND main = harbor.WaitForWindow(L"HarborTest propgrid");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(harbor.HasLog("propgrid query 0x0"));
    EXPECT_TRUE(harbor.HasLog("propgrid start 0x0"));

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
    EXPECT_TRUE(harbor.HasLog("propgrid after detach 0x6")) << "the grid is detached before the modules go";
    EXPECT_TRUE(harbor.HasLog("propgrid live 0")) << "every list and property was released";
}

class PropertyGridPane : public testing::TestWithParam<bool>
{
};

TEST_P(PropertyGridPane, ThePaneShowsTheGridAndTheCommandBringsItBack)
{
    const std::wstring name = GetParam() ? L"propgrid_pane_mdi" : L"propgrid_pane_sdi";
    HarborProcess harbor(L"--no-splash -l " + PaneLayout(name, GetParam()), {{L"HBT_PROPGRID", L"1"}});
    const HWND main = harbor.WaitForWindow((L"HarborTest " + name).c_str());
    ASSERT_NE(main, nullptr);
    HWND grid = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (grid = GridWindow(main)) != nullptr; })) << "the pane asked for its window";
    // The rows were made for the pane's window: the module's list, read and attached there.
    ASSERT_TRUE(harbor.WaitForLog("property attach Name window"));
    EXPECT_TRUE(harbor.WaitForLog("property attach Colour window"));
    RECT client{};
    EXPECT_TRUE(WaitUntil([&] { return GetClientRect(grid, &client) && client.right > 200 && client.bottom > 200; }))
        << "the grid fills its pane: " << client.right << " x " << client.bottom;
    // A click on the caption of the first value row (below the tool bar and the category's row)
    // selects it: its property hears of it, the description area shows its text.
    RECT place{};
    GetWindowRect(grid, &place);
    const POINT at{place.left + 40, place.top + 51};
    // (A window of an earlier run may still be going over it.)
    HWND rows = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return IsChild(grid, rows = WindowFromPoint(at)); }));
    POINT inRows = at;
    ScreenToClient(rows, &inRows);
    const LPARAM where = MAKELPARAM(inRows.x, inRows.y);
    // A click can be lost while another program's window takes the screen: given again.
    EXPECT_TRUE(Retried([&] {
        PostMessageW(rows, WM_LBUTTONDOWN, MK_LBUTTON, where);
        PostMessageW(rows, WM_LBUTTONUP, 0, where);
        return harbor.WaitForLog("property select Name", kClickWait);
    })) << "the click selected the row";
    if (!GetParam())
    {
        Sleep(500); // painted before it is taken
        EXPECT_TRUE(SaveScreenshot(L"harbor-property-grid"));
    }

    // A module's thread changes the list while the grid is shown: the rows follow on the GUI thread.
    const size_t attachedBefore = harbor.LogStartingWith("property attach Name window").size();
    Command(main, kFromThread);
    ASSERT_TRUE(harbor.WaitForLog("propgrid thread set 0x0 refresh 0x0 set 0x0 clear 0x0"));
    EXPECT_GT(harbor.LogStartingWith("property attach Name window").size(), attachedBefore);

    // Closed by a module, the pane keeps its view; the shell's command shows it again.
    Command(main, kClosePane);
    EXPECT_TRUE(harbor.HasLog("propgrid pane close 0x0"));
    EXPECT_TRUE(WaitUntil([&] { return GridWindow(main) == nullptr; }));
    Command(main, kPaneState);
    EXPECT_TRUE(harbor.HasLog("propgrid pane closed 0x0 1"));
    Command(main, HB_CMD_PROPERTIES_PANE);
    EXPECT_TRUE(WaitUntil([&] { return GridWindow(main) == grid; }));
    Command(main, kPaneState);
    EXPECT_TRUE(harbor.HasLog("propgrid pane closed 0x0 0"));

    // Closed by the user, the view goes with its rows; shown again, a new view shows the list.
    const auto gone = [&] { return !IsWindow(grid); };
    const HWND group = PaneGroupOf(main, grid);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Retried([&] { return gone() || (ClickCaptionCloseButton(group), WaitUntil(gone, kClickWait)); }))
        << "the view and its window are gone";
    const size_t attachedClosed = harbor.LogStartingWith("property attach Name window").size();
    Command(main, HB_CMD_PROPERTIES_PANE);
    EXPECT_TRUE(WaitUntil([&] { return GridWindow(main) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return harbor.LogStartingWith("property attach Name window").size() > attachedClosed; }))
        << "the new view shows the current list";

    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(harbor.WaitForExit(kExitWait, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harbor.HasLog("propgrid live 0")) << "the pane's rows let go of every property";
}

INSTANTIATE_TEST_SUITE_P(Frames, PropertyGridPane, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Mdi" : "Sdi"; });
} // namespace
