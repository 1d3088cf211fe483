// The shell's property grid in-process, driven through the C tables of test properties: the grid's
// answers and its list, the view's rows of every kind, the rows' events reaching the properties,
// misbehaving properties, rebuilds from other threads and from inside a row's own event.
#include "propertygrid/PropertyGridItem.h"
#include "propertygrid/PropertyGridView.h"

#include "builtins/BuiltIns.h"
#include "bus/Client.h"

#include "BusTestSupport.h"
#include "GuiTestSupport.h"
#include "test_properties.h"

#include "appframe/FrameWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Harbor_Base;

namespace
{
// Held for every access to g_log, so Record may run on whichever thread a property is called on.
std::mutex g_logMutex;
std::vector<std::string> g_log;

void __cdecl Record(const char* line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(line);
}

std::vector<std::string> Log()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log;
}

// rfind with position 0 tries the start of the line alone, so "select" finds "select Name" but not
// "deselect Name".
std::vector<std::string> LogStartingWith(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : Log())
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

// Set before the reset hook goes in, because the hook takes no argument. Not owned: it belongs to
// the built-ins of one test.
IHBPropertyGrid* g_resetGrid = nullptr;

// The Trigger property's value change hands the grid a new list from inside the row's event.
void __cdecl SetNewList()
{
    // The new list starts with this function's reference, given up once the grid has taken its
    // own; that one then keeps the list alive.
    IHBPropertyEnum* list = HBT_CreatePropertyList(HBT_LIST_ATTACH_FAILS);
    g_resetGrid->SetObject(list);
    list->Release();
}

// Each test gets new built-ins, a visible frame and an empty log. The view is left to the test,
// because the rows must come out whether the list or the view is there first.
class PropertyGridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HBT_SetPropertyLog(&Record);
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            // The log is global and outlasts a test, so lines from the one before would otherwise
            // be counted here.
            g_log.clear();
        }
        SetBuiltIns(builtIns.get());
        Harbor::QueryPropertyGrid_Param query{nullptr};
        ASSERT_EQ(CallServiceByName(L"BuiltIn::QueryPropertyGrid", &query), HB_OK);
        grid = query.grid;
        ASSERT_EQ(grid, &builtIns->PropertyGrid());
        frame = new AppFrame::FrameWnd();
        ASSERT_TRUE(frame->Create(nullptr, L"Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 420, 560}));
    }
    void TearDown() override
    {
        // The order matters: the view goes while its parent window and the built-ins still exist,
        // then the frame's window, then the grid lets go of its list. The process-wide pointer is
        // cleared before the object it points to is deleted, and waiting messages are handled
        // before the live properties are counted.
        view.reset();
        if (IsWindow(frame->GetSafeHwnd()))
            ::DestroyWindow(frame->GetSafeHwnd());
        builtIns->PropertyGrid().Detach();
        SetBuiltIns(nullptr);
        builtIns.reset();
        AppFrameTest::PumpPending();
        EXPECT_EQ(HBT_LiveProperties(), 0) << "every list and property released";
        EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
    }

    void MakeView(uint32_t dockingTheme = 10)
    {
        view = HB_PropertyGrid_View::Make(frame->GetSafeHwnd(), HB_PROPERTY_GRID_PANE_ID, dockingTheme);
        ASSERT_NE(view, nullptr);
        RECT client{};
        GetClientRect(frame->GetSafeHwnd(), &client);
        // Make gives the view an empty rectangle; without a size the rows would have no value
        // rectangle and nothing to paint.
        MoveWindow(view->GetSafeHwnd(), 0, 0, client.right, client.bottom, TRUE);
    }
    // Hands the grid a new list of the kind; the test keeps no reference.
    HBSTATUS Show(int kind)
    {
        IHBPropertyEnum* list = HBT_CreatePropertyList(kind);
        const HBSTATUS status = grid->SetObject(list);
        list->Release();
        return status;
    }
    // Depth first, an item before its children, and the first equal caption wins. A null items
    // means the top level, so the recursion has to pass a real collection. The pointer returned
    // lasts until the next rebuild replaces the rows.
    CXTPPropertyGridItem* Find(const wchar_t* caption, CXTPPropertyGridItems* items = nullptr)
    {
        items = items ? items : view->GetCategories();
        for (int i = 0; i < items->GetCount(); ++i)
        {
            CXTPPropertyGridItem* item = items->GetAt(i);
            if (std::wstring(item->GetCaption()) == caption)
                return item;
            if (CXTPPropertyGridItem* inner = Find(caption, item->GetChilds()))
                return inner;
        }
        return nullptr;
    }
    std::vector<std::wstring> TopLevel()
    {
        std::vector<std::wstring> captions;
        for (int i = 0; i < view->GetCategories()->GetCount(); ++i)
            captions.push_back(view->GetCategories()->GetAt(i)->GetCaption());
        return captions;
    }

    // Members are destroyed in reverse order, so main, made first, outlasts the built-ins and the
    // view.
    BusTest::MainWindowHere main;
    std::unique_ptr<HB_BuiltIns> builtIns = std::make_unique<HB_BuiltIns>();
    // Points into builtIns, as SetUp checks, and must not be used once that is reset.
    IHBPropertyGrid* grid = nullptr;
    AppFrame::FrameWnd* frame = nullptr;
    std::unique_ptr<HB_PropertyGrid_View> view;
};

TEST_F(PropertyGridTest, TheGridKeepsOneListAndAnswersAsItShould)
{
    IHBPropertyEnum* first = HBT_CreatePropertyList(HBT_LIST_ATTACH_FAILS);
    IHBPropertyEnum* second = HBT_CreatePropertyList(HBT_LIST_ATTACH_FAILS);
    EXPECT_EQ(grid->SetObject(nullptr), HB_INVALID);
    EXPECT_EQ(grid->ClearObject(nullptr), HB_OK) << "nothing shown, nothing handed over: the same";
    EXPECT_EQ(grid->SetObject(first), HB_OK) << "no view yet: kept for later";
    // Only the list being shown can be cleared; with another one the call changes nothing, as the
    // next line checks.
    EXPECT_EQ(grid->ClearObject(second), HB_MISMATCH);
    EXPECT_EQ(builtIns->PropertyGrid().CurrentList().Get(), first);
    // The list handed over again while the grid holds the only reference stays alive.
    first->Release();
    // The grid has to take the new reference before dropping the old one: the other way round, the
    // count would reach zero and the list would be gone before it was kept.
    EXPECT_EQ(grid->SetObject(first), HB_OK);
    EXPECT_EQ(builtIns->PropertyGrid().CurrentList().Get(), first);
    EXPECT_EQ(grid->Refresh(), HB_OK);
    EXPECT_EQ(grid->SetObject(second), HB_OK);
    // A list of this kind makes 6 live objects, so 12 here would mean that the grid still held the
    // first one.
    EXPECT_EQ(HBT_LiveProperties(), 6) << "the first list went when the second came";
    EXPECT_EQ(grid->ClearObject(second), HB_OK);
    EXPECT_FALSE(builtIns->PropertyGrid().CurrentList());

    EXPECT_EQ(grid->SetObject(second), HB_OK);
    builtIns->DetachPropertyGrid();
    EXPECT_EQ(grid->SetObject(second), HB_REFUSED);
    EXPECT_EQ(grid->ClearObject(second), HB_REFUSED);
    EXPECT_EQ(grid->Refresh(), HB_OK);
    second->Release();
    EXPECT_EQ(HBT_LiveProperties(), 0) << "detaching released the list";
}

TEST_F(PropertyGridTest, DetachingWhileOtherThreadsCallIsClean)
{
    IHBPropertyEnum* lists[4];
    for (IHBPropertyEnum*& list : lists)
        list = HBT_CreatePropertyList(HBT_LIST_ATTACH_FAILS);
    std::atomic<bool> go{false};
    std::atomic<int> calls{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> callers;
    // Each caller sets and clears lists until the detach refuses it (or gives up after many).
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 1000000; ++i)
            {
                // In round 0 a caller sets and clears its own list; in round 1 caller 0 sets list
                // 1 and clears list 0, a mismatch unless another caller has set that one
                // meanwhile. So the four keep replacing one another's lists.
                const HBSTATUS set = grid->SetObject(lists[(t + i) % 4]);
                const HBSTATUS clear = grid->ClearObject(lists[t]);
                EXPECT_TRUE(set == HB_OK || set == HB_REFUSED) << set;
                EXPECT_TRUE(clear == HB_OK || clear == HB_MISMATCH || clear == HB_REFUSED) << clear;
                ++calls;
                if (set == HB_REFUSED)
                {
                    ++refused;
                    return;
                }
            }
        });
    go = true;
    // Detached while they are calling.
    while (calls < 400)
        std::this_thread::yield();
    // The wait above is for 400 rounds over all callers, far below the million each may run, so
    // the detach falls in the middle of their calls.
    builtIns->DetachPropertyGrid();
    for (std::thread& caller : callers)
        caller.join();
    // Four means that each caller ended by a refused SetObject and none ran out of rounds.
    EXPECT_EQ(refused.load(), 4) << "calls after the detach were refused";
    EXPECT_FALSE(builtIns->PropertyGrid().CurrentList());
    // The test gives up its own references last; anything still alive after this would be a
    // reference the grid took and did not return.
    for (IHBPropertyEnum* list : lists)
        list->Release();
    EXPECT_EQ(HBT_LiveProperties(), 0) << "no reference was left behind";
}

TEST_F(PropertyGridTest, TheViewShowsEveryKindOfRow)
{
    // The list comes before the view here, so the rows come from the rebuild in the view's own
    // set-up.
    ASSERT_EQ(Show(HBT_LIST_ALL_KINDS), HB_OK);
    MakeView();
    EXPECT_EQ(view->GetCurrentTheme(), xtpGridThemeVisualStudio2010);
    EXPECT_TRUE(view->IsToolBarVisible());
    EXPECT_EQ(GetDlgCtrlID(view->GetSafeHwnd()), static_cast<int>(HB_PROPERTY_GRID_PANE_ID));
    EXPECT_EQ(TopLevel(), (std::vector<std::wstring>{L"General", L"Extra"}))
        << "the children of a property without info go to the top level";

    CXTPPropertyGridItem* general = Find(L"General");
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->IsCategory());
    EXPECT_TRUE(general->IsExpanded());
    EXPECT_EQ(general->GetChilds()->GetCount(), 10);

    struct Row
    {
        const wchar_t* caption;
        const wchar_t* value;
        UINT flags;
        BOOL readOnly;
    };
    const Row rows[] = {
        {L"Name", L"Harbor", xtpGridItemHasEdit, FALSE},
        {L"Colour", L"Green", xtpGridItemHasEdit | xtpGridItemHasComboButton, FALSE},
        {L"Path", L"C:\\maps", xtpGridItemHasExpandButton, FALSE},
        {L"Fixed", L"cannot change", xtpGridItemHasEdit, TRUE},
        {L"Endless", L"", xtpGridItemHasEdit, FALSE},
        {L"Huge", L"", xtpGridItemHasEdit, FALSE},
        {L"Size", L"640 x 480", 0, FALSE},
        {L"Note", L"from a list without info", xtpGridItemHasEdit, FALSE},
    };
    // Endless and Huge show an empty value because theirs could not be read. The default equals
    // the value in each row, as nothing has been edited since the rebuild.
    for (const Row& row : rows)
    {
        CXTPPropertyGridItem* item = Find(row.caption);
        ASSERT_NE(item, nullptr) << testing::PrintToString(std::wstring(row.caption));
        EXPECT_STREQ(item->GetValue(), row.value) << testing::PrintToString(std::wstring(row.caption));
        EXPECT_STREQ(item->GetDefaultValue(), row.value);
        EXPECT_EQ(item->GetFlags(), row.flags) << testing::PrintToString(std::wstring(row.caption));
        EXPECT_EQ(item->GetReadOnly(), row.readOnly);
        EXPECT_EQ(std::wstring(item->GetDescription()), L"What " + std::wstring(row.caption) + L" means");
    }
    CXTPPropertyGridItemConstraints* choices = Find(L"Colour")->GetConstraints();
    ASSERT_EQ(choices->GetCount(), 3);
    EXPECT_STREQ(choices->GetAt(1)->GetText(), L"Green");
    EXPECT_STREQ(choices->GetAt(2)->GetText(), L"") << "a null choice from the module is empty";
    EXPECT_EQ(Find(L"Size")->GetChilds()->GetCount(), 2);

    // Reading the values: 256 first, then what the property asked for; a property that never
    // gets enough is asked a bounded number of times; one that fills the buffer ends with it.
    EXPECT_EQ(LogStartingWith("get Long"), (std::vector<std::string>{"get Long 256", "get Long 301"}));
    // The 300 characters and their terminator make the 301 of the second request.
    EXPECT_EQ(std::wstring(Find(L"Long")->GetValue()).size(), 300u);
    EXPECT_EQ(LogStartingWith("get Endless").size(), 4u);
    EXPECT_EQ(LogStartingWith("get Huge"), std::vector<std::string>{"get Huge 256"});
    // All 256 places hold a character and none a terminator, so the read has to stop at the
    // buffer's end.
    EXPECT_EQ(std::wstring(Find(L"Full")->GetValue()), std::wstring(256, L'F'));
    EXPECT_EQ(LogStartingWith("attach Name"), std::vector<std::string>{"attach Name window"})
        << "the sink answers the grid's window already";
}

TEST_F(PropertyGridTest, RowEventsReachTheProperties)
{
    MakeView();
    ASSERT_EQ(Show(HBT_LIST_ALL_KINDS), HB_OK);
    auto* width = dynamic_cast<HB_PropertyGridItem*>(Find(L"Width"));
    ASSERT_NE(width, nullptr);

    // A value entered: told to the property, read back, and the parent row read again.
    width->OnValueChanged(L"800");
    EXPECT_EQ(LogStartingWith("set Width"), std::vector<std::string>{"set Width 800"});
    EXPECT_STREQ(width->GetValue(), L"800");
    // Width went from 640 to 800, and Size, whose text is made from its children, follows from 640
    // x 480 to 800 x 480.
    EXPECT_STREQ(Find(L"Size")->GetValue(), L"800 x 480");
    EXPECT_TRUE(width->IsValueChanged());

    // The sink: as if the user had entered it.
    IHBPropertySink* sink = width;
    EXPECT_EQ(sink->SetValue(L"1024"), HB_OK);
    EXPECT_STREQ(Find(L"Size")->GetValue(), L"1024 x 480");
    EXPECT_EQ(sink->GetGridWindow(), view->GetSafeHwnd());
    RECT rect{};
    EXPECT_EQ(sink->GetValueRect(&rect), HB_OK);
    EXPECT_EQ(sink->GetValueRect(nullptr), HB_INVALID);
    EXPECT_EQ(sink->AddConstraint(L"2048"), HB_OK);
    EXPECT_EQ(width->GetConstraints()->GetCount(), 1);
    HBSTATUS fromThread = HB_OK;
    // The refusal comes at once instead of a marshalled call: this thread waits in join without
    // serving messages, so a call that waited for it would not return.
    std::thread([&] { fromThread = sink->SetValue(L"7"); }).join();
    EXPECT_EQ(fromThread, HB_REFUSED) << "rows belong to the GUI thread";

    // Selection and buttons.
    Find(L"Name")->Select();
    // Selecting Path takes the selection from Name, hence two selects but a single deselect in the
    // log.
    Find(L"Path")->Select();
    Find(L"Path")->OnInplaceButtonDown(xtpGridButtonExpand);
    EXPECT_EQ(LogStartingWith("select"), (std::vector<std::string>{"select Name", "select Path"}));
    EXPECT_EQ(LogStartingWith("deselect"), std::vector<std::string>{"deselect Name"});
    EXPECT_EQ(LogStartingWith("button"), std::vector<std::string>{"button Path 2"});

    // The swatch draws itself in the rectangle it narrowed; a refresh asks it again.
    auto* swatch = Find(L"Swatch");
    const RECT value = swatch->GetValueRect();
    ASSERT_FALSE(IsRectEmpty(&value));
    EXPECT_EQ(grid->Refresh(), HB_OK);
    UpdateWindow(view->GetSafeHwnd());
    RedrawWindow(view->GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(AppFrameTest::PumpUntil([] { return !LogStartingWith("draw Swatch").empty(); }));
    // The latest line is compared, since earlier paints may have left theirs; its number is the
    // width of the value rectangle.
    EXPECT_EQ(LogStartingWith("draw Swatch").back(), "draw Swatch " + std::to_string(value.right - value.left));
}

TEST_F(PropertyGridTest, AListThatStartsWithoutACategoryLeavesTheGridEmpty)
{
    MakeView();
    ASSERT_EQ(Show(HBT_LIST_NOT_CATEGORY), HB_OK);
    EXPECT_EQ(view->GetCategories()->GetCount(), 0);
    // SetObject answered OK all the same; the status of the rebuild comes from the service.
    EXPECT_EQ(CallServiceNoArg(L"BuiltIn::Internal::UpdatePropGridView"), HB_INVALID);
    EXPECT_EQ(HBT_LiveProperties(), 5) << "the rejected row has let go of its property";
}

TEST_F(PropertyGridTest, AFailedAttachEndsTheRebuildAndKeepsTheRowsBefore)
{
    MakeView();
    ASSERT_EQ(Show(HBT_LIST_ATTACH_FAILS), HB_OK);
    // 12 is the code of Second's failed attach, passed through as it is: First was finished before
    // it, Third is not reached.
    EXPECT_EQ(CallServiceNoArg(L"BuiltIn::Internal::UpdatePropGridView"), 12u);
    EXPECT_NE(Find(L"First"), nullptr);
    EXPECT_EQ(Find(L"Second"), nullptr);
    EXPECT_EQ(Find(L"Third"), nullptr);
    // The list's objects only: the failed row has let go of Second.
    EXPECT_EQ(HBT_LiveProperties(), 6);
    view.reset();
    EXPECT_EQ(grid->ClearObject(builtIns->PropertyGrid().CurrentList().Get()), HB_OK);
}

TEST_F(PropertyGridTest, ListsFromAnotherThreadAreShownByTheGuiThread)
{
    MakeView();
    const DWORD gui = GetCurrentThreadId();
    // The other thread's calls wait for the GUI thread, which keeps serving its windows here.
    BusTest::RunPumping([&] {
        for (int i = 0; i < 3; ++i)
        {
            // Rounds 0 and 2 show all kinds, round 1 the list with the failing attach, so the last
            // list is one with a Long row.
            EXPECT_EQ(Show(i % 2 ? HBT_LIST_ATTACH_FAILS : HBT_LIST_ALL_KINDS), HB_OK);
            for (int refresh = 0; refresh < 20; ++refresh)
                EXPECT_EQ(grid->Refresh(), HB_OK);
        }
    });
    EXPECT_EQ(HBT_LastPropertyThread(), gui) << "the properties were asked on the GUI thread";
    ASSERT_NE(Find(L"Long"), nullptr) << "the last list is shown";
    EXPECT_EQ(grid->ClearObject(builtIns->PropertyGrid().CurrentList().Get()), HB_OK);
    EXPECT_EQ(view->GetCategories()->GetCount(), 0);
}

TEST_F(PropertyGridTest, ARowsEventMayHandTheGridANewList)
{
    MakeView();
    g_resetGrid = grid;
    HBT_SetResetHook(&SetNewList);
    ASSERT_EQ(Show(HBT_LIST_RESETTING), HB_OK);
    auto* trigger = dynamic_cast<HB_PropertyGridItem*>(Find(L"Trigger"));
    ASSERT_NE(trigger, nullptr);
    // Through the row's sink, as a module does it (not from inside the window's handler): the
    // row goes while its value change runs.
    EXPECT_EQ(static_cast<IHBPropertySink*>(trigger)->SetValue(L"go"), HB_OK);
    // SetValue led through the property and the hook to SetNewList and a rebuild, so trigger now
    // points to a row that is gone; from here on rows are looked up by caption.
    EXPECT_EQ(Find(L"Trigger"), nullptr);
    EXPECT_NE(Find(L"First"), nullptr);
    // Taken out before the fixture ends, as the hook uses this test's grid.
    HBT_SetResetHook(nullptr);
    AppFrameTest::PumpPending();
}

TEST_F(PropertyGridTest, OneViewAtATimeHasTheServices)
{
    MakeView();
    // The first view still has both service names, so the second cannot publish them and Make
    // answers null.
    EXPECT_EQ(HB_PropertyGrid_View::Make(frame->GetSafeHwnd(), HB_PROPERTY_GRID_PANE_ID, 0), nullptr);
    ASSERT_EQ(Show(HBT_LIST_ATTACH_FAILS), HB_OK);
    view.reset();
    // The view's end withdraws its services, which is what lets the next MakeView succeed.
    EXPECT_EQ(CallServiceNoArg(L"BuiltIn::Internal::UpdatePropGridView"), HB_NOTFOUND);
    MakeView(0);
    EXPECT_NE(Find(L"First"), nullptr) << "a new view shows the current list at once";
    EXPECT_EQ(view->GetCurrentTheme(), xtpGridThemeDefault);
}

// A plain TEST, since the mapping needs neither a window nor the built-ins. 11 and 0xFFFFFFFF lie
// past the mapped themes and fall back to the default look.
TEST(PropertyGridTheme, FollowsTheDockingPaneTheme)
{
    const std::pair<uint32_t, XTPPropertyGridPaintTheme> cases[] = {
        {0, xtpGridThemeDefault},      {1, xtpGridThemeOffice2007},     {2, xtpGridThemeOffice2003},
        {3, xtpGridThemeNativeWinXP},  {4, xtpGridThemeNativeWinXP},    {5, xtpGridThemeOffice2003},
        {6, xtpGridThemeWhidbey},      {7, xtpGridThemeOffice2003},     {8, xtpGridThemeNativeWinXP},
        {9, xtpGridThemeWhidbey},      {10, xtpGridThemeVisualStudio2010}, {11, xtpGridThemeDefault},
        {0xFFFFFFFF, xtpGridThemeDefault}};
    for (const auto& [docking, expected] : cases)
        EXPECT_EQ(MapDockingThemeToGridTheme(docking), expected) << docking;
}

TEST_F(PropertyGridTest, ScreenShowsTheRows)
{
    ASSERT_EQ(Show(HBT_LIST_ALL_KINDS), HB_OK);
    MakeView();
    Find(L"Name")->Select();
    // Paints the frame and its children at once, so the picture does not depend on a later paint
    // message.
    RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    AppFrameTest::PumpPending();
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"shell-property-grid.png"));
}
} // namespace
