// The tab strip over a native MDI client: items in tab order that follow the children, hit tests,
// clicks, close buttons, tips and the strip's context menu.
#include "toolkit/TabClientWnd.h"

#include "WxTestSupport.h"

#include <wx/mdi.h>

#include <commctrl.h>

#include <vector>

namespace
{
using namespace ToolkitTests;

// The unnamed namespace keeps this variable local to the file, so other test files can use the
// same name for theirs.
const auto* wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// The frame's WM_CONTEXTMENU messages, seen in front of the framework.
std::vector<std::pair<HWND, LPARAM>> g_contextMenus;

// Notes the window and the position of each WM_CONTEXTMENU, then hands every message on, so the
// frame behaves as usual. The list is a global because this callback has no fixture to reach;
// TearDown empties it.
LRESULT CALLBACK RecordContextMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_CONTEXTMENU)
        g_contextMenus.emplace_back(reinterpret_cast<HWND>(wParam), lParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

// One MDI frame serves the whole suite, while the children and the strip belong to a single test.
// TearDown must therefore leave the frame's client without children and without a strip.
class TabClientFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        frame = new wxMDIParentFrame(nullptr, wxID_ANY, L"tabs", wxPoint(10, 10), wxSize(700, 450),
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
        frame->Show();
        // Installed after the frame has its window, so this procedure sits in front of the
        // framework's and sees the messages first.
        SetWindowSubclass(HandleOf(frame), RecordContextMenu, 1, 0);
        PumpPending();
    }
    static void TearDownTestSuite()
    {
        frame->Destroy();
        PumpPending();
    }
    void TearDown() override
    {
        // The strip lets go first, so it doesn't follow the children's destruction, and the next
        // test's own strip finds a free client window.
        tabs.Detach();
        for (wxMDIChildFrame* child : children)
            child->Destroy();
        PumpPending();
        children.clear();
        g_contextMenus.clear();
    }

    HWND Client() const { return HandleOf(frame->GetClientWindow()); }
    // Pumps before returning, so the messages that follow from creating, showing and activating
    // the child are handled when the test goes on.
    wxMDIChildFrame* AddChild(const wchar_t* title)
    {
        auto* child = new wxMDIChildFrame(frame, wxID_ANY, title);
        child->Show();
        children.push_back(child);
        PumpPending();
        return child;
    }
    // Needed for a child that the test destroys or closes itself; otherwise TearDown would destroy
    // it again. The child must be in the list. Only the pointer is compared, so it may already be
    // deleted.
    void Forget(wxMDIChildFrame* child) { children.erase(std::find(children.begin(), children.end(), child)); }
    std::vector<std::wstring> Captions() const
    {
        std::vector<std::wstring> captions;
        for (int i = 0; i < tabs.GetItemCount(); ++i)
            captions.push_back(tabs.GetItem(i)->GetCaption());
        return captions;
    }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    // The WM_NC mouse messages carry screen coordinates, while the strip's rectangles are in
    // client coordinates. The point is a copy, so the caller's value stays as it was.
    LPARAM ScreenLParam(POINT client) const
    {
        ClientToScreen(Client(), &client);
        return MAKELPARAM(client.x, client.y);
    }

    // Static, because SetUpTestSuite and TearDownTestSuite run without a fixture object.
    static inline wxMDIParentFrame* frame = nullptr;
    std::vector<wxMDIChildFrame*> children;
    CXTPTabClientWnd tabs;
};

// Three refusals around one success: a window that is no MDI client, a request with TRUE as second
// argument, and a second Attach while the first still holds.
TEST_F(TabClientFixture, AttachesOnlyToAnMdiClientOnce)
{
    EXPECT_FALSE(tabs.Attach(HandleOf(frame)));
    EXPECT_FALSE(tabs.Attach(Client(), TRUE)) << "no tab groups";
    EXPECT_TRUE(tabs.Attach(Client()));
    EXPECT_EQ(tabs.GetSafeHwnd(), Client());
    EXPECT_FALSE(tabs.Attach(Client()));
}

// Starts with two children made before Attach and adds one after it, so both ways of getting a tab
// are covered. Each later step changes one thing and checks the order again.
TEST_F(TabClientFixture, TabsFollowCreationActivationRenamingAndDestruction)
{
    wxMDIChildFrame* first = AddChild(L"First");
    wxMDIChildFrame* second = AddChild(L"Second");
    ASSERT_TRUE(tabs.Attach(Client()));
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"First", L"Second"})) << "existing children in their order";
    EXPECT_EQ(tabs.GetItem(0)->GetHandle(), HandleOf(first));

    wxMDIChildFrame* third = AddChild(L"Third");
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"First", L"Second", L"Third"}));
    EXPECT_EQ(tabs.GetItem(2)->GetHandle(), HandleOf(third));
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(2));

    first->Activate();
    PumpPending();
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));
    EXPECT_TRUE(tabs.GetItem(0)->IsSelected());
    EXPECT_FALSE(tabs.GetItem(2)->IsSelected());
    EXPECT_EQ(Captions()[0], L"First") << "activation keeps the tab order";

    second->SetTitle(L"Renamed");
    // No pumping is needed here: the new title has to be in the tab as soon as SetTitle returns.
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"First", L"Renamed", L"Third"}));

    second->Destroy();
    Forget(second);
    // The child's window may go later than Destroy returns, so the test waits for the tab to
    // disappear. Third then moves from index 2 to 1.
    ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 2; }));
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"First", L"Third"}));
    EXPECT_EQ(tabs.FindItem(HandleOf(third))->GetIndex(), 1);
}

// The strip is cut out of the client area. A client rectangle always starts at 0,0, so only its
// bottom tells: with a strip of 24, a height of 400 would become 376.
TEST_F(TabClientFixture, StripTakesTheTopOfTheClientAreaWhileThereAreTabs)
{
    RECT plain{};
    GetClientRect(Client(), &plain);
    ASSERT_TRUE(tabs.Attach(Client()));
    EXPECT_EQ(tabs.GetStripHeight(), 0);
    RECT empty{};
    GetClientRect(Client(), &empty);
    EXPECT_EQ(empty.bottom, plain.bottom) << "no strip without tabs";

    wxMDIChildFrame* child = AddChild(L"Only");
    int height = tabs.GetStripHeight();
    EXPECT_GT(height, 10);
    RECT withTabs{};
    GetClientRect(Client(), &withTabs);
    EXPECT_EQ(withTabs.bottom, plain.bottom - height);

    child->Destroy();
    Forget(child);
    ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 0; }));
    RECT after{};
    GetClientRect(Client(), &after);
    EXPECT_EQ(after.bottom, plain.bottom);
    // Gives the strip a tab again, so that Detach has something to take away.
    AddChild(L"Again");
    tabs.Detach();
    GetClientRect(Client(), &after);
    EXPECT_EQ(after.bottom, plain.bottom) << "detached: the strip is gone";
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(TabClientFixture, HitTestFindsTabsAndNothingBesideThem)
{
    AddChild(L"Alpha");
    AddChild(L"Beta");
    ASSERT_TRUE(tabs.Attach(Client()));
    tabs.SetFlags(0x12);
    for (int i = 0; i < 2; ++i)
    {
        RECT rect = tabs.GetItem(i)->GetRect();
        // The strip lies outside the client area, so its points have negative y in client
        // coordinates.
        EXPECT_LT(rect.top, 0) << "above the client area";
        EXPECT_EQ(tabs.HitTest(Centre(rect)), tabs.GetItem(i));
        EXPECT_EQ(tabs.HitTest(POINT{rect.left + 8, rect.bottom - 3}), tabs.GetItem(i));
    }
    RECT last = tabs.GetItem(1)->GetRect(), strip = tabs.GetStripRect();
    // With the client's top at 0, y -4 is still in the strip, and 10 in the next check is below
    // it.
    EXPECT_EQ(tabs.HitTest(POINT{last.right + 20, -4}), nullptr) << "the strip beside the tabs";
    EXPECT_EQ(tabs.HitTest(POINT{last.left + 5, 10}), nullptr) << "the client area";
    EXPECT_EQ(tabs.HitTest(POINT{strip.right - 5, -5}), nullptr);
    RECT close = tabs.GetItem(1)->GetRect();
    // The close button is at the tab's right end. A point 8 pixels in from the edge is on the
    // button and doesn't count as the tab.
    EXPECT_EQ(tabs.HitTest(POINT{close.right - 8, (close.top + close.bottom) / 2}), nullptr) << "its close button";
}

TEST_F(TabClientFixture, ClickingATabActivatesItsChildAndItsCloseButtonClosesIt)
{
    wxMDIChildFrame* first = AddChild(L"Alpha");
    AddChild(L"Beta");
    ASSERT_TRUE(tabs.Attach(Client()));
    tabs.SetFlags(0x12);
    // Beta was added last and is active, so the click on Alpha has a change to make.
    ASSERT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));

    POINT onFirst = Centre(tabs.GetItem(0)->GetRect());
    // HTOBJECT is the strip's answer for its own points, and the mouse messages below pass the
    // same code, as Windows would.
    ASSERT_EQ(SendMessageW(Client(), WM_NCHITTEST, 0, ScreenLParam(onFirst)), HTOBJECT);
    SendMessageW(Client(), WM_NCLBUTTONDOWN, HTOBJECT, ScreenLParam(onFirst));
    PumpPending();
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));

    // Read again after the activation, because the button's place is reckoned from the tab's
    // current right edge.
    RECT rect = tabs.GetItem(0)->GetRect();
    SendMessageW(Client(), WM_NCLBUTTONDOWN, HTOBJECT,
                 ScreenLParam(POINT{rect.right - 9, (rect.top + rect.bottom) / 2}));
    // Closing the tab destroys the child, so it must leave the list before TearDown.
    Forget(first);
    ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 1; }));
    EXPECT_STREQ(tabs.GetItem(0)->GetCaption(), L"Beta");
}

// The point is 30 pixels to the right of the only tab, on the bare strip. The frame must get one
// WM_CONTEXTMENU that names the client window and carries the point in screen coordinates.
TEST_F(TabClientFixture, RightClickOnTheStripReachesTheFrameAsTheClientsContextMenu)
{
    AddChild(L"Alpha");
    ASSERT_TRUE(tabs.Attach(Client()));
    POINT beside{tabs.GetItem(0)->GetRect().right + 30, -5};
    SendMessageW(Client(), WM_NCRBUTTONUP, HTOBJECT, ScreenLParam(beside));
    PumpPending();
    ASSERT_EQ(g_contextMenus.size(), 1u);
    EXPECT_EQ(g_contextMenus[0].first, Client());
    // Screen coordinates can be negative with several monitors. LOWORD alone would turn -8 into
    // 65528; the cast to short brings the sign back.
    POINT point{static_cast<short>(LOWORD(g_contextMenus[0].second)),
                static_cast<short>(HIWORD(g_contextMenus[0].second))};
    ScreenToClient(Client(), &point);
    EXPECT_EQ(point.x, beside.x);
    EXPECT_EQ(tabs.HitTest(point), nullptr);
}

// Goes through the three behaviours: always gives each caption, shrinked only gives the captions
// that don't fit, and never leaves no tip window at all.
TEST_F(TabClientFixture, TipsTellTheCaptionAsTheBehaviourSays)
{
    AddChild(L"Short");
    AddChild(L"A caption far too long to fit into a tab of the strip, however wide the strip is made");
    ASSERT_TRUE(tabs.Attach(Client()));
    EXPECT_EQ(tabs.GetToolTipWindow(), nullptr);
    tabs.EnableToolTips(xtpTabToolTipAlways);
    HWND tip = tabs.GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tabs.GetToolTipText(tabs.GetItem(0)), L"Short");

    // Sent directly, so the test needn't wait for the real hover time with a real pointer.
    SendMessageW(Client(), WM_NCMOUSEHOVER, HTOBJECT, ScreenLParam(Centre(tabs.GetItem(0)->GetRect())));
    PumpPending();
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t text[128] = {};
    TOOLINFOW tool{};
    // The size of the structure without its last field, which older common controls accept as
    // well.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = Client();
    // The tooltip finds a tool by window and id together, so both must equal what the strip
    // registered.
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Short");
    SendMessageW(Client(), WM_NCMOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip));

    tabs.EnableToolTips(xtpTabToolTipShrinkedOnly);
    EXPECT_EQ(tabs.GetToolTipText(tabs.GetItem(0)), L"");
    EXPECT_TRUE(tabs.GetItem(1)->IsShrinked());
    EXPECT_NE(tabs.GetToolTipText(tabs.GetItem(1)), L"");
    tabs.EnableToolTips(xtpTabToolTipNever);
    EXPECT_EQ(tabs.GetToolTipWindow(), nullptr);
}

TEST(TabClient, LetsGoWhenTheClientWindowIsDestroyed)
{
    // A plain MDI client (a framework MDI frame puts its own procedure back before it goes, so its
    // owners detach the tabs when the frame is destroyed).
    HWND frame =
        CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // An MDICLIENT window needs this structure at creation. There is no window menu, and the first
    // child would get the id 1.
    CLIENTCREATESTRUCT create{nullptr, 1};
    HWND client = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame, nullptr,
                                  nullptr, &create);
    ASSERT_NE(client, nullptr);
    CXTPTabClientWnd tabs;
    ASSERT_TRUE(tabs.Attach(client));
    // DestroyWindow finishes before it returns, so the strip must have given up the handle by the
    // next line.
    DestroyWindow(client);
    EXPECT_EQ(tabs.GetSafeHwnd(), nullptr);
    // Owners may still call Detach after the client has gone; with nothing attached it must simply
    // return.
    tabs.Detach();
    DestroyWindow(frame);
}
} // namespace
