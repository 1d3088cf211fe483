// The application's life: the message loop, its end and exit result, idle time, RunApplication.
#include "GuiTestSupport.h"

#include "appframe/CmdUI.h"
#include "appframe/FrameWnd.h"
#include "appframe/WinApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using AppFrame::FrameWnd;
using AppFrame::WinApp;

struct LoopTest : testing::Test
{
    void SetUp() override { Drain(); }
    void TearDown() override { Drain(); }
    // Throws queued messages away without dispatching them. This includes WM_QUIT, which would
    // otherwise end the loop of the next test at once.
    static void Drain()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }
};

// Counts a posted message when it is dispatched.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window's user data must already point to a live int when WM_APP arrives.
    if (message == WM_APP)
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefWindowProcW(window, message, wParam, lParam);
}

// The message is queued before Run starts, so a count of 1 shows that the loop empties the queue
// before it gives up for lack of a main window.
TEST_F(LoopTest, WithoutMainWindowTheLoopEndsAtOnceAfterWhatWasPosted)
{
    WinApp app;
    int dispatched = 0;
    const HWND window = AppFrameTest::MakePlainWindow();
    // The counter is stored before the procedure is swapped, so the procedure finds a valid
    // pointer from its first message on.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&dispatched));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(app.ExitInstance(), 0);
    DestroyWindow(window);
}

// Ends the loop from its first idle time, with a code.
class QuittingSource final : public AppFrame::CommandUpdateSource
{
public:
    void UpdateCommands(FrameWnd&, BOOL) override
    {
        ++rounds;
        // The quit message ends the loop before another idle time, which is why the test expects
        // exactly one round.
        PostQuitMessage(7);
    }
    int rounds = 0;
};

class KeptFrame final : public FrameWnd
{
public:
    // Empty because the frame lives on the test's stack; the self-deletion of the base class would
    // free memory that was not allocated with new.
    void PostNcDestroy() override {}
};

TEST_F(LoopTest, LoopRunsIdleUpdatesAndEndsWithTheQuitCode)
{
    WinApp app;
    KeptFrame frame;
    app.SetMainWnd(&frame);
    ASSERT_TRUE(frame.Create(nullptr, L"main", WS_OVERLAPPEDWINDOW));
    QuittingSource source;
    frame.AddUpdateSource(&source);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(source.rounds, 1);
    // The code from PostQuitMessage outlasts Run: 7 comes back from the loop and again from
    // ExitInstance.
    EXPECT_EQ(app.ExitInstance(), 7);
    // The source must leave the frame before it goes out of scope, which happens before the
    // frame's own end because it was declared later.
    frame.RemoveUpdateSource(&source);
    frame.DestroyWindow();
    app.SetMainWnd(nullptr);
}

// The close is only posted, so the window is destroyed inside Run. After that the frame object is
// gone, and the application must have forgotten its pointer to it.
TEST_F(LoopTest, ClosingTheMainWindowEndsTheLoop)
{
    WinApp app;
    auto* frame = new FrameWnd; // deletes itself after its window
    app.SetMainWnd(frame);
    ASSERT_TRUE(frame->Create(nullptr, L"main", WS_OVERLAPPEDWINDOW));
    PostMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.GetMainWnd(), nullptr);
}

// The program's life through RunApplication.
class LifeApp final : public WinApp
{
public:
    BOOL InitInstance() override
    {
        // The order of these entries is what the test compares, so each override records itself
        // before doing anything else.
        calls.push_back("init");
        if (makeWindow)
        {
            auto* frame = new FrameWnd;
            SetMainWnd(frame);
            frame->Create(nullptr, L"main", WS_OVERLAPPEDWINDOW);
            // Kept as a raw handle because the frame object may be deleted before the test looks
            // at it.
            window = frame->m_hWnd;
        }
        return answer;
    }
    int Run() override
    {
        calls.push_back("run");
        return WinApp::Run();
    }
    int ExitInstance() override
    {
        calls.push_back("exit");
        // Taken at the time of the call, to show whether the main window was already gone when
        // ExitInstance ran.
        mainWindowAtExit = GetMainWnd();
        // The added 30 marks the result as coming from here: a loop code of 0 becomes 30, so a
        // caller that passed on Run's result would answer 0.
        return WinApp::ExitInstance() + 30;
    }

    BOOL answer = TRUE;
    bool makeWindow = false;
    HWND window = nullptr;
    AppFrame::Wnd* mainWindowAtExit = nullptr;
    std::vector<std::string> calls;
};

TEST_F(LoopTest, RunApplicationCallsExitInstanceAlwaysAndAnswersItsCode)
{
    {
        LifeApp app; // help box: TRUE without a main window
        EXPECT_EQ(AppFrame::RunApplication(app), 30);
        EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "run", "exit"}));
    }
    {
        // With FALSE from InitInstance the loop is skipped, but the window is still destroyed
        // before ExitInstance, which then reports 0 + 30.
        LifeApp app; // start-up failed after the main window was made
        app.answer = FALSE;
        app.makeWindow = true;
        EXPECT_EQ(AppFrame::RunApplication(app), 30);
        EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "exit"}));
        EXPECT_FALSE(IsWindow(app.window));
        EXPECT_EQ(app.mainWindowAtExit, nullptr);
    }
}
} // namespace
