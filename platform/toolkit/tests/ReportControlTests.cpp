// The report control: rows made of records and the groups order, the columns' places, check boxes
// ticked by the keyboard and the mouse, double clicks and tooltips, in a dialog whose template
// names the control's class.
#include "toolkit/ReportControl.h"

#include "appframe/Dialog.h"

#include "GuiTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The dialog template and the control's id inside it. The binding and GetDlgItem both use kList,
// so it has to stay equal to the id in the template.
constexpr UINT kTemplate = 410;
constexpr int kList = 1004;

// These values serve as column ids, as column positions for GetAt and as item positions in a
// record. SetUp adds the columns and Add adds the items in this same order, so a new value needs a
// change in both places.
enum Item
{
    kIcon,
    kCheck,
    kGroup,
    kText
};

// Reports double clicks to the fixture. The vector is held by reference and belongs to the
// fixture, so all items of a test write to one list.
class TextItem final : public CXTPReportRecordItemText
{
public:
    TextItem(const wchar_t* text, std::vector<std::wstring>& clicks) : CXTPReportRecordItemText(text), clicks(clicks) {}
    void OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* args) override
    {
        // The text goes into the list for the test to compare. The two checks make sure that the
        // arguments name this very item and a row whose record holds it.
        clicks.push_back(GetValue());
        EXPECT_EQ(args->pItem, this);
        EXPECT_EQ(args->pRow->GetRecord(), GetRecord());
    }
    std::vector<std::wstring>& clicks;
};

// Without a caption in the heading, as a grouping column without header text would have it.
class GroupItem final : public CXTPReportRecordItemText
{
public:
    using CXTPReportRecordItemText::CXTPReportRecordItemText;
    // The heading is the bare value, so a record with an empty group gets an empty heading, which
    // RowTexts shows as "# ".
    std::wstring GetGroupCaption(CXTPReportColumn*) override { return GetValue(); }
};

// A dialog from a template with the report control bound to it.
class ReportDialog final : public AppFrame::Dialog
{
public:
    ReportDialog() : AppFrame::Dialog(kTemplate) {}
    void DoDataExchange() override { BindControl(kList, report); }
    CXTPReportControl report;
};

// Callback for EnumThreadWindows. The LPARAM carries the address of the caller's HWND, which stays
// null when no tooltip window turns up.
BOOL CALLBACK FindTooltip(HWND window, LPARAM found)
{
    if (AppFrameTest::ClassNameOf(window) == TOOLTIPS_CLASSW)
        *reinterpret_cast<HWND*>(found) = window;
    // TRUE keeps the enumeration going, so with several tooltip windows the last one found is
    // returned.
    return TRUE;
}

class ReportFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The control needs its window before it gets columns. A failed ASSERT here makes gtest
        // skip the test body, while TearDown still runs.
        ASSERT_TRUE(dialog.Create());
        // Icon and check columns are 24 wide, the grouping column 0. Only the text column passes
        // TRUE, and it is the one that the width test expects to fill the remaining room.
        report.AddColumn(new CXTPReportColumn(kIcon, L"", 24, FALSE));
        report.AddColumn(new CXTPReportColumn(kCheck, L"", 24, FALSE));
        report.AddColumn(new CXTPReportColumn(kGroup, L"", 0, FALSE));
        report.AddColumn(new CXTPReportColumn(kText, L"", 350, TRUE));
        // The list's single icon has index 0, the index Add gives to records with an icon.
        // LoadIconW returns a shared system icon, which must not be destroyed.
        images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
        ImageList_AddIcon(images, LoadIconW(nullptr, IDI_INFORMATION));
        report.SetImageList(images);
    }
    void TearDown() override
    {
        // The window goes first, because it draws from the image list that the fixture owns and
        // frees next.
        dialog.DestroyWindow();
        ImageList_Destroy(images);
        AppFrameTest::PumpPending();
    }

    // Builds one record with its items in the order of enum Item. Icon index -1 stands for no
    // icon, and the tip goes to both the text and the icon. No row is made here: the tests call
    // Populate, mostly through GroupByCaption, once their records are in.
    CXTPReportRecord* Add(const wchar_t* group, const wchar_t* text, bool icon, const wchar_t* tip = L"")
    {
        auto* record = new CXTPReportRecord;
        record->AddItem(new CXTPReportRecordItem)->SetIconIndex(icon ? 0 : -1);
        record->AddItem(new CXTPReportRecordItem)->HasCheckbox(TRUE);
        record->AddItem(new GroupItem(group));
        record->AddItem(new TextItem(text, clicks))->SetTooltip(tip);
        record->GetItem(kIcon)->SetTooltip(tip);
        return report.AddRecord(record);
    }
    // Groups by the caption column and hides that column, since its text now stands in the
    // headings. Populate comes last because the rows depend on both the records and the groups
    // order.
    void GroupByCaption()
    {
        CXTPReportColumn* grouping = report.GetColumns()->Find(kGroup);
        report.GetColumns()->GetGroupsOrder()->Add(grouping);
        grouping->SetVisible(FALSE);
        report.ShowHeader(FALSE);
        report.Populate();
    }
    // Flattens the rows to strings, top to bottom. A heading gets the prefix "# ", so a group row
    // "Maps" becomes "# Maps" and can't be mistaken for a record with the text "Maps".
    std::vector<std::wstring> RowTexts()
    {
        std::vector<std::wstring> texts;
        CXTPReportRows* rows = report.GetRows();
        for (int i = 0; i < rows->GetCount(); ++i)
        {
            CXTPReportRow* row = rows->GetAt(i);
            texts.push_back(row->IsGroupRow() ? L"# " + std::wstring(row->GetGroupCaption())
                                              : row->GetRecord()->GetItem(kText)->GetCaption(nullptr));
        }
        return texts;
    }
    bool Checked(CXTPReportRecord* record) { return record->GetItem(kCheck)->IsChecked() != FALSE; }
    // SendMessageW runs the window procedure before it returns, so the effect can be checked on
    // the next line. The message queue is bypassed, and so no WM_CHAR follows the key.
    void Key(UINT key)
    {
        SendMessageW(report.m_hWnd, WM_KEYDOWN, key, 0);
        SendMessageW(report.m_hWnd, WM_KEYUP, key, 0);
    }
    // Takes client coordinates. A double click is sent as Windows delivers it: down, up, double
    // click, up. The first pair is therefore an ordinary click that the control also handles.
    void Click(POINT point, bool twice = false)
    {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        SendMessageW(report.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(report.m_hWnd, WM_LBUTTONUP, 0, at);
        if (twice)
        {
            SendMessageW(report.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            SendMessageW(report.m_hWnd, WM_LBUTTONUP, 0, at);
        }
    }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    ReportDialog dialog;
    // A shorthand for the dialog's member. It has to be declared after dialog, because members are
    // initialised in the order of their declaration.
    CXTPReportControl& report = dialog.report;
    HIMAGELIST images = nullptr;
    std::vector<std::wstring> clicks;
};

TEST_F(ReportFixture, TheTemplatesControlIsTheReport)
{
    ASSERT_NE(report.m_hWnd, nullptr);
    EXPECT_EQ(report.m_hWnd, GetDlgItem(dialog.m_hWnd, kList));
    EXPECT_EQ(AppFrameTest::ClassNameOf(report.m_hWnd), L"XTPReport");
    EXPECT_NE(SendMessageW(report.m_hWnd, WM_GETFONT, 0, 0), 0) << "the dialog's font, given before binding";
    // Without DLGC_WANTARROWS the dialog manager would use the arrow keys to move between
    // controls, and they would not reach the report.
    EXPECT_TRUE(SendMessageW(report.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
}

// Four records in three groups give seven rows. The empty group sorts first although its record
// was added last, and within Maps the order of adding stays: North, then South.
TEST_F(ReportFixture, RecordsAreGroupedUnderSortedHeadingsInTheirOrder)
{
    Add(L"Maps", L"North", true);
    Add(L"Journal", L"Today", false);
    Add(L"Maps", L"South", true);
    Add(L"", L"Loose", false);
    GroupByCaption();
    const std::vector<std::wstring> expected{L"# ",     L"Loose",  L"# Journal", L"Today",
                                             L"# Maps", L"North", L"South"};
    EXPECT_EQ(RowTexts(), expected);
    EXPECT_EQ(report.GetRows()->GetAt(0)->GetTreeDepth(), 0);
    EXPECT_EQ(report.GetRows()->GetAt(1)->GetTreeDepth(), 1);

    // Without groups the records keep their order.
    report.GetColumns()->GetGroupsOrder()->Clear();
    report.Populate();
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"North", L"Today", L"South", L"Loose"}));
}

TEST_F(ReportFixture, ColumnsKeepTheirWidthsAndTheLastTakesTheRest)
{
    CXTPReportRecord* record = Add(L"Maps", L"North", true);
    GroupByCaption();
    // Row 0 is the heading "Maps", so the record is in row 1.
    CXTPReportRow* row = report.GetRows()->GetAt(1);
    RECT client{};
    GetClientRect(report.m_hWnd, &client);
    const RECT icon = report.GetCellRect(row, report.GetColumns()->GetAt(kIcon));
    const RECT check = report.GetCellRect(row, report.GetColumns()->GetAt(kCheck));
    const RECT text = report.GetCellRect(row, report.GetColumns()->GetAt(kText));
    EXPECT_EQ(icon.right - icon.left, 24);
    EXPECT_EQ(check.left, icon.right);
    EXPECT_EQ(check.right - check.left, 24);
    EXPECT_EQ(text.left, check.right) << "the hidden grouping column takes no room";
    // The column was created with a width of 350, but its right edge is that of the client area,
    // whatever the dialog's size.
    EXPECT_EQ(text.right, client.right);
    const RECT hidden = report.GetCellRect(row, report.GetColumns()->GetAt(kGroup));
    EXPECT_TRUE(IsRectEmpty(&hidden));
    EXPECT_EQ(report.HitTest(Centre(text)).item, record->GetItem(kText));
}

// The rows are 0 the heading "Docs", 1 First and 2 Second. First starts ticked, so that a Space
// which wrongly acted from the heading would show as a lost tick.
TEST_F(ReportFixture, CheckBoxesTickByKeyAndClickAndDoubleClicksReachTheItem)
{
    CXTPReportRecord* first = Add(L"Docs", L"First", false);
    CXTPReportRecord* second = Add(L"Docs", L"Second", false);
    first->GetItem(kCheck)->SetChecked(TRUE);
    GroupByCaption();

    // The keyboard: down to the first record (past the heading), Space ticks.
    Key(VK_HOME);
    Key(VK_SPACE);
    EXPECT_TRUE(Checked(first)) << "Space on a heading changes nothing";
    Key(VK_DOWN);
    Key(VK_SPACE);
    EXPECT_FALSE(Checked(first));
    Key(VK_DOWN);
    Key(VK_SPACE);
    EXPECT_TRUE(Checked(second));
    // One more Down from row 2 has nowhere to go and must neither wrap round nor lose the focus.
    Key(VK_DOWN);
    EXPECT_EQ(report.GetFocusedRow(), report.GetRows()->GetAt(2)) << "the focus stops at the last row";

    // The mouse: a click on the box ticks it, a click elsewhere in the row only focuses it.
    CXTPReportRow* row = report.GetRows()->GetAt(1);
    // The keyboard part left First unticked, so this click has to turn it on again.
    Click(Centre(report.GetCellRect(row, report.GetColumns()->GetAt(kCheck))));
    EXPECT_TRUE(Checked(first));
    EXPECT_EQ(report.GetFocusedRow(), row);
    // The double click lands on the text: the tick stays as it was, and the item is told once, not
    // once for each press.
    Click(Centre(report.GetCellRect(row, report.GetColumns()->GetAt(kText))), true);
    EXPECT_TRUE(Checked(first));
    EXPECT_EQ(clicks, std::vector<std::wstring>{L"First"});

    // An item that is not editable keeps its state.
    second->GetItem(kCheck)->SetEditable(FALSE);
    // End puts the focus on row 2, whose box is ticked by now; Space would clear it if the item
    // were editable.
    Key(VK_END);
    Key(VK_SPACE);
    EXPECT_TRUE(Checked(second));
}

TEST_F(ReportFixture, TooltipsAreTheItemsOwn)
{
    Add(L"Docs", L"First", true, L"group tip");
    GroupByCaption();
    CXTPReportRow* row = report.GetRows()->GetAt(1);
    const POINT at = Centre(report.GetCellRect(row, report.GetColumns()->GetAt(kText)));
    // The move comes first, so that the control knows which item the pointer is over when it is
    // asked for the text below.
    SendMessageW(report.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // The tip window is the thread's top-level window owned by the dialog.
    HWND tooltip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    // The request for the text is sent by hand in the tooltip's name, which spares the test the
    // hover delay.
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tooltip;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(report.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, L"group tip");
}

// Saves a picture for looking at. Only the saving is checked, not what the picture shows.
TEST_F(ReportFixture, ScreenShowsHeadingsIconsAndBoxes)
{
    for (int i = 0; i < 3; ++i)
        Add(L"Map documents", (L"Map " + std::to_wstring(i + 1)).c_str(), i != 1)->GetItem(kCheck)->SetChecked(i == 0);
    Add(L"Journal", L"Journal of today", false);
    GroupByCaption();
    // Journal sorts before Map documents, so Home and Down put the focus on the row "Journal of
    // today".
    Key(VK_HOME);
    Key(VK_DOWN);
    SetFocus(report.m_hWnd);
    // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes in the report inside
    // the dialog.
    RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    AppFrameTest::PumpPending();
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"toolkit-report-control.png"));
}
} // namespace
