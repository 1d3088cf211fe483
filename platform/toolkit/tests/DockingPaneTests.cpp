// The docking-pane manager in the framework's frames: where panes go (the frame's edges, beside
// a neighbour, into its tabs), closing, auto-hiding and selecting them, the windows they ask for
// and the closes they ask about, pane layouts as values and in the profile, keyboard navigation
// and the window-select popup, and the frame or the manager going first.
#include "GuiTestSupport.h"

#include "toolkit/CommandBars.h"
#include "toolkit/DockingPaneLayout.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/ImageManager.h"
#include "toolkit/StatusBar.h"
#include "toolkit/XTPFrameWnd.h"

#include "appframe/Ids.h"
#include "appframe/MDIChildWnd.h"
#include "appframe/WinApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using AppFrameTest::PumpPending;
using AppFrameTest::PumpUntil;

// The frames are created at the screen's origin with this outer size, so a test may reuse the
// numbers as screen coordinates, as the auto-hide test does when it moves the mouse away.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A frame as the shell builds it (status bar, command bars) that records the manager's
// notifications and answers them as told.
template <class Base> class PaneFrame : public Base
{
public:
    // The base creates the frame first, because both bars need its window. Returning -1 from any
    // step makes window creation fail, which the tests see as Create returning false.
    int OnCreate(LPCREATESTRUCTW cs) override
    {
        if (Base::OnCreate(cs) == -1)
            return -1;
        if (!statusBar.Create(this, 0x56008200, AppFrame::kStatusBarId))
            return -1;
        statusBar.AddIndicator(0);
        return this->InitCommandBars() ? 0 : -1;
    }
    void PostNcDestroy() override {} // the tests own the frames

    // The manager's notification carries its code in wParam and the pane's pointer in lParam. It
    // is answered here and never reaches the base; every other message passes through untouched.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == XTP_WM_DOCKINGPANE_NOTIFY)
        {
            auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
            // Noted before any answer is worked out, so a refused close counts as well. The pane's
            // id is copied instead of its pointer, which keeps the notes readable after the pane
            // has been destroyed.
            notes.push_back({wParam, pane->GetID()});
            // The window is made and attached while the manager is still waiting for the reply.
            // Its parent is the pane's own window, and the 10 by 10 size is only a start: a later
            // test checks that the attached window fills the pane. With giveWindows off the
            // request is merely recorded and the pane stays empty.
            if (wParam == XTP_DPN_NEEDWINDOW && giveWindows)
            {
                HWND window = CreateWindowExW(0, L"STATIC", L"content", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                              pane->GetParentFrame(), nullptr, nullptr, nullptr);
                pane->Attach(window);
                made.push_back(window);
            }
            if (wParam == XTP_DPN_CLOSING && refuseClose)
                return XTP_DPN_REFUSE;
            return 1;
        }
        return Base::WindowProc(message, wParam, lParam);
    }

    struct Note
    {
        WPARAM code;
        UINT pane;
    };
    // Counts the notes that match both the code and the pane. Each comparison adds 0 or 1, so
    // notes {NEEDWINDOW, 2}, {CLOSING, 1}, {NEEDWINDOW, 2} give 2 for NEEDWINDOW and pane 2.
    int Count(WPARAM code, UINT pane) const
    {
        int count = 0;
        for (const Note& note : notes)
            count += note.code == code && note.pane == pane;
        return count;
    }

    CXTPStatusBar statusBar;
    std::vector<Note> notes;
    std::vector<HWND> made;
    bool giveWindows = false;
    bool refuseClose = false;
};

using SdiFrame = PaneFrame<CXTPFrameWnd>;
using MdiFrame = PaneFrame<CXTPMDIFrameWnd>;

// Gives the child's outer rectangle in the parent's client coordinates. The RECT is handed over as
// two points, so both corners shift together: with the parent's client origin at screen (8, 31), a
// child at (8, 31)-(108, 231) comes out as (0, 0)-(100, 200).
RECT RectIn(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT Size(int width, int height)
{
    return RECT{0, 0, width, height};
}

// Fixture with an installed manager in a visible frame. The plain client window stands in for the
// view, and its rectangle shows the tests how much room the panes have left. Tests where the frame
// goes first, or that need an MDI frame, build their own objects instead.
class Panes : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body but still runs TearDown, which copes with an empty
    // manager pointer. The last pump lets the posted work of creation and installation finish
    // before a test measures anything.
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, L"panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}));
        client = CreateWindowExW(0, L"STATIC", L"client", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AppFrame::kFirstPaneId)), nullptr,
                                 nullptr);
        manager = std::make_unique<CXTPDockingPaneManager>();
        ASSERT_TRUE(manager->InstallDockingPanes(&frame));
        PumpPending();
    }
    // The manager goes while the frame's window still exists. The opposite order is a case of its
    // own, tested under PaneLifetime.
    void TearDown() override
    {
        manager.reset();
        frame.DestroyWindow();
        PumpPending();
    }

    RECT ClientRect() const { return RectIn(frame.m_hWnd, client); }
    // GetParentFrame gives the window that holds the pane's content, not the main frame. The
    // caption lies outside it, so this rectangle is smaller than the whole room the pane takes up.
    RECT HostRect(CXTPDockingPane* pane) const { return RectIn(frame.m_hWnd, pane->GetParentFrame()); }
    // IsWindowVisible also looks at the parents, so this is true only if the pane's window and
    // everything above it are shown. That is why the frame is created with WS_VISIBLE.
    bool Shown(CXTPDockingPane* pane) const { return IsWindowVisible(pane->GetParentFrame()) != FALSE; }
    // The colour of a docked pane's caption as drawn, in its middle just above the pane's window.
    COLORREF CaptionColour(CXTPDockingPane* pane) const
    {
        // Repaints at once, children included, so that the pixel read below shows the present
        // active state and not what was on the screen before the last change.
        RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        const RECT host = HostRect(pane);
        HDC dc = GetDC(frame.m_hWnd);
        // The content window begins right under the caption, so a few pixels above its top lies
        // inside the caption. A host at (0, 20)-(180, 300) is sampled at (90, 14).
        const COLORREF colour = GetPixel(dc, (host.left + host.right) / 2, host.top - 6);
        ReleaseDC(frame.m_hWnd, dc);
        return colour;
    }

    SdiFrame frame;
    HWND client = nullptr;
    // Held by pointer so that TearDown, and the test that loads a layout into a fresh manager, can
    // end it while the frame lives on.
    std::unique_ptr<CXTPDockingPaneManager> manager;
};

TEST_F(Panes, InstallingTakesTheFrameOnceAndLeavesTheClientTheArea)
{
    EXPECT_TRUE(manager->IsInstalled());
    EXPECT_EQ(manager->GetSite(), frame.m_hWnd);
    // With this style the frame's own painting leaves out the area of its child windows and does
    // not draw over the panes and the client.
    EXPECT_TRUE(frame.GetStyle() & WS_CLIPCHILDREN);
    // A frame takes one manager. The refused one stays usable as an object but makes no panes, and
    // it goes out of scope while the first is still installed.
    CXTPDockingPaneManager second;
    EXPECT_FALSE(second.InstallDockingPanes(&frame));
    EXPECT_EQ(second.CreatePane(1, Size(100, 100), xtpDockingPaneDirectionLeft), nullptr);

    // Without panes the client has what the status bar leaves.
    RECT area{};
    GetClientRect(frame.m_hWnd, &area);
    const RECT bar = RectIn(frame.m_hWnd, frame.statusBar.GetSafeHwnd());
    const RECT rect = ClientRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    // The client fills the full width, and its bottom meets the top of the status bar exactly, so
    // installing alone adds no margin or strip.
    EXPECT_EQ(rect.right, area.right);
    EXPECT_EQ(rect.bottom, bar.top);
}

TEST_F(Panes, APaneOnEachSideTakesItsRoomFromTheClient)
{
    // Names, for each side, the two edges that face each other. For a left pane these are the
    // client's left and the pane's right, so with a pane ending at 150 the client must start at
    // 150 or later.
    struct Case
    {
        XTPDockingPaneDirection direction;
        LONG RECT::*clientEdge;
        LONG RECT::*paneEdge;
    };
    const Case cases[] = {
        {xtpDockingPaneDirectionLeft, &RECT::left, &RECT::right},
        {xtpDockingPaneDirectionRight, &RECT::right, &RECT::left},
        {xtpDockingPaneDirectionTop, &RECT::top, &RECT::bottom},
        {xtpDockingPaneDirectionBottom, &RECT::bottom, &RECT::top},
    };
    UINT id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction);
        CXTPDockingPane* pane = manager->CreatePane(id++, Size(150, 120), c.direction);
        ASSERT_NE(pane, nullptr);
        PumpPending();
        EXPECT_EQ(pane->GetPlacement().direction, c.direction);
        EXPECT_FALSE(pane->GetPlacement().floating);
        EXPECT_TRUE(Shown(pane));
        const RECT host = HostRect(pane);
        const RECT rect = ClientRect();
        // The pane stands between the frame's edge and the client.
        const bool before = c.direction == xtpDockingPaneDirectionLeft || c.direction == xtpDockingPaneDirectionTop;
        // Left and top panes come before the client, so their facing edge must be the smaller
        // coordinate; for right and bottom panes it is the larger one. Touching edges pass, and so
        // does a splitter between them.
        if (before)
            EXPECT_LE(host.*c.paneEdge, rect.*c.clientEdge);
        else
            EXPECT_GE(host.*c.paneEdge, rect.*c.clientEdge);
        // Destroyed before the next round so that each side is measured with one pane only. The
        // count of 0 after the loop confirms that none of the four stays behind.
        manager->DestroyPane(pane);
        PumpPending();
    }
    EXPECT_EQ(manager->GetPaneCount(), 0);
}

TEST_F(Panes, APaneWithoutNeighbourGoesOutsideThoseDockedBefore)
{
    CXTPDockingPane* top = manager->CreatePane(1, Size(100, 100), xtpDockingPaneDirectionTop);
    CXTPDockingPane* left = manager->CreatePane(2, Size(120, 100), xtpDockingPaneDirectionLeft);
    PumpPending();
    // A higher layer lies further out. The left pane is created second, gets the higher layer and
    // so takes the frame's full height, while the top pane starts to the right of it.
    EXPECT_GT(left->GetPlacement().layer, top->GetPlacement().layer);
    // The later pane runs the whole height, the earlier one only beside it.
    const RECT leftRect = HostRect(left);
    const RECT topRect = HostRect(top);
    EXPECT_LE(leftRect.top, topRect.top);
    EXPECT_GE(topRect.left, leftRect.right);
}

TEST_F(Panes, DockingBesideANeighbourTakesItsRowOrARowNextToIt)
{
    // One neighbour and one docking request, with the expected place. Going along the neighbour's
    // side shares its row and changes the position; going across it makes another row. Smaller
    // rows are nearer the frame's edge on all four sides, so "outside" is before in the right and
    // left cases alike.
    struct Case
    {
        const char* name;
        XTPDockingPaneDirection neighbourSide;
        XTPDockingPaneDirection direction;
        bool sameRow;  // across the neighbour's side: its row, else a row of its own
        bool before;   // before the neighbour (position or row)
    };
    const Case cases[] = {
        {"below a left pane", xtpDockingPaneDirectionLeft, xtpDockingPaneDirectionBottom, true, false},
        {"above a left pane", xtpDockingPaneDirectionLeft, xtpDockingPaneDirectionTop, true, true},
        {"outside a left pane", xtpDockingPaneDirectionLeft, xtpDockingPaneDirectionLeft, false, true},
        {"inside a left pane", xtpDockingPaneDirectionLeft, xtpDockingPaneDirectionRight, false, false},
        {"right of a top pane", xtpDockingPaneDirectionTop, xtpDockingPaneDirectionRight, true, false},
        {"left of a bottom pane", xtpDockingPaneDirectionBottom, xtpDockingPaneDirectionLeft, true, true},
        {"inside a bottom pane", xtpDockingPaneDirectionBottom, xtpDockingPaneDirectionTop, false, false},
        {"outside a right pane", xtpDockingPaneDirectionRight, xtpDockingPaneDirectionRight, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPDockingPane* neighbour = manager->CreatePane(1, Size(160, 140), c.neighbourSide);
        // Made at the top first, so that DockPane has to move a pane that already has a place.
        // Whatever the requested direction, it must end on the neighbour's side and in the
        // neighbour's layer.
        CXTPDockingPane* pane = manager->CreatePane(2, Size(160, 140), xtpDockingPaneDirectionTop);
        manager->DockPane(pane, c.direction, neighbour);
        PumpPending();
        const XTPDockingPanePlacement beside = neighbour->GetPlacement();
        const XTPDockingPanePlacement placed = pane->GetPlacement();
        EXPECT_EQ(placed.direction, c.neighbourSide);
        EXPECT_EQ(placed.layer, beside.layer);
        if (c.sameRow)
        {
            EXPECT_EQ(placed.row, beside.row);
            // Positions grow downwards on the left and right sides and rightwards at the top and
            // bottom. Above a left pane therefore means a smaller position, and below it a larger
            // one.
            EXPECT_EQ(placed.position < beside.position, c.before);
        }
        else
            EXPECT_EQ(placed.row < beside.row, c.before);
        // And on the screen: the pane stands on the asked side of its neighbour.
        const RECT a = HostRect(neighbour);
        const RECT b = HostRect(pane);
        // The direction is meant relative to the neighbour here, not to the frame. One pixel of
        // overlap is allowed, so panes whose borders share a line still pass.
        switch (c.direction)
        {
        case xtpDockingPaneDirectionLeft:
            EXPECT_LE(b.right, a.left + 1);
            break;
        case xtpDockingPaneDirectionRight:
            EXPECT_GE(b.left, a.right - 1);
            break;
        case xtpDockingPaneDirectionTop:
            EXPECT_LE(b.bottom, a.top + 1);
            break;
        case xtpDockingPaneDirectionBottom:
            EXPECT_GE(b.top, a.bottom - 1);
            break;
        }
        // Both panes go before the next case, which uses ids 1 and 2 again and expects no other
        // pane to influence rows and layers.
        manager->DestroyPane(pane);
        manager->DestroyPane(neighbour);
    }
}

// The three panes start on different sides, so the shared direction at the end can only come from
// attaching. The first argument of AttachPane joins the tabs of the second, which keeps its place.
TEST_F(Panes, AttachedPanesShareTabsAndTheLastAttachedIsShown)
{
    CXTPDockingPane* first = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* second = manager->CreatePane(2, Size(200, 200), xtpDockingPaneDirectionBottom);
    CXTPDockingPane* third = manager->CreatePane(3, Size(200, 200), xtpDockingPaneDirectionRight);
    manager->AttachPane(second, first);
    manager->AttachPane(third, first);
    PumpPending();
    // Tabs stand in the order of attaching, and every member reports the same list, itself
    // included.
    const std::vector<CXTPDockingPane*> tabs{first, second, third};
    EXPECT_EQ(first->GetTabbedPanes(), tabs);
    EXPECT_EQ(third->GetTabbedPanes(), tabs);
    EXPECT_TRUE(third->IsSelected());
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(Shown(third));
    EXPECT_FALSE(Shown(first));
    EXPECT_EQ(first->GetPlacement().direction, xtpDockingPaneDirectionLeft);
    EXPECT_EQ(third->GetPlacement().direction, xtpDockingPaneDirectionLeft);

    // Selecting brings the tab to the front and also makes the pane active. The tab that was in
    // front is hidden, since only one pane of a group shows its content.
    first->Select();
    PumpPending();
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(Shown(first));
    EXPECT_FALSE(Shown(third));

    // Docked elsewhere, a pane leaves the tabs.
    manager->DockPane(second, xtpDockingPaneDirectionRight);
    PumpPending();
    EXPECT_EQ(second->GetTabbedPanes(), std::vector<CXTPDockingPane*>{second});
    // The extra parentheses keep the macro from taking the comma between the two list elements as
    // the end of its argument. The remaining tabs keep their order.
    EXPECT_EQ(first->GetTabbedPanes(), (std::vector<CXTPDockingPane*>{first, third}));
    EXPECT_EQ(second->GetPlacement().direction, xtpDockingPaneDirectionRight);
}

TEST_F(Panes, ClosedPanesLeaveTheirTabsAndComeBackWhenShown)
{
    CXTPDockingPane* first = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* second = manager->CreatePane(2, Size(200, 200), xtpDockingPaneDirectionLeft);
    manager->AttachPane(second, first);
    // Read without pumping first, so the strict comparison further down also requires the docking
    // calls to have moved the client by the time they return.
    const RECT withPanes = ClientRect();
    // The second pane was in front, being attached last. Closing it must hand the selection to the
    // tab still open, without a call to Select.
    manager->ClosePane(second);
    PumpPending();
    EXPECT_TRUE(second->IsClosed());
    EXPECT_TRUE(manager->IsPaneClosed(2u));
    EXPECT_FALSE(Shown(second));
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(Shown(first));

    manager->ClosePane(first);
    PumpPending();
    EXPECT_LT(ClientRect().left, withPanes.left); // nothing open on the left any more

    manager->ShowPane(2u);
    PumpPending();
    EXPECT_FALSE(second->IsClosed());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_TRUE(Shown(second));
    // Showing one tab does not reopen the others. A closed pane nevertheless keeps its place in
    // the group, so the list below still names both in their old order.
    EXPECT_TRUE(first->IsClosed());
    EXPECT_EQ(second->GetTabbedPanes(), (std::vector<CXTPDockingPane*>{first, second}));
}

TEST_F(Panes, ASlidOutPaneTakesTheLitCaptionFromTheActiveDockedOne)
{
    CXTPDockingPane* left = manager->CreatePane(1, Size(180, 200), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* right = manager->CreatePane(2, Size(180, 200), xtpDockingPaneDirectionRight);
    CXTPDockingPane* hidden = manager->CreatePane(3, Size(180, 150), xtpDockingPaneDirectionBottom);
    // Hidden before the left pane is selected, so that the left pane is the active one when the
    // colours are compared for the first time.
    hidden->Hide();
    left->Select();
    PumpPending();
    ASSERT_TRUE(left->IsActive());
    // Guards the comparison at the end: if active and inactive captions were drawn alike, equal
    // colours there would prove nothing. The untouched right pane serves as the sample of an
    // inactive caption.
    ASSERT_NE(CaptionColour(left), CaptionColour(right)) << "the active caption is lit";

    // Nobody calls Select here. Showing the hidden pane makes it active by itself, and the left
    // pane loses the active state although it stays docked and visible.
    manager->ShowPane(hidden);
    PumpPending();
    EXPECT_TRUE(hidden->IsActive());
    EXPECT_FALSE(left->IsActive());
    EXPECT_EQ(CaptionColour(left), CaptionColour(right));
}

TEST_F(Panes, AutoHiddenPanesLeaveAButtonOnTheEdgeAndSlideOut)
{
    CXTPDockingPane* pane = manager->CreatePane(1, Size(180, 200), xtpDockingPaneDirectionLeft);
    pane->SetTitle(L"Journal");
    PumpPending();
    const RECT docked = ClientRect();
    // The pane asked for a width of 180; the margin of 10 leaves the manager room for borders, so
    // the client must start at 170 or beyond.
    EXPECT_GE(docked.left, 180 - 10);

    pane->Hide();
    PumpPending();
    EXPECT_TRUE(pane->IsHidden());
    EXPECT_FALSE(pane->IsClosed());
    EXPECT_FALSE(Shown(pane));
    // The client reaches the strip of buttons on the left edge.
    const RECT hidden = ClientRect();
    // The strip takes some room but much less than the pane did: above 0 shows that it is there,
    // below 40 that the pane's 180 have been given back.
    EXPECT_GT(hidden.left, 0);
    EXPECT_LT(hidden.left, 40);

    // Shown, it slides out over the client and keeps its hidden state.
    manager->ShowPane(pane);
    PumpPending();
    EXPECT_TRUE(pane->IsHidden());
    EXPECT_TRUE(Shown(pane));
    const RECT slid = HostRect(pane);
    // The slid-out width may fall short of the requested 180 by its borders. Its right edge lies
    // beyond the client's left edge, which shows that it covers the client instead of pushing it
    // aside.
    EXPECT_GE(slid.right - slid.left, 150);
    EXPECT_GT(slid.right, hidden.left);

    // The focus and the mouse elsewhere: it slides back.
    SetFocus(frame.m_hWnd);
    SetCursorPos(kWidth - 20, kHeight - 80);
    // Sliding back takes time, so the test pumps messages until the pane is gone, and fails after
    // ten seconds. The pane still counts as hidden afterwards, because sliding does not change
    // that state.
    EXPECT_TRUE(PumpUntil([&] { return !Shown(pane); }, std::chrono::seconds(10)));
    EXPECT_TRUE(pane->IsHidden());

    manager->DockPane(pane, xtpDockingPaneDirectionLeft);
    PumpPending();
    EXPECT_FALSE(pane->IsHidden());
    EXPECT_TRUE(Shown(pane));
    // Docking again restores the width from before hiding, to the pixel, and takes the strip away.
    EXPECT_EQ(ClientRect().left, docked.left);
}

TEST_F(Panes, AutoHidingATabbedPaneHidesItsTabs)
{
    CXTPDockingPane* first = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionBottom);
    CXTPDockingPane* second = manager->CreatePane(2, Size(200, 200), xtpDockingPaneDirectionBottom);
    manager->AttachPane(second, first);
    // Only the second pane is hidden by the call; its tab mate has to follow, as a group is docked
    // or hidden as a whole.
    manager->HidePane(second);
    PumpPending();
    EXPECT_TRUE(first->IsHidden());
    EXPECT_TRUE(second->IsHidden());
    EXPECT_EQ(first->GetPlacement().direction, xtpDockingPaneDirectionBottom);
    RECT area{};
    GetClientRect(frame.m_hWnd, &area);
    const RECT bar = RectIn(frame.m_hWnd, frame.statusBar.GetSafeHwnd());
    // The strip now stands between the client and the status bar: the client ends above the bar,
    // but by less than 40 pixels, so the 200 high panes no longer take room.
    EXPECT_LT(ClientRect().bottom, bar.top);
    EXPECT_GT(ClientRect().bottom, bar.top - 40);
}

TEST_F(Panes, FloatingPanesStandInAWindowOfTheirOwn)
{
    CXTPDockingPane* pane = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    manager->FloatPane(pane, RECT{300, 200, 560, 420});
    PumpPending();
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(pane->GetPlacement().floating);
    // GA_ROOT follows parents and not owners. A floating pane therefore has a top-level window of
    // its own as root, while the owner check below shows that this window still belongs to the
    // frame.
    const HWND floating = GetAncestor(pane->GetParentFrame(), GA_ROOT);
    EXPECT_NE(floating, frame.m_hWnd);
    EXPECT_EQ(GetWindow(floating, GW_OWNER), frame.m_hWnd);
    // The only docked pane has left its side, so the client reaches the frame's left edge again.
    EXPECT_EQ(ClientRect().left, 0);

    manager->DockPane(pane, xtpDockingPaneDirectionTop);
    PumpPending();
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(GetAncestor(pane->GetParentFrame(), GA_ROOT), frame.m_hWnd);
}

TEST_F(Panes, ShownEmptyPanesAskForAWindowOnceAndHiddenOnesDoNot)
{
    // Turned on before any pane exists, so the first request is already answered. Requests come
    // only once messages are pumped, which leaves time to attach and close panes beforehand
    // without the frame making windows nobody sees.
    frame.giveWindows = true;
    CXTPDockingPane* first = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* second = manager->CreatePane(2, Size(200, 200), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* closed = manager->CreatePane(3, Size(200, 200), xtpDockingPaneDirectionRight);
    manager->AttachPane(second, first); // the first is now a tab behind the second
    manager->ClosePane(closed);
    EXPECT_TRUE(frame.notes.empty()); // nobody is asked while the panes are being built
    ASSERT_TRUE(PumpUntil([&] { return second->GetChild() != nullptr; }));
    PumpPending();
    // Of the three panes only the second is in front and open. The first waits behind it and the
    // third is closed, so neither may cause a request yet.
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 2), 1);
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 1), 0);
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 3), 0);
    EXPECT_EQ(GetParent(second->GetChild()), second->GetParentFrame());
    // The attached window fills its pane.
    RECT host{}, child{};
    GetClientRect(second->GetParentFrame(), &host);
    GetClientRect(second->GetChild(), &child);
    EXPECT_EQ(child.right, host.right);
    EXPECT_EQ(child.bottom, host.bottom);

    // Coming to the front is what makes the first pane ask, and being reopened does the same for
    // the third. The second already has its window, so its count stays at 1.
    first->Select();
    ASSERT_TRUE(PumpUntil([&] { return first->GetChild() != nullptr; }));
    manager->ShowPane(closed);
    ASSERT_TRUE(PumpUntil([&] { return closed->GetChild() != nullptr; }));
    PumpPending();
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 1), 1);
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 2), 1);
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 3), 1);
}

TEST_F(Panes, AnUnansweredPaneStaysEmptyAndAsksAgainWhenShownAgain)
{
    CXTPDockingPane* pane = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    // giveWindows is left off, so the frame notes the request but attaches nothing. Exactly one
    // request is expected, and the repaint below must not bring another.
    ASSERT_TRUE(PumpUntil([&] { return frame.Count(XTP_DPN_NEEDWINDOW, 1) == 1; }));
    InvalidateRect(pane->GetParentFrame(), nullptr, TRUE);
    PumpPending();
    EXPECT_EQ(frame.Count(XTP_DPN_NEEDWINDOW, 1), 1); // repainting is no new showing
    // Closing and showing count as a new showing even with no messages handled in between, so the
    // pane, still empty, asks a second time.
    manager->ClosePane(pane);
    manager->ShowPane(pane);
    ASSERT_TRUE(PumpUntil([&] { return frame.Count(XTP_DPN_NEEDWINDOW, 1) == 2; }));
    EXPECT_EQ(pane->GetChild(), nullptr);
}

TEST_F(Panes, UserClosesAskTheFrameWhichMayRefuse)
{
    CXTPDockingPane* pane = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    frame.refuseClose = true;
    // The frame is asked during the call, so the result is known without pumping. The return value
    // tells whether the pane is closed afterwards: false after a refusal, true after consent and
    // true for a pane that was closed already.
    EXPECT_FALSE(manager->UserClosePane(pane));
    EXPECT_FALSE(pane->IsClosed());
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 1), 1);
    frame.refuseClose = false;
    EXPECT_TRUE(manager->UserClosePane(pane));
    EXPECT_TRUE(pane->IsClosed());
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 1), 2);
    // A pane closed already is not asked about again; ClosePane asks nobody.
    EXPECT_TRUE(manager->UserClosePane(pane));
    CXTPDockingPane* other = manager->CreatePane(2, Size(200, 200), xtpDockingPaneDirectionLeft);
    manager->ClosePane(other);
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 1), 2);
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 2), 0);
}

TEST_F(Panes, CloseAllAsksAboutEveryOpenPane)
{
    manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    manager->CreatePane(2, Size(200, 200), xtpDockingPaneDirectionRight);
    // Closed through the pane itself, which sends no question; the count of 0 for pane 3 covers
    // both this call and the CloseAll below.
    manager->CreatePane(3, Size(200, 200), xtpDockingPaneDirectionTop)->Close();
    frame.refuseClose = true;
    // A refusal for one pane does not end the round: the second pane is asked too, and the refused
    // ones stay open for the next CloseAll.
    manager->CloseAll();
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 1), 1);
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 2), 1);
    EXPECT_EQ(frame.Count(XTP_DPN_CLOSING, 3), 0);
    EXPECT_FALSE(manager->IsPaneClosed(1u));
    frame.refuseClose = false;
    manager->CloseAll();
    EXPECT_TRUE(manager->IsPaneClosed(1u));
    EXPECT_TRUE(manager->IsPaneClosed(2u));
}

TEST_F(Panes, DetachedWindowsStayWithTheirOwnerAndAttachedOnesGoWithThePane)
{
    CXTPDockingPane* pane = manager->CreatePane(1, Size(200, 200), xtpDockingPaneDirectionLeft);
    HWND kept = CreateWindowExW(0, L"STATIC", L"kept", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, pane->GetParentFrame(),
                                nullptr, nullptr, nullptr);
    pane->Attach(kept);
    EXPECT_EQ(pane->GetChild(), kept);
    // Detaching hides the window and forgets it, but does not destroy it. It needs a new parent
    // before the pane goes, because Windows destroys child windows together with their parent.
    pane->Detach();
    EXPECT_EQ(pane->GetChild(), nullptr);
    EXPECT_FALSE(IsWindowVisible(kept));
    SetParent(kept, frame.m_hWnd); // its owner takes it elsewhere
    HWND attached = CreateWindowExW(0, L"STATIC", L"attached", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                    pane->GetParentFrame(), nullptr, nullptr, nullptr);
    pane->Attach(attached);
    manager->DestroyPane(pane);
    EXPECT_EQ(manager->FindPane(1), nullptr);
    // A window still attached is destroyed with its pane, so callers who want to keep one must
    // detach it and move it first. The kept window is then the test's to destroy.
    EXPECT_FALSE(IsWindow(attached));
    EXPECT_TRUE(IsWindow(kept));
    DestroyWindow(kept);
}

TEST_F(Panes, FindPaneTakesTheFirstOfAnId)
{
    CXTPDockingPane* first = manager->CreatePane(7, Size(100, 100), xtpDockingPaneDirectionLeft);
    // Ids need not be unique. The lookup returns the pane created first, moves on to the next of
    // the same id once that one is destroyed, and gives null for an id nobody has.
    CXTPDockingPane* second = manager->CreatePane(7, Size(100, 100), xtpDockingPaneDirectionRight);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->FindPane(7), first);
    manager->DestroyPane(first);
    EXPECT_EQ(manager->FindPane(7), second);
    EXPECT_EQ(manager->FindPane(8), nullptr);
}

TEST_F(Panes, NewPanesTakeTheDefaultOptionsAndTheirOwnIdAsIcon)
{
    // Set before the pane is created, since the options are taken over at creation. They are only
    // a start: SetOptions(0) on the pane clears them again.
    manager->SetDefaultPaneOptions(xtpPaneOptionNoFloat | xtpPaneOptionNoClose);
    CXTPDockingPane* pane = manager->CreatePane(12, Size(100, 100), xtpDockingPaneDirectionLeft);
    EXPECT_EQ(pane->GetOptions(), static_cast<DWORD>(xtpPaneOptionNoFloat | xtpPaneOptionNoClose));
    EXPECT_EQ(pane->GetIconID(), 12u);
    pane->SetIconID(40);
    pane->SetHelpID(41);
    pane->SetOptions(0);
    EXPECT_EQ(pane->GetIconID(), 40u);
    EXPECT_EQ(pane->GetHelpID(), 41u);
    EXPECT_EQ(pane->GetOptions(), 0u);
}

TEST_F(Panes, OptionsAreKept)
{
    // Values are set first and read back together afterwards, so a setter that disturbed another
    // option would show up. Several are set to FALSE, and each getter must report its own option.
    manager->SetTheme(10);
    manager->SetClientMargin(4);
    manager->SetStickyFloatingFrames(TRUE);
    manager->UseSplitterTracker(FALSE);
    manager->ShowCaptionMaximizeButton(TRUE);
    manager->LockSplitters(TRUE);
    manager->SetAlphaDockingContext(FALSE);
    manager->SetShowDockingContextStickers(FALSE);
    manager->SetShowContentsWhileDragging(FALSE);
    manager->SetThemedFloatingFrames(FALSE);
    manager->SetFloatingFramesOpacity(200);
    manager->EnableKeyboardNavigate(xtpPaneKeyboardAll);
    manager->SetCaptionDirection(2);
    manager->SetDockingContextStickerStyle(1);
    EXPECT_EQ(manager->GetCurrentTheme(), 10);
    EXPECT_EQ(manager->GetClientMargin(), 4);
    EXPECT_TRUE(manager->IsStickyFloatingFrames());
    EXPECT_FALSE(manager->IsSplitterTrackerUsed());
    EXPECT_TRUE(manager->IsCaptionMaximizeButtonsVisible());
    EXPECT_TRUE(manager->IsSplittersLocked());
    EXPECT_FALSE(manager->IsAlphaDockingContext());
    EXPECT_FALSE(manager->IsShowDockingContextStickers());
    EXPECT_FALSE(manager->GetShowContentsWhileDragging());
    EXPECT_FALSE(manager->IsThemedFloatingFrames());
    EXPECT_EQ(manager->GetFloatingFramesOpacity(), 200);
    EXPECT_EQ(manager->IsKeyboardNavigateEnabled(), static_cast<DWORD>(xtpPaneKeyboardAll));
    EXPECT_EQ(manager->GetCaptionDirection(), 2);
    EXPECT_EQ(manager->GetDockingContextStickerStyle(), 1);
    // The margin shows around the client.
    CXTPDockingPane* pane = manager->CreatePane(1, Size(150, 150), xtpDockingPaneDirectionLeft);
    PumpPending();
    // The margin of 4 comes on top of the pane's room, so with the pane's content ending at 150
    // the client may start at 154 at the earliest.
    EXPECT_GE(ClientRect().left, HostRect(pane).right + 4);
}

// --- layouts -----------------------------------------------------------------------------------

// A layout of four panes: tabs on the left (one closed), an auto-hidden one at the bottom and a
// floating one.
void BuildLayout(CXTPDockingPaneManager& manager)
{
    CXTPDockingPane* journal = manager.CreatePane(1, Size(210, 200), xtpDockingPaneDirectionLeft);
    journal->SetTitle(L"Журнал");
    CXTPDockingPane* map = manager.CreatePane(2, Size(210, 200), xtpDockingPaneDirectionLeft);
    // The comma and the line break are characters the text form of a layout uses as separators
    // itself, so this title has to survive being written and read.
    map->SetTitle(L"Map, with a comma\nand a line");
    manager.AttachPane(map, journal);
    CXTPDockingPane* requests = manager.CreatePane(3, Size(200, 130), xtpDockingPaneDirectionBottom);
    requests->Hide();
    CXTPDockingPane* closed = manager.CreatePane(4, Size(200, 200), xtpDockingPaneDirectionLeft);
    // Attached first and closed after, so the fourth pane is stored as a closed member of the left
    // tabs and not as a group apart.
    manager.AttachPane(closed, journal);
    manager.ClosePane(closed);
    // Comes last because attaching selects the pane attached. Without it the selection would not
    // be the first pane's by plain choice, and the tests rely on that pane being in front.
    journal->Select();
}

TEST_F(Panes, ALayoutComesBackInAFreshManager)
{
    BuildLayout(*manager);
    PumpPending();
    // The caller owns the layout object that CreateLayout returns. Only its text is used from here
    // on, so nothing of the old manager is needed for loading.
    std::unique_ptr<CXTPDockingPaneLayout> layout(manager->CreateLayout());
    manager->GetLayout(layout.get());
    ASSERT_TRUE(layout->IsValid());
    const std::wstring text = layout->ToText();

    // The new manager is constructed before the assignment deletes the old one, which is harmless
    // because constructing does not touch the frame. Installing must wait for the next statement:
    // while the old manager holds the frame, a second one is refused.
    manager = std::make_unique<CXTPDockingPaneManager>();
    ASSERT_TRUE(manager->InstallDockingPanes(&frame));
    // Panes of the same ids are kept with their windows; the others go; missing ones are made.
    CXTPDockingPane* kept = manager->CreatePane(2, Size(100, 100), xtpDockingPaneDirectionRight);
    kept->SetTitle(L"Map from the settings");
    HWND window = CreateWindowExW(0, L"STATIC", L"map", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, kept->GetParentFrame(),
                                  nullptr, nullptr, nullptr);
    kept->Attach(window);
    manager->CreatePane(9, Size(100, 100), xtpDockingPaneDirectionTop);

    CXTPDockingPaneLayout loaded;
    ASSERT_TRUE(loaded.FromText(text));
    manager->SetLayout(&loaded);
    PumpPending();
    // Pane 2 is reused, 1, 3 and 4 are made from the layout, and 9 is dropped because the layout
    // does not know it: four in all.
    EXPECT_EQ(manager->GetPaneCount(), 4);
    EXPECT_EQ(manager->FindPane(9), nullptr);
    EXPECT_EQ(manager->FindPane(2), kept);
    EXPECT_EQ(kept->GetChild(), window);
    // A pane that already exists keeps its own title, while a newly made one, like pane 1 below,
    // takes the title stored in the layout.
    EXPECT_STREQ(kept->GetTitle(), L"Map from the settings");
    CXTPDockingPane* journal = manager->FindPane(1);
    ASSERT_NE(journal, nullptr);
    EXPECT_STREQ(journal->GetTitle(), L"Журнал");
    EXPECT_EQ(journal->GetTabbedPanes(), (std::vector<CXTPDockingPane*>{journal, kept, manager->FindPane(4)}));
    EXPECT_TRUE(journal->IsSelected());
    EXPECT_EQ(journal->GetPlacement().direction, xtpDockingPaneDirectionLeft);
    EXPECT_TRUE(manager->FindPane(4)->IsClosed());
    EXPECT_TRUE(manager->FindPane(3)->IsHidden());
    EXPECT_EQ(manager->FindPane(3)->GetPlacement().direction, xtpDockingPaneDirectionBottom);
    EXPECT_TRUE(Shown(journal));
    // Pane 2 is open but stands behind the selected tab, so it keeps its window without showing
    // it.
    EXPECT_FALSE(Shown(kept));

    // Taken again, the layout has the same groups of the same panes.
    CXTPDockingPaneLayout again;
    manager->GetLayout(&again);
    CXTPDockingPaneLayout first;
    ASSERT_TRUE(first.FromText(text));
    // Groups refer to panes by index into m_panes, and two layouts may list the same panes in
    // another order, so the indexes are turned into ids first. Each row holds the member ids, a
    // hidden mark (1000, which no id here uses) and the selected id. The left tabs give {1, 2, 4,
    // 0, 1}, the bottom group {3, 1000, 3}.
    auto groups = [](const CXTPDockingPaneLayout& l) {
        std::vector<std::vector<UINT>> ids;
        for (const CXTPDockingPaneLayout::Group& group : l.m_groups)
        {
            std::vector<UINT> members;
            for (int index : group.panes)
                members.push_back(l.m_panes[static_cast<size_t>(index)].id);
            members.push_back(group.hidden ? 1000u : 0u);
            // The selected member is also an index into m_panes and not a place within the group's
            // own list.
            members.push_back(l.m_panes[static_cast<size_t>(group.selected)].id);
            ids.push_back(members);
        }
        return ids;
    };
    EXPECT_EQ(groups(again), groups(first));
}

TEST_F(Panes, AMovedPaneKeepsItsPlaceThroughALayout)
{
    CXTPDockingPane* left = manager->CreatePane(1, Size(150, 150), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* below = manager->CreatePane(2, Size(150, 150), xtpDockingPaneDirectionTop);
    // Puts the pane into the left pane's row at a later position, so the layout has a place to
    // restore that a plain direction could not describe.
    manager->DockPane(below, xtpDockingPaneDirectionBottom, left);
    manager->FloatPane(manager->CreatePane(3, Size(150, 150), xtpDockingPaneDirectionTop), RECT{400, 300, 600, 450});
    PumpPending();
    const XTPDockingPanePlacement placed = below->GetPlacement();
    CXTPDockingPaneLayout layout;
    manager->GetLayout(&layout);
    // Moved since: the layout puts it back.
    manager->DockPane(below, xtpDockingPaneDirectionRight);
    manager->SetLayout(&layout);
    PumpPending();
    // Looked up anew by id instead of trusting the old pointer to outlast the loading of a layout.
    const XTPDockingPanePlacement back = manager->FindPane(2)->GetPlacement();
    EXPECT_EQ(back.direction, placed.direction);
    EXPECT_EQ(back.layer, placed.layer);
    EXPECT_EQ(back.row, placed.row);
    EXPECT_EQ(back.position, placed.position);
    EXPECT_TRUE(manager->FindPane(3)->IsFloating());
}

TEST(PaneLayout, TextsThatDoNotHoldTogetherAreRefused)
{
    CXTPDockingPaneLayout layout;
    layout.m_panes.resize(2);
    layout.m_groups.resize(1);
    layout.m_groups[0].name = L"g1";
    // Both panes sit in one group and the second is selected, which gives the record
    // "Group0=0,0,1,0 1,g1" that the cases alter. After the first field come the direction, the
    // selected index, the member indexes and the name.
    layout.m_groups[0].panes = {0, 1};
    layout.m_groups[0].selected = 1;
    ASSERT_TRUE(layout.IsValid());
    const std::wstring good = layout.ToText();
    // Each case replaces one piece of the good text. Where one change would break a second rule,
    // the text is adjusted so that a single defect remains: leaving pane 1 out of the group also
    // moves the selection from 1 to 0.
    struct Case
    {
        const char* name;
        std::wstring from;
        std::wstring to;
    };
    const Case cases[] = {
        {"another format", L"Format=1", L"Format=2"},
        {"a pane in no group", L"Group0=0,0,1,0 1,g1", L"Group0=0,0,0,0,g1"},
        {"a pane in two groups", L"GroupCount=1", L"GroupCount=2\nGroup1=0,0,-1,1,g2"},
        {"a pane index out of range", L"0 1,g1", L"0 5,g1"},
        {"a selected pane of another group", L"Group0=0,0,1,", L"Group0=0,0,7,"},
        {"a missing pane record", L"PaneCount=2", L"PaneCount=3"},
        {"a direction beyond the four", L"Group0=0,0,", L"Group0=0,9,"},
        {"a group without name", L",g1", L","},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::wstring text = good;
        const size_t at = text.find(c.from);
        // Stops the case if the piece is no longer in the text. Otherwise a change of format would
        // leave the text unaltered and the refusal would be tested on nothing.
        ASSERT_NE(at, std::wstring::npos);
        text.replace(at, c.from.size(), c.to);
        CXTPDockingPaneLayout read;
        EXPECT_FALSE(read.FromText(text));
        // Refusal is complete: the layout is left without panes and not half filled with the
        // records read before the fault.
        EXPECT_TRUE(read.m_panes.empty());
    }
    // The unaltered text must load, which shows that the refusals above come from the changes and
    // not from the text as such.
    CXTPDockingPaneLayout read;
    EXPECT_TRUE(read.FromText(good));
}

// Runs the same test on both forms of the profile: the registry when the parameter is true, an ini
// file in the temporary folder when it is false.
class ProfileLayouts : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        m_file = std::wstring(folder) + L"kit-pane-layout-test.ini";
        // Both stores are cleared whichever form is tested, so leftovers of an interrupted run
        // cannot make a missing layout appear to be there.
        DeleteFileW(m_file.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KitPaneTestVendor");
        if (GetParam())
        {
            app.SetAppName(L"Product");
            app.SetRegistryKey(L"KitPaneTestVendor");
        }
        else
            app.SetProfileName(m_file.c_str());
    }
    void TearDown() override
    {
        // The results are ignored on purpose: each form leaves the other store empty, so some of
        // these deletions find nothing.
        DeleteFileW(m_file.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KitPaneTestVendor");
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KitPaneTestVendor");
    }
    // Save and Load take only a section name and no application, yet the test finds their values
    // through this object, so it has to exist and be set up before a layout is saved.
    AppFrame::WinApp app;
    std::wstring m_file;
};

TEST_P(ProfileLayouts, ASavedLayoutLoadsAsSavedAndAMissingOneDoesNot)
{
    CXTPDockingPaneLayout layout;
    layout.m_panes.resize(2);
    layout.m_panes[0].id = 5;
    layout.m_panes[0].title = L"Первая, с запятой";
    layout.m_panes[1].id = 6;
    layout.m_panes[1].closed = true;
    layout.m_panes[1].options = 3;
    layout.m_groups.resize(1);
    layout.m_groups[0].name = L"g4";
    layout.m_groups[0].hidden = true;
    layout.m_groups[0].direction = 3;
    // The tabs stand in another order than the panes in m_panes, so a reader that lost the order
    // would be noticed. The selected index 0 means m_panes[0], id 5, which is the second tab here.
    layout.m_groups[0].panes = {1, 0};
    layout.m_groups[0].selected = 0;
    // The placement text holds separators of its own, such as the equals sign, semicolon and bar,
    // and must come back unchanged through either store.
    layout.m_placement = L"layout2|name=g4;caption=;state=0;dir=3;layer=0;row=0;pos=0|";
    ASSERT_TRUE(layout.Save(L"Layout 1000"));
    CXTPDockingPaneLayout read;
    ASSERT_TRUE(read.Load(L"Layout 1000"));
    // Comparing the texts covers all written fields at once, including the comma and the Cyrillic
    // letters in the title.
    EXPECT_EQ(read.ToText(), layout.ToText());
    EXPECT_FALSE(read.Load(L"Layout 2000"));
    // Saving again replaces what was there.
    layout.m_panes.resize(1);
    // The member list has to shrink with the panes, because index 1 would now be out of range. The
    // selected index 0 stays valid.
    layout.m_groups[0].panes = {0};
    ASSERT_TRUE(layout.Save(L"Layout 1000"));
    ASSERT_TRUE(read.Load(L"Layout 1000"));
    EXPECT_EQ(read.m_panes.size(), 1u);
    // Reads the store directly, past the loader: the second pane's record must really be gone, so
    // the lookup falls back to the default given as the last argument.
    EXPECT_EQ(app.GetProfileString(L"Layout 1000", L"Pane1", L"gone"), L"gone");
}

// Bool() supplies false and true, and the naming function turns them into readable test names
// ending in File and Registry.
INSTANTIATE_TEST_SUITE_P(Forms, ProfileLayouts, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Registry" : "File"; });

// --- keyboard and the window-select popup ------------------------------------------------------

class Captions final : public CXTPDockingPaneWindowSelect
{
public:
    // The manager takes a plain function that makes the popup object, so a derived class is
    // brought in through a static method like this one.
    static CXTPDockingPaneWindowSelect* Make() { return new Captions; }
    std::wstring GetItemCaption(const Item& item) const override
    {
        // Entries without a pane, such as the documents of an MDI frame, get their caption from
        // the base class.
        if (item.pane)
            return L"pane " + std::to_wstring(item.pane->GetID());
        return CXTPDockingPaneWindowSelect::GetItemCaption(item);
    }
};

// Posted key messages do not change the thread's key state, so a held Ctrl has to be set by hand.
// The state is read, one entry changed and all written back, which leaves other keys alone; the
// high bit 0x80 marks a key as down.
void SetKey(int key, bool down)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(Panes, AltF6GoesFromPaneToPane)
{
    manager->EnableKeyboardNavigate(xtpPaneKeyboardAll);
    CXTPDockingPane* first = manager->CreatePane(1, Size(150, 150), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* second = manager->CreatePane(2, Size(150, 150), xtpDockingPaneDirectionRight);
    first->Select();
    PumpPending();
    SetFocus(first->GetParentFrame());
    // Bit 29 of lParam is the context code, which tells that Alt was held, so no key state needs
    // to be set. The message goes to whichever window has the focus.
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F6, 1 << 29);
    PumpPending();
    EXPECT_TRUE(second->IsActive());
    // GetFocus is asked again because the first step moved the focus. From the last pane the key
    // goes round to the first.
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F6, 1 << 29);
    PumpPending();
    EXPECT_TRUE(first->IsActive());
    // Off, the key passes.
    manager->EnableKeyboardNavigate(0);
    // The key is sent again to the pane that was active already. Were it still handled, the second
    // pane would become active.
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F6, 1 << 29);
    PumpPending();
    EXPECT_TRUE(first->IsActive());
}

TEST_F(Panes, CtrlTabListsThePanesAndLettingCtrlGoChooses)
{
    manager->EnableKeyboardNavigate(xtpPaneKeyboardWindowSelect);
    manager->SetWindowSelectClass(&Captions::Make);
    CXTPDockingPane* first = manager->CreatePane(1, Size(150, 150), xtpDockingPaneDirectionLeft);
    CXTPDockingPane* second = manager->CreatePane(2, Size(150, 150), xtpDockingPaneDirectionRight);
    CXTPDockingPane* third = manager->CreatePane(3, Size(150, 150), xtpDockingPaneDirectionBottom);
    // Closed before the popup opens, which leaves two open panes to choose from.
    third->Close();
    first->Select();
    PumpPending();
    SetFocus(first->GetParentFrame());
    // Ctrl has to be down before the Tab message is handled, as the message itself does not say
    // which other keys are held.
    SetKey(VK_CONTROL, true);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PumpPending();
    HWND popup = FindWindowW(L"XTPDockingPaneWindowSelect", nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), frame.m_hWnd);
    // Tab moves on (and round to the first); letting Ctrl go chooses.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PumpPending();
    // The state is changed before the key-up message is posted, as a real release would have it,
    // so whoever checks the state on that message finds Ctrl up.
    SetKey(VK_CONTROL, false);
    PostMessageW(GetFocus(), WM_KEYUP, VK_CONTROL, 0);
    PumpPending();
    EXPECT_EQ(FindWindowW(L"XTPDockingPaneWindowSelect", nullptr), nullptr);
    EXPECT_TRUE(second->IsActive());

    // Escape lets it go without choosing.
    SetKey(VK_CONTROL, true);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PumpPending();
    ASSERT_NE(FindWindowW(L"XTPDockingPaneWindowSelect", nullptr), nullptr);
    // The popup stands on an entry other than the active pane again, so the unchanged active pane
    // shows that Escape took no choice. Ctrl is reset only afterwards, to keep the release from
    // choosing.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPending();
    SetKey(VK_CONTROL, false);
    EXPECT_EQ(FindWindowW(L"XTPDockingPaneWindowSelect", nullptr), nullptr);
    EXPECT_TRUE(second->IsActive());
}

TEST(PaneWindowSelect, ThePopupListsPanesAndDocumentsWithTheClassCaptions)
{
    MdiFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"mdi panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}));
    {
        CXTPDockingPaneManager manager;
        ASSERT_TRUE(manager.InstallDockingPanes(&frame));
        manager.SetWindowSelectClass(&Captions::Make);
        manager.CreatePane(5, Size(150, 150), xtpDockingPaneDirectionLeft);
        auto* child = new AppFrame::MDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, L"Document one", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  AppFrame::FrameWnd::rectDefault, &frame));
        PumpPending();
        // The MDI client takes what the pane leaves.
        const RECT client = RectIn(frame.m_hWnd, frame.MDIClientHandle());
        // The pane asked for a width of 150; ten pixels less are accepted to leave room for
        // borders.
        EXPECT_GE(client.left, 140);
        // Opened by a direct call with no key held, so the popup stays up for the picture and the
        // click.
        ASSERT_TRUE(manager.ShowWindowSelect(TRUE, TRUE));
        HWND popup = FindWindowW(L"XTPDockingPaneWindowSelect", nullptr);
        ASSERT_NE(popup, nullptr);
        PumpPending();
        EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"toolkit-window-select"));
        PostMessageW(popup, WM_LBUTTONUP, 0, MAKELPARAM(10, 10)); // on no entry
        PumpPending();
        EXPECT_TRUE(IsWindow(popup));
        // The document goes while the popup that lists it is still open, so the popup must bear
        // losing an entry.
        child->DestroyWindow();
        PumpPending();
    }
    frame.DestroyWindow();
    PumpPending();
}

// --- who goes first ----------------------------------------------------------------------------

TEST(PaneLifetime, AFrameDestroyedFirstLeavesPanesWithoutWindows)
{
    SdiFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"gone first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
    CXTPDockingPaneManager manager;
    ASSERT_TRUE(manager.InstallDockingPanes(&frame));
    CXTPDockingPane* pane = manager.CreatePane(1, Size(100, 100), xtpDockingPaneDirectionLeft);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, pane->GetParentFrame(),
                                  nullptr, nullptr, nullptr);
    pane->Attach(window);
    // Destroying the frame takes all its child windows along, the pane's own and the attached one
    // included. The manager must notice and forget them, while its pane objects live on and can
    // still be asked.
    frame.DestroyWindow();
    PumpPending();
    EXPECT_FALSE(manager.IsInstalled());
    EXPECT_EQ(manager.GetSite(), nullptr);
    EXPECT_EQ(pane->GetParentFrame(), nullptr);
    EXPECT_EQ(pane->GetChild(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    // Nothing of the panes reaches for a window any more.
    pane->Select();
    pane->Hide();
    manager.ClosePane(pane);
    EXPECT_EQ(manager.CreatePane(2, Size(10, 10), xtpDockingPaneDirectionLeft), nullptr);
}

TEST(PaneLifetime, AManagerDeletedFirstGivesTheFrameBackItsClient)
{
    SdiFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"manager first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
    HWND client = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AppFrame::kFirstPaneId)), nullptr,
                                  nullptr);
    // Declared outside the inner scope so that the handle can be examined after the manager and
    // its panes are gone.
    HWND window = nullptr;
    {
        CXTPDockingPaneManager manager;
        ASSERT_TRUE(manager.InstallDockingPanes(&frame));
        CXTPDockingPane* pane = manager.CreatePane(1, Size(100, 100), xtpDockingPaneDirectionLeft);
        // A floating pane has a window outside the frame, so the manager has to clear up more than
        // the docked side when it goes.
        manager.FloatPane(manager.CreatePane(2, Size(100, 100), xtpDockingPaneDirectionLeft), RECT{50, 50, 200, 200});
        window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, pane->GetParentFrame(),
                                 nullptr, nullptr, nullptr);
        pane->Attach(window);
        PumpPending();
        EXPECT_GT(RectIn(frame.m_hWnd, client).left, 50);
        // The pump above may have brought requests for windows. Clearing them makes the check
        // below speak only of what is sent while the manager goes.
        frame.notes.clear();
    }
    PumpPending();
    EXPECT_TRUE(frame.notes.empty()); // going, the manager asks the frame nothing
    EXPECT_FALSE(IsWindow(window));
    // The frame must no longer refer to the manager for its layout. The RecalcLayout that follows
    // then works without it and gives the client the left edge back.
    EXPECT_EQ(frame.GetClientAreaLayout(), nullptr);
    frame.RecalcLayout();
    EXPECT_EQ(RectIn(frame.m_hWnd, client).left, 0);
    frame.DestroyWindow();
    PumpPending();
}

// --- the look ----------------------------------------------------------------------------------

TEST_F(Panes, Screenshot)
{
    manager->SetTheme(1);
    frame.giveWindows = true;
    BuildLayout(*manager);
    CXTPDockingPane* right = manager->CreatePane(5, Size(180, 200), xtpDockingPaneDirectionRight);
    right->SetTitle(L"Controllers");
    CXTPDockingPane* below = manager->CreatePane(6, Size(180, 200), xtpDockingPaneDirectionTop);
    below->SetTitle(L"Oscilloscope");
    manager->DockPane(below, xtpDockingPaneDirectionBottom, right);
    // Selected again because the panes created since may have taken the active state; the picture
    // should show the first pane in front with its caption lit.
    manager->FindPane(1)->Select();
    // Content windows arrive only after messages are pumped, so the test waits for one before the
    // picture is taken. What the picture looks like is not checked, only that it could be saved.
    ASSERT_TRUE(PumpUntil([&] { return manager->FindPane(1)->GetChild() != nullptr; }));
    PumpPending();
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"toolkit-docking-panes"));
}
} // namespace
