// The long-operation window against a test main window on the test's thread (the GUI thread):
// the sink's answers, the delay, what the dialog shows, changes from other threads, cancel, and
// releasing it from either thread at awkward moments.
#include "dialogs/LongOperationWindow.h"

#include "BusTestSupport.h"
#include "GuiTestSupport.h"

#include "bus/Framework.h"
#include "toolkit/MarqueeCtrl.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Harbor_Base::HB_LongOperation_Window;

namespace
{
// The banner size the layout test expects, in pixels: the client area is as wide as the banner,
// and the frame is higher by its height.
constexpr int kBannerWidth = 360, kBannerHeight = 48;

// Fills the parameters with defaults that suit most tests: no cancel procedure and no cancel text.
// The structure's order differs from the argument order here, with the delay last.
HBLongOperationParams Params(uint32_t mode, uint32_t delay, HB_HANDLER_INFO cancel = {0, 0},
                             void* argument = nullptr, const wchar_t* caption = L"Copying files",
                             const wchar_t* cancelText = nullptr)
{
    return HBLongOperationParams{mode, caption, cancelText, cancel, argument, delay};
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

// Collects windows of class #32770, the system's class for dialogs. Returning TRUE continues the
// enumeration, so several dialogs are found.
BOOL CALLBACK CollectDialog(HWND window, LPARAM context)
{
    if (AppFrameTest::ClassNameOf(window) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Lists the top-level dialogs of the calling thread, hidden ones included. It is meant for the GUI
// thread, where the tests expect the dialogs to live.
std::vector<HWND> DialogsOfThisThread()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Gives each test a main window of its own. As a member it is created before the test body and
// destroyed after TearDown, which still looks at it.
class LongOperation : public testing::Test
{
protected:
    static void SetUpTestSuite() { Harbor_Base::InstallLongOperationWindows(); }

    // Pending messages are served first, so that whatever they cause is seen by the checks. Every
    // test must therefore release its sinks and leave the main window enabled.
    void TearDown() override
    {
        AppFrameTest::PumpPending();
        EXPECT_TRUE(DialogsOfThisThread().empty()) << "no dialog outlives its window object";
        EXPECT_TRUE(IsWindowEnabled(main.Window()));
    }

    // Returns a sink with one reference that belongs to the test; the matching Release is expected
    // to answer 0.
    IHBLongOperationSink* Make()
    {
        IHBLongOperationSink* sink = nullptr;
        EXPECT_EQ(Harbor_Base::Framework().CreateLongOperation(&sink), HB_OK);
        return sink;
    }
    // The cast is unchecked. It holds because the installed factory makes HB_LongOperation_Window
    // objects.
    static HWND Shown(IHBLongOperationSink* sink) { return static_cast<HB_LongOperation_Window*>(sink)->ShownWindow(); }
    // Messages must be served while waiting: the show is sent to this thread, and a plain sleep
    // would hold it up.
    static bool WaitShown(IHBLongOperationSink* sink)
    {
        return AppFrameTest::PumpUntil([&] { return Shown(sink) != nullptr; });
    }
    static std::wstring Label(HWND dialog) { return TextOf(GetDlgItem(dialog, HB_LongOperation_Window::kTextId)); }
    static int Position(HWND dialog)
    {
        return static_cast<int>(SendMessageW(GetDlgItem(dialog, HB_LongOperation_Window::kProgressId), PBM_GETPOS, 0, 0));
    }
    // Goes through the permanent window map to the control's object. Without such an object, or
    // with one of another class, the answer is false.
    static bool Marquee(HWND dialog)
    {
        auto* bar = dynamic_cast<CXTPMarqueeCtrl*>(
            AppFrame::Wnd::FromHandlePermanent(GetDlgItem(dialog, HB_LongOperation_Window::kProgressId)));
        return bar && bar->IsMarquee();
    }

    BusTest::MainWindowHere main;
};

// Takes the factory away, checks that creation then reports HB_NOTIMPL and leaves the pointer
// null, and puts it back. The suite installs it only once, so without the second installation the
// following tests would get no sink.
TEST_F(LongOperation, TheFrameworkMakesThemOnceTheShellHasInstalledThem)
{
    Harbor_Base::HB_Framework::SetLongOperationWindows(nullptr);
    IHBLongOperationSink* sink = nullptr;
    EXPECT_EQ(Harbor_Base::Framework().CreateLongOperation(&sink), HB_NOTIMPL);
    EXPECT_EQ(sink, nullptr);
    Harbor_Base::InstallLongOperationWindows();
    EXPECT_EQ(Harbor_Base::Framework().CreateLongOperation(nullptr), HB_INVALID);
    sink = Make();
    ASSERT_NE(sink, nullptr);
    // A new sink holds one reference, so the counts run 2, 1, 0.
    EXPECT_EQ(sink->AddRef(), 2u);
    EXPECT_EQ(sink->Release(), 1u);
    EXPECT_EQ(sink->Release(), 0u);
}

// Separates two kinds of failure: HB_INVALID for a value that is wrong at any time, HB_REFUSED for
// a call that does not fit the present state.
TEST_F(LongOperation, TheSinkAnswersByItsRules)
{
    IHBLongOperationSink* sink = Make();
    ASSERT_NE(sink, nullptr);
    // Rejected starts must not use up the single start allowed, since a valid one has to succeed
    // at the end of the test.
    const HBLongOperationParams badModes[] = {Params(0, 0), Params(3, 0)};
    EXPECT_EQ(sink->Start(nullptr), HB_INVALID);
    for (const auto& params : badModes)
        EXPECT_EQ(sink->Start(&params), HB_INVALID);
    struct Step
    {
        const char* name;
        HBSTATUS (*call)(IHBLongOperationSink*);
        HBSTATUS answer;
    };
    // The steps share one sink and build on each other. It begins in marquee mode, where 10
    // percent is refused; after the change to mode 2, 50 is accepted and 101 is invalid.
    const Step steps[] = {
        {"percent in marquee mode", [](IHBLongOperationSink* s) { return s->SetPercent(10); }, HB_REFUSED},
        {"mode 0", [](IHBLongOperationSink* s) { return s->SetMode(0); }, HB_INVALID},
        {"mode 3", [](IHBLongOperationSink* s) { return s->SetMode(3); }, HB_INVALID},
        {"mode 1 again", [](IHBLongOperationSink* s) { return s->SetMode(1); }, HB_OK},
        {"percentage mode", [](IHBLongOperationSink* s) { return s->SetMode(2); }, HB_OK},
        {"above 100", [](IHBLongOperationSink* s) { return s->SetPercent(101); }, HB_INVALID},
        {"50", [](IHBLongOperationSink* s) { return s->SetPercent(50); }, HB_OK},
        {"50 again", [](IHBLongOperationSink* s) { return s->SetPercent(50); }, HB_OK},
        {"a null text", [](IHBLongOperationSink* s) { return s->SetText(nullptr); }, HB_OK},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(sink), step.answer) << step.name;
    // The delay of a minute keeps the dialog from appearing before the release.
    const HBLongOperationParams params = Params(HB_LONGOP_PERCENT, 60000);
    EXPECT_EQ(sink->Start(&params), HB_OK);
    EXPECT_EQ(sink->Start(&params), HB_REFUSED) << "once per window";
    EXPECT_EQ(sink->Release(), 0u);
}

// Watches for 700 ms, then releases. This needs a default delay longer than that; if kDefaultDelay
// is shortened, the time here has to shrink with it.
TEST_F(LongOperation, ReleasedBeforeItsDelayItIsNeverShownAndNothingIsDisabled)
{
    IHBLongOperationSink* sink = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, HB_LongOperation_Window::kDefaultDelay);
    ASSERT_EQ(sink->Start(&params), HB_OK);
    bool seen = false;
    AppFrameTest::PumpUntil(
        [&] {
            // The flag keeps its value once set, so a dialog that only flashes up is noticed too.
            // Returning false makes the pump run for the whole time.
            seen = seen || !DialogsOfThisThread().empty() || !IsWindowEnabled(main.Window());
            return false;
        },
        std::chrono::milliseconds(700));
    EXPECT_EQ(sink->Release(), 0u);
    EXPECT_FALSE(seen);
}

// Text, mode and percent are set before Start and must survive it. Null caption and cancel text
// are replaced by defaults, and a missing cancel procedure leaves the button disabled.
TEST_F(LongOperation, ShownAfterItsDelayWithWhatWasSetBefore)
{
    IHBLongOperationSink* sink = Make();
    EXPECT_EQ(sink->SetText(L"Copying"), HB_OK);
    EXPECT_EQ(sink->SetMode(HB_LONGOP_PERCENT), HB_OK);
    EXPECT_EQ(sink->SetPercent(50), HB_OK);
    // No caption, no cancel text, no cancel procedure.
    const HBLongOperationParams params{HB_LONGOP_PERCENT, nullptr, nullptr, {0, 0}, nullptr, 0};
    ASSERT_EQ(sink->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(sink));
    const HWND dialog = Shown(sink);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowEnabled(main.Window())) << "the main window is disabled while it shows";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main.Window());
    EXPECT_EQ(TextOf(dialog), L"Time-consuming operation is in progress...");
    EXPECT_EQ(Label(dialog), L"Copying (50%)");
    EXPECT_EQ(Position(dialog), 50);
    EXPECT_FALSE(Marquee(dialog));
    const HWND cancel = GetDlgItem(dialog, HB_LongOperation_Window::kCancelId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(IsWindowEnabled(cancel)) << "no cancel procedure";
    EXPECT_EQ(TextOf(cancel), L"&Cancel");

    // As wide as the banner, which stands between the caption and the client area.
    RECT client{}, window{};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    EXPECT_EQ(client.right, kBannerWidth);
    // Adjusting an empty rectangle yields the size of an ordinary frame for these styles. What the
    // window has beyond client area and frame must be the banner.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    EXPECT_EQ((window.bottom - window.top) - client.bottom - (frame.bottom - frame.top), kBannerHeight);
    // The text and the bar keep the same margin on both sides.
    for (int id : {HB_LongOperation_Window::kTextId, HB_LongOperation_Window::kProgressId})
    {
        RECT rect{};
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        // In client coordinates the left edge is the left margin itself, so it can be compared
        // directly with the space remaining on the right.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(client.right - rect.right, rect.left) << id;
    }

    // Back to the marquee: the percent goes, the plain text shows.
    EXPECT_EQ(sink->SetMode(HB_LONGOP_MARQUEE), HB_OK);
    EXPECT_EQ(Label(dialog), L"Copying");
    EXPECT_TRUE(Marquee(dialog));
    EXPECT_EQ(sink->SetPercent(30), HB_REFUSED);
    // Returning to percentage mode starts from 0: neither the earlier 50 nor the refused 30 comes
    // back.
    EXPECT_EQ(sink->SetMode(HB_LONGOP_PERCENT), HB_OK);
    EXPECT_EQ(Label(dialog), L"Copying (0%)");
    EXPECT_FALSE(Marquee(dialog));
    // An invalid percent must leave the label as it was.
    EXPECT_EQ(sink->SetPercent(101), HB_INVALID);
    EXPECT_EQ(Label(dialog), L"Copying (0%)");

    // Nothing is pumped between the release and the checks, so on the GUI thread Release itself
    // has to destroy the dialog and enable the main window.
    EXPECT_EQ(sink->Release(), 0u);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(main.Window()));
}

// Two hundred calls arrive while the GUI thread is blocked in join. A setter that waited for the
// dialog would deadlock here.
TEST_F(LongOperation, ChangesFromAnotherThreadReachTheDialogWithoutWaitingForIt)
{
    IHBLongOperationSink* sink = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_PERCENT, 0);
    ASSERT_EQ(sink->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(sink));
    const HWND dialog = Shown(sink);
    // The GUI thread serves nothing while the other thread works: its calls must not wait for it.
    std::thread worker([sink] {
        for (uint32_t percent = 1; percent <= 100; ++percent)
        {
            sink->SetText(L"Step");
            sink->SetPercent(percent);
        }
    });
    worker.join();
    // Only the final state is checked; the percents in between may be skipped.
    EXPECT_TRUE(AppFrameTest::PumpUntil([&] { return Label(dialog) == L"Step (100%)"; }));
    EXPECT_EQ(Position(dialog), 100);
    EXPECT_EQ(sink->Release(), 0u);
}

TEST_F(LongOperation, ReleasedOnTheGuiThreadWhileItsThreadSendsTheShow)
{
    IHBLongOperationSink* sink = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, 0);
    ASSERT_EQ(sink->Start(&params), HB_OK);
    // Without serving its messages the GUI thread lets the window's thread get stuck in sending
    // the show; the release must serve that call (which then shows nothing) and not wait for ever.
    Sleep(400);
    EXPECT_EQ(sink->Release(), 0u);
    // Checked without pumping, right after the release, to catch a dialog that the served call had
    // still created.
    EXPECT_TRUE(DialogsOfThisThread().empty());
}

// Only the thread that created a window can destroy it, so a release elsewhere depends on the GUI
// thread serving messages.
TEST_F(LongOperation, ReleasedFromAnotherThreadWhileShown)
{
    IHBLongOperationSink* sink = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, 0);
    ASSERT_EQ(sink->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(sink));
    const HWND dialog = Shown(sink);
    std::atomic<bool> released{false};
    std::thread module([&] {
        sink->Release();
        released = true;
    });
    // The pump has to come before join: joining first would block the GUI thread while the release
    // may need it.
    EXPECT_TRUE(AppFrameTest::PumpUntil([&] { return released.load(); }));
    module.join();
    EXPECT_FALSE(IsWindow(dialog));
}

// Follows a click from the button to the module: procedure number, argument and thread must be
// right, and the dialog stays until the sink is released.
TEST_F(LongOperation, CancelCallsTheModuleOnTheGuiThreadAndTheDialogStays)
{
    BusTest::RecordingHandler handler;
    int marker = 0;
    IHBLongOperationSink* sink = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, 0, handler.Address(7), &marker, L"Copy", L"Stop");
    ASSERT_EQ(sink->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(sink));
    const HWND dialog = Shown(sink);
    const HWND cancel = GetDlgItem(dialog, HB_LongOperation_Window::kCancelId);
    EXPECT_EQ(TextOf(cancel), L"Stop");
    EXPECT_TRUE(IsWindowEnabled(cancel));
    // The click is sent, not posted, so the call has been recorded when this returns.
    SendMessageW(cancel, BM_CLICK, 0, 0);
    auto calls = handler.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].procId, 7u);
    EXPECT_EQ(calls[0].argument, &marker);
    EXPECT_EQ(calls[0].thread, GetCurrentThreadId());
    EXPECT_FALSE(IsWindowEnabled(cancel));
    EXPECT_TRUE(IsWindow(dialog)) << "the module ends the operation when it is ready";
    // Escape, as the dialog takes it from the message loop, reaches the cancel too.
    MSG escape{dialog, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    // The button is disabled after the first click, yet Escape still makes a second call. The
    // message is handed over directly instead of going through a message loop.
    EXPECT_TRUE(AppFrame::Wnd::FromHandlePermanent(dialog)->PreTranslateMessage(&escape));
    EXPECT_EQ(handler.Calls().size(), 2u);
    EXPECT_EQ(sink->Release(), 0u);
}

// The sink is released from inside its own cancel procedure. The dialog must outlive that call and
// be gone once the click has returned.
TEST_F(LongOperation, ACancelProcedureThatDropsTheLastReferenceLeavesNothingBehind)
{
    BusTest::RecordingHandler handler;
    IHBLongOperationSink* sink = Make();
    HWND dialog = nullptr;
    bool dialogDuringTheCall = false;
    handler.OnCall(8, [&](void*) {
        sink->Release();
        // The window waits until the call that released it has returned.
        dialogDuringTheCall = IsWindow(dialog) && IsWindowVisible(dialog);
        return HB_OK;
    });
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, 0, handler.Address(8));
    ASSERT_EQ(sink->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(sink));
    // The handler reads this variable by reference, so it has to be set before the click.
    dialog = Shown(sink);
    SendMessageW(GetDlgItem(dialog, HB_LongOperation_Window::kCancelId), BM_CLICK, 0, 0);
    EXPECT_EQ(handler.Calls().size(), 1u);
    EXPECT_TRUE(dialogDuringTheCall);
    EXPECT_FALSE(IsWindow(dialog));
}

// Two windows overlap, and the main window may be enabled only when the last one goes. A main
// window that was already disabled must be left that way.
TEST_F(LongOperation, TheMainWindowIsEnabledAgainOnlyByTheWindowsThatDisabledIt)
{
    IHBLongOperationSink* first = Make();
    IHBLongOperationSink* second = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, 0);
    ASSERT_EQ(first->Start(&params), HB_OK);
    ASSERT_EQ(second->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(first));
    ASSERT_TRUE(WaitShown(second));
    EXPECT_FALSE(IsWindowEnabled(main.Window()));
    first->Release();
    EXPECT_FALSE(IsWindowEnabled(main.Window())) << "the second window still shows";
    second->Release();
    EXPECT_TRUE(IsWindowEnabled(main.Window()));

    // Disabled by someone else before (a modal dialog): it stays disabled.
    EnableWindow(main.Window(), FALSE);
    IHBLongOperationSink* third = Make();
    ASSERT_EQ(third->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(third));
    third->Release();
    EXPECT_FALSE(IsWindowEnabled(main.Window()));
    // TearDown expects an enabled main window, so the test undoes its own change.
    EnableWindow(main.Window(), TRUE);
}

// CloseAll takes the dialog away while the sink still holds its reference. The object stays
// usable: it reports no shown window and can be released later.
TEST_F(LongOperation, ClosedAllAtOnceNoReleaseNeedsTheGuiThreadAnyMore)
{
    IHBLongOperationSink* sink = Make();
    const HBLongOperationParams params = Params(HB_LONGOP_MARQUEE, 0);
    ASSERT_EQ(sink->Start(&params), HB_OK);
    ASSERT_TRUE(WaitShown(sink));
    const HWND dialog = Shown(sink);
    HB_LongOperation_Window::CloseAll();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Shown(sink), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main.Window()));
    // Released from a thread that the GUI thread waits for without serving anything.
    std::thread module([sink] { sink->Release(); });
    // If the release still needed the GUI thread, this join would never return.
    module.join();
}
} // namespace
