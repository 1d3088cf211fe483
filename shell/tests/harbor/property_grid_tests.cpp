// The property grid in harbor.exe as a C module drives it: from the GUI thread and from a thread
// of its own, the wrong calls, and the grid detached before the modules go.
#include "HarborProcess.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace HarborTest;

namespace
{
constexpr DWORD kExitWait = 60000;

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
} // namespace
