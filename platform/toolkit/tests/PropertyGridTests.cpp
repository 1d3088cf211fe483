// The property grid: items as plain state, the window that shows them (rows, categories, editors,
// tool bar, themes), the user's actions reaching the items, items that change the grid from their
// own handlers, and windows that go before their grid.
#include "toolkit/PropertyGrid.h"
#include "toolkit/PropertyGridWindow.h"

#include "WxTestSupport.h"

#include <wx/msw/private.h>
#include <commctrl.h>
#include <wx/odcombo.h>

#include <string>
#include <vector>

namespace
{
using namespace ToolkitTests;

// Initialising this variable registers the environment before main runs, so wx is up before the
// first test. The variable itself is not needed; GoogleTest owns the environment object.
const auto* wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// What an item was told, and what its handlers do.
struct Journal
{
    // One entry for each call in the order received, built as caption, event and detail, such as
    // "Name changed typed". Tests compare the whole list, so an extra or misplaced call fails too.
    std::vector<std::wstring> calls;
    // Kept outside the items so that it can still be read once they are gone.
    int deleted = 0;
};

// Writes the grid's calls into a journal and lets a test run its own code inside a handler. It
// holds the journal by reference, so the journal must outlive the item.
class RecordingItem : public CXTPPropertyGridItem
{
public:
    RecordingItem(Journal& journal, const wchar_t* caption, const wchar_t* value = nullptr)
        : CXTPPropertyGridItem(caption, value), journal(journal)
    {
    }
    ~RecordingItem() override { ++journal.deleted; }

    void OnValueChanged(std::wstring value) override
    {
        journal.calls.push_back(std::wstring(GetCaption()) + L" changed " + value);
        CXTPPropertyGridItem::OnValueChanged(value);
        // Runs after the base class has stored the value, so the test's code sees the new one. It
        // comes last because that code may clear the grid this item belongs to.
        if (onChanged)
            onChanged();
    }
    BOOL OnDrawItemValue(HDC dc, RECT rect) override
    {
        // FALSE leaves the drawing to the grid, TRUE says the value has been drawn. The rectangle
        // is recorded only when the item really draws.
        if (!draw)
            return FALSE;
        drawnIn = rect;
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &rect, red);
        DeleteObject(red);
        return TRUE;
    }
    RECT GetValueRect() override
    {
        RECT rect = CXTPPropertyGridItem::GetValueRect();
        // An empty rectangle means the row isn't shown and is passed on as it is; otherwise only
        // the left edge moves, so the right edge stays with the row's.
        if (!IsRectEmpty(&rect))
            rect.left += indent;
        return rect;
    }
    void OnSelect() override { journal.calls.push_back(std::wstring(GetCaption()) + L" selected"); }
    void OnDeselect() override { journal.calls.push_back(std::wstring(GetCaption()) + L" deselected"); }
    void OnInplaceButtonDown(UINT id) override
    {
        journal.calls.push_back(std::wstring(GetCaption()) + L" button " + std::to_wstring(id));
        // The last statement on purpose: the test's code may delete the whole grid, so nothing of
        // the item is touched after it.
        if (onButton)
            onButton();
    }

    Journal& journal;
    bool draw = false;
    int indent = 0;
    RECT drawnIn{};
    std::function<void()> onChanged;
    std::function<void()> onButton;
};

// The parent frame and an empty grid are ready for each test, but the grid's window is not: a test
// calls CreateWindow itself and so decides what the grid holds before it is shown.
class PropertyGridFixture : public ::testing::Test
{
protected:
    void SetUp() override { frame = MakeFrame(L"property grid", 500, 400); }
    void TearDown() override
    {
        // The grid has to go first. The journal is declared after it and would be destroyed before
        // it, while the items' destructors still count in the journal. Destroying a wx frame only
        // schedules its deletion, which the pumping then carries out.
        grid.reset();
        frame->Destroy();
        PumpPending();
    }

    bool CreateWindow()
    {
        return grid->Create(RECT{0, 0, 480, 360}, HandleOf(frame), 0x800A) != FALSE;
    }
    // wx's grid inside the kit's window.
    wxPropertyGrid* Grid() const
    {
        // From the native handle back to the wx object; if the handle belongs to no such window,
        // the result is null and so is the grid.
        auto* window = dynamic_cast<Toolkit::Detail::PropertyGridWindow*>(wxFindWinFromHandle(grid->GetSafeHwnd()));
        return window ? window->GetGrid() : nullptr;
    }
    wxPGProperty* RowOf(const wchar_t* caption) const
    {
        // Iterates over hidden and collapsed rows and over categories too, so a row is found
        // whether or not it can be seen. The first row with the label wins.
        for (wxPropertyGridIterator it = Grid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
            if ((*it)->GetLabel() == caption)
                return *it;
        return nullptr;
    }
    // A category with value rows of each kind of editor.
    RecordingItem* Fill()
    {
        CXTPPropertyGridItem* category = grid->AddCategory(L"General");
        // Categories start collapsed, and rows in a collapsed one have no rectangle to click or
        // draw in.
        category->Expand();
        name = static_cast<RecordingItem*>(category->AddChildItem(new RecordingItem(journal, L"Name", L"first")));
        name->SetDescription(L"The object's name");
        auto* colour = new RecordingItem(journal, L"Colour", L"Red");
        colour->SetFlags(xtpGridItemHasComboButton);
        colour->GetConstraints()->AddConstraint(L"Red");
        colour->GetConstraints()->AddConstraint(L"Green");
        category->AddChildItem(colour);
        auto* path = new RecordingItem(journal, L"Path", L"C:\\");
        path->SetFlags(xtpGridItemHasExpandButton);
        category->AddChildItem(path);
        auto* fixed = new RecordingItem(journal, L"Fixed", L"cannot change");
        fixed->SetReadOnly();
        category->AddChildItem(fixed);
        return name;
    }
    // Clicks the row as the user would.
    void Click(CXTPPropertyGridItem& item)
    {
        // Needs the window and an expanded category; without them the rectangle is empty and the
        // click has no target.
        RECT rect = item.GetItemRect();
        ASSERT_FALSE(IsRectEmpty(&rect));
        HWND inner = HandleOf(Grid());
        POINT point{rect.left + 40, (rect.top + rect.bottom) / 2}; // on the caption, past the margin
        // Item rectangles are relative to the kit's window, but the mouse messages go to wx's grid
        // inside it, so the point is converted first.
        MapWindowPoints(grid->GetSafeHwnd(), inner, &point, 1);
        SendMessageW(inner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        SendMessageW(inner, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpPending();
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<CXTPPropertyGrid> grid = std::make_unique<CXTPPropertyGrid>();
    Journal journal;
    RecordingItem* name = nullptr;
};

// Carries the class name into the enumeration callback and the match out of it, through its single
// LPARAM.
struct ChildSearch
{
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<ChildSearch*>(data);
    wchar_t name[64];
    GetClassNameW(window, name, 64);
    // Hidden windows are passed over, so a control that exists but isn't shown counts as absent.
    // Returning FALSE ends the enumeration at the first match, so later windows can't replace it.
    if (_wcsicmp(name, search->className) == 0 && IsWindowVisible(window))
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first visible window of the class below the parent.
HWND FindChildOfClass(HWND parent, const wchar_t* className)
{
    ChildSearch search{className, nullptr};
    // The enumeration covers all descendants, not just direct children, so the class is found at
    // whatever depth it sits.
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// No window is made in this test: tree, values, constraints and selection must work from the items
// alone.
TEST_F(PropertyGridFixture, ItemsArePlainStateWithoutAWindow)
{
    RecordingItem* item = Fill();
    CXTPPropertyGridItems* categories = grid->GetCategories();
    ASSERT_EQ(categories->GetCount(), 1);
    CXTPPropertyGridItem* category = categories->GetAt(0);
    EXPECT_TRUE(category->IsCategory());
    EXPECT_EQ(category->GetGrid(), grid.get());
    EXPECT_EQ(category->GetChilds()->GetCount(), 4);
    EXPECT_EQ(item->GetParentItem(), category);
    EXPECT_STREQ(item->GetDefaultValue(), L"first");
    // The value given at construction is also the default, so an item starts unchanged and differs
    // only after SetValue.
    EXPECT_FALSE(item->IsValueChanged());
    item->SetValue(L"second");
    EXPECT_TRUE(item->IsValueChanged());
    CXTPPropertyGridItem* colour = category->GetChilds()->GetAt(1);
    EXPECT_EQ(colour->GetConstraints()->GetCount(), 2);
    EXPECT_EQ(colour->GetConstraints()->FindConstraint(L"Green"), 1);
    EXPECT_EQ(colour->GetConstraints()->FindConstraint(L"Blue"), -1);
    RECT rect = item->GetValueRect();
    EXPECT_TRUE(IsRectEmpty(&rect)) << "not shown";

    item->Select();
    EXPECT_TRUE(item->IsSelected());
    EXPECT_EQ(grid->GetSelectedItem(), item);
    grid->ResetContent();
    EXPECT_EQ(grid->GetCategories()->GetCount(), 0);
    EXPECT_EQ(grid->GetSelectedItem(), nullptr);
    // Name, Colour, Path and Fixed are counted; the category is a plain item and doesn't report
    // its end.
    EXPECT_EQ(journal.deleted, 4);
}

// Creating the window has to take over the items that exist already, and later changes to the
// items must reach the rows without a further call.
TEST_F(PropertyGridFixture, WindowShowsTheRowsAddedBeforeAndAfter)
{
    Fill();
    ASSERT_TRUE(CreateWindow());
    HWND window = grid->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), HandleOf(frame));
    EXPECT_EQ(GetDlgCtrlID(window), 0x800A);
    EXPECT_FALSE(CreateWindow()) << "one window per grid";

    wxPGProperty* row = RowOf(L"Name");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetValueAsString(), L"first");
    EXPECT_EQ(row->GetHelpString(), L"The object's name");
    EXPECT_TRUE(row->GetParent()->IsCategory());
    EXPECT_TRUE(RowOf(L"Fixed")->HasFlag(wxPG_PROP_READONLY));
    // The two constraints of the item become the choices of the row.
    EXPECT_EQ(RowOf(L"Colour")->GetChoices().GetCount(), 2u);

    // Later changes and additions show too.
    name->SetValue(L"renamed");
    EXPECT_EQ(row->GetValueAsString(), L"renamed");
    EXPECT_TRUE(row->HasFlag(wxPG_PROP_MODIFIED)) << "differs from the default: bold";
    auto* more = grid->AddCategory(L"More");
    more->AddChildItem(new CXTPPropertyGridItem(L"Late", L"value"));
    ASSERT_NE(RowOf(L"Late"), nullptr);
    EXPECT_FALSE(RowOf(L"More")->IsExpanded()) << "categories start collapsed";
    more->Expand();
    EXPECT_TRUE(RowOf(L"More")->IsExpanded());
    RECT rect = name->GetValueRect();
    RECT full = name->GetItemRect();
    EXPECT_FALSE(IsRectEmpty(&rect));
    // The value part begins to the right of the caption and ends at the row's right edge.
    EXPECT_GT(rect.left, full.left);
    EXPECT_EQ(rect.right, full.right);
}

TEST_F(PropertyGridFixture, ToolBarAndThemeFollowTheModel)
{
    Fill();
    ASSERT_TRUE(CreateWindow());
    EXPECT_EQ(FindChildOfClass(grid->GetSafeHwnd(), L"ToolbarWindow32"), nullptr);
    grid->ShowToolBar(TRUE);
    PumpPending();
    HWND toolBar = FindChildOfClass(grid->GetSafeHwnd(), L"ToolbarWindow32");
    ASSERT_NE(toolBar, nullptr);
    // Its second button orders the rows by name, the first by category again.
    for (const auto& [button, order] : {std::pair{1, xtpGridSortAlphabetical}, std::pair{0, xtpGridSortCategorized}})
    {
        // The button's place is asked from the tool bar itself, and the click goes to its centre.
        // Sorting by name comes first, since the grid starts ordered by category and each click
        // must change something.
        RECT place{};
        SendMessageW(toolBar, TB_GETITEMRECT, button, reinterpret_cast<LPARAM>(&place));
        const LPARAM at = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        SendMessageW(toolBar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(toolBar, WM_LBUTTONUP, 0, at);
        PumpPending();
        EXPECT_EQ(grid->GetPropertySort(), order);
        // In alphabetical order the category rows are hidden, so the flag on wx's grid has to
        // follow the sort order both ways.
        EXPECT_EQ(Grid()->HasFlag(wxPG_HIDE_CATEGORIES), order == xtpGridSortAlphabetical);
    }
    grid->ShowToolBar(FALSE);
    PumpPending();
    EXPECT_EQ(FindChildOfClass(grid->GetSafeHwnd(), L"ToolbarWindow32"), nullptr);

    // Remembered before the first theme change, to show later that the default theme restores the
    // original colour.
    const wxColour standard = Grid()->GetCaptionBackgroundColour();
    grid->SetTheme(xtpGridThemeOffice2007);
    EXPECT_EQ(grid->GetCurrentTheme(), xtpGridThemeOffice2007);
    EXPECT_NE(Grid()->GetCaptionBackgroundColour(), standard);
    // A number outside the known themes is accepted and becomes the default theme instead of
    // leaving the previous one.
    grid->SetTheme(static_cast<XTPPropertyGridPaintTheme>(42));
    EXPECT_EQ(grid->GetCurrentTheme(), xtpGridThemeDefault);
    EXPECT_EQ(Grid()->GetCaptionBackgroundColour(), standard);
}

// The journal is cleared before each action, so each comparison covers just the calls of that
// action.
TEST_F(PropertyGridFixture, UsersActionsReachTheItems)
{
    Fill();
    ASSERT_TRUE(CreateWindow());
    CXTPPropertyGridItem* path = grid->GetCategories()->GetAt(0)->GetChilds()->GetAt(2);

    // Selected from code: the window shows it.
    name->Select();
    EXPECT_EQ(Grid()->GetSelection(), RowOf(L"Name"));
    // Moves the selection away from Name, so the click below is a real change and gives "Name
    // selected". The category keeps no journal, and what Name recorded is cleared next.
    grid->GetCategories()->GetAt(0)->Select();
    journal.calls.clear();

    Click(*name);
    EXPECT_EQ(grid->GetSelectedItem(), name);
    Click(*path);
    EXPECT_EQ(grid->GetSelectedItem(), path);
    // The old item hears of losing the selection before the new one hears of getting it.
    const std::vector<std::wstring> selection{L"Name selected", L"Name deselected", L"Path selected"};
    EXPECT_EQ(journal.calls, selection);

    // The "..." button of the selected row.
    journal.calls.clear();
    HWND button = FindChildOfClass(HandleOf(Grid()), L"Button");
    ASSERT_NE(button, nullptr);
    // A native button tells its parent of a click with this message, so sending it acts like the
    // click without needing the mouse.
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    PumpPending();
    EXPECT_EQ(journal.calls, std::vector<std::wstring>{L"Path button 2"});

    // The drop-down of a row with choices: opening it is its button; a choice is a value.
    journal.calls.clear();
    CXTPPropertyGridItem* colour = grid->GetCategories()->GetAt(0)->GetChilds()->GetAt(1);
    // Path was still selected, so this click also adds "Path deselected" to the expected list
    // below.
    Click(*colour);
    auto* combo = wxDynamicCast(Grid()->GetEditorControl(), wxOwnerDrawnComboBox);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 2u);
    combo->Popup();
    PumpPending();
    // The list is closed without a choice, so the journal holds the button call but no changed
    // value.
    combo->Dismiss();
    PumpPending();
    const std::vector<std::wstring> dropDown{L"Path deselected", L"Colour selected", L"Colour button 4"};
    EXPECT_EQ(journal.calls, dropDown);

    // A value entered.
    journal.calls.clear();
    // This wx call treats the value as entered by the user and sends the change event, which
    // setting the property's value directly would not.
    Grid()->ChangePropertyValue(RowOf(L"Name"), wxString(L"typed"));
    EXPECT_EQ(journal.calls, std::vector<std::wstring>{L"Name changed typed"});
    EXPECT_STREQ(name->GetValue(), L"typed");
}

TEST_F(PropertyGridFixture, ItemsDrawTheirValueWhereTheySay)
{
    Fill();
    name->draw = true;
    name->indent = 20;
    ASSERT_TRUE(CreateWindow());
    grid->Refresh();
    // Paints at once, child windows included, so the item has drawn before the checks read its
    // rectangle and the screen.
    RedrawWindow(grid->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    ASSERT_FALSE(IsRectEmpty(&name->drawnIn));
    const RECT value = name->GetValueRect();
    // Compares widths only, which holds even if the drawing uses another origin than the kit's
    // window.
    EXPECT_EQ(name->drawnIn.right - name->drawnIn.left, value.right - value.left);

    // What the item drew is on the screen, beginning past its indent.
    HWND inner = HandleOf(Grid());
    POINT inside{value.left + 5, (value.top + value.bottom) / 2};
    // With an indent of 20, ten pixels to the left is still in the value column but outside the
    // item's own part. If the column starts at 200, the value starts at 220, red is expected at
    // 225 and not at 210.
    POINT before{value.left - 10, inside.y};
    MapWindowPoints(grid->GetSafeHwnd(), inner, &inside, 1);
    MapWindowPoints(grid->GetSafeHwnd(), inner, &before, 1);
    HDC dc = GetDC(inner);
    EXPECT_EQ(GetPixel(dc, inside.x, inside.y), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(dc, before.x, before.y), RGB(255, 0, 0));
    ReleaseDC(inner, dc);
}

// The handler runs inside the item's own OnValueChanged, so clearing the grid must take the items
// out but put off deleting them until the call has returned.
TEST_F(PropertyGridFixture, AHandlerMayClearTheGrid)
{
    Fill();
    ASSERT_TRUE(CreateWindow());
    name->onChanged = [this] {
        grid->ResetContent();
        grid->AddCategory(L"Rebuilt")->AddChildItem(new CXTPPropertyGridItem(L"Fresh"));
        // The item is still there for the rest of its handler.
        EXPECT_EQ(journal.deleted, 0);
        // The item has already left the grid here, yet setting its value must still work.
        name->SetValue(L"after");
    };
    Grid()->ChangePropertyValue(RowOf(L"Name"), wxString(L"typed"));
    EXPECT_EQ(journal.deleted, 4) << "the old items went once the handler had returned";
    // The rows are rebuilt later from the message loop, so the test waits for the new one instead
    // of looking at once.
    ASSERT_TRUE(PumpUntil([this] { return RowOf(L"Fresh") != nullptr; }));
    EXPECT_EQ(RowOf(L"Name"), nullptr);
}

TEST_F(PropertyGridFixture, AHandlerMayDeleteTheGrid)
{
    Fill();
    ASSERT_TRUE(CreateWindow());
    // Copied beforehand, because the grid can't be asked for its window once it is gone.
    HWND window = grid->GetSafeHwnd();
    CXTPPropertyGridItem* path = grid->GetCategories()->GetAt(0)->GetChilds()->GetAt(2);
    static_cast<RecordingItem*>(path)->onButton = [this] { grid.reset(); };
    // The button belongs to the selected row's editor, so Path must be selected before the search
    // can find it.
    path->Select();
    HWND button = FindChildOfClass(HandleOf(Grid()), L"Button");
    ASSERT_NE(button, nullptr);
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    // Grid and items are gone as soon as the message returns, whereas the window may take until
    // the message loop has run, hence the wait below.
    EXPECT_EQ(grid, nullptr);
    EXPECT_EQ(journal.deleted, 4);
    EXPECT_TRUE(PumpUntil([window] { return !IsWindow(window); }));
}

// The window ends with its parent while the grid lives on: the handle becomes null, rectangles
// turn empty again and the items keep their values.
TEST_F(PropertyGridFixture, AWindowThatGoesWithItsParentLeavesTheItems)
{
    wxFrame* other = MakeFrame(L"other parent");
    Fill();
    ASSERT_TRUE(grid->Create(RECT{0, 0, 300, 300}, HandleOf(other), 100));
    other->Destroy();
    PumpPending();
    EXPECT_EQ(grid->GetSafeHwnd(), nullptr);
    RECT rect = name->GetValueRect();
    EXPECT_TRUE(IsRectEmpty(&rect));
    name->SetValue(L"still a model");
    // Allowed a second time because the first window no longer exists. The new one is filled from
    // the items, so it shows the value set while there was no window.
    ASSERT_TRUE(CreateWindow());
    EXPECT_EQ(RowOf(L"Name")->GetValueAsString(), L"still a model");
}
} // namespace
