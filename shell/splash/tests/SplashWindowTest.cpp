/*
 * Checks the splash on real Win32 windows, from construction through Create and the stage and
 * action calls to its destruction. The tests take their settings from Splash() and their resources
 * and clock from Environment(), then compare what the object reports with what Windows says about
 * the handle. The fake clock records waits instead of sleeping, and the probes make message
 * dispatch and self-deletion visible. All windows share the thread's message queue, so the fixture
 * empties it before and after each test.
 */
#include "splash/SplashWindow.h"

#include "strings/StringTable.h"

#include "SinkFromC.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Harbor_Base::HB_SplashWindow;
using Harbor_Base::SplashClock;
using Harbor_Base::SplashEnvironment;

namespace
{
// Resources of this test program (pictures.rc).
constexpr std::uint32_t kAlphaPicture = 501;  // 64 x 48, colour (200, 100, 50), alpha 128
// The placement test expects the window to have exactly this size, so it must change together with
// the picture.
constexpr SIZE kPictureSize{64, 48};

// A clock that moves only when told to: Wait notes the request and jumps ahead by it, so a wait of
// 2000 at 1000 leaves the time at 3000 at once. The fields are mutable because the interface's
// methods are const.
class FakeClock final : public SplashClock
{
public:
    DWORD Now() const override { return now; }
    void Wait(DWORD milliseconds) const override
    {
        waits.push_back(milliseconds);
        now += milliseconds;
    }

    mutable DWORD now = 1000;
    mutable std::vector<DWORD> waits;
};

HB_TextBox Box(RECT rect)
{
    HB_TextBox box;
    box.Rect = rect;
    // A negative height asks for the height of the characters rather than of the whole cell; 9 is
    // also the height of the boxes Splash() makes.
    box.Font.font.lfHeight = -9;
    return box;
}

// The default centre (-1, -1) leaves the placing to the window, which then takes the middle of the
// screen, and the default delay of 0 means no wait on destruction. Both boxes lie inside the 64 x
// 48 picture.
HB_SplashSettings Splash(std::uint32_t resource, POINT centre = {-1, -1}, std::uint32_t delay = 0)
{
    HB_SplashSettings splash;
    splash.id = L"App.Load";
    splash.resource = resource;
    splash.imageType = SplashImageType::PNG;
    splash.delay = delay;
    splash.CenterPoint = centre;
    splash.StageBox = Box({2, 28, 62, 37});
    splash.ActionBox = Box({2, 38, 62, 47});
    return splash;
}

// Counts the messages WM_APP it receives; also serves as an owner window.
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The user data is still null while the window is being created, so the pointer is followed
    // for WM_APP alone, which the tests post later.
    if (message == WM_APP)
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefWindowProcW(window, message, wParam, lParam);
}

class ProbeWindow
{
public:
    ProbeWindow()
    {
        // A class name can be registered once per module, so the static runs this for the first
        // probe and later probes reuse the class.
        static const ATOM atom = [] {
            WNDCLASSW probe{};
            probe.lpfnWndProc = ProbeProc;
            probe.hInstance = GetModuleHandleW(nullptr);
            probe.lpszClassName = L"SplashTestProbe";
            return RegisterClassW(&probe);
        }();
        (void)atom;
        handle = CreateWindowExW(0, L"SplashTestProbe", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));
    }
    ~ProbeWindow()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
    }
    // The window keeps the address of this object's counter, and a copy would destroy the same
    // handle, so a probe stays where it was made.
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    HWND handle = nullptr;
    int received = 0;
};

// A splash that tells when it is deleted.
class ProbeSplash final : public HB_SplashWindow
{
public:
    ProbeSplash(HB_SplashSettings& settings, SplashEnvironment environment, bool& deleted)
        : HB_SplashWindow(settings, std::move(environment)), m_deleted(deleted)
    {
        m_deleted = false;
    }
    // The base destructor is virtual, so this one also runs when the splash deletes itself through
    // its base class. The flag belongs to the test and must outlive the object.
    ~ProbeSplash() override { m_deleted = true; }

private:
    bool& m_deleted;
};

void DrainMessages()
{
    MSG message;
    // A quit message is taken out but goes to no window, so one left behind by a test cannot end
    // up in the next.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT)
            DispatchMessageW(&message);
}

class SplashWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { DrainMessages(); }
    void TearDown() override { DrainMessages(); }

    // This program's resources, and the test's clock.
    SplashEnvironment Environment()
    {
        SplashEnvironment environment;
        environment.picture.resources = GetModuleHandleW(nullptr);
        // The windows read the fixture's own clock through this address, so a test can move the
        // time after Create.
        environment.clock = &clock;
        return environment;
    }

    FakeClock clock;
};
} // namespace

TEST_F(SplashWindowTest, ConstructionGivesTheKnownLabelsTheirTextsAndCopiesTheBoxes)
{
    HB_StringTable::Instance().SetString(L"SplashTest.Known", L"Known text");
    HB_SplashSettings splash = Splash(kAlphaPicture);
    HB_Label known, unknown, noId;
    known.id = L"SplashTest.Known";
    unknown.id = L"SplashTest.Unknown";
    splash.labels = {known, unknown, noId};
    splash.StageBox.id = L"stage";
    splash.StageBox.align = TextBoxAlign::Right;
    splash.StageBox.Font.color = RGB(1, 2, 3);

    HB_SplashWindow window(splash, Environment());
    // The text is written back into the caller's settings during construction, before any window
    // exists. An unknown id or an empty one is no error; the label just stays without text.
    EXPECT_TRUE(splash.labels[0].HasText);
    EXPECT_EQ(splash.labels[0].Text, L"Known text");
    EXPECT_FALSE(splash.labels[1].HasText);
    EXPECT_FALSE(splash.labels[2].HasText);
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(window.StageText().empty());
    EXPECT_TRUE(window.ActionText().empty());

    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.SetStage(L"stage text"), 0u);
    EXPECT_EQ(window.StageText(), L"stage text");
}

TEST_F(SplashWindowTest, IsALayeredTopMostToolWindowOfItsOwnClass)
{
    HB_SplashSettings splash = Splash(kAlphaPicture);
    HB_SplashWindow window(splash, Environment());
    ASSERT_TRUE(window.Create());
    HWND handle = window.GetSafeHwnd();
    ASSERT_NE(handle, nullptr);

    wchar_t className[64] = {};
    GetClassNameW(handle, className, 64);
    EXPECT_STREQ(className, L"SplashWindow32");
    EXPECT_EQ(GetClassLongPtrW(handle, GCL_STYLE), static_cast<ULONG_PTR>(CS_VREDRAW | CS_HREDRAW));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(handle, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(GetClassLongPtrW(handle, GCLP_HBRBACKGROUND), 0u);
    EXPECT_EQ(GetClassLongPtrW(handle, GCLP_HICON), 0u);

    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE));
    // 0x80088 is layered (0x80000), tool window (0x80) and topmost (0x8).
    EXPECT_EQ(exStyle & 0x80088u, 0x80088u);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
    // 0x90000000 is popup (0x80000000) and visible (0x10000000), so Create alone already shows the
    // splash.
    EXPECT_EQ(style & 0x90000000u, 0x90000000u);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_CHILD), 0u);
    EXPECT_EQ(GetWindowTextLengthW(handle), 0);
    EXPECT_EQ(GetWindow(handle, GW_OWNER), nullptr);
    EXPECT_FALSE(window.IsOwned());
}

TEST_F(SplashWindowTest, StandsCentredOnTheScreenUnlessItsCentrePointIsPositive)
{
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const POINT centred{(screen.cx - kPictureSize.cx) / 2, (screen.cy - kPictureSize.cy) / 2};
    // One coordinate that is not positive is enough to centre the splash on both axes, as (0, 500)
    // shows. Otherwise the point is the middle of the picture: (300, 200) less half of 64 x 48
    // puts the corner at (268, 176).
    const struct
    {
        POINT centre;
        POINT expected;
    } cases[] = {
        {{-1, -1}, centred},
        {{0, 500}, centred},
        {{300, 200}, {300 - 32, 200 - 24}},
    };
    for (const auto& c : cases)
    {
        HB_SplashSettings splash = Splash(kAlphaPicture, c.centre);
        HB_SplashWindow window(splash, Environment());
        ASSERT_TRUE(window.Create());
        EXPECT_EQ(window.Position().x, c.expected.x) << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(window.Position().y, c.expected.y) << c.centre.x << "," << c.centre.y;
        RECT placed{};
        GetWindowRect(window.GetSafeHwnd(), &placed);
        EXPECT_EQ(placed.left, c.expected.x);
        EXPECT_EQ(placed.top, c.expected.y);
        EXPECT_EQ(placed.right - placed.left, kPictureSize.cx);
        EXPECT_EQ(placed.bottom - placed.top, kPictureSize.cy);
    }
}

TEST_F(SplashWindowTest, WithoutAPictureFailsToShowButTheSinkStillAnswers)
{
    // The first case names a resource that exists, so only the image type can make it fail.
    const struct
    {
        const char* what;
        std::uint32_t resource;
        SplashImageType type;
    } cases[] = {
        {"GIF", kAlphaPicture, SplashImageType::GIF},
        {"no such resource", 999, SplashImageType::PNG},
    };
    for (const auto& c : cases)
    {
        // The delay of 3000 would show up as a recorded wait if a splash that never appeared
        // counted as shown.
        HB_SplashSettings splash = Splash(c.resource, {-1, -1}, 3000);
        splash.imageType = c.type;
        HB_SplashWindow window(splash, Environment());
        EXPECT_FALSE(window.Create()) << c.what;
        EXPECT_EQ(window.GetSafeHwnd(), nullptr) << c.what;
        EXPECT_EQ(window.SetStage(L"stage"), 0u) << c.what;
        EXPECT_EQ(window.SetAction(L"action"), 0u) << c.what;
        EXPECT_EQ(window.StageText(), L"stage");
        window.DestroyWindow();
        EXPECT_TRUE(clock.waits.empty()) << c.what << ": never shown, so nothing to wait for";
    }
}

TEST_F(SplashWindowTest, StaysItsLeastDisplayTimeWhenDestroyed)
{
    // The wait is what remains of the delay: 3000 - 1000 = 2000. Once the delay is reached or
    // passed there is no wait at all, so 3000 - 4500 must not wrap round in unsigned arithmetic.
    const struct
    {
        std::uint32_t delay;
        DWORD shownFor;
        std::vector<DWORD> waits;
    } cases[] = {
        {3000, 1000, {2000}}, // a start-up of one second: two seconds more
        {3000, 3000, {}},
        {3000, 4500, {}},
        {0, 0, {}},
    };
    for (const auto& c : cases)
    {
        // Only the log is cleared; the time runs on from case to case (1000 + 1000 + 2000 = 4000
        // after the first), so the splash has to measure from its own showing.
        clock.waits.clear();
        HB_SplashSettings splash = Splash(kAlphaPicture, {-1, -1}, c.delay);
        HB_SplashWindow window(splash, Environment());
        ASSERT_TRUE(window.Create());
        clock.now += c.shownFor;
        EXPECT_TRUE(window.DestroyWindow());
        EXPECT_EQ(clock.waits, c.waits) << c.delay << " " << c.shownFor;
        EXPECT_EQ(window.GetSafeHwnd(), nullptr);
    }
}

TEST_F(SplashWindowTest, SinkRefusesNullTextsAndServesOneWaitingMessage)
{
    HB_SplashSettings splash = Splash(kAlphaPicture);
    HB_SplashWindow window(splash, Environment());
    ASSERT_TRUE(window.Create());
    IHBNotificationSink& sink = window;

    // 8 is the answer to a null text, which leaves the stored text as it was; an empty string is
    // valid and clears it, as the end of this test shows.
    EXPECT_EQ(sink.SetStage(nullptr), 8u);
    EXPECT_EQ(sink.SetAction(nullptr), 8u);
    EXPECT_TRUE(window.StageText().empty());
    EXPECT_TRUE(window.ActionText().empty());

    DrainMessages();
    ProbeWindow probe;
    // Three messages are waiting and each accepted call dispatches one of them, so the count goes
    // 1, 2, 3. A sink that emptied the queue would reach 3 on the first call.
    for (int i = 0; i < 3; ++i)
        PostMessageW(probe.handle, WM_APP, 0, 0);
    EXPECT_EQ(sink.SetStage(L"Loading"), 0u);
    EXPECT_EQ(probe.received, 1);
    EXPECT_EQ(sink.SetAction(L"module.hbm"), 0u);
    EXPECT_EQ(probe.received, 2);
    EXPECT_EQ(window.StageText(), L"Loading");
    EXPECT_EQ(window.ActionText(), L"module.hbm");
    EXPECT_EQ(sink.SetAction(L""), 0u);
    EXPECT_EQ(probe.received, 3);
    EXPECT_TRUE(window.ActionText().empty());
}

TEST_F(SplashWindowTest, SinkKeepsAQuitMessageForTheCallersLoop)
{
    HB_SplashSettings splash = Splash(kAlphaPicture);
    HB_SplashWindow window(splash, Environment());
    ASSERT_TRUE(window.Create());
    DrainMessages();

    // Both sink calls look at the queue while the quit is pending; it must come out afterwards
    // with its exit code 7 intact.
    PostQuitMessage(7);
    EXPECT_EQ(window.SetStage(L"one"), 0u);
    EXPECT_EQ(window.SetAction(L"two"), 0u);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    // Filtered to WM_QUIT alone: the quit must be there once, not once for each sink call.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(SplashWindowTest, OwnedSplashDisablesItsOwnerWhileShownAndDeletesItselfWhenItGoes)
{
    using Close = void (*)(HB_SplashWindow& splash, std::unique_ptr<ProbeWindow>& owner);
    const struct
    {
        const char* how;
        Close close;
    } cases[] = {
        {"DestroyWindow", [](HB_SplashWindow& splash, std::unique_ptr<ProbeWindow>&) { splash.DestroyWindow(); }},
        {"a click", [](HB_SplashWindow& splash, std::unique_ptr<ProbeWindow>&) {
             // SendMessageW returns only after the window has handled the click, so the deletion
             // can be checked straight away.
             SendMessageW(splash.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         }},
        {"its owner destroyed", [](HB_SplashWindow&, std::unique_ptr<ProbeWindow>& owner) { owner.reset(); }},
    };
    for (const auto& c : cases)
    {
        auto owner = std::make_unique<ProbeWindow>();
        HB_SplashSettings splash = Splash(kAlphaPicture);
        bool deleted = false;
        // Made with plain new because an owned splash deletes itself; a smart pointer or a local
        // object would delete it a second time.
        auto* window = new ProbeSplash(splash, Environment(), deleted);
        ASSERT_TRUE(window->Create(owner->handle)) << c.how;
        EXPECT_TRUE(window->IsOwned());
        EXPECT_FALSE(IsWindowEnabled(owner->handle)) << c.how;
        // Kept in a local because window dangles once close returns; from there on only the handle
        // and the flag may be used.
        HWND handle = window->GetSafeHwnd();
        EXPECT_EQ(GetWindow(handle, GW_OWNER), owner->handle);

        c.close(*window, owner);
        EXPECT_TRUE(deleted) << c.how;
        EXPECT_FALSE(IsWindow(handle)) << c.how;
        // Empty in the last case, where destroying the owner also destroys the windows it owns.
        if (owner)
        {
            EXPECT_TRUE(IsWindowEnabled(owner->handle)) << c.how;
        }
    }
}

TEST_F(SplashWindowTest, UnownedSplashIgnoresClicks)
{
    HB_SplashSettings splash = Splash(kAlphaPicture);
    HB_SplashWindow window(splash, Environment());
    ASSERT_TRUE(window.Create());
    SendMessageW(window.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The same click closes an owned splash; here the object is a local, and its window has to
    // stay.
    EXPECT_TRUE(IsWindow(window.GetSafeHwnd()));
}

TEST_F(SplashWindowTest, FailedOwnedCreateGivesTheOwnerBackAndLeavesTheObjectToTheCaller)
{
    ProbeWindow owner;
    HB_SplashSettings splash = Splash(999);
    bool deleted = false;
    auto* window = new ProbeSplash(splash, Environment(), deleted);
    // Self-deletion starts only with a successful Create. After this failure the object is still
    // the caller's, its sink works, and the delete below is required.
    EXPECT_FALSE(window->Create(owner.handle));
    EXPECT_TRUE(IsWindowEnabled(owner.handle));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(window->IsOwned());
    EXPECT_EQ(window->SetStage(L"stage"), 0u);
    delete window;
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(IsWindowEnabled(owner.handle));
}


TEST_F(SplashWindowTest, SinkIsCalledThroughItsTableFromC)
{
    HB_SplashSettings splash = Splash(kAlphaPicture);
    HB_SplashWindow window(splash, Environment());
    ASSERT_TRUE(window.Create());
    // Converted to the interface first, since the C side finds the function table through this
    // pointer, whose address may differ from that of the whole object.
    IHBNotificationSink* sink = &window;
    EXPECT_EQ(SinkSetStageFromC(sink, L"stage from C"), 0u);
    EXPECT_EQ(SinkSetActionFromC(sink, L"action from C"), 0u);
    // Refused from C with the same code, and the stage text set before it stays.
    EXPECT_EQ(SinkSetStageFromC(sink, nullptr), 8u);
    EXPECT_EQ(window.StageText(), L"stage from C");
    EXPECT_EQ(window.ActionText(), L"action from C");
}
