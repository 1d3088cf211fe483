// Frames: made exactly as their creation record says, their creation and closing handlers, the
// layout of bars and pane, the status bar's message text, calls sent from other threads, MDI.
#include "GuiTestSupport.h"

#include "appframe/Ids.h"
#include "appframe/MDIChildWnd.h"
#include "appframe/MDIFrameWnd.h"
#include "appframe/WinApp.h"
#include "appframe/detail/Framework.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Rectangles compared and printed by the tests (found next to RECT itself).
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GoogleTest finds this overload through RECT's namespace; without it a failed comparison would
// print raw bytes. RECT{0, 30, 50, 370} shows as {0,30,50,370}.
void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace
{
using AppFrame::FrameWnd;
using AppFrame::MDIChildWnd;
using AppFrame::MDIFrameWnd;

// Registers a window class as an application's shell would, once for each name, and returns the
// name so that the call can stand where a class name is wanted.
const wchar_t* ShellClass(const wchar_t* name)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // Several tests ask for the same name, and registering a class twice in one module fails, so
    // an existing one is kept.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing))
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        // The class must use the framework's procedure: it is what leads a window's messages back
        // to the C++ object.
        wc.lpfnWndProc = AppFrame::FrameworkWindowProc();
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
    return name;
}

// What a test wants the creation record to say, applied in PreCreateWindow.
struct Record
{
    // Null leaves the class as Create set it, so that the framework can choose its own.
    const wchar_t* className = nullptr;
    const wchar_t* caption = L"";
    DWORD style = 0;
    DWORD exStyle = 0;
    // CW_USEDEFAULT on the left edge stands for "no rectangle given"; the other three values are
    // then ignored.
    RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
};

// Records what reaches its handlers; its object is not deleted after the window (the test owns it).
template <class Base>
class Recording : public Base
{
public:
    // Caption and both styles are replaced even where the record was left at its defaults, so what
    // a test passes to Create for them has no effect. The base comes last and sees the finished
    // record.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override
    {
        if (record.className)
            cs.lpszClass = record.className;
        cs.lpszName = record.caption;
        cs.style = record.style;
        cs.dwExStyle = record.exStyle;
        if (record.rect.left != CW_USEDEFAULT)
        {
            // The record holds edges, the creation structure a size: {30, 40, 530, 340} becomes x
            // 30, y 40, width 500 and height 300.
            cs.x = record.rect.left;
            cs.y = record.rect.top;
            cs.cx = record.rect.right - record.rect.left;
            cs.cy = record.rect.bottom - record.rect.top;
        }
        return Base::PreCreateWindow(cs);
    }
    int OnCreate(LPCREATESTRUCTW cs) override
    {
        // Noted before the failure below, so that a refused creation leaves its event too.
        events.push_back(L"create " + std::wstring(cs->lpszName ? cs->lpszName : L""));
        if (failCreate)
            return -1;
        return Base::OnCreate(cs);
    }
    void OnClose() override
    {
        events.push_back(L"close");
        // Without the base call nothing destroys the window, which is how a frame refuses to
        // close.
        if (!refuseClose)
            Base::OnClose();
    }
    void OnDestroy() override
    {
        events.push_back(L"destroy");
        Base::OnDestroy();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A message of the test's own, answered here without the base: it returns the sum of its
        // parameters, 40 + 2 = 42, and notes the thread that handled it.
        if (message == 0x1400)
        {
            callThread = GetCurrentThreadId();
            return static_cast<LRESULT>(wParam + lParam);
        }
        // For an MDI child lParam is the child being activated and wParam the one losing
        // activation. Both get the message, so comparing lParam with the own handle tells the two
        // sides apart.
        if (message == WM_MDIACTIVATE)
            activations.push_back(reinterpret_cast<HWND>(lParam) == this->m_hWnd);
        return Base::WindowProc(message, wParam, lParam);
    }
    // Leaves out the base call, which would delete the object; the count shows that the end of the
    // window was reported once.
    void PostNcDestroy() override { ++postNcDestroyCalls; }

    // To be filled in before Create, which reads it through PreCreateWindow.
    Record record;
    std::vector<std::wstring> events;
    std::vector<bool> activations; // WM_MDIACTIVATE: true when this child was being activated
    int postNcDestroyCalls = 0;
    bool failCreate = false;
    bool refuseClose = false;
    DWORD callThread = 0;
};

using TestFrame = Recording<FrameWnd>;
using TestMDIFrame = Recording<MDIFrameWnd>;
using TestChild = Recording<MDIChildWnd>;

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

DWORD ExStyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
}

// The system adds these to every overlapped window; all else must be what the record said.
constexpr DWORD kSystemStyles = WS_CLIPSIBLINGS;
constexpr DWORD kSystemExStyles = WS_EX_WINDOWEDGE;

TEST(Frame, WindowIsMadeExactlyAsTheRecordSaysAndIsFoundByItsClass)
{
    struct Case
    {
        const char* name;
        bool mdi;
        const wchar_t* className;
        DWORD style;
        DWORD exStyle;
    };
    const Case cases[] = {
        {"SDI, shell class", false, L"HarborTestMainFrame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_APPWINDOW},
        {"MDI, shell class", true, L"HarborTestMDIFrame", WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT},
        {"SDI, popup style", false, L"HarborTestPopupFrame", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Recording does not delete itself, so this pointer is the one owner of the frame, also
        // when an assertion leaves the loop early.
        std::unique_ptr<FrameWnd> frame;
        // Points into the frame made below, because FrameWnd itself has no record; it is valid as
        // long as `frame` holds the object.
        Record* record;
        if (c.mdi)
        {
            auto* mdi = new TestMDIFrame;
            record = &mdi->record;
            frame.reset(mdi);
        }
        else
        {
            auto* sdi = new TestFrame;
            record = &sdi->record;
            frame.reset(sdi);
        }
        record->className = ShellClass(c.className);
        record->caption = L"Noctis test";
        record->style = c.style;
        record->exStyle = c.exStyle;
        record->rect = RECT{30, 40, 30 + 500, 40 + 300};
        ASSERT_TRUE(frame->Create(nullptr, nullptr));
        const HWND window = frame->m_hWnd;
        // Found by class alone, then by class and title. Each case has a class name of its own and
        // destroys its window, so no other frame of this test can be the one found.
        EXPECT_EQ(FindWindowW(c.className, nullptr), window);
        EXPECT_EQ(FindWindowW(c.className, L"Noctis test"), window);
        EXPECT_EQ(AppFrameTest::ClassNameOf(window), c.className);
        // The system's additions are masked out of the window's styles only: a case that itself
        // asked for WS_CLIPSIBLINGS would fail here.
        EXPECT_EQ(StyleOf(window) & ~kSystemStyles, c.style);
        EXPECT_EQ(ExStyleOf(window) & ~kSystemExStyles, c.exStyle);
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
        EXPECT_EQ(rect.right - rect.left, 500);
        EXPECT_EQ(rect.bottom - rect.top, 300);
        EXPECT_EQ(frame->GetWindowText(), L"Noctis test");
        EXPECT_EQ(AppFrame::Wnd::FromHandlePermanent(window), frame.get());
        frame->DestroyWindow();
        EXPECT_FALSE(IsWindow(window));
    }
}

// The record names no class, so the choice is left to the framework, which has one class for plain
// frames and another for MDI frames.
TEST(Frame, RecordWithoutClassGetsTheFrameworksClass)
{
    TestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, L"plain", WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(AppFrameTest::ClassNameOf(frame.m_hWnd), L"AppFrame:Frame");
    TestMDIFrame mdi;
    ASSERT_TRUE(mdi.Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(AppFrameTest::ClassNameOf(mdi.m_hWnd), L"AppFrame:MDIFrame");
    frame.DestroyWindow();
    mdi.DestroyWindow();
}

// Follows one frame through creation, a refused close and an accepted one. The event list at the
// end holds "close" twice but "destroy" once, since the first WM_CLOSE stopped in the override.
TEST(Frame, CreateAndCloseReachTheOverridesAndCloseDestroys)
{
    TestFrame frame;
    frame.record.caption = L"caption from the record";
    frame.record.style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(frame.Create(nullptr, L"ignored"));
    ASSERT_EQ(frame.events.size(), 1u);
    EXPECT_EQ(frame.events[0], L"create caption from the record");

    frame.refuseClose = true;
    SendMessageW(frame.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame.m_hWnd));
    frame.refuseClose = false;
    // Copied because m_hWnd is null once the window is gone, while the checks below still need the
    // old handle value.
    const HWND window = frame.m_hWnd;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(frame.events, (std::vector<std::wstring>{L"create caption from the record", L"close", L"close", L"destroy"}));
    EXPECT_EQ(frame.postNcDestroyCalls, 1);
    EXPECT_EQ(frame.m_hWnd, nullptr);
    EXPECT_EQ(AppFrame::Wnd::FromHandlePermanent(window), nullptr);
    AppFrameTest::PumpPending(); // wx lets go of its frame object at idle time
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}

// Frames delete themselves after their window, also when it never came to be.
class CountedFrame : public FrameWnd
{
public:
    // The counter belongs to the test and must outlive the frame, whose destructor writes to it.
    explicit CountedFrame(int& deletions, bool fail) : m_deletions(deletions), m_fail(fail) {}
    ~CountedFrame() override { ++m_deletions; }
    int OnCreate(LPCREATESTRUCTW cs) override { return m_fail ? -1 : FrameWnd::OnCreate(cs); }

private:
    int& m_deletions;
    bool m_fail;
};

TEST(Frame, FailingCreationFailsCreateAndDeletesTheFrameOnce)
{
    int deletions = 0;
    // OnCreate answers -1, so a window existed for a moment and its end deletes the frame. The
    // temporary pointer is not kept, as it is dangling when Create returns.
    EXPECT_FALSE((new CountedFrame(deletions, true))->Create(nullptr, L"fails", WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(deletions, 1);
    // No class of this name is registered, so no window and no WM_NCDESTROY ever come; Create has
    // to see to the deletion itself.
    EXPECT_FALSE((new CountedFrame(deletions, false))->Create(L"NoSuchFrameClass", L"", WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(deletions, 2);
    auto* frame = new CountedFrame(deletions, false);
    ASSERT_TRUE(frame->Create(nullptr, L"works", WS_OVERLAPPEDWINDOW));
    // The frame deletes itself in this call. From here on only the counter may be read, not
    // `frame`.
    frame->DestroyWindow();
    EXPECT_EQ(deletions, 3);
    AppFrameTest::PumpPending();
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}

TEST(Frame, MainWindowIsPublishedAtOnceAndItsEndEndsTheLoop)
{
    AppFrame::WinApp app;
    auto* frame = new TestFrame;
    frame->record.style = WS_OVERLAPPEDWINDOW;
    // Set before the window exists: the application knows the object but has no handle to publish
    // until Create attaches one, which the next checks show.
    app.SetMainWnd(frame);
    EXPECT_EQ(app.MainWindow(), nullptr);
    ASSERT_TRUE(frame->Create(nullptr, nullptr));
    EXPECT_EQ(app.MainWindow(), frame->m_hWnd);
    EXPECT_EQ(AppFrame::ThreadMainWnd(), frame);
    // Both start with values that the other thread must overwrite: a handle of 1 where it should
    // read the window, and the frame where it should read null.
    HWND fromOther = reinterpret_cast<HWND>(1);
    AppFrame::Wnd* threadWndOfOther = frame;
    std::thread([&] {
        fromOther = app.MainWindow();
        threadWndOfOther = AppFrame::ThreadMainWnd();
    }).join();
    EXPECT_EQ(fromOther, frame->m_hWnd);
    EXPECT_EQ(threadWndOfOther, nullptr);

    frame->DestroyWindow();
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_EQ(app.MainWindow(), nullptr);
    MSG quit{};
    // The end of the main window posted the quit message with code 0. Removing it here also keeps
    // it away from the loops of later tests.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    // Deleted by hand, since Recording does not delete itself after its window.
    delete frame;
}

TEST(Frame, CallsSentFromAnotherThreadAreAnsweredOnTheGuiThread)
{
    TestFrame frame;
    frame.record.style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(frame.Create(nullptr, nullptr));
    // Atomic because this thread polls it while the sender runs. `answer` can be a plain variable:
    // it is read after join.
    std::atomic<bool> done{false};
    LRESULT answer = 0;
    const HWND window = frame.m_hWnd;
    std::thread sender([&] {
        answer = SendMessageW(window, 0x1400, 40, 2);
        done = true;
    });
    // SendMessageW blocks the sender until this thread fetches messages, so pumping must come
    // before join; the other way round both threads would wait for each other.
    EXPECT_TRUE(AppFrameTest::PumpUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(frame.callThread, GetCurrentThreadId());
    frame.DestroyWindow();
}

// A bar of the test: a plain child window at one edge.
class TestBar final : public AppFrame::ControlBar
{
public:
    // The window is a child of the frame and goes with it; the bar keeps the handle and does not
    // destroy it.
    TestBar(HWND parent, Edge edge, int thickness) : m_edge(edge), m_thickness(thickness)
    {
        m_window = AppFrameTest::MakePlainWindow(parent, WS_CHILD | WS_VISIBLE);
    }
    HWND GetBarWindow() const override { return m_window; }
    Edge GetBarEdge() const override { return m_edge; }
    // Keeps the length it was asked about, so that the test can check how much room the layout
    // offered; the member is mutable because this method is const.
    int CalcBarThickness(int length) const override
    {
        lastLength = length;
        return m_thickness;
    }

    mutable int lastLength = 0;

private:
    HWND m_window;
    Edge m_edge;
    int m_thickness;
};

RECT ChildRect(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // A RECT is two points in a row, so mapping 2 points from the screen turns both corners into
    // the parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Each visible bar takes its edge from the room the bars before it left, so the order of adding
// decides the corners. With a client area of 590 by 370, top gets {0,0,590,30}, left
// {0,30,50,370}, bottom {50,350,590,370} and the pane {50,30,590,350}.
TEST(Frame, LayoutPlacesVisibleBarsInOrderAndGivesTheRestToThePane)
{
    TestFrame frame;
    frame.record.style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(frame.Create(nullptr, nullptr));
    TestBar top(frame.m_hWnd, AppFrame::ControlBar::Edge::Top, 30);
    TestBar left(frame.m_hWnd, AppFrame::ControlBar::Edge::Left, 50);
    TestBar bottom(frame.m_hWnd, AppFrame::ControlBar::Edge::Bottom, 20);
    // If the layout counted this hidden bar, everything below the top one would move down by 99.
    TestBar hidden(frame.m_hWnd, AppFrame::ControlBar::Edge::Top, 99);
    ShowWindow(hidden.GetBarWindow(), SW_HIDE);
    const HWND pane = AppFrameTest::MakePlainWindow(frame.m_hWnd, WS_CHILD | WS_VISIBLE);
    // The frame knows its pane by this control id, not by a pointer.
    SetWindowLongPtrW(pane, GWLP_ID, AppFrame::kFirstPaneId);
    for (TestBar* bar : {&top, &hidden, &left, &bottom})
        frame.AddControlBar(bar);
    SetWindowPos(frame.m_hWnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOMOVE); // WM_SIZE lays it out

    RECT client{};
    // The expected rectangles start from the real client area, because the size of caption and
    // borders depends on the system.
    GetClientRect(frame.m_hWnd, &client);
    const int w = client.right, h = client.bottom;
    EXPECT_EQ(ChildRect(frame.m_hWnd, top.GetBarWindow()), (RECT{0, 0, w, 30}));
    EXPECT_EQ(top.lastLength, w);
    EXPECT_EQ(ChildRect(frame.m_hWnd, left.GetBarWindow()), (RECT{0, 30, 50, h}));
    EXPECT_EQ(left.lastLength, h - 30);
    EXPECT_EQ(ChildRect(frame.m_hWnd, bottom.GetBarWindow()), (RECT{50, h - 20, w, h}));
    EXPECT_EQ(ChildRect(frame.m_hWnd, pane), (RECT{50, 30, w, h - 20}));

    // Takes the bar out of the layout but leaves its window alone. After the new layout the pane's
    // left edge moves from 50 to 0, while top and bottom still hold their strips.
    frame.RemoveControlBar(&left);
    frame.RecalcLayout();
    EXPECT_EQ(ChildRect(frame.m_hWnd, pane), (RECT{0, 30, w, h - 20}));
    frame.DestroyWindow();
}

TEST(Frame, MessageStringsReachTheStatusBarAndIdleBringsBackTheTrackedOne)
{
    TestFrame frame;
    frame.record.style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(frame.Create(nullptr, nullptr));
    const HWND bar = AppFrameTest::MakePlainWindow(frame.m_hWnd, WS_CHILD | WS_VISIBLE);
    // A plain window serves as the status bar: the frame finds it by this id and sets its window
    // text.
    SetWindowLongPtrW(bar, GWLP_ID, AppFrame::kStatusBarId);
    auto text = [&] {
        wchar_t buffer[128] = {};
        GetWindowTextW(bar, buffer, 128);
        return std::wstring(buffer);
    };

    frame.OnIdleUpdateCmdUI(); // after creation the idle message is the tracked one
    EXPECT_EQ(text(), L"Ready");
    EXPECT_EQ(frame.m_nIDLastMessage, AppFrame::kIdleMessageId);

    // The answer is the id of the message shown before, here the idle one.
    EXPECT_EQ(SendMessageW(frame.m_hWnd, AppFrame::kSetMessageString, 100, 0), AppFrame::kIdleMessageId);
    EXPECT_EQ(text(), L"Prompt of command 100"); // the prompt, not the tip after the line break
    frame.SetMessageText(L"free text");
    EXPECT_EQ(text(), L"free text");
    // Free text comes from no string resource, so the last message id becomes 0.
    EXPECT_EQ(frame.m_nIDLastMessage, 0u);

    // Asks for the idle message again, but the flag in the next line holds it back: the first idle
    // call must leave the text, and the second, with the flag cleared, brings "Ready".
    frame.m_nIDTracking = AppFrame::kIdleMessageId;
    frame.m_bNoPopMessage = TRUE; // a menu's text stays while it is up
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(text(), L"free text");
    frame.m_bNoPopMessage = FALSE;
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(text(), L"Ready");
    frame.DestroyWindow();
}

// Gives each MDI test a fresh hidden frame with its client window, and checks after the test that
// nothing failed while they were taken down.
struct MDIFixture : testing::Test
{
    void SetUp() override
    {
        frame.record.className = ShellClass(L"HarborTestMDIHost");
        frame.record.style = WS_OVERLAPPEDWINDOW; // hidden: unmapping costs Wine seconds without a window manager
        frame.record.rect = RECT{0, 0, 640, 480};
        ASSERT_TRUE(frame.Create(nullptr, nullptr));
        ASSERT_NE(frame.m_hWndMDIClient, nullptr);
    }
    void TearDown() override
    {
        // The handle is null if creation failed in SetUp. Children held by a test's local pointers
        // are already deleted when this runs.
        if (frame.m_hWnd)
            frame.DestroyWindow();
        AppFrameTest::PumpPending();
        EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
    }

    std::unique_ptr<TestChild> MakeChild(const wchar_t* title)
    {
        auto child = std::make_unique<TestChild>();
        child->record.className = ShellClass(L"HarborTestChildFrame");
        child->record.caption = title;
        child->record.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions work only in functions
        // returning void. The caller gets the object even when its window could not be made.
        EXPECT_TRUE(child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  FrameWnd::rectDefault, &frame));
        return child;
    }

    TestMDIFrame frame;
};

TEST_F(MDIFixture, ClientIsThePaneAndChildrenAreMadeAsTheirRecordSays)
{
    EXPECT_EQ(GetDlgCtrlID(frame.m_hWndMDIClient), static_cast<int>(AppFrame::kFirstPaneId));
    // Compared without regard to case, as the system's spelling of the class name may differ.
    EXPECT_EQ(_wcsicmp(AppFrameTest::ClassNameOf(frame.m_hWndMDIClient).c_str(), L"MDIClient"), 0);
    RECT client{}, mdi{};
    GetClientRect(frame.m_hWnd, &client);
    mdi = ChildRect(frame.m_hWnd, frame.m_hWndMDIClient);
    // With no bars added, the pane takes the whole client area.
    EXPECT_EQ(mdi, client);
    EXPECT_EQ(GetMenu(frame.m_hWnd), nullptr); // no window menu anywhere

    auto child = MakeChild(L"Document A");
    // The window's parent is the MDI client, not the frame; GetMDIFrame below has to look one
    // level further up.
    EXPECT_EQ(GetParent(child->m_hWnd), frame.m_hWndMDIClient);
    EXPECT_EQ(AppFrameTest::ClassNameOf(child->m_hWnd), L"HarborTestChildFrame");
    EXPECT_EQ(child->GetWindowText(), L"Document A");
    EXPECT_EQ(child->GetMDIFrame(), &frame);
    EXPECT_EQ(child->events.front(), L"create Document A");
    // The record does not ask for this style: it marks a window that was made as an MDI child.
    EXPECT_TRUE(GetWindowLongPtrW(child->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

TEST_F(MDIFixture, ActivationReachesBothChildrenAndMDIGetActiveFollows)
{
    auto first = MakeChild(L"first");
    auto second = MakeChild(L"second");
    EXPECT_EQ(frame.MDIGetActive(), second.get());
    // Creating the children already sent activations; both lists are emptied so that the next
    // checks see one switch alone.
    first->activations.clear();
    second->activations.clear();

    frame.MDIActivate(first.get());
    EXPECT_EQ(frame.MDIGetActive(), first.get());
    // One switch sends one message to each child: true for the one that gains activation, false
    // for the one that loses it.
    EXPECT_EQ(first->activations, (std::vector<bool>{true}));
    EXPECT_EQ(second->activations, (std::vector<bool>{false}));
    EXPECT_EQ(frame.GetActiveFrame(), first.get());

    // A child that closes goes through the MDI client; the other one becomes active.
    SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
    // The test still owns the object, so it can be asked after its window has gone.
    EXPECT_EQ(first->m_hWnd, nullptr);
    EXPECT_EQ(first->postNcDestroyCalls, 1);
    EXPECT_EQ(frame.MDIGetActive(), second.get());
    second->MDIMaximize();
    BOOL maximized = FALSE;
    EXPECT_EQ(frame.MDIGetActive(&maximized), second.get());
    EXPECT_TRUE(maximized);
}

// Counts through the pointer passed in LPARAM; TRUE keeps the enumeration going to the last
// window.
BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// A child that refuses in OnCreate must vanish completely: Create fails, PostNcDestroy still runs
// once because a window had existed, no child is active, and the MDI client holds as many windows
// as before.
TEST_F(MDIFixture, FailingChildCreationLeavesNoWindow)
{
    int before = 0;
    EnumChildWindows(frame.m_hWndMDIClient, &CountWindow, reinterpret_cast<LPARAM>(&before));
    TestChild child;
    child.record.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    child.failCreate = true;
    EXPECT_FALSE(child.Create(nullptr, L"refused", WS_CHILD, FrameWnd::rectDefault, &frame));
    EXPECT_EQ(child.postNcDestroyCalls, 1);
    EXPECT_EQ(frame.MDIGetActive(), nullptr);
    int after = 0;
    EnumChildWindows(frame.m_hWndMDIClient, &CountWindow, reinterpret_cast<LPARAM>(&after));
    EXPECT_EQ(after, before);
}
} // namespace
