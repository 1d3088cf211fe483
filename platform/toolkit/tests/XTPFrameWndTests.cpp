// The kit's frames: command bars made once by InitCommandBars through the bars' class, ended
// with the frame, and asked first for keyboard shortcuts.
#include "toolkit/XTPFrameWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The frames never look inside their bars: a stand-in of the test's own goes through the class.
struct FakeBars
{
    HWND site;
};

std::vector<CXTPCommandBars*> g_alive;
int g_shortcuts = 0;

FakeBars* Fake(CXTPCommandBars* bars)
{
    return reinterpret_cast<FakeBars*>(bars);
}

const CXTPCommandBarsClass kTestBars{
    [](HWND site) {
        auto* bars = reinterpret_cast<CXTPCommandBars*>(new FakeBars{site});
        g_alive.push_back(bars);
        return bars;
    },
    [](CXTPCommandBars* bars) {
        std::erase(g_alive, bars);
        delete Fake(bars);
    },
    [](CXTPCommandBars*, MSG* message) -> BOOL {
        ++g_shortcuts;
        return message->wParam == VK_F5;
    }};

template <class Frame>
class Kept : public Frame
{
public:
    void PostNcDestroy() override {}
};

template <class Frame>
void CarriesCommandBars()
{
    g_alive.clear();
    {
        Kept<Frame> frame;
        EXPECT_FALSE(frame.InitCommandBars(&kTestBars)); // no window yet
        ASSERT_TRUE(frame.Create(nullptr, L"kit frame", WS_OVERLAPPEDWINDOW));
        EXPECT_EQ(frame.GetCommandBars(), nullptr);
        ASSERT_TRUE(frame.InitCommandBars(&kTestBars));
        CXTPCommandBars* bars = frame.GetCommandBars();
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(Fake(bars)->site, frame.m_hWnd);
        EXPECT_TRUE(frame.InitCommandBars(&kTestBars)); // once
        EXPECT_EQ(frame.GetCommandBars(), bars);

        MSG shortcut{frame.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {}};
        MSG other{frame.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
        g_shortcuts = 0;
        EXPECT_TRUE(frame.PreTranslateMessage(&shortcut));
        EXPECT_FALSE(frame.PreTranslateMessage(&other));
        EXPECT_EQ(g_shortcuts, 2);
        frame.DestroyWindow();
        EXPECT_EQ(g_alive.size(), 1u); // the object keeps its bars after the window
    }
    EXPECT_TRUE(g_alive.empty());
}

TEST(KitFrames, SdiFrameCarriesCommandBars)
{
    CarriesCommandBars<CXTPFrameWnd>();
}

TEST(KitFrames, MdiFrameCarriesCommandBars)
{
    CarriesCommandBars<CXTPMDIFrameWnd>();
}

TEST(KitFrames, WithoutABarsClassThereAreNoBars)
{
    Kept<CXTPFrameWnd> frame;
    ASSERT_TRUE(frame.Create(nullptr, L"kit frame", WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(frame.InitCommandBars(nullptr), XTPDefaultCommandBarsClass() != nullptr);
    frame.DestroyWindow();
}
} // namespace
