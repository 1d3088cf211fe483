// The bars in a real frame: where their windows stand, and screenshots of the default layouts
// and of a ribbon layout.
#include "BuildingSupport.h"
#include "GuiTestSupport.h"

#include "descriptors/CommandBarDescriptors.h"

#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"
#include "toolkit/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace BuildingTest;
using AppFrameTest::PumpPending;
using AppFrameTest::PumpUntil;

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPPaintManager::SetTheme(4); // the shipped settings' theme
        ASSERT_TRUE(frame.Create(nullptr, L"Noctis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 810, 560}));
        profile.App().SetMainWnd(&frame);
        PumpPending();
    }
    void TearDown() override
    {
        if (layout)
            Deactivate(*layout, *frame.GetCommandBars());
        profile.App().SetMainWnd(nullptr);
        frame.DestroyWindow();
        PumpPending();
        XTPSkinManager()->RemoveAll();
        CXTPPaintManager::Done();
    }
    void Show(HB_AppLayout& shown)
    {
        layout = &shown;
        ASSERT_EQ(Activate(shown, *frame.GetCommandBars()), 1);
        frame.GetCommandBars()->RecalcFrameLayout();
        frame.statusBar.SetPaneText(0, L"Готов");
        PumpPending();
        frame.OnIdleUpdateCmdUI();
        PumpPending();
        RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
    }

    TestProfile profile;
    KitFrame frame;
    HB_AppLayout* layout = nullptr;
};

TEST_F(WindowFixture, OperatorLayout)
{
    Show(DefaultLayout(1000));
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"layouts-operator.png"));
}

TEST_F(WindowFixture, EngineerLayout)
{
    Show(DefaultLayout(2000));
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"layouts-engineer.png"));
}
} // namespace
