// The kit's dialog pieces: the resizable dialog (anchors, size grip, minimum size, placement in
// the profile) and the marquee progress bar.
#include "toolkit/MarqueeCtrl.h"
#include "toolkit/ResizeDialog.h"

#include "appframe/WinApp.h"

#include "GuiTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr UINT kTemplate = 400, kHeading = 1000, kList = 1004, kProgress = 1001;

// Each control gets one anchor for its top-left corner and one for its bottom-right. The list's
// corners are held at opposite ends, so it grows both ways; the progress bar's right edge follows
// the middle of the bottom side, so it takes half of any added width; the buttons have both
// corners on one anchor and move without growing.
class Resizable final : public CXTPResizeDialog
{
public:
    explicit Resizable(unsigned flags = 0) : CXTPResizeDialog(kTemplate, nullptr, flags) {}

    BOOL OnInitDialog() override
    {
        CXTPResizeDialog::OnInitDialog();
        SetResize(kList, XTP_ANCHOR_TOPLEFT, XTP_ANCHOR_BOTTOMRIGHT);
        SetResize(kProgress, XTP_ANCHOR_BOTTOMLEFT, XTP_ANCHOR_BOTTOMCENTER);
        SetResize(IDOK, XTP_ANCHOR_BOTTOMRIGHT, XTP_ANCHOR_BOTTOMRIGHT);
        SetResize(IDCANCEL, XTP_ANCHOR_BOTTOMRIGHT, XTP_ANCHOR_BOTTOMRIGHT);
        return TRUE;
    }
};

// Uses the dialog's client coordinates, so that positions can be compared across a size change
// wherever the dialog stands on the screen.
RECT ChildRect(HWND dialog, int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ClientOf(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

void Grow(HWND window, int dx, int dy)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(ResizeDialog, ControlsFollowTheirAnchorsAndTheFrameBecomesResizable)
{
    Resizable dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND window = dialog.m_hWnd;
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
    const RECT client = ClientOf(window);
    struct Case
    {
        const char* name;
        int id;
        RECT before;
        int dl, dt, dr, db; // expected movement of each edge per 100 pixels of growth
    };
    std::vector<Case> cases = {
        {"heading stays", kHeading, ChildRect(window, kHeading), 0, 0, 0, 0},
        {"list grows both ways", kList, ChildRect(window, kList), 0, 0, 100, 100},
        {"progress moves down, grows half", kProgress, ChildRect(window, kProgress), 0, 100, 50, 100},
        {"button keeps to the corner", IDOK, ChildRect(window, IDOK), 100, 100, 100, 100},
        {"size grip keeps to the corner", CXTPResizeDialog::kSizeGripId,
         ChildRect(window, CXTPResizeDialog::kSizeGripId), 100, 100, 100, 100},
    };
    const RECT grip = ChildRect(window, CXTPResizeDialog::kSizeGripId);
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);

    Grow(window, 100, 100);
    const RECT grown = ClientOf(window);
    // The movements in the table are for 100 pixels of client growth, while Grow changes the outer
    // size. Unless the client area grew by exactly that much, the comparisons below would mean
    // nothing, so the test stops here.
    ASSERT_EQ(grown.right - client.right, 100);
    ASSERT_EQ(grown.bottom - client.bottom, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RECT after = ChildRect(window, c.id);
        EXPECT_EQ(after.left - c.before.left, c.dl);
        EXPECT_EQ(after.top - c.before.top, c.dt);
        EXPECT_EQ(after.right - c.before.right, c.dr);
        EXPECT_EQ(after.bottom - c.before.bottom, c.db);
    }
    // Back to the start: every control is where the template put it (no drift).
    Grow(window, -100, -100);
    // Exact equality is asked for, because even a one-pixel rounding error, likeliest at the edge
    // that moves by half, could add up over repeated resizing.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RECT back = ChildRect(window, c.id);
        EXPECT_TRUE(EqualRect(&back, &c.before));
    }
    dialog.DestroyWindow();
}

TEST(ResizeDialog, TheTemplateSizeIsTheSmallestTheUserCanDragTo)
{
    struct Case
    {
        const char* name;
        unsigned flags;
        bool minimum;
        bool fixedWidth;
    };
    const Case cases[] = {{"default", 0, true, false},
                          {"no minimum", xtpResizeNoMinsize, false, false},
                          {"fixed width", xtpResizeNoHorizontal, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Resizable dialog(c.flags);
        ASSERT_TRUE(dialog.Create());
        RECT window{};
        GetWindowRect(dialog.m_hWnd, &window);
        MINMAXINFO info{};
        // The message is sent by hand, as the system would send it during a drag. The maximum
        // starts at a width no case expects, so finding the window's own width there afterwards
        // shows that the dialog fixed it.
        info.ptMaxTrackSize = POINT{5000, 5000};
        SendMessageW(dialog.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if (c.minimum)
        {
            EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left);
            EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top);
        }
        else
        {
            EXPECT_LT(info.ptMinTrackSize.x, window.right - window.left);
        }
        // Compares two truth values: the maximum width must equal the present width in the
        // fixed-width case and must differ from it in the others.
        EXPECT_EQ(info.ptMaxTrackSize.x == window.right - window.left, c.fixedWidth);
        EXPECT_EQ(dialog.GetDlgItem(CXTPResizeDialog::kSizeGripId) != nullptr, true);
        dialog.DestroyWindow();
    }
    Resizable noGrip(xtpResizeNoSizeIcon);
    ASSERT_TRUE(noGrip.Create());
    EXPECT_EQ(noGrip.GetDlgItem(CXTPResizeDialog::kSizeGripId), nullptr);
    noGrip.DestroyWindow();
}

// Each test starts with a created dialog and no stored profile. The file is deleted before the
// test as well as after it, so that a run that broke off leaves nothing for the next one to read.
class Placement : public testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        m_file = std::wstring(folder) + L"toolkit-placement-test.ini";
        DeleteFileW(m_file.c_str());
        app.SetProfileName(m_file.c_str());
        ASSERT_TRUE(dialog.Create());
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        DeleteFileW(m_file.c_str());
    }

    RECT WindowRect() const
    {
        RECT rect{};
        GetWindowRect(dialog.m_hWnd, &rect);
        return rect;
    }
    // Writes the record straight to the profile, without SavePlacement, so that a test can store
    // data a normal save would not produce. A smaller `bytes` cuts the record short.
    void Store(const WINDOWPLACEMENT& placement, UINT bytes = sizeof(WINDOWPLACEMENT))
    {
        ASSERT_TRUE(app.WriteProfileBinary(L"Selector", L"WindowPlacement", &placement, bytes));
    }

    // Declared before the dialog, so it is constructed first and destroyed last, and the profile
    // it names is there for as long as the dialog is.
    AppFrame::WinApp app;
    Resizable dialog;
    std::wstring m_file;
};

TEST_F(Placement, ASavedPlacementComesBack)
{
    SetWindowPos(dialog.m_hWnd, nullptr, 40, 30, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT saved = WindowRect();
    ASSERT_TRUE(dialog.SavePlacement(L"Selector"));
    // Both position and size are changed after saving, so the comparison below succeeds only if
    // loading restores the two of them.
    SetWindowPos(dialog.m_hWnd, nullptr, 200, 150, 450, 350, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(dialog.LoadPlacement(L"Selector"));
    const RECT loaded = WindowRect();
    EXPECT_TRUE(EqualRect(&loaded, &saved));
    EXPECT_FALSE(IsWindowVisible(dialog.m_hWnd)) << "loading does not show a hidden dialog";
}

TEST_F(Placement, AnUnusablePlacementIsNotApplied)
{
    SetWindowPos(dialog.m_hWnd, nullptr, 60, 50, 480, 380, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT before = WindowRect();
    // This has to come before the first Store, while the profile holds no record at all.
    EXPECT_FALSE(dialog.LoadPlacement(L"Selector")) << "nothing stored";

    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNORMAL;
    struct Case
    {
        const char* name;
        RECT rect;
        UINT length;
        UINT bytes;
    };
    // Each case spoils one thing and keeps the rest usable, so a failure points at one check. The
    // first rectangle has a normal size of 500 by 400 and only its position is bad; the second has
    // 100 as both left and right, hence no width; the third is wrong only in its length field; the
    // fourth is a good record of which 20 bytes are stored.
    const Case cases[] = {
        {"off every monitor", {-30000, -30000, -29500, -29600}, sizeof(placement), sizeof(placement)},
        {"empty rectangle", {100, 100, 100, 300}, sizeof(placement), sizeof(placement)},
        {"wrong length field", {100, 100, 500, 400}, 12, sizeof(placement)},
        {"truncated record", {100, 100, 500, 400}, sizeof(placement), 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placement.rcNormalPosition = c.rect;
        placement.length = c.length;
        Store(placement, c.bytes);
        EXPECT_FALSE(dialog.LoadPlacement(L"Selector"));
        const RECT after = WindowRect();
        EXPECT_TRUE(EqualRect(&after, &before));
    }
    // A placement smaller than the template is widened to the smallest size.
    placement.length = sizeof(placement);
    placement.rcNormalPosition = RECT{10, 10, 30, 30};
    Store(placement);
    EXPECT_TRUE(dialog.LoadPlacement(L"Selector"));
    const RECT small = WindowRect();
    EXPECT_EQ(small.right - small.left, dialog.GetMinSize().cx);
    EXPECT_EQ(small.bottom - small.top, dialog.GetMinSize().cy);
}

class ProgressDialog final : public AppFrame::Dialog
{
public:
    ProgressDialog() : Dialog(kTemplate) {}
    void DoDataExchange() override { BindControl(kProgress, bar); }
    CXTPMarqueeCtrl bar;
};

TEST(MarqueeCtrl, TheBlockRunsWhileOnAndThePositionShowsWhenOff)
{
    ProgressDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ShowWindow(dialog.m_hWnd, SW_SHOWNA);
    CXTPMarqueeCtrl& bar = dialog.bar;
    ASSERT_NE(bar.m_hWnd, nullptr);
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.SetPos(40), 0);
    EXPECT_EQ(bar.GetPos(), 40);

    ASSERT_TRUE(bar.SetMarquee(TRUE, 20, 3, 4));
    EXPECT_TRUE(bar.IsMarquee());
    EXPECT_EQ(bar.GetMarqueeOffset(), 0) << "the block starts at the left edge";
    EXPECT_EQ(bar.GetBlockWidth(), 4 * bar.GetChunkPitch());
    const int pitch = bar.GetChunkPitch();
    // Timer ticks arrive only while messages are pumped, so the test pumps until the block has
    // moved three chunks instead of sleeping for a fixed time.
    EXPECT_TRUE(AppFrameTest::PumpUntil([&] { return bar.GetMarqueeOffset() >= 3 * pitch; }));
    EXPECT_EQ(bar.GetMarqueeOffset() % pitch, 0) << "moves a chunk at a time";

    ASSERT_TRUE(bar.SetMarquee(FALSE, 0));
    EXPECT_FALSE(bar.IsMarquee());
    const int stopped = bar.GetMarqueeOffset();
    // The condition is never true, so messages are pumped for the whole 100 ms. That is five of
    // the 20 ms intervals set above, enough for a timer still running to move the block.
    AppFrameTest::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(bar.GetMarqueeOffset(), stopped) << "no timer runs once off";
    EXPECT_EQ(bar.GetPos(), 40);

    // The system bar's own switch works as well.
    SendMessageW(bar.m_hWnd, PBM_SETMARQUEE, TRUE, 20);
    EXPECT_TRUE(bar.IsMarquee());
    SendMessageW(bar.m_hWnd, PBM_SETMARQUEE, FALSE, 0);
    EXPECT_FALSE(bar.IsMarquee());
    dialog.DestroyWindow();
    EXPECT_EQ(bar.m_hWnd, nullptr);
}

TEST(MarqueeCtrl, TheBlockLeavesAtTheRightAndComesInAgainFromTheLeft)
{
    ProgressDialog dialog;
    ASSERT_TRUE(dialog.Create());
    CXTPMarqueeCtrl& bar = dialog.bar;
    RECT client{};
    GetClientRect(bar.m_hWnd, &client);
    // The ticks are sent here, one by one; the timer itself would come only after a minute.
    ASSERT_TRUE(bar.SetMarquee(TRUE, 60000, 2, 3));
    // At this offset the block is just out of sight on the left: a block 30 wide starts at -30 and
    // ends at 0.
    const int entering = -bar.GetBlockWidth();
    std::vector<int> offsets;
    // The limit of 200 ends the loop if the block never comes round, and the empty test keeps
    // back() from being called before the first tick.
    for (int tick = 0; tick < 200 && (offsets.empty() || offsets.back() != entering); ++tick)
    {
        SendMessageW(bar.m_hWnd, WM_TIMER, CXTPMarqueeCtrl::kTimerId, 0);
        offsets.push_back(bar.GetMarqueeOffset());
    }
    // The check of the last offset but one needs two entries; with fewer, the unsigned subtraction
    // in its index would wrap round.
    ASSERT_GE(offsets.size(), 2u);
    EXPECT_EQ(offsets.back(), entering);
    // The last offset before the block came round must be within one chunk of the right edge, less
    // 4 pixels. With a client width of 200 and a pitch of 10, that means at least 186.
    EXPECT_GE(offsets[offsets.size() - 2], client.right - 4 - bar.GetChunkPitch()) << "it went all the way";
    dialog.DestroyWindow();
}
} // namespace
