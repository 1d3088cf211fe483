// The shell's resizable page: the standard buttons (places, captions, default, the codes they end
// the dialog with), the header banner in the non-client area, scaling to the screen, centring.
#include "dialogs/SizeablePropertyPage.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using Harbor_Base::Sizeable_PropertyPage;

namespace
{
constexpr UINT kPageTemplate = 500, kEdit = 1001, kCombo = 1002;
// Private message that TestPage posts to itself; WM_APP upward is the range Windows leaves to
// applications, so no system message or common control message shares the number.
constexpr UINT kAct = WM_APP + 7;

// Sets the inherited members in its constructor, before Create or DoModal makes the window, so the
// flags are already in place when the dialog is built. Tests that use Create leave act empty;
// those that use DoModal need it, because something has to end the modal run.
class TestPage final : public Sizeable_PropertyPage
{
public:
    TestPage(std::uint32_t styleFlags, std::uint32_t buttonFlags, bool header = false)
        : Sizeable_PropertyPage(kPageTemplate)
    {
        m_styleFlags = styleFlags;
        m_buttonFlags = buttonFlags;
        m_headerShown = header ? 1 : 0;
        m_headerTitle = L"Page title";
        m_headerDescription = L"What the page is for, long enough to be wrapped onto a second line.";
        m_bannerBitmapId = 145;
    }

    // Passes on the handle the page currently holds, so a test can compare it before and after
    // painting.
    HBITMAP Banner() const { return BannerBitmap(); }

    // Runs once the modal loop runs.
    std::function<void(TestPage&)> act;
    BOOL OnInitDialog() override
    {
        // The base call comes first, so the standard buttons exist by the time act looks them up.
        const BOOL answer = Sizeable_PropertyPage::OnInitDialog();
        // Posted rather than called: the message waits in the queue until the modal loop fetches
        // it. Run directly from here, act would click buttons and end the dialog while it was
        // still being initialised.
        if (act)
            PostMessage(kAct);
        return answer;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Taken before the base class sees it. act is known to be set here, as OnInitDialog posts
        // the message only in that case.
        if (message == kAct)
        {
            act(*this);
            return 0;
        }
        return Sizeable_PropertyPage::WindowProc(message, wParam, lParam);
    }
};

// The template as the system makes it, without the page's additions.
struct PlainPage final : AppFrame::Dialog
{
    PlainPage() : Dialog(kPageTemplate) {}
};

// A client rectangle starts at 0,0, so right and bottom of the result are also the width and
// height.
RECT ClientRectOf(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ChildRect(HWND dialog, HWND child)
{
    RECT rect = WindowRectOf(child);
    // A null source window means screen coordinates. The RECT is passed as two POINTs, hence the
    // count of 2, and comes back relative to the dialog's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

// Where the client area starts in the window, from its top-left corner.
POINT ClientOrigin(HWND window)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const RECT rect = WindowRectOf(window);
    return POINT{origin.x - rect.left, origin.y - rect.top};
}

// Recomputes each button's place from dialog units and compares it with the real window. Each bit
// of the flags stands for one button: 0x0E has three bits set and gives three buttons, and bit
// 0x04, common to 0x0E and 0xE4, is Cancel (258).
TEST(PropertyPage, StandardButtonsStandInARowFromTheRightWithTheirCaptions)
{
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        std::vector<int> fromLeft;  // the standard buttons
        std::vector<int> users;     // the user buttons, from the left edge
        // The button Enter presses. In these cases it is OK (259) where there is one, otherwise
        // Close (257) or Cancel (258).
        int defaultId;
    };
    const Case cases[] = {
        {"apply, cancel and OK", 0x0E, {259, 258, 256}, {}, 259},
        {"all five", 0x1F, {260, 259, 258, 256, 257}, {}, 259},
        {"close and print: close is the default", 0x11, {260, 257}, {}, 257},
        {"cancel and the user buttons", 0xE4, {258}, {261, 262, 263}, 258},
    };
    const std::map<int, std::wstring> captions = {{256, L"&Apply"}, {257, L"Cl&ose"},   {258, L"&Cancel"},
                                                  {259, L"&OK"},    {260, L"&Print..."}, {261, L"UserButton"},
                                                  {262, L"UserButton"}, {263, L"UserButton"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPage page(0, c.flags);
        ASSERT_TRUE(page.Create());
        const HWND window = page.m_hWnd;
        const RECT client = ClientRectOf(window);
        // Each measure is converted to pixels on its own and then added up. Converting a sum of
        // units at once could round differently and miss by a pixel.
        const int width = page.Horizontal(40), height = page.Vertical(12), gap = page.Horizontal(3);
        // Left edge of the leftmost standard button, counted back from the right margin. With
        // three buttons that is 7 + 40 + 2 * (40 + 3) = 133 horizontal units from the right edge;
        // each turn of the loop then moves one button and one gap to the right.
        int expectedLeft = client.right - page.Horizontal(7) - width -
                           static_cast<int>(c.fromLeft.size() - 1) * (width + gap);
        for (int id : c.fromLeft)
        {
            const HWND button = page.GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            const RECT rect = ChildRect(window, button);
            EXPECT_EQ(rect.left, expectedLeft) << id;
            EXPECT_EQ(rect.right - rect.left, width) << id;
            EXPECT_EQ(rect.bottom - rect.top, height) << id;
            EXPECT_EQ(rect.bottom, client.bottom - page.Vertical(5)) << id;
            EXPECT_EQ(TextOf(button), captions.at(id)) << "the string table has no text: the fallback";
            expectedLeft += width + gap;
        }
        // User buttons are laid out the other way, starting at a margin of 7 units on the left and
        // growing to the right.
        expectedLeft = page.Horizontal(7);
        for (int id : c.users)
        {
            const HWND button = page.GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_EQ(ChildRect(window, button).left, expectedLeft) << id;
            EXPECT_EQ(TextOf(button), captions.at(id));
            expectedLeft += width + gap;
        }
        // Walks the whole id range, so a button that the flags did not ask for fails the test just
        // as a missing one does.
        for (int id = 256; id <= 263; ++id)
        {
            const bool wanted = std::count(c.fromLeft.begin(), c.fromLeft.end(), id) +
                                    std::count(c.users.begin(), c.users.end(), id) >
                                0;
            EXPECT_EQ(page.GetDlgItem(id) != nullptr, wanted) << id;
        }
        // DM_GETDEFID returns the id in the low word and DC_HASDEFID in the high word, so the
        // words have to be separated before comparing.
        EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), c.defaultId);
        // The id above decides what Enter presses, the style decides which button is drawn as the
        // default. They are separate settings, so both are checked.
        EXPECT_TRUE(GetWindowLongW(page.GetDlgItem(c.defaultId), GWL_STYLE) & BS_DEFPUSHBUTTON);
        page.DestroyWindow();
    }
}

// Measures the bare template first and expects the page to differ from it by exactly the bar and
// the strip. No absolute sizes appear, so the system's fonts and frame widths do not matter.
TEST(PropertyPage, TheButtonBarAndTheHeaderAddTheirHeights)
{
    PlainPage plain;
    ASSERT_TRUE(plain.Create());
    const RECT plainClient = ClientRectOf(plain.m_hWnd);
    const RECT plainWindow = WindowRectOf(plain.m_hWnd);
    const POINT plainOrigin = ClientOrigin(plain.m_hWnd);
    plain.DestroyWindow();

    struct Case
    {
        const char* name;
        std::uint32_t buttons;
        bool header;
    };
    const Case cases[] = {{"nothing: no button bar", 0, false},
                          {"buttons", 0x0C, false},
                          {"header", 0, true},
                          {"both", 0x0E, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPage page(0, c.buttons, c.header);
        ASSERT_TRUE(page.Create());
        // The page does its own unit conversion, so the expected heights use the same rounding as
        // the layout. A page without buttons gets no bar at all, not an empty one.
        const int bar = c.buttons ? page.Vertical(Sizeable_PropertyPage::kButtonBarUnits) : 0;
        const int strip = c.header ? page.Vertical(Sizeable_PropertyPage::kHeaderUnits) : 0;
        const RECT client = ClientRectOf(page.m_hWnd), window = WindowRectOf(page.m_hWnd);
        EXPECT_EQ(client.right, plainClient.right);
        EXPECT_EQ(client.bottom, plainClient.bottom + bar) << "the header lies outside the client area";
        // The window grows by both parts while the client area grows only by the bar. In the
        // "both" case the difference between the two is the header strip, which also pushes the
        // client origin down by its height.
        EXPECT_EQ(window.bottom - window.top, plainWindow.bottom - plainWindow.top + bar + strip);
        EXPECT_EQ(ClientOrigin(page.m_hWnd).y, plainOrigin.y + strip);
        const RECT header = page.HeaderRect();
        EXPECT_EQ(!IsRectEmpty(&header), c.header);
        page.DestroyWindow();
    }
}

TEST(PropertyPage, TheHeaderTakesTheTitleAndIsNoPlaceToMoveTheWindowFrom)
{
    TestPage page(0, 0x08, true);
    ASSERT_TRUE(page.Create());
    // Shown without being activated; a hidden window would not paint, and the redraws below would
    // prove nothing.
    ShowWindow(page.m_hWnd, SW_SHOWNA);
    EXPECT_EQ(TextOf(page.m_hWnd), L"Page title");
    RECT strip = page.HeaderRect();
    const RECT window = WindowRectOf(page.m_hWnd);
    // HeaderRect counts from the window's top-left corner, whereas WM_NCHITTEST wants screen
    // coordinates.
    OffsetRect(&strip, window.left, window.top);
    const int y = (strip.top + strip.bottom) / 2;
    // Probes near the window's left edge, in the middle and just inside the strip's right end, all
    // at half the strip's height.
    for (const int x : {window.left + 2, (strip.left + strip.right) / 2, strip.right - 2})
    {
        // HTCAPTION is the answer that makes Windows drag the window, so the strip has to answer
        // something else although it lies in the non-client area.
        const LRESULT hit = SendMessageW(page.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        EXPECT_NE(hit, HTCAPTION) << x;
    }
    // The picture is loaded with the dialog, once: painting keeps the same one.
    const HBITMAP banner = page.Banner();
    EXPECT_NE(banner, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        // RDW_FRAME includes the non-client area where the header is drawn, and RDW_UPDATENOW
        // paints before the call returns. WM_NCACTIVATE then repaints the frame, alternately as
        // inactive and active.
        RedrawWindow(page.m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        SendMessageW(page.m_hWnd, WM_NCACTIVATE, i % 2, 0);
    }
    EXPECT_EQ(page.Banner(), banner);
    page.DestroyWindow();
}

TEST(PropertyPage, ScalingFollowsTheScreenAgainstAnEightHundredBySixHundredDesign)
{
    // The expected units below, 10 and 20, hold for this one resolution, so on any other screen
    // the test is skipped. Here both directions scale by 1.28.
    const int screenX = GetSystemMetrics(SM_CXSCREEN), screenY = GetSystemMetrics(SM_CYSCREEN);
    if (screenX != 1024 || screenY != 768)
        GTEST_SKIP() << "the test display is 1024 x 768";
    PlainPage plain;
    ASSERT_TRUE(plain.Create());
    const RECT plainClient = ClientRectOf(plain.m_hWnd);
    const RECT plainEdit = ChildRect(plain.m_hWnd, plain.GetDlgItem(kEdit));
    LOGFONTW plainFont{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(plain.GetDlgItem(kEdit), WM_GETFONT, 0, 0)), sizeof(plainFont),
               &plainFont);
    plain.DestroyWindow();

    TestPage page(Sizeable_PropertyPage::kScale, 0);
    ASSERT_TRUE(page.Create());
    EXPECT_EQ(page.HorizontalUnit(), 10u);
    EXPECT_EQ(page.VerticalUnit(), 20u);
    const RECT client = ClientRectOf(page.m_hWnd);
    // Client sizes are truncated while the children's edges go through MulDiv, which rounds to the
    // nearest pixel. A length of 3 gives 3.84, thus 3 here but 4 for a control; the expectations
    // have to keep the two apart.
    EXPECT_EQ(client.right, plainClient.right * 1024 / 800);
    EXPECT_EQ(client.bottom, plainClient.bottom * 768 / 600);
    const RECT edit = ChildRect(page.m_hWnd, page.GetDlgItem(kEdit));
    EXPECT_EQ(edit.left, MulDiv(plainEdit.left, 1024, 800));
    EXPECT_EQ(edit.top, MulDiv(plainEdit.top, 768, 600));
    EXPECT_EQ(edit.right - edit.left, MulDiv(plainEdit.right - plainEdit.left, 1024, 800));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(page.GetDlgItem(kEdit), WM_GETFONT, 0, 0)), sizeof(font), &font);
    // A font height is usually negative, and integer division drops the fraction towards zero: -11
    // becomes -14.08 and then -14.
    EXPECT_EQ(font.lfHeight, plainFont.lfHeight * 768 / 600);
    // The combo box's own edit stays inside its combo box.
    const HWND combo = page.GetDlgItem(kCombo);
    // The inner edit is a child of the combo box, not of the dialog, so GetDlgItem on the page
    // would not find it.
    const HWND inner = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(inner, nullptr);
    const RECT comboRect = WindowRectOf(combo), innerRect = WindowRectOf(inner);
    EXPECT_GE(innerRect.left, comboRect.left);
    EXPECT_LE(innerRect.right, comboRect.right);
    page.DestroyWindow();
}

TEST(PropertyPage, CentringAndTheFrameBoxes)
{
    TestPage page(Sizeable_PropertyPage::kCentre,
                  Sizeable_PropertyPage::kMaximizeBox | Sizeable_PropertyPage::kMinimizeBox);
    ASSERT_TRUE(page.Create());
    const RECT window = WindowRectOf(page.m_hWnd), desktop = WindowRectOf(GetDesktopWindow());
    // left + right is twice the centre, which avoids halving. The tolerance of 1 covers an odd
    // remainder: a window 301 wide on a screen of 1024 starts at 361 and ends at 662, which sums
    // to 1023 instead of 1024.
    EXPECT_LE(std::abs((window.left + window.right) - (desktop.left + desktop.right)), 1);
    EXPECT_LE(std::abs((window.top + window.bottom) - (desktop.top + desktop.bottom)), 1);
    const LONG style = GetWindowLongW(page.m_hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    page.DestroyWindow();
}

TEST(PropertyPage, ButtonsEndTheModalRunWithTheirCodes)
{
    struct Case
    {
        const char* name;
        std::function<void(TestPage&)> act;
        INT_PTR code;
    };
    // BM_CLICK is sent, so the button's command has been handled by the time act returns.
    const auto click = [](int id) {
        return [id](TestPage& page) { SendMessageW(page.GetDlgItem(id), BM_CLICK, 0, 0); };
    };
    // Posted, because the dialog's keyboard handling works on messages the loop takes from the
    // queue; a key sent straight to the button would bypass it. The 1 is the repeat count.
    const auto key = [](UINT key) {
        return [key](TestPage& page) {
            PostMessageW(page.GetDlgItem(Sizeable_PropertyPage::kOkId), WM_KEYDOWN, key, 1);
        };
    };
    const Case cases[] = {
        {"Close", click(257), 257},
        {"Cancel", click(258), 258},
        {"OK", click(259), 259},
        {"Escape", key(VK_ESCAPE), 258},
        {"Enter: the default button", key(VK_RETURN), 259},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPage page(0, 0x1F);
        page.act = c.act;
        EXPECT_EQ(page.DoModal(), c.code);
        // The page object outlives its window and must no longer hold the handle after the modal
        // run.
        EXPECT_EQ(page.m_hWnd, nullptr);
    }
    // Apply and Print do nothing by themselves: the dialog runs on until it is ended.
    TestPage page(0, 0x1F);
    page.act = [](TestPage& p) {
        SendMessageW(p.GetDlgItem(256), BM_CLICK, 0, 0);
        SendMessageW(p.GetDlgItem(260), BM_CLICK, 0, 0);
        EXPECT_NE(p.m_hWnd, nullptr);
        // No button has the code 42, so getting it back from DoModal shows that neither click
        // ended the dialog.
        p.EndDialog(42);
    };
    EXPECT_EQ(page.DoModal(), 42);
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}
} // namespace
