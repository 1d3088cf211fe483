// The main windows in-process: their window from the settings, the SDI view list, full screen,
// the window menu's limits, the plug-in view's document rules and the routing of updates.
#include "frames/MainFrameMDI.h"
#include "frames/MainFrameSDI.h"
#include "frames/PluginView.h"
#include "frames/PluginViewRegistry.h"
#include "frames/WindowMenu.h"

#include "AppSettings.h"
#include "builtins/BuiltIns.h"
#include "bus/Handler.h"
#include "stdlib/Exception.h"

#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

using namespace Harbor_Base;

namespace
{
// A module's document: a raw child window, and what the shell asked of it.
class TestDocument final : public IHBView
{
public:
    explicit TestDocument(std::wstring title, bool refuse = false) : title(std::move(title)), refuse(refuse) {}

    // The count is only kept, and nothing is deleted at zero, so documents can live on a test's
    // stack and be examined after the shell has let them go.
    uint32_t __cdecl AddRef() override { return ++references; }
    uint32_t __cdecl Release() override { return --references; }
    HBSTATUS __cdecl(CreateWindow)(HWND parent, HWND* out) override
    {
        if (failWindow)
            return 1;
        // With nullWindow the child is still created but not reported to the shell, so the test
        // that sets the flag has to destroy it.
        window = CreateWindowExW(0, L"Static", title.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                 nullptr, nullptr);
        *out = nullWindow ? nullptr : window;
        return HB_OK;
    }
    HBSTATUS __cdecl CanClose() override { return refuse ? 1 : HB_OK; }
    HBSTATUS __cdecl OnWindowDestroyed() override
    {
        ++destroyed;
        return HB_OK;
    }
    HBSTATUS __cdecl FillContextMenu(IHBWindowMenu*) override { return HB_OK; }
    HBSTATUS __cdecl OnContextCommand(uint32_t) override { return HB_OK; }
    HBSTATUS __cdecl Print(HDC, HDC, uint32_t, IHBPrintInfo*) override { return HB_OK; }

    std::wstring title;
    bool refuse;
    bool failWindow = false;
    bool nullWindow = false;
    uint32_t references = 0;
    int destroyed = 0;
    HWND window = nullptr;
};

// Records "BuiltIn::DocumentOnActivate" and answers every update of the ids it owns.
class Observer final : public Harbor::StdLib::HandlerEx<Observer>
{
public:
    Observer()
    {
        SubscribeEvent(L"BuiltIn::DocumentOnActivate", &Observer::Activated);
        SubscribeEvent(L"BuiltIn::OnUpdateCmdUI", &Observer::Update);
    }
    // Unregistered while the vectors still exist, so that no event can reach an observer whose
    // members are gone.
    ~Observer() { Unregister(); }

    std::vector<IHBView*> activated;
    std::vector<HWND> windows;
    UINT ownedId = 0;

private:
    friend class Harbor::StdLib::Handler<Observer>;
    HBSTATUS Activated(Harbor::DocumentOnActivate_Param* param)
    {
        activated.push_back(param->document);
        windows.push_back(param->window);
        return HB_OK;
    }
    HBSTATUS Update(Harbor::UpdateCmdUI_Param* param)
    {
        // Enabling the command is the answer to an update; for other ids the event returns with
        // nothing answered.
        if (param->commandId == ownedId)
            param->cmdUI->Enable(1);
        return HB_OK;
    }
};

// Gives each test known settings, built-ins and an application object. A test calls Sdi or Mdi to
// make its frame, and m_window remembers the window that TearDown destroys. A test that destroys
// the window itself must set m_window to null.
class FrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HB_GUISettings& gui = HB_GlobalAppSettings::Instance().GUIParams;
        gui.mdiMode = false;
        gui.MainWindowCaption = L"Shell";
        gui.MainFrameClass.name = L"HarborFrameTest";
        // WS_MAXIMIZE and WS_VISIBLE are included to be filtered: SDI takes out only WS_VISIBLE,
        // MDI takes out both.
        gui.Style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_VISIBLE;
        gui.Left = 10;
        gui.Top = 20;
        gui.Width = 640;
        gui.Height = 480;
        gui.StatusBar.visible = true;
        gui.ActiveLayout = nullptr;
        gui.TabbedDocuments = true;
        m_builtIns = std::make_unique<HB_BuiltIns>();
        SetBuiltIns(m_builtIns.get());
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
        // Messages left over from the destruction are handled while the main window and the
        // built-ins are still set.
        AppFrameTest::PumpPending(false);
        m_app.SetMainWnd(nullptr);
        // A test may have pointed this at a layout on its own stack, which no longer exists here.
        HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout = nullptr;
        SetBuiltIns(nullptr);
        m_builtIns.reset();
    }

    HB_MainFrame_SDI& Sdi()
    {
        auto* frame = new HB_MainFrame_SDI();
        // The frame is registered before Create, so it is already in place for whatever runs
        // during the creation.
        m_app.SetMainWnd(frame);
        EXPECT_TRUE(frame->Create(nullptr, nullptr));
        m_window = frame->GetSafeHwnd();
        return *frame;
    }

    HB_MainFrame_MDI& Mdi()
    {
        // The mode has to change as well, because an MDI frame counts as absent while the settings
        // still name SDI.
        HB_GlobalAppSettings::Instance().GUIParams.mdiMode = true;
        auto* frame = new HB_MainFrame_MDI();
        m_app.SetMainWnd(frame);
        EXPECT_TRUE(frame->Create(nullptr, nullptr));
        m_window = frame->GetSafeHwnd();
        return *frame;
    }

    AppFrame::WinApp m_app;
    std::unique_ptr<HB_BuiltIns> m_builtIns;
    HWND m_window = nullptr;
};
} // namespace

TEST_F(FrameTest, WindowComesFromTheSettingsOfEachKind)
{
    HB_MainFrame_SDI& sdi = Sdi();
    wchar_t name[64];
    GetClassNameW(sdi.GetSafeHwnd(), name, 64);
    EXPECT_STREQ(name, L"HarborFrameTest");
    EXPECT_EQ(sdi.GetWindowText(), L"Shell");
    // SDI keeps maximise and minimise in the creation style; only WS_VISIBLE goes.
    EXPECT_TRUE(sdi.GetStyle() & WS_MAXIMIZE);
    EXPECT_NE(GetDlgItem(sdi.GetSafeHwnd(), 0xE801), nullptr);
    EXPECT_NE(sdi.GetStatusBar(), nullptr);
    EXPECT_NE(sdi.GetCommandBars(), nullptr);
    DestroyWindow(m_window);
    // Cleared so that TearDown does not destroy the old handle again if the second frame cannot be
    // made.
    m_window = nullptr;

    HB_MainFrame_MDI& mdi = Mdi();
    EXPECT_FALSE(mdi.GetStyle() & WS_MAXIMIZE) << "MDI takes visible, minimised and maximised out";
    EXPECT_NE(mdi.TabClient(), nullptr);
}

TEST_F(FrameTest, SdiShowsTheLastViewAndSelectionSwapsWithIt)
{
    HB_MainFrame_SDI& frame = Sdi();
    Observer observer;
    TestDocument first(L"first"), second(L"second"), third(L"third");
    // Each AddView hides the view before it, so the list ends as first, second, third with only
    // the third shown.
    for (TestDocument* document : {&first, &second, &third})
        ASSERT_TRUE(frame.AddView(document));
    EXPECT_EQ(frame.GetWindowText(), L"Shell - [third]");
    EXPECT_EQ(observer.activated, (std::vector<IHBView*>{&first, &second, &third})) << "each view shown is active";
    // The frame itself is not shown: the views' own visibility counts.
    EXPECT_TRUE(GetWindowLongPtrW(third.window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(first.window, GWL_STYLE) & WS_VISIBLE);
    // A view that is hidden gets the id 0, which leaves the pane id to the shown view alone.
    EXPECT_EQ(GetDlgCtrlID(third.window), 0xE900);
    EXPECT_EQ(GetDlgCtrlID(first.window), 0);

    observer.activated.clear();
    observer.windows.clear();
    HB_PluginView* view = PluginViewRegistry::Find(&first);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(frame.SelectView(*view));
    std::vector<IHBView*> order;
    for (HB_PluginView* each : frame.Views())
        order.push_back(each->Document());
    // The selected view changes places with the last one: first, second, third becomes third,
    // second, first. Moving it to the end instead would have given second, third, first.
    EXPECT_EQ(order, (std::vector<IHBView*>{&third, &second, &first}));
    EXPECT_EQ(observer.activated, (std::vector<IHBView*>{&first}));
    EXPECT_EQ(observer.windows, (std::vector<HWND>{first.window}));
    EXPECT_TRUE(frame.SelectView(*view)) << "selecting the current view";
    EXPECT_EQ(observer.activated.size(), 1u) << "fires nothing";

    // The module renames a hidden view: the frame follows its title callback.
    SetWindowTextW(second.window, L"renamed");
    EXPECT_EQ(frame.GetWindowText(), L"Shell - [renamed]");
}

TEST_F(FrameTest, SdiClosingTheCurrentViewShowsTheNextAndTheLastKeepsTheCaption)
{
    HB_MainFrame_SDI& frame = Sdi();
    Observer observer;
    TestDocument first(L"first"), second(L"second");
    ASSERT_TRUE(frame.AddView(&first));
    ASSERT_TRUE(frame.AddView(&second));
    observer.activated.clear();
    // Everything happens inside this call: the window's destruction notifies the document, and the
    // close callback then deletes the view and shows the first one.
    frame.CloseActiveDocument();
    EXPECT_EQ(second.destroyed, 1);
    // The view held the only reference, so zero proves that the view was deleted.
    EXPECT_EQ(second.references, 0u);
    EXPECT_EQ(frame.GetWindowText(), L"Shell - [first]");
    EXPECT_EQ(observer.activated, (std::vector<IHBView*>{&first})) << "the view shown after a close is active";
    frame.CloseActiveDocument();
    EXPECT_TRUE(frame.Views().empty());
    // No view is left to set a title, so the text of the last one stays.
    EXPECT_EQ(frame.GetWindowText(), L"Shell - [first]");
}

TEST_F(FrameTest, SdiRefusedAndFailedViews)
{
    HB_MainFrame_SDI& frame = Sdi();
    TestDocument refusing(L"refusing", true), failing(L"failing"), nowindow(L"nowindow");
    failing.failWindow = true;
    nowindow.nullWindow = true;
    ASSERT_TRUE(frame.AddView(&refusing));
    // The document answers CanClose with 1, so its window is passed over and the view stays in the
    // list.
    frame.CloseAllDocuments();
    EXPECT_EQ(frame.Views().size(), 1u);
    EXPECT_FALSE(frame.AnyDocumentClosable());

    EXPECT_FALSE(frame.AddView(&failing));
    EXPECT_FALSE(frame.AddView(&nowindow)) << "0 without a window is no window";
    // Both views had registered their document and taken a reference before the window failed. The
    // zero counts and the empty lookup show that dropping the view in AddView undid both.
    EXPECT_EQ(failing.references, 0u);
    EXPECT_EQ(nowindow.references, 0u);
    EXPECT_EQ(PluginViewRegistry::Find(&failing), nullptr);
    EXPECT_EQ(frame.Views().size(), 1u);
    // A second view of a document is refused without keeping a reference.
    try
    {
        frame.AddView(&refusing);
        ADD_FAILURE() << "no exception";
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        EXPECT_EQ(e.Code(), HB_EXISTS);
    }
    // The one reference is the first view's: the second constructor threw before it took its own.
    EXPECT_EQ(refusing.references, 1u);
    // The shell never adopted this window, so the test cleans it up. The failing document made
    // none.
    if (nowindow.window)
        DestroyWindow(nowindow.window);
}

TEST_F(FrameTest, FullScreenRestoresTheUsersRectangleOnlyWhenLeaving)
{
    HB_MainFrame_SDI& frame = Sdi();
    HB_AppLayout layout;
    HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout = &layout;
    // The settings ask for a maximised window, so it is restored first to give the user's
    // rectangle a definite size and place.
    ShowWindow(frame.GetSafeHwnd(), SW_SHOWNORMAL);
    MoveWindow(frame.GetSafeHwnd(), 30, 40, 500, 400, TRUE);
    RECT user;
    GetWindowRect(frame.GetSafeHwnd(), &user);

    layout.fullscreen = false;
    frame.ApplyFullScreen(); // leaving a full screen that was never entered
    RECT same;
    GetWindowRect(frame.GetSafeHwnd(), &same);
    EXPECT_TRUE(EqualRect(&same, &user));

    layout.fullscreen = true;
    frame.ApplyFullScreen();
    EXPECT_FALSE(frame.GetStyle() & WS_CAPTION);
    // If this second call saved the rectangle again, it would keep the full-screen one, and the
    // comparison with the user's rectangle below would fail.
    frame.ApplyFullScreen(); // applied again (a second full-screen layout)
    layout.fullscreen = false;
    frame.ApplyFullScreen();
    RECT back;
    GetWindowRect(frame.GetSafeHwnd(), &back);
    EXPECT_TRUE(EqualRect(&back, &user)) << "the user's rectangle, not the full-screen one";
    EXPECT_TRUE(frame.GetStyle() & WS_CAPTION);
}

TEST_F(FrameTest, UpdatesOfModuleControlsGoToTheEventAndUnansweredOnesAreDisabled)
{
    HB_MainFrame_SDI& frame = Sdi();
    Observer observer;
    // The id lies below 0x8000, so its update goes out as an event. The observer answers 0x7001
    // and leaves 0x7002 unanswered.
    observer.ownedId = 0x7001;
    auto* bar = new CXTPCommandBar();
    CXTPControl* owned = bar->GetControls()->Add(xtpControlTypeButton, 0x7001);
    CXTPControl* orphan = bar->GetControls()->Add(xtpControlTypeButton, 0x7002);
    frame.GetCommandBars()->Add(bar);
    // Called directly, so the test needs no message loop to reach its idle time.
    frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(owned->GetEnabled());
    EXPECT_FALSE(orphan->GetEnabled()) << "no module answered it";
}

TEST_F(FrameTest, TheShellsOwnCommandsAreEnabledWhenTheBuiltInsRunThem)
{
    HB_MainFrame_SDI& frame = Sdi();
    Observer observer;
    observer.ownedId = 0x8100; // the event never sees ids from 0x8000 on
    struct Case
    {
        UINT id;
        bool enabled;
    };
    // The built-ins run the first four ids. The observer claims 0x8100, but its update never
    // reaches the event, so the control has to end up disabled.
    const Case cases[] = {{0x8001, true}, {0x8004, true}, {0x8008, true}, {0x800A, true}, {0x8100, false}};
    auto* bar = new CXTPCommandBar();
    for (const Case& c : cases)
        bar->GetControls()->Add(xtpControlTypeButton, c.id);
    frame.GetCommandBars()->Add(bar);
    frame.OnIdleUpdateCmdUI();
    for (const Case& c : cases)
        EXPECT_EQ(bar->GetControls()->FindControl(c.id)->GetEnabled() != FALSE, c.enabled) << std::hex << c.id;
}

TEST(WindowMenu, ItemsUpToIndex1024AreAddedAndNothingBeyond)
{
    HMENU menu = CreatePopupMenu();
    CXTPCommandBars bars;
    HB_WindowMenu windowMenu;
    EXPECT_EQ(windowMenu.AddItem(L"x", 0, nullptr, nullptr, nullptr, 0, 0), HB_FAIL) << "no menu yet";
    EXPECT_EQ(windowMenu.AddSeparator(), HB_FAIL);
    windowMenu.Attach(menu, &bars);
    // AddItem reports an added item with 1, whereas AddSeparator reports success with HB_OK.
    EXPECT_EQ(windowMenu.AddItem(L"first", 0, nullptr, L"description", L"tip", 0, 1), 1u);
    EXPECT_EQ(windowMenu.AddItem(L"last", 1024, nullptr, nullptr, nullptr, 1, 0), 1u);
    // Index 1025 is the first one refused, as its id would be 0x9401.
    EXPECT_EQ(windowMenu.AddItem(L"beyond", 1025, nullptr, nullptr, nullptr, 0, 0), HB_FAIL);
    EXPECT_EQ(windowMenu.AddItem(nullptr, 3, nullptr, nullptr, nullptr, 0, 0), HB_FAIL);
    EXPECT_EQ(windowMenu.AddSeparator(), HB_OK);
    // The refused calls return before anything is appended, so they leave no entry behind.
    EXPECT_EQ(GetMenuItemCount(menu), 3) << "two items and the separator";
    CXTPControlAction* first = bars.GetActions()->FindAction(0x9000);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetTooltip(), L"tip");
    EXPECT_STREQ(first->GetDescription(), L"description");
    EXPECT_EQ(first->GetChecked(), 1);
    // Index 1024 is 0x400, so its id is 0x9000 + 0x400 = 0x9400; it was added with the disabled
    // flag set.
    EXPECT_FALSE(bars.GetActions()->FindAction(0x9400)->GetEnabled());
    EXPECT_EQ(bars.GetActions()->FindAction(0x9401), nullptr);
    // The builder only borrows the menu, so the test that created it destroys it.
    DestroyMenu(menu);
}

TEST(PluginViewRegistry, ReadersOnOtherThreadsSeeWholeEntries)
{
    // Entries come and go on one thread while others look them up.
    auto* documents = reinterpret_cast<IHBView*>(0x1000);
    // Both addresses are invented and serve only as keys and values, since the registry compares
    // pointers and never follows them. Document i is always paired with view i, which lets a
    // reader check a pair by its index.
    auto* views = reinterpret_cast<HB_PluginView*>(0x2000);
    std::atomic<bool> stop{false};
    // The readers only count mismatches; the expectation is checked once, on the test's own
    // thread.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop)
            {
                for (int i = 0; i < 16; ++i)
                {
                    HB_PluginView* found = PluginViewRegistry::Find(documents + i);
                    // Null is a valid answer, because the entry may be out of the map at that
                    // moment. Only a view that belongs to another document is wrong.
                    if (found && found != views + i)
                        ++wrong;
                }
                // A copy may be empty or hold an entry that has since been removed, but each
                // pointer in it must be one of the 16 that were inserted.
                for (HB_PluginView* view : PluginViewRegistry::Views())
                    if (view < views || view >= views + 16)
                        ++wrong;
            }
        });
    for (int round = 0; round < 2000; ++round)
    {
        // The 2000 rounds use each of the 16 slots 125 times, and every round removes its entry
        // before the next begins.
        const int i = round % 16;
        EXPECT_TRUE(PluginViewRegistry::Insert(documents + i, views + i));
        // The document is still registered here, so the same pair has to be refused.
        EXPECT_FALSE(PluginViewRegistry::Insert(documents + i, views + i));
        PluginViewRegistry::Remove(documents + i, views + i);
    }
    // The readers use this test's local variables, so they are stopped and joined before the
    // result is read and the locals go.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}
