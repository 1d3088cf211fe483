// The kit in the framework's frames: the command bars a frame makes, their idle updates, popup
// tracking into the frame's commands, the status bar in the frame's layout and messages, the tab
// strip over an MDI frame's children, and a screenshot of a frame with both.
#include "GuiTestSupport.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"
#include "toolkit/PreviewView.h"
#include "toolkit/StatusBar.h"
#include "toolkit/TabClientWnd.h"
#include "toolkit/XTPFrameWnd.h"

#include "appframe/CmdUI.h"
#include "appframe/Ids.h"
#include "appframe/MDIChildWnd.h"
#include "appframe/View.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <wx/prntbase.h>
#include <wx/toplevel.h>

#include <vector>

namespace
{
using AppFrameTest::PumpPending;
using AppFrameTest::PumpUntil;

// The order matters as well as the ids, because tests reach panes both by index and by id. The
// idle test expects 59137 to follow Caps Lock and 59138 Num Lock.
const UINT ShippedPanes[] = {32872, 32868, 32869, 32870, 59138, 59137, 59139, 32871};

// Frames as the shell builds them: status bar, command bars; they record the commands they get
// and answer the updates of command 100.
template <class Base> class KitFrame : public Base
{
public:
    // The base class runs first and any failure returns -1, which makes the creation of the window
    // fail. The status bar gets its panes before the command bars are set up, so a frame that was
    // created has both ready.
    int OnCreate(LPCREATESTRUCTW cs) override
    {
        if (Base::OnCreate(cs) == -1)
            return -1;
        if (!statusBar.Create(this, 0x56008200, AppFrame::kStatusBarId))
            return -1;
        for (UINT id : ShippedPanes)
            statusBar.AddIndicator(id);
        statusBar.EnableMarkup(TRUE);
        return this->InitCommandBars() ? 0 : -1;
    }
    void PostNcDestroy() override {} // the tests own the frames

    // Only takes note of context menu messages, whose wParam is the window that was clicked, and
    // then passes each message on, so the base class behaves as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU)
            contextMenus.push_back(reinterpret_cast<HWND>(wParam));
        return Base::WindowProc(message, wParam, lParam);
    }

    CXTPStatusBar statusBar;
    std::vector<UINT> commands;
    std::vector<HWND> contextMenus;
    // The control behind the latest update of command 100, or null while no such update has
    // arrived or the update had no control.
    CXTPControl* updatedControl = nullptr;

protected:
    // Every command is recorded and answered with TRUE, so the vector shows exactly what reached
    // the frame and in which order. Updates are answered for 100 alone, disabled and checked;
    // others, such as 101, go to the base class, which lets a test see what happens without a
    // handler.
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override
    {
        if (code == AppFrame::kCommand)
        {
            commands.push_back(id);
            return TRUE;
        }
        if (code == AppFrame::kUpdateCommandUI && id == 100)
        {
            auto* cmdUI = static_cast<AppFrame::CmdUI*>(extra);
            updatedControl = CXTPControl::FromUI(cmdUI);
            cmdUI->Enable(FALSE);
            cmdUI->SetCheck(1);
            return TRUE;
        }
        return Base::OnOwnCmdMsg(id, code, extra);
    }
};

using SdiFrame = KitFrame<CXTPFrameWnd>;
using MdiFrame = KitFrame<CXTPMDIFrameWnd>;

RECT RectIn(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // Mapping two points converts both corners of the rectangle at once, from the screen to the
    // parent's client area.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Gives each test a fresh visible frame. The messages are pumped after creation and after
// destruction, so posted work is done before the test body looks and before the frame object goes
// away.
class SdiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, L"kit frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 640, 440}));
        PumpPending();
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        PumpPending();
    }
    SdiFrame frame;
};

TEST_F(SdiFixture, StatusBarTakesTheBottomAndThePaneTheRest)
{
    HWND bar = frame.statusBar.GetSafeHwnd();
    ASSERT_TRUE(IsWindow(bar));
    EXPECT_EQ(GetParent(bar), frame.m_hWnd);
    EXPECT_EQ(frame.GetMessageBar(), bar);
    // The id is what matters here: a plain static control with the first pane id is laid out as
    // the frame's content, so no real view is needed. Its 10 by 10 size must be replaced by the
    // layout.
    HWND pane =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AppFrame::kFirstPaneId)), nullptr, nullptr);
    frame.RecalcLayout();
    // The rectangles are taken after the layout and in the frame's client coordinates, so they can
    // be compared directly: the pane runs from 0 to the bar's top, and the bar from there to the
    // client's bottom.
    RECT client{}, barRect = RectIn(frame.m_hWnd, bar), paneRect = RectIn(frame.m_hWnd, pane);
    GetClientRect(frame.m_hWnd, &client);
    EXPECT_EQ(barRect.bottom, client.bottom);
    EXPECT_EQ(barRect.right, client.right);
    EXPECT_EQ(barRect.bottom - barRect.top, frame.statusBar.CalcHeight());
    EXPECT_EQ(paneRect.bottom, barRect.top);
    EXPECT_EQ(paneRect.top, 0);

    // Hiding alone does not move the pane in this test; the layout is run again, and the pane must
    // then reach the bottom of the client area.
    frame.statusBar.ShowWindow(SW_HIDE);
    frame.RecalcLayout();
    EXPECT_EQ(RectIn(frame.m_hWnd, pane).bottom, client.bottom) << "a hidden status bar takes no room";
    DestroyWindow(pane);
}

// The status bar object is a member of the frame and outlives its window. After the destruction
// its handle must be null, while the panes are plain data that can still be changed.
TEST(KitFrame, StatusBarLetsGoOfItsWindowWhenTheFrameIsDestroyed)
{
    SdiFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"short-lived", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
    ASSERT_NE(frame.statusBar.GetSafeHwnd(), nullptr);
    frame.DestroyWindow();
    EXPECT_EQ(frame.statusBar.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(frame.statusBar.SetPaneText(0, L"the panes stay"));
}

// The tabs are deliberately not detached first: destroying the frame has to clear both the handle
// and the items, or they would refer to windows that no longer exist.
TEST(KitFrame, TabsLetGoWhenTheirMdiFrameIsDestroyed)
{
    MdiFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"short-lived MDI", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
    CXTPTabClientWnd tabs;
    ASSERT_TRUE(tabs.Attach(&frame));
    // Allocated without a matching delete, since a child frame deletes itself together with its
    // window, here when the MDI frame goes down.
    auto* child = new AppFrame::MDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, L"doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                              AppFrame::FrameWnd::rectDefault, &frame));
    ASSERT_EQ(tabs.GetItemCount(), 1);
    frame.DestroyWindow();
    PumpPending();
    EXPECT_EQ(tabs.GetSafeHwnd(), nullptr);
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(SdiFixture, MessageTextsShowInTheFirstPane)
{
    frame.SetMessageText(L"Working");
    EXPECT_STREQ(frame.statusBar.GetPaneText(0), L"Working");
    // Markup must arrive in the pane as it was written; the text read back is the source with its
    // tags, not the displayed words.
    frame.SetMessageText(L"<TextBlock><Bold>Marked</Bold> up</TextBlock>");
    EXPECT_STREQ(frame.statusBar.GetPaneText(0), L"<TextBlock><Bold>Marked</Bold> up</TextBlock>");
    EXPECT_STREQ(frame.statusBar.FindPane(32868)->GetText(), L"") << "the program has no string for it";
}

TEST_F(SdiFixture, IdleTimeReadsTheKeysAndUpdatesTheBarsControls)
{
    // In the keyboard state the low bit of a byte is the toggle and the high bit means held down,
    // so only the low bit is changed. SetKeyboardState affects the calling thread's table, which
    // makes the test independent of the real keyboard's lamps.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CAPITAL] |= 1;
    keys[VK_NUMLOCK] &= ~1;
    SetKeyboardState(keys);

    CXTPCommandBars* bars = frame.GetCommandBars();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->GetSite(), frame.m_hWnd);
    // Two buttons that differ only in having a handler: the frame answers updates for 100 and does
    // not know 101.
    CXTPCommandBar* bar = bars->Add(new CXTPCommandBar);
    CXTPControl* handled = bar->GetControls()->Add(xtpControlTypeButton, 100);
    CXTPControl* unhandled = bar->GetControls()->Add(xtpControlTypeButton, 101);

    // One idle pass covers both jobs: the key panes follow the toggles set above, and each button
    // is asked about through the frame's command routing.
    frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(frame.statusBar.FindPane(59137)->IsEnabled());
    EXPECT_FALSE(frame.statusBar.FindPane(59138)->IsEnabled());
    EXPECT_EQ(frame.updatedControl, handled) << "the record leads back to its control";
    EXPECT_FALSE(handled->GetEnabled());
    EXPECT_EQ(handled->GetChecked(), 1);
    EXPECT_FALSE(unhandled->GetEnabled()) << "no handler: disabled";

    // A second pass after switching the toggle off proves that the pane follows the key in both
    // directions and is not set just once.
    keys[VK_CAPITAL] &= ~1;
    SetKeyboardState(keys);
    frame.OnIdleUpdateCmdUI();
    EXPECT_FALSE(frame.statusBar.FindPane(59137)->IsEnabled());
}

// Keys for the popup menu that the next tracking shows, one a timer tick once it is up; what the
// menu held while it was up, and the status text after each key.
struct MenuScript
{
    // Shared between Track, which fills in the keys and clears the progress, and the timer
    // callback, which moves it on. Both run on the same thread, so no locking is needed.
    std::vector<UINT> keys;
    size_t sent = 0;
    HMENU menu = nullptr;
    CXTPStatusBar* statusBar = nullptr;
    bool sawMenu = false;
    UINT stateOfDisabled = 0;
    HBITMAP pictureWhileUp = nullptr;
    std::vector<std::wstring> statusAfterKey;
};
// Global because a timer callback has no argument for user data.
MenuScript g_script;

// The visible popup menu window of this process: other test programs on the same desktop may
// show menus of their own.
HWND OwnMenuWindow()
{
    // "#32768" is the system's window class for menus. Each search starts after the previous hit,
    // so a foreign or hidden menu is passed over instead of ending the search.
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
    {
        DWORD process = 0;
        GetWindowThreadProcessId(menu, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(menu))
            return menu;
    }
    return nullptr;
}

// Runs from the message loop that the menu keeps while it is up, at a time when the test itself is
// blocked in the tracking call. Ticks that come before the menu is visible do nothing.
void CALLBACK PressMenuKeys(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND menu = OwnMenuWindow();
    if (!menu)
        return;
    // The menu's items are examined on the first tick that finds it up, before any key is sent,
    // because the kit may change them for the tracking only.
    if (!g_script.sawMenu)
    {
        g_script.sawMenu = true;
        g_script.stateOfDisabled = GetMenuState(g_script.menu, 0x8007, MF_BYCOMMAND);
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        GetMenuItemInfoW(g_script.menu, 0x9001, FALSE, &item);
        g_script.pictureWhileUp = item.hbmpItem;
    }
    // The effect of a key is read one tick after it was posted, when the menu has handled it. With
    // Down and Return, the first tick posts Down, the second reads the status text and then posts
    // Return.
    if (g_script.sent > 0)
        g_script.statusAfterKey.push_back(g_script.statusBar->GetPaneText(0));
    if (g_script.sent >= g_script.keys.size())
    {
        KillTimer(nullptr, timer);
        return;
    }
    UINT key = g_script.keys[g_script.sent++];
    // Posted rather than sent, so the callback returns first and the menu's own loop picks the
    // keys up. The lParam holds a repeat count of 1, and for the release also the two top bits
    // that mark a key going up.
    PostMessageW(menu, WM_KEYDOWN, key, 1);
    PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
}

// Adds a menu of the test's own with three kinds of item: one whose action has a description, one
// whose action is disabled and one with a picture in the image manager.
class PopupTracking : public SdiFixture
{
protected:
    void SetUp() override
    {
        SdiFixture::SetUp();
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 0x8006, L"Close");
        AppendMenuW(menu, MF_STRING, 0x8007, L"Close the others");
        AppendMenuW(menu, MF_STRING, 0x9001, L"Module item");
        CXTPCommandBars* bars = frame.GetCommandBars();
        bars->GetActions()->Add(0x8007)->SetEnabled(FALSE);
        bars->GetActions()->Add(0x8006)->SetDescription(L"Closes this document");
        bars->SetImageManager(new CXTPImageManager);
        // A system icon loaded this way is shared, so it must not be destroyed; the manager is
        // asked for a 16 by 16 picture of it.
        HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
        ASSERT_TRUE(bars->GetImageManager()->SetIcon(icon, 0x9001, SIZE{16, 16}));
        // The script is global and would otherwise carry the results of the previous test into
        // this one.
        g_script = MenuScript{};
        g_script.menu = menu;
        g_script.statusBar = &frame.statusBar;
    }
    void TearDown() override
    {
        // The menu remains the test's property after tracking, so it is destroyed here, before the
        // frame.
        DestroyMenu(menu);
        SdiFixture::TearDown();
    }
    // The call returns only after the menu has closed, so the keys must be in place and the timer
    // started beforehand. The timer has no window; its id reaches the callback as an argument.
    UINT Track(std::vector<UINT> keys, UINT flags)
    {
        g_script.keys = std::move(keys);
        g_script.sent = 0;
        g_script.sawMenu = false;
        g_script.statusAfterKey.clear();
        SetTimer(nullptr, 0, 50, PressMenuKeys);
        return frame.GetCommandBars()->TrackPopupMenu(menu, flags, 100, 100);
    }
    HMENU menu = nullptr;
};

TEST_F(PopupTracking, ChosenCommandGoesToTheFrameAfterTheMenuClosed)
{
    // Down highlights the first item and Return chooses it. The same command must come back as the
    // return value and arrive exactly once at the frame.
    EXPECT_EQ(Track({VK_DOWN, VK_RETURN}, TPM_RIGHTBUTTON), 0x8006u);
    EXPECT_TRUE(g_script.sawMenu);
    EXPECT_EQ(frame.commands, (std::vector<UINT>{0x8006}));
    EXPECT_TRUE(g_script.stateOfDisabled & MF_GRAYED) << "the item took its action's state";
    EXPECT_NE(g_script.pictureWhileUp, nullptr) << "the item showed its command's picture";
    // The item is read again after tracking. Its picture was present while the menu was up, so a
    // null here means that the kit removed what it had put in.
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(menu, 0x9001, FALSE, &item);
    EXPECT_EQ(item.hbmpItem, nullptr) << "the picture is taken back from the caller's menu";
    // Stops the test before the element access below if no status text was recorded.
    ASSERT_FALSE(g_script.statusAfterKey.empty());
    EXPECT_EQ(g_script.statusAfterKey[0], L"Closes this document") << "the action's description flies by";
}

// With TPM_RETURNCMD the choice is only returned and the frame's list stays empty. Escape without
// that flag gives 0 and must not send a command either.
TEST_F(PopupTracking, ReturnCommandOnlyAnswersAndCancelledSendsNothing)
{
    EXPECT_EQ(Track({VK_DOWN, VK_RETURN}, TPM_RETURNCMD), 0x8006u);
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(Track({VK_ESCAPE}, 0), 0u);
    EXPECT_TRUE(frame.commands.empty());
}

// Hidden frames are skipped because wxWidgets hides a closed top-level window first and deletes it
// later, so it can stay in the list for a while.
wxPreviewFrame* OpenPreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window); preview && preview->IsShown())
            return preview;
    return nullptr;
}

TEST_F(SdiFixture, PrintPreviewShowsTheKitsBarWithItsId)
{
    HWND child =
        CreateWindowExW(0, L"STATIC", L"document", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AppFrame::kFirstPaneId)), nullptr, nullptr);
    // The view lives on the stack and borrows the child window by subclassing it, which is why it
    // is released again at the end.
    AppFrame::View view;
    ASSERT_TRUE(view.SubclassWindow(child));
    auto* state = new AppFrame::PrintPreviewState;
    // The preview can only open if there is a printer, so this assertion fails on a machine
    // without one.
    ASSERT_TRUE(view.DoPrintPreview(CXTPPreviewView::ToolBarId, &view, CXTPPreviewView::GetPreviewClass(), state))
        << "the test prefix has a printer";
    PumpPending();
    wxPreviewFrame* preview = OpenPreviewFrame();
    ASSERT_NE(preview, nullptr);
    // The bar is looked up by the id passed to DoPrintPreview, and its class and two of its
    // buttons then show that it is a working preview bar.
    wxWindow* bar = preview->FindWindow(static_cast<long>(CXTPPreviewView::ToolBarId));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(dynamic_cast<wxPreviewControlBar*>(bar), nullptr);
    EXPECT_NE(bar->FindWindow(wxID_PREVIEW_NEXT), nullptr);
    EXPECT_NE(bar->FindWindow(wxID_PREVIEW_CLOSE), nullptr);
    // A forced close cannot be refused, but the window disappears through the message loop, so the
    // test pumps until it is gone, for at most 20 seconds.
    preview->Close(true);
    EXPECT_TRUE(PumpUntil([] { return OpenPreviewFrame() == nullptr; }, std::chrono::seconds(20), true));
    // The order matters: the view gives up the window before the window is destroyed.
    view.UnsubclassWindow();
    DestroyWindow(child);
}

// An MDI frame with the tabs attached. The tabs are declared after the frame, so they are also
// destructed before it.
class MdiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, L"kit MDI frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 760, 540}));
        ASSERT_TRUE(tabs.Attach(&frame));
        PumpPending();
    }
    void TearDown() override
    {
        // Taken down from the outside in: the tabs let go first, then the remaining children are
        // destroyed, and the frame goes last, with the messages pumped in between.
        tabs.Detach();
        // Child frames delete themselves with their windows: only the living ones are asked.
        for (HWND child : children)
            if (auto* owner = IsWindow(child) ? AppFrame::Wnd::FromHandlePermanent(child) : nullptr)
                owner->DestroyWindow();
        PumpPending();
        frame.DestroyWindow();
        PumpPending();
    }
    // Returns a pointer that is valid only while the child's window lives. The fixture keeps the
    // window handle instead, since a handle can still be checked after a test has destroyed the
    // child. EXPECT is used because ASSERT needs a function that returns nothing.
    AppFrame::MDIChildWnd* AddChild(const wchar_t* title)
    {
        auto* child = new AppFrame::MDIChildWnd;
        EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  AppFrame::FrameWnd::rectDefault, &frame));
        children.push_back(child->m_hWnd);
        PumpPending();
        return child;
    }
    MdiFrame frame;
    CXTPTabClientWnd tabs;
    std::vector<HWND> children;
};

TEST_F(MdiFixture, TabsFollowTheFramesChildFrames)
{
    // The tabs work on the frame's MDI client window and have no window of their own.
    EXPECT_EQ(tabs.GetSafeHwnd(), frame.MDIClientHandle());
    AppFrame::MDIChildWnd* first = AddChild(L"Journal");
    AppFrame::MDIChildWnd* second = AddChild(L"Map");
    HWND firstWindow = first->m_hWnd;
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetItem(0)->GetHandle(), firstWindow);
    EXPECT_STREQ(tabs.GetItem(1)->GetCaption(), L"Map");
    // A newly added child becomes the active one, so the selection is on the last tab until the
    // first child is activated.
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(1));
    frame.MDIActivate(first);
    PumpPending();
    EXPECT_EQ(tabs.GetSelectedItem(), tabs.GetItem(0));
    // No messages are pumped between the new title and the check, so the tab must show the new
    // caption at once.
    second->SetWindowText(L"Map of the site");
    EXPECT_STREQ(tabs.GetItem(1)->GetCaption(), L"Map of the site");
    second->DestroyWindow(); // the child frame object goes with it
    // The tab may disappear only after some messages, so the count is awaited; the remaining tab
    // must still be the first child's.
    ASSERT_TRUE(PumpUntil([&] { return tabs.GetItemCount() == 1; }));
    EXPECT_EQ(tabs.GetItem(0)->GetHandle(), firstWindow);
}

TEST_F(MdiFixture, RightClickOnTheStripReachesTheFramesWindowProcedure)
{
    AddChild(L"Journal");
    // Forty pixels right of the only tab and 5 above the client area: the negative y lies in the
    // non-client strip, beside the tabs and not on one.
    POINT beside{tabs.GetItem(0)->GetRect().right + 40, -5};
    ClientToScreen(tabs.GetSafeHwnd(), &beside);
    // Non-client mouse messages carry screen coordinates, hence the conversion before. The frame
    // must then see exactly one context menu message that names the client window.
    SendMessageW(tabs.GetSafeHwnd(), WM_NCRBUTTONUP, HTOBJECT, MAKELPARAM(beside.x, beside.y));
    PumpPending();
    ASSERT_EQ(frame.contextMenus.size(), 1u);
    EXPECT_EQ(frame.contextMenus[0], tabs.GetSafeHwnd());
}

// Fills the bar and the tabs with varied content, such as markup, colours, an icon and three
// children. The test only requires that the picture can be saved; it compares it with nothing.
TEST_F(MdiFixture, Screenshot)
{
    CXTPPaintManager::SetTheme(4); // the shipped settings' theme
    frame.statusBar.GetPane(0)->SetStyle(SBPS_STRETCH | SBPS_NOBORDERS);
    frame.statusBar.FindPane(32868)->SetText(L"Connected");
    frame.statusBar.FindPane(32868)->SetBackgroundColor(RGB(200, 240, 200));
    frame.statusBar.FindPane(32869)->SetText(L"<TextBlock><Bold>3</Bold> alarms</TextBlock>");
    frame.statusBar.FindPane(32869)->SetTextColor(RGB(180, 0, 0));
    frame.statusBar.FindPane(32870)->SetText(L"Operator");
    tabs.SetFlags(0x12);
    tabs.EnableToolTips(xtpTabToolTipAlways);
    AddChild(L"Journal");
    AppFrame::MDIChildWnd* map = AddChild(L"Map");
    map->SetIcon(LoadIconW(nullptr, IDI_INFORMATION), FALSE);
    AddChild(L"Controllers");
    // The map is activated after the third child was added, so the picture shows a selected tab
    // between two others.
    frame.MDIActivate(map);
    frame.SetMessageText(L"Ready");
    PumpPending();
    // Repaints the frame, its borders and its children immediately, so the capture does not catch
    // areas still waiting for a paint message.
    RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"toolkit-mdi-frame.png"));
    CXTPPaintManager::Done();
}
} // namespace
