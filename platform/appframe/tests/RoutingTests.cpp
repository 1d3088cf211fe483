// Command routing (active child frame's view, the child, the frame, the application) and the
// command-state updates at idle time with their auto-disable rule.
#include "GuiTestSupport.h"

#include "appframe/CmdUI.h"
#include "appframe/Ids.h"
#include "appframe/MDIChildWnd.h"
#include "appframe/MDIFrameWnd.h"
#include "appframe/View.h"
#include "appframe/WinApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using AppFrame::CmdUI;
using AppFrame::kCommand;
using AppFrame::kUpdateCommandUI;

// Who was asked, in order; each link handles the ids it was told to, and may ask to go on.
struct Trail
{
    // Shared by all links of a test, so the order of the entries is the order of the routing.
    std::vector<std::string> asked;
};

// The common behaviour of the test's view, frames and application. Each holds one link and passes
// its command messages to it, so a test steers the chain by changing the links' fields.
struct Link
{
    Link(Trail& trail, const char* name) : trail(trail), name(name) {}

    BOOL Answer(UINT id, int code, void* extra)
    {
        // Recorded before the id is compared, so links that decline show up in the trail too.
        trail.asked.push_back(name);
        if (id != handles)
            return FALSE;
        // A plain command carries no extra data and is just answered; an update brings a CmdUI
        // whose state the handler sets.
        if (code == kUpdateCommandUI && extra)
        {
            auto* cmdUI = static_cast<CmdUI*>(extra);
            // The link still answers TRUE here; it is the flag set in the CmdUI that sends the
            // update on to the next link.
            if (continueRouting)
                cmdUI->ContinueRouting();
            else if (checkOnly)
                cmdUI->SetCheck(1);
            else
                cmdUI->Enable(TRUE);
        }
        return TRUE;
    }

    Trail& trail;
    const char* name;
    // 0 stands for handling nothing; the tests route ids other than 0.
    UINT handles = 0;
    bool continueRouting = false;
    bool checkOnly = false;
};

class TestApp final : public AppFrame::WinApp
{
public:
    explicit TestApp(Trail& trail) : link(trail, "app") {}
    BOOL OnCmdMsg(UINT id, int code, void* extra) override { return link.Answer(id, code, extra); }
    Link link;
};

class TestView final : public AppFrame::View
{
public:
    explicit TestView(Trail& trail) : link(trail, "view") {}
    BOOL OnCmdMsg(UINT id, int code, void* extra) override { return link.Answer(id, code, extra); }
    Link link;
};

// Adds a link to any of the frame classes. It overrides the frame's own step of the routing and
// not OnCmdMsg, so the base class still decides who is asked before and after the frame.
template <class Base>
class TestFrameOf : public Base
{
public:
    TestFrameOf(Trail& trail, const char* name) : link(trail, name) {}
    // Empty because the tests hold their frames as members or locals, which must not delete
    // themselves with their windows.
    void PostNcDestroy() override {}
    Link link;

protected:
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override { return link.Answer(id, code, extra); }
};

using TestMDIFrame = TestFrameOf<AppFrame::MDIFrameWnd>;
using TestChild = TestFrameOf<AppFrame::MDIChildWnd>;
using TestSDIFrame = TestFrameOf<AppFrame::FrameWnd>;

// A view on a module's raw window, as the shell shows documents: the child with id 0xE900.
std::unique_ptr<TestView> AttachView(Trail& trail, HWND frame)
{
    auto view = std::make_unique<TestView>(trail);
    const HWND window = AppFrameTest::MakePlainWindow(frame, WS_CHILD | WS_VISIBLE);
    // The frame finds its active view by this id, so it has to be set before routing starts.
    SetWindowLongPtrW(window, GWLP_ID, AppFrame::kFirstPaneId);
    EXPECT_TRUE(view->SubclassWindow(window));
    return view;
}

// One MDI frame with one child frame that holds a view, and the application at the end of the
// chain.
struct MDIRouting : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, L"routing", WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(child.Create(nullptr, L"document", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                 AppFrame::FrameWnd::rectDefault, &frame));
        view = AttachView(trail, child.m_hWnd);
        app.SetMainWnd(&frame);
    }
    void TearDown() override
    {
        // Detached first, so the application holds no pointer to the frame while the frame's
        // window goes away.
        app.SetMainWnd(nullptr);
        frame.DestroyWindow();
        MSG quit;
        // Takes out quit messages alone, so that one posted while the frame closed does not reach
        // the loop of a later test.
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
    }

    // Declared first because the links below keep a reference to it; members are built in this
    // order and destroyed in reverse.
    Trail trail;
    TestApp app{trail};
    TestMDIFrame frame{trail, "frame"};
    TestChild child{trail, "child"};
    std::unique_ptr<TestView> view;
};

TEST_F(MDIRouting, CommandsAndUpdatesGoViewChildFrameApplicationAndStopAtTheFirstHandler)
{
    struct Case
    {
        const char* name;
        Link* handler;
        std::vector<std::string> expected;
    };
    // Each expected list ends with the handler itself, since routing stops there. When nobody
    // handles the id, all four links are asked.
    const Case cases[] = {
        {"nobody handles", nullptr, {"view", "child", "frame", "app"}},
        {"the view", &view->link, {"view"}},
        {"the child frame", &child.link, {"view", "child"}},
        {"the MDI frame", &frame.link, {"view", "child", "frame"}},
        {"the application", &app.link, {"view", "child", "frame", "app"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sets one link to the tested id and resets the other three, so nothing carries over from
        // the row before.
        for (Link* link : {&view->link, &child.link, &frame.link, &app.link})
            link->handles = link == c.handler ? 500 : 0;
        trail.asked.clear();
        EXPECT_EQ(frame.OnCmdMsg(500, kCommand, nullptr), c.handler != nullptr);
        EXPECT_EQ(trail.asked, c.expected);
        trail.asked.clear();
        CmdUI update(500);
        EXPECT_EQ(update.DoUpdate(frame, TRUE), c.handler != nullptr);
        EXPECT_EQ(trail.asked, c.expected);
        // With disabling requested, an update without a handler ends as disabled; with one, the
        // link's Enable(TRUE) stands.
        EXPECT_EQ(update.Enabled(), std::optional<bool>(c.handler != nullptr));
    }
}

TEST_F(MDIRouting, MenuAndAcceleratorCommandsAreRoutedOnceAsCommands)
{
    // The high word of WPARAM tells the source: 0 for a menu, 1 for an accelerator. Both must walk
    // the chain exactly once, which a second pass would show as repeated names.
    for (WORD source : {0, 1})
    {
        SCOPED_TRACE(source ? "accelerator" : "menu");
        trail.asked.clear();
        SendMessageW(frame.m_hWnd, WM_COMMAND, MAKEWPARAM(501, source), 0);
        EXPECT_EQ(trail.asked, (std::vector<std::string>{"view", "child", "frame", "app"}));
    }
}

TEST_F(MDIRouting, UpdateThatAsksToContinueIsOfferedToTheNextLink)
{
    // The child takes the update but asks to go on, so the frame is offered it and enables the
    // command. The application is not reached because the frame's answer ends the routing.
    child.link.handles = 502;
    child.link.continueRouting = true;
    frame.link.handles = 502;
    CmdUI update(502);
    EXPECT_TRUE(update.DoUpdate(frame, TRUE));
    EXPECT_EQ(trail.asked, (std::vector<std::string>{"view", "child", "frame"}));
    EXPECT_EQ(update.Enabled(), std::optional<bool>(true));
}

// A bar's controls as a source of updates: records what their updates set.
class TestSource final : public AppFrame::CommandUpdateSource
{
public:
    // Takes the ids its imaginary controls stand for and keeps one result for each, in the same
    // order.
    explicit TestSource(std::vector<UINT> ids) : m_ids(std::move(ids)) {}
    void UpdateCommands(AppFrame::FrameWnd& target, BOOL disableIfNoHandler) override
    {
        ++rounds;
        // Cleared in each round, so the results describe the latest idle time only.
        results.clear();
        for (UINT id : m_ids)
        {
            CmdUI update(id, this);
            update.DoUpdate(target, disableIfNoHandler);
            // No value means that nobody set the enabled state, neither a handler nor the
            // automatic disabling.
            results.push_back(update.Enabled());
        }
    }
    int rounds = 0;
    std::vector<std::optional<bool>> results;

private:
    std::vector<UINT> m_ids;
};

TEST_F(MDIRouting, IdleAsksTheSourcesAndDisablesWhatNoHandlerAnswered)
{
    // The application answers the first id and no link answers 600, so the results are enabled and
    // disabled.
    app.link.handles = 0x8009;
    TestSource source({0x8009, 600});
    frame.AddUpdateSource(&source);
    app.OnIdle(0);
    EXPECT_EQ(source.rounds, 1);
    EXPECT_EQ(source.results, (std::vector<std::optional<bool>>{true, false}));

    // With the automatic disabling off, the unanswered 600 is left untouched: its result turns
    // from false into no value.
    frame.m_bAutoMenuEnable = FALSE;
    app.OnIdle(0);
    EXPECT_EQ(source.results, (std::vector<std::optional<bool>>{true, std::nullopt}));
    // A count above 0 means idle time that goes on without a new message, so the rounds stay at 2.
    app.OnIdle(1); // only the first idle call after a message updates
    EXPECT_EQ(source.rounds, 2);
    frame.RemoveUpdateSource(&source);
    app.OnIdle(0);
    EXPECT_EQ(source.rounds, 2);
}

TEST_F(MDIRouting, TheActiveChildsSourcesAreAskedTooAndAnySetterCountsAsHandled)
{
    // A handler that only sets the check mark leaves the command enabled.
    app.link.handles = 701;
    app.link.checkOnly = true;
    // 700 has no handler and is disabled. 701 gets only a check mark, which counts as handled, so
    // its enabled state keeps no value instead of becoming false.
    TestSource childSource({700, 701});
    child.AddUpdateSource(&childSource);
    app.OnIdle(0);
    EXPECT_EQ(childSource.rounds, 1);
    EXPECT_EQ(childSource.results, (std::vector<std::optional<bool>>{false, std::nullopt}));
    child.RemoveUpdateSource(&childSource);
}

// Without a child frame the chain has three links: the view, the frame and the application, which
// is found although it was never given this frame as its main window.
TEST(SDIRouting, ViewThenFrameThenApplication)
{
    Trail trail;
    TestApp app(trail);
    TestSDIFrame frame(trail, "frame");
    ASSERT_TRUE(frame.Create(nullptr, L"sdi", WS_OVERLAPPEDWINDOW));
    auto view = AttachView(trail, frame.m_hWnd);
    EXPECT_EQ(frame.GetActiveView(), view.get());
    EXPECT_FALSE(frame.OnCmdMsg(800, kCommand, nullptr));
    EXPECT_EQ(trail.asked, (std::vector<std::string>{"view", "frame", "app"}));
    // A view whose window lost the pane id is no longer the active one.
    SetWindowLongPtrW(view->m_hWnd, GWLP_ID, 0);
    // The lookup goes by the window's present id, so the change takes effect at once although the
    // view is still attached.
    EXPECT_EQ(frame.GetActiveView(), nullptr);
    frame.DestroyWindow();
}
} // namespace
