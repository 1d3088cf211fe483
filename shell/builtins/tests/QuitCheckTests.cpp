// The quit check with the changed-documents dialog, driven by its controls from inside its modal
// loop: what the rows show, which documents Yes saves, No and Cancel, saves that fail, and the
// dialog's placement in the profile.
#include "builtins/BuiltIns.h"
#include "dialogs/DocumentList.h"
#include "dialogs/DocumentRecord.h"
#include "dialogs/DocumentSelector.h"

#include "AppSettings.h"
#include "bus/Handler.h"

#include "appframe/WinApp.h"
#include "toolkit/ReportControl.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Harbor_Base;

namespace
{
// A module's changed document.
class TestDocument final : public IHBDocument
{
public:
    // The texts are kept as pointers, not copied, so they must outlive the document; the tests
    // pass literals.
    TestDocument(const wchar_t* caption, const wchar_t* description, const wchar_t* group = L"", bool icon = false,
                 HBSTATUS saveResult = HB_OK)
        : caption(caption), description(description), group(group), icon(icon), saveResult(saveResult)
    {
    }
    // Counts references without ever deleting, since the tests hold their documents on the stack.
    // A count back at 0 means that every reference handed out was returned.
    uint32_t __cdecl AddRef() override { return static_cast<uint32_t>(++references); }
    uint32_t __cdecl Release() override { return static_cast<uint32_t>(--references); }
    const wchar_t* __cdecl GetCaption() override { return caption; }
    const wchar_t* __cdecl GetDescription() override { return description; }
    HICON __cdecl GetIcon() override
    {
        if (!icon)
            return nullptr;
        // A copy, because the system icon from LoadIconW is shared and must not be destroyed,
        // while the receiver is expected to destroy what it gets. The handle is kept to check that
        // it did.
        given = CopyIcon(LoadIconW(nullptr, IDI_WARNING));
        return given;
    }
    const wchar_t* __cdecl GetGroup() override { return group; }
    HBSTATUS __cdecl Save() override
    {
        // Counts attempts, failed ones included.
        ++saves;
        return saveResult;
    }

    const wchar_t* caption;
    const wchar_t* description;
    const wchar_t* group;
    bool icon;
    HBSTATUS saveResult;
    int references = 0;
    int saves = 0;
    HICON given = nullptr;
};

// The module side of "BuiltIn::GetChangedDocumentList": hands over its documents, one reference
// each.
class Reporter final : public Harbor::StdLib::HandlerEx<Reporter>
{
public:
    Reporter() { SubscribeEvent(L"BuiltIn::GetChangedDocumentList", &Reporter::Report); }
    ~Reporter() { Unregister(); }
    // Borrowed: the documents have to stay alive for as long as the quit check may ask for the
    // list.
    std::vector<TestDocument*> documents;

private:
    friend class Harbor::StdLib::Handler<Reporter>;
    HBSTATUS Report(IHBDocumentList* list)
    {
        for (TestDocument* document : documents)
        {
            // The list takes this reference over and releases it itself.
            document->AddRef();
            list->Add(document);
        }
        return HB_OK;
    }
};

using Script = std::function<void(HWND dialog, CXTPReportControl& report)>;
// A timer procedure has no argument for data of its own, so the waiting script is passed through
// here. Null means that no script waits, which is also how Quit sees that the dialog came up.
Script* g_script = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    // #32770 is the window class of Windows dialogs. The search goes on after a match, so with
    // several the last one found counts.
    if (AppFrameTest::ClassNameOf(window) == L"#32770" && IsWindowVisible(window))
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

// Runs the script once the dialog is up, inside its modal loop.
void CALLBACK RunScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // The dialog is not up yet: the timer keeps running and the next tick looks again.
    if (!dialog || !g_script)
        return;
    // Stopped before the script runs, because a script may pump messages and would let further
    // ticks in.
    KillTimer(nullptr, timer);
    auto* report = dynamic_cast<CXTPReportControl*>(
        AppFrame::Wnd::FromHandlePermanent(GetDlgItem(dialog, DocumentSelector::kReportId)));
    ASSERT_NE(report, nullptr);
    // Taken out and the pointer cleared before the script starts, so it runs once even if this
    // procedure is entered again.
    Script script = std::move(*g_script);
    g_script = nullptr;
    script(dialog, *report);
}

class QuitCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        profile = std::wstring(folder) + L"hb_quitcheck.ini";
        // A placement left by an earlier run would change where the dialog opens.
        DeleteFileW(profile.c_str());
        app.SetProfileName(profile.c_str());
        HB_GUISettings& gui = HB_GlobalAppSettings::Instance().GUIParams;
        gui.MainWindowCaption = L"Harbor test";
        gui.AskForClose = false;
        SetBuiltIns(builtIns.get());
    }
    void TearDown() override
    {
        SetBuiltIns(nullptr);
        // Lets messages left over from the dialog run out before the next test starts.
        AppFrameTest::PumpPending();
        DeleteFileW(profile.c_str());
    }

    // The quit check's answer, the script having driven the dialog.
    HBSTATUS Quit(Script script)
    {
        // The address of a parameter is good enough, as CanQuitNow returns only after the dialog
        // has closed and the script has run.
        g_script = &script;
        // A timer without a window: its messages are delivered by the dialog's own modal loop,
        // which is what lets the script run while CanQuitNow is still waiting.
        SetTimer(nullptr, 0, 20, RunScript);
        const HBSTATUS status = builtIns->CanQuitNow();
        EXPECT_EQ(g_script, nullptr) << "the dialog was shown";
        // Keeps a late tick from reaching a script that is gone, should the dialog not have
        // appeared.
        g_script = nullptr;
        return status;
    }
    static void Press(HWND dialog, int button)
    {
        // Sent, not posted, so the dialog has dealt with the button by the time this returns.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    }
    // Goes straight to the list, whichever window has the focus.
    static void Key(CXTPReportControl& report, UINT key) { SendMessageW(report.m_hWnd, WM_KEYDOWN, key, 0); }
    static std::wstring Text(HWND window)
    {
        wchar_t text[256] = L"";
        GetWindowTextW(window, text, 256);
        return text;
    }
    // Null for a heading, which has no document record; callers that go through all rows have to
    // check.
    static CIHBDocumentRecord* RecordOf(CXTPReportControl& report, int row)
    {
        return dynamic_cast<CIHBDocumentRecord*>(report.GetRows()->GetAt(row)->GetRecord());
    }

    AppFrame::WinApp app;
    std::wstring profile;
    std::unique_ptr<HB_BuiltIns> builtIns = std::make_unique<HB_BuiltIns>();
    // Declared last and so destroyed first: it ends its subscription while the built-ins still
    // exist.
    Reporter reporter;
};

TEST_F(QuitCheckTest, RowsShowTheDocumentsUnderTheirCaptions)
{
    TestDocument mapA(L"Maps", L"North map", L"map group", true), mapB(L"Maps", L"South map", L"map group");
    // The last one answers null to all three texts, which the dialog has to treat like empty ones.
    TestDocument loose(L"", L"Loose notes"), silent(nullptr, nullptr, nullptr);
    reporter.documents = {&mapA, &mapB, &loose, &silent};
    const HBSTATUS status = Quit([&](HWND dialog, CXTPReportControl& report) {
        EXPECT_EQ(Text(dialog), L"Harbor test");
        EXPECT_NE(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_EQ(Text(GetDlgItem(dialog, DocumentSelector::kTextId)), L"Save changes to documents?");
        EXPECT_EQ(Text(GetDlgItem(dialog, IDOK)), L"&Yes");
        EXPECT_EQ(Text(GetDlgItem(dialog, DocumentSelector::kNo)), L"&No");
        EXPECT_EQ(Text(GetDlgItem(dialog, IDCANCEL)), L"&Cancel");
        EXPECT_FALSE(report.IsHeaderVisible());

        // Headings sorted; an empty or missing caption is "Documents"; records in the list's
        // order (by address) under theirs.
        std::vector<std::wstring> rows;
        for (int i = 0; i < report.GetRows()->GetCount(); ++i)
        {
            CXTPReportRow* row = report.GetRows()->GetAt(i);
            // The mark "# " tells a heading from a document with the same text.
            rows.push_back(row->IsGroupRow() ? L"# " + std::wstring(row->GetGroupCaption())
                                             : row->GetRecord()->GetItem(kDocumentTextItem)->GetCaption(nullptr));
        }
        // Where the compiler places the locals is not fixed, so the expected order within a group
        // is worked out from their addresses.
        const bool looseFirst = &loose < &silent;
        const std::vector<std::wstring> expected{L"# Documents", looseFirst ? L"Loose notes" : L"",
                                                 looseFirst ? L"" : L"Loose notes", L"# Maps",
                                                 &mapA < &mapB ? L"North map" : L"South map",
                                                 &mapA < &mapB ? L"South map" : L"North map"};
        EXPECT_EQ(rows, expected);

        for (int i = 0; i < report.GetRows()->GetCount(); ++i)
        {
            CIHBDocumentRecord* record = RecordOf(report, i);
            if (!record)
                continue;
            EXPECT_TRUE(record->Check()->IsChecked()) << "every document starts ticked";
            // Only this document supplies an icon, so it gets the first index, 0, and the others
            // -1 for none.
            const bool withIcon = record->Document() == &mapA;
            EXPECT_EQ(record->GetItem(kDocumentIconItem)->GetIconIndex(), withIcon ? 0 : -1);
            EXPECT_EQ(std::wstring(record->GetItem(kDocumentTextItem)->GetTooltip()),
                      static_cast<TestDocument*>(record->Document())->group ? static_cast<TestDocument*>(record->Document())->group : L"");
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(status, HB_FAIL) << "Cancel keeps the shell running";
    EXPECT_EQ(mapA.saves + mapB.saves + loose.saves + silent.saves, 0);
    ICONINFO info{};
    // Windows refuses the query for a handle that is no longer an icon.
    EXPECT_FALSE(GetIconInfo(mapA.given, &info)) << "the icon handed over was destroyed";
    for (TestDocument* document : reporter.documents)
        EXPECT_EQ(document->references, 0) << "the list released every document";
}

TEST_F(QuitCheckTest, YesSavesTheTickedDocuments)
{
    TestDocument first(L"Docs", L"First"), second(L"Docs", L"Second"), third(L"Docs", L"Third");
    reporter.documents = {&first, &second, &third};
    std::vector<TestDocument*> order;
    const HBSTATUS status = Quit([&](HWND dialog, CXTPReportControl& report) {
        // Row 0 is the "Docs" heading, so the records are rows 1 to 3. Which document is in which
        // row depends on the addresses, hence the list of who is where.
        for (int i = 1; i <= 3; ++i)
            order.push_back(static_cast<TestDocument*>(RecordOf(report, i)->Document()));
        // The keyboard clears the first record; a double click on the third's text clears it.
        Key(report, VK_HOME);
        // Home goes to the heading in row 0, so one step down is needed to reach the first record
        // before the space bar clears it.
        Key(report, VK_DOWN);
        Key(report, VK_SPACE);
        CXTPReportRow* row = report.GetRows()->GetAt(3);
        const RECT cell = report.GetCellRect(row, report.GetColumns()->Find(kDocumentTextItem));
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        // Windows reports a double click as down, up, double click, up; the list gets the whole
        // sequence, as from a real mouse.
        SendMessageW(report.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(report.m_hWnd, WM_LBUTTONUP, 0, at);
        SendMessageW(report.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(report.m_hWnd, WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(RecordOf(report, 3)->Check()->IsChecked());
        Press(dialog, IDOK);
    });
    EXPECT_EQ(status, HB_OK);
    ASSERT_EQ(order.size(), 3u);
    // Row 1 was cleared by keyboard and row 3 by mouse, which leaves the middle one to be saved.
    EXPECT_EQ(order[0]->saves, 0);
    EXPECT_EQ(order[1]->saves, 1);
    EXPECT_EQ(order[2]->saves, 0);
}

TEST_F(QuitCheckTest, NoAndYesWithNothingTickedSaveNothingAndQuit)
{
    TestDocument document(L"Docs", L"Only");
    reporter.documents = {&document};
    EXPECT_EQ(Quit([](HWND dialog, CXTPReportControl&) { Press(dialog, DocumentSelector::kNo); }), HB_OK);
    EXPECT_EQ(Quit([](HWND dialog, CXTPReportControl& report) {
                  // End goes to the last row, the single document, and the space bar clears it;
                  // Yes then has nothing to save and lets the shell quit.
                  Key(report, VK_END);
                  Key(report, VK_SPACE);
                  Press(dialog, IDOK);
              }),
              HB_OK);
    EXPECT_EQ(document.saves, 0);
    // Escape is Cancel.
    EXPECT_EQ(Quit([](HWND dialog, CXTPReportControl&) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }), HB_FAIL);
}

// The first Yes saves one document and fails on the other, so the dialog stays open. The saved
// record is cleared and locked, which keeps the second Yes from saving it again.
TEST_F(QuitCheckTest, AFailedSaveKeepsTheShellOpen)
{
    TestDocument failing(L"Docs", L"Read-only file", L"", false, HB_FAIL), fine(L"Docs", L"Fine");
    reporter.documents = {&failing, &fine};
    const HBSTATUS status = Quit([&](HWND dialog, CXTPReportControl& report) {
        Press(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays while a document is unsaved";
        for (int i = 1; i <= 2; ++i)
        {
            CIHBDocumentRecord* record = RecordOf(report, i);
            const bool saved = record->Document() == &fine;
            EXPECT_EQ(record->Check()->IsChecked(), saved ? FALSE : TRUE);
            EXPECT_EQ(record->Check()->IsEditable(), saved ? FALSE : TRUE);
        }
        Press(dialog, IDOK); // tried again: only the unsaved one
        EXPECT_TRUE(IsWindow(dialog));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(status, HB_FAIL);
    // Two presses of Yes make two attempts on the failing document but just one on the other.
    EXPECT_EQ(failing.saves, 2);
    EXPECT_EQ(fine.saves, 1);
    // No still lets the shell quit without the document.
    EXPECT_EQ(Quit([](HWND dialog, CXTPReportControl&) {
                  Press(dialog, IDOK);
                  Press(dialog, DocumentSelector::kNo);
              }),
              HB_OK);
}

TEST_F(QuitCheckTest, ThePlacementIsKeptButNotOffTheScreens)
{
    TestDocument document(L"Docs", L"Only");
    reporter.documents = {&document};
    RECT first{};
    EXPECT_EQ(Quit([&](HWND dialog, CXTPReportControl&) {
                  // The second dialog has to open with this place and width, although the first
                  // was left by Cancel.
                  SetWindowPos(dialog, nullptr, 40, 30, 700, 420, SWP_NOZORDER);
                  GetWindowRect(dialog, &first);
                  Press(dialog, IDCANCEL);
              }),
              HB_FAIL);
    RECT again{};
    EXPECT_EQ(Quit([&](HWND dialog, CXTPReportControl& report) {
                  GetWindowRect(dialog, &again);
                  RECT client{};
                  GetClientRect(report.m_hWnd, &client);
                  // A loose lower bound: the dialog is 700 wide, and the list takes most of that
                  // when it is resized along with it.
                  EXPECT_GT(client.right, 500) << "the list grew with the dialog";
                  Press(dialog, DocumentSelector::kNo);
              }),
              HB_OK);
    EXPECT_EQ(again.left, first.left);
    EXPECT_EQ(again.top, first.top);
    EXPECT_EQ(again.right - again.left, first.right - first.left);

    // A placement on a monitor that has gone since.
    WINDOWPLACEMENT away{};
    away.length = sizeof(away);
    away.showCmd = SW_SHOWNORMAL;
    // The same 700 by 420 size, far to the upper left: -30000 + 700 is -29300 and -30000 + 420 is
    // -29580.
    away.rcNormalPosition = RECT{-30000, -30000, -29300, -29580};
    // Written under the dialog's own profile name, over the placement the dialog before has
    // stored.
    ASSERT_TRUE(app.WriteProfileBinary(DocumentSelector::kPlacementName, L"WindowPlacement", &away, sizeof(away)));
    EXPECT_EQ(Quit([&](HWND dialog, CXTPReportControl&) {
                  RECT rect{};
                  GetWindowRect(dialog, &rect);
                  // Restored unchanged, the right edge would be at -29300; a positive right and
                  // bottom show that the dialog was moved back.
                  EXPECT_GT(rect.right, 0);
                  EXPECT_GT(rect.bottom, 0);
                  Press(dialog, DocumentSelector::kNo);
              }),
              HB_OK);
}

TEST(DocumentList, TakesOverReferencesAndKeepsEachDocumentOnce)
{
    TestDocument document(L"Docs", L"Twice");
    {
        // The inner block ends the list's life before the last check, which needs its destructor
        // to have run.
        DocumentList list;
        EXPECT_EQ(list.Add(nullptr), HB_INVALID);
        EXPECT_TRUE(list.Empty());
        // One reference for each Add, since the list takes one over every time, even for a
        // document it already holds.
        document.AddRef();
        EXPECT_EQ(list.Add(&document), HB_OK);
        document.AddRef();
        // A repeated document is no error: the answer is HB_OK, but the list stays at one entry
        // and releases the extra reference.
        EXPECT_EQ(list.Add(&document), HB_OK);
        EXPECT_EQ(document.references, 1) << "the second reference was given back";
        EXPECT_EQ(list.Documents().size(), 1u);
    }
    EXPECT_EQ(document.references, 0);
}

TEST_F(QuitCheckTest, ScreenShowsTheDialog)
{
    TestDocument mapA(L"Карты", L"Карта района 1", L"", true), mapB(L"Карты", L"Карта района 2");
    TestDocument journal(L"Журнал", L"Журнал событий", L"", true);
    reporter.documents = {&mapA, &mapB, &journal};
    Quit([](HWND dialog, CXTPReportControl& report) {
        Key(report, VK_HOME);
        // Headings are sorted, with the journal's before the maps'. The rows are heading, journal,
        // heading, map, so three steps down from row 0 reach the first map, which is then cleared.
        for (int i = 0; i < 3; ++i)
            Key(report, VK_DOWN);
        Key(report, VK_SPACE);
        SetFocus(report.m_hWnd);
        // Paints at once, children included, so that the picture shows the cleared tick and the
        // focus.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        AppFrameTest::PumpPending();
        EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"shell-changed-documents.png"));
        Press(dialog, DocumentSelector::kNo);
    });
}
} // namespace
