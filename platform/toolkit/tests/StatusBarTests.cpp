// The status bar: its window as the frame asks for it, panes by id with their texts, colours and
// styles, the key indicators, the panes' places, and what the window shows.
#include "toolkit/PaintManager.h"
#include "toolkit/StatusBar.h"

#include "WxTestSupport.h"

namespace
{
using namespace ToolkitTests;

// Registered while the program's variables are initialised, because gtest wants its environments
// before RUN_ALL_TESTS. gtest owns the object and deletes it.
const auto* wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// The panes of the shipped settings, in their order.
const UINT ShippedPanes[] = {32872, 32868, 32869, 32870, 59138, 59137, 59139, 32871};

// Every test gets its own frame with an empty bar in it. The bar object is a member and so
// outlives its window, which goes with the frame in TearDown.
class StatusBarFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MakeFrame(L"status bar");
        // The style mixes window bits and bar bits: 0x56008200 is split into 0x56000000 for the
        // window and 0x8200 for the bar, as the first test checks.
        ASSERT_TRUE(bar.Create(HandleOf(frame), 0x56008200, 0xE801));
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only schedules the deletion of a wxFrame; pumping lets it happen before the next
        // test starts.
        PumpPending();
    }

    // Sets exactly the given lock keys as toggled and the others of the three as not. The low bit
    // of a key's byte is its toggle state. SetKeyboardState changes the calling thread's table
    // only, so the keyboard's real lock state is left alone.
    void SetToggledKeys(std::initializer_list<int> on)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        for (int key : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL})
            keys[key] &= ~1;
        for (int key : on)
            keys[key] |= 1;
        SetKeyboardState(keys);
    }

    wxFrame* frame = nullptr;
    CXTPStatusBar bar;
};

TEST_F(StatusBarFixture, WindowIsTheFramesChildWithTheStyleAndId)
{
    HWND window = bar.GetSafeHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), HandleOf(frame));
    EXPECT_EQ(GetDlgCtrlID(window), 0xE801);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), 0x56000000u); // the bar bits stay out
    EXPECT_EQ(bar.GetBarStyle(), 0x8200u);
    EXPECT_TRUE(bar.IsWindowVisible());
    // The bar already has a window here, so a second Create with the same arguments must be
    // refused.
    EXPECT_FALSE(bar.Create(HandleOf(frame), 0x56008200, 0xE801)) << "one window per bar";
}

// Eight panes go in by id alone. Order, lookup by id and index have to agree, and each text is the
// string resource with the pane's id, or empty where there is none.
TEST_F(StatusBarFixture, AddedPanesKeepTheirOrderAndTakeTheirResourceTexts)
{
    for (UINT id : ShippedPanes)
        ASSERT_NE(bar.AddIndicator(id), nullptr) << id;
    ASSERT_EQ(bar.GetPaneCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(bar.GetPane(i)->GetID(), ShippedPanes[i]);
        EXPECT_EQ(bar.FindPane(ShippedPanes[i]), bar.GetPane(i));
        EXPECT_EQ(bar.GetPane(i)->GetIndex(), i);
    }
    EXPECT_STREQ(bar.FindPane(32868)->GetText(), L"USR1");
    EXPECT_STREQ(bar.FindPane(32870)->GetText(), L"Third user pane");
    EXPECT_STREQ(bar.FindPane(32869)->GetText(), L"");     // no string for it
    EXPECT_STREQ(bar.FindPane(59137)->GetText(), L"Caps"); // the program's own name wins
    EXPECT_STREQ(bar.FindPane(59138)->GetText(), L"NUM");
    EXPECT_STREQ(bar.FindPane(59139)->GetText(), L"SCRL");

    EXPECT_EQ(bar.AddIndicator(32868), nullptr) << "an id is there once";
    EXPECT_NE(bar.AddIndicator(0), nullptr);
    // The second argument is the position. A separator put at 0 moves the old first pane, 32872,
    // from index 0 to 1, which the next lines check.
    EXPECT_NE(bar.AddIndicator(0, 0), nullptr) << "separators may repeat";
    EXPECT_EQ(bar.GetPane(0)->GetID(), 0u);
    EXPECT_EQ(bar.FindPane(32872)->GetIndex(), 1);
    EXPECT_EQ(bar.FindPane(12345), nullptr);
}

TEST_F(StatusBarFixture, PaneStateIsKeptAndTheWindowTextIsTheFirstPane)
{
    bar.AddIndicator(32872);
    bar.AddIndicator(32868);
    CXTPStatusBarPane* second = bar.FindPane(32868);
    second->SetTextColor(RGB(1, 2, 3));
    second->SetBackgroundColor(RGB(4, 5, 6));
    second->SetStyle(0x08000100);
    second->SetText(L"Connected");
    EXPECT_EQ(second->GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(second->GetBackgroundColor(), RGB(4, 5, 6));
    EXPECT_EQ(second->GetStyle(), 0x08000100u);
    EXPECT_STREQ(second->GetText(), L"Connected");
    // A pane whose colour was never set answers CLR_DEFAULT; the colours given to the second pane
    // must not spread to the first.
    EXPECT_EQ(bar.GetPane(0)->GetTextColor(), CLR_DEFAULT);

    // Window text and pane 0 are one and the same: what is set through the window is read from the
    // pane, and GetWindowTextW gives it back.
    SetWindowTextW(bar.GetSafeHwnd(), L"Ready");
    EXPECT_STREQ(bar.GetPane(0)->GetText(), L"Ready");
    wchar_t text[32] = {};
    GetWindowTextW(bar.GetSafeHwnd(), text, 32);
    EXPECT_STREQ(text, L"Ready");
    EXPECT_TRUE(bar.SetPaneText(1, L"x"));
    // Two panes have the indexes 0 and 1, so 2 is just past the end and must give FALSE.
    EXPECT_FALSE(bar.SetPaneText(2, L"no such pane"));
    EXPECT_STREQ(bar.GetPaneText(1), L"x");

    bar.EnableMarkup(TRUE);
    EXPECT_TRUE(bar.IsMarkupEnabled());
}

// Pane 59137 follows Caps Lock, 59138 Num Lock and 59139 Scroll Lock. The second round reverses
// all three keys, so each indicator is seen both on and off.
TEST_F(StatusBarFixture, KeyIndicatorsFollowTheToggleStateOfTheirKeys)
{
    for (UINT id : ShippedPanes)
        bar.AddIndicator(id);
    SetToggledKeys({VK_CAPITAL});
    bar.UpdateKeyIndicators();
    EXPECT_TRUE(bar.FindPane(59137)->IsEnabled());
    EXPECT_FALSE(bar.FindPane(59138)->IsEnabled());
    EXPECT_FALSE(bar.FindPane(59139)->IsEnabled());
    EXPECT_TRUE(bar.FindPane(32868)->IsEnabled()) << "user panes always show";

    SetToggledKeys({VK_NUMLOCK, VK_SCROLL});
    bar.UpdateKeyIndicators();
    EXPECT_FALSE(bar.FindPane(59137)->IsEnabled());
    EXPECT_TRUE(bar.FindPane(59138)->IsEnabled());
    EXPECT_TRUE(bar.FindPane(59139)->IsEnabled());
    EXPECT_STREQ(bar.FindPane(59138)->GetText(), L"NUM") << "the text stays, only its showing changes";
    // Leaves the thread's three toggles off, so that later tests don't inherit them.
    SetToggledKeys({});
}

TEST_F(StatusBarFixture, StretchingPaneTakesWhatTheOthersLeaveAndTextsWidenTheirPanes)
{
    for (UINT id : ShippedPanes)
        bar.AddIndicator(id);
    // Pane 0 becomes the one that gives and takes room; the seven others are as wide as their
    // contents ask for.
    bar.GetPane(0)->SetStyle(SBPS_STRETCH | SBPS_NOBORDERS);
    RECT client{};
    GetClientRect(bar.GetSafeHwnd(), &client);
    ASSERT_GT(client.right, 300);
    RECT first = bar.GetPaneRect(0), last = bar.GetPaneRect(7);
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(last.right, client.right - 2) << "the stretching pane fills the bar";
    // Neighbouring panes are 2 pixels apart, the same distance as at both ends of the bar.
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(bar.GetPaneRect(i).left, bar.GetPaneRect(i - 1).right + 2);

    RECT before = bar.GetPaneRect(1);
    bar.GetPane(1)->SetText(L"A much longer text than USR1");
    RECT after = bar.GetPaneRect(1);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    EXPECT_EQ(bar.GetPaneRect(7).right, client.right - 2) << "the stretching pane gave the room";

    // A set width counts the contents only: 40 gives a rectangle of 48, with 8 pixels added around
    // them.
    bar.GetPane(1)->SetWidth(40);
    EXPECT_EQ(bar.GetPaneRect(1).right - bar.GetPaneRect(1).left, 40 + 8);
    EXPECT_EQ(bar.CalcHeight(), client.bottom);
}

TEST_F(StatusBarFixture, PaneBackgroundIsPainted)
{
    bar.AddIndicator(32868)->SetBackgroundColor(RGB(200, 30, 40));
    bar.AddIndicator(32869);
    // The pixels are read from the window itself, so the painting has to be finished first;
    // RDW_UPDATENOW does it within the call.
    RedrawWindow(bar.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPending();
    RECT coloured = bar.GetPaneRect(0), plain = bar.GetPaneRect(1);
    HDC dc = GetDC(bar.GetSafeHwnd());
    // Three pixels in from the corner lies within the pane's background, clear of its edge.
    COLORREF inside = GetPixel(dc, coloured.left + 3, coloured.top + 3);
    COLORREF other = GetPixel(dc, plain.left + 3, plain.top + 3);
    ReleaseDC(bar.GetSafeHwnd(), dc);
    EXPECT_EQ(inside, RGB(200, 30, 40));
    EXPECT_EQ(other, XTPPaintManager()->GetColors().statusBarBack);
}

TEST(StatusBar, NeedsAFrameworkWindowAsParent)
{
    CXTPStatusBar bar;
    EXPECT_FALSE(bar.Create(static_cast<HWND>(nullptr)));
    // A valid window, but created directly through Windows, so there is no wxWidgets object behind
    // its handle.
    HWND raw = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(bar.Create(raw)); // a window the framework does not know
    DestroyWindow(raw);
    // Panes live without a window too.
    EXPECT_NE(bar.AddIndicator(32868), nullptr);
    // Without a window there is nothing to lay out, and the pane's rectangle is empty.
    EXPECT_EQ(bar.GetPaneRect(0).right, 0);
}

// The bar must notice that its window has gone with the frame and drop the handle. Panes and texts
// belong to the bar object and remain.
TEST(StatusBar, WindowGoesWithItsFrameAndTheModelStays)
{
    wxFrame* frame = MakeFrame(L"short-lived");
    CXTPStatusBar bar;
    ASSERT_TRUE(bar.Create(HandleOf(frame), 0x56008200, 0xE801));
    bar.AddIndicator(32868);
    frame->Destroy();
    PumpPending();
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
    EXPECT_STREQ(bar.FindPane(32868)->GetText(), L"USR1");
    // Changing a pane now must not touch the destroyed window; the test passes if this call simply
    // returns.
    bar.FindPane(32868)->SetText(L"still fine");
}
} // namespace
