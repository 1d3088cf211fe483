// Printing a view: the phases of the print loop with the job's information, a job cancelled
// before it starts, the print preview (and how it looks), the printer set-up dialog.
#include "GuiTestSupport.h"

#include "appframe/FrameWnd.h"
#include "appframe/Ids.h"
#include "appframe/View.h"
#include "appframe/WinApp.h"

#include <gtest/gtest.h>

#include <wx/prntbase.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using AppFrame::DC;
using AppFrame::PrintInfo;

// Records each phase with the page and whether it had a device context.
class PrintingView final : public AppFrame::View
{
public:
    BOOL OnPreparePrinting(PrintInfo* info) override
    {
        phases.push_back("prepare" + std::string(info->m_bPreview ? " preview" : ""));
        // Set before DoPreparePrinting, so the job's preparation already knows the page range.
        info->SetMaxPage(maxPage);
        // A refusal returns without reaching DoPreparePrinting, so no dialog or printer set-up
        // takes place.
        return refuse ? FALSE : DoPreparePrinting(info);
    }
    void OnBeginPrinting(DC* dc, PrintInfo*) override { phases.push_back(Phase("begin", dc)); }
    void OnPrepareDC(DC* dc, PrintInfo* info) override
    {
        phases.push_back(Phase("dc " + std::to_string(info->m_nCurPage), dc));
        // The base class goes first because it may set the continue flag itself; the stop below
        // then has the last word.
        View::OnPrepareDC(dc, info); // the default rule for a last page that is not known
        // Pages count from 1, so the default stopAfter of 0 matches no page and the job runs to
        // its end.
        if (info->m_nCurPage == stopAfter)
            info->m_bContinuePrinting = FALSE;
    }
    void OnPrint(DC* dc, PrintInfo* info) override
    {
        phases.push_back(Phase("print " + std::to_string(info->m_nCurPage), dc));
        // Kept for the tests, which judge from its size whether the page was measured in printer
        // pixels.
        drawRect = info->m_rectDraw;
        // A frame and a cross over the page, as a module might draw.
        HDC out = dc->m_hDC;
        Rectangle(out, 100, 100, drawRect.right - 100, drawRect.bottom - 100);
        MoveToEx(out, 100, 100, nullptr);
        LineTo(out, drawRect.right - 100, drawRect.bottom - 100);
        const std::wstring text = L"Page " + std::to_wstring(info->m_nCurPage);
        TextOutW(out, 200, 200, text.c_str(), static_cast<int>(text.size()));
    }
    void OnEndPrinting(DC* dc, PrintInfo*) override { phases.push_back(Phase("end", dc)); }

    static std::string Phase(const std::string& name, const DC* dc)
    {
        // Both handles must be set, the one for output and the one for attributes. A phase without
        // them gets a suffix and so fails the comparison with the expected list.
        return name + (dc && dc->m_hDC && dc->m_hAttribDC ? "" : " (no dc)");
    }

    // Grows over the life of the view; a test that prints more than once clears it between jobs.
    std::vector<std::string> phases;
    UINT maxPage = 3;
    UINT stopAfter = 0;
    bool refuse = false;
    RECT drawRect{};
};

// A main frame with a printing view as its pane, plus an output file in the temporary folder so
// that jobs do not depend on paper.
struct Printing : testing::Test
{
    void SetUp() override
    {
        app.SetMainWnd(&frame);
        ASSERT_TRUE(frame.Create(nullptr, L"Document frame", WS_OVERLAPPEDWINDOW));
        const HWND window = AppFrameTest::MakePlainWindow(frame.m_hWnd, WS_CHILD | WS_VISIBLE);
        // The pane id is what makes the frame take this child for its active view.
        SetWindowLongPtrW(window, GWLP_ID, AppFrame::kFirstPaneId);
        ASSERT_TRUE(view.SubclassWindow(window));
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        output = std::wstring(folder) + L"appframe-print-test.ps";
        // A file left by an earlier run would make the checks for existing or absent output
        // meaningless.
        DeleteFileW(output.c_str());
    }
    void TearDown() override
    {
        // Destroys the pane as well, since it is a child window; the frame and view objects live
        // until the fixture ends.
        frame.DestroyWindow();
        app.SetMainWnd(nullptr);
        // Lets wx finish work it put off until idle time, such as deleting closed windows, before
        // the next test starts.
        AppFrameTest::PumpPending();
        DeleteFileW(output.c_str());
    }

    class KeptFrame final : public AppFrame::FrameWnd
    {
    public:
        // The frame is a member of the fixture, so it must not delete itself with its window.
        void PostNcDestroy() override {}
    };

    AppFrame::WinApp app;
    KeptFrame frame;
    PrintingView view;
    std::wstring output;
};

TEST_F(Printing, PhasesRunInOrderForEachPageWithThePrintersContext)
{
    PrintInfo info;
    // A direct job skips the print dialog, which would otherwise wait for a user.
    info.m_bDirect = TRUE;
    info.m_strOutput = output;
    ASSERT_TRUE(view.DoPrint(info));
    EXPECT_EQ(view.phases, (std::vector<std::string>{"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2", "dc 3",
                                                      "print 3", "end"}));
    EXPECT_GT(view.drawRect.right, 1000); // printer pixels, not screen ones
    EXPECT_GT(view.drawRect.bottom, 1000);
    WIN32_FILE_ATTRIBUTE_DATA file{};
    ASSERT_TRUE(GetFileAttributesExW(output.c_str(), GetFileExInfoStandard, &file));
    EXPECT_GT(file.nFileSizeLow, 0u); // the PostScript of the job
}

TEST_F(Printing, StoppingEndsTheJobAfterTheCurrentPageAndAnUnknownLastPageStopsAfterOne)
{
    struct Case
    {
        const char* name;
        UINT maxPage;
        UINT stopAfter;
        std::vector<std::string> phases;
    };
    // In both rows the stop is decided while page 2 is prepared: "dc 2" is recorded, the continue
    // flag is then off, and "print 2" never follows. The first row stops through stopAfter, the
    // second through the base class rule for a last page of 0xFFFF. The "end" phase still runs.
    const Case cases[] = {
        {"stopped on page 2", 5, 2, {"prepare", "begin", "dc 1", "print 1", "dc 2", "end"}},
        {"last page not known", 0xFFFF, 0, {"prepare", "begin", "dc 1", "print 1", "dc 2", "end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view.phases.clear();
        view.maxPage = c.maxPage;
        view.stopAfter = c.stopAfter;
        PrintInfo info;
        info.m_bDirect = TRUE;
        info.m_strOutput = output;
        // Stopping early still counts as success; only a refused preparation answers FALSE in
        // these tests.
        EXPECT_TRUE(view.DoPrint(info));
        EXPECT_EQ(view.phases, c.phases);
    }
}

TEST_F(Printing, RefusedPreparationPrintsNothing)
{
    view.refuse = true;
    PrintInfo info;
    info.m_bDirect = TRUE;
    info.m_strOutput = output;
    EXPECT_FALSE(view.DoPrint(info));
    EXPECT_EQ(view.phases, (std::vector<std::string>{"prepare"}));
    // The file was deleted in SetUp, so its absence shows that no output was started.
    EXPECT_EQ(GetFileAttributesW(output.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PrintInfoRecord, PageLimitsKeepSixteenBits)
{
    PrintInfo info;
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);
    // Only the low 16 bits remain: 0x10002 becomes 2 and 0x2000A becomes 0x000A, which is 10.
    info.SetMinPage(0x10002);
    info.SetMaxPage(0x2000A);
    EXPECT_EQ(info.GetMinPage(), 2u);
    EXPECT_EQ(info.GetMaxPage(), 10u);
    EXPECT_EQ(info.GetFromPage(), 2u); // no range chosen: all pages
    EXPECT_EQ(info.GetToPage(), 10u);
}

// Counts destructions through a reference, so the number can be read after the object is gone. The
// counter must outlive the state.
struct CountedState final : AppFrame::PrintPreviewState
{
    explicit CountedState(int& deletions) : deletions(deletions) {}
    ~CountedState() override { ++deletions; }
    int& deletions;
};

// Searches the list of top-level windows wx keeps; null means that no preview is open.
wxPreviewFrame* FindPreview()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window))
            return preview;
    return nullptr;
}

TEST_F(Printing, PreviewOpensDrawsThePageAndOwnsItsStateUntilClosed)
{
    int deletions = 0;
    frame.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
    ASSERT_TRUE(view.DoPrintPreview(9191, nullptr, nullptr, new CountedState(deletions)));
    wxPreviewFrame* preview = FindPreview();
    ASSERT_NE(preview, nullptr);
    // Drawing happens during idle time and painting, so the test pumps with idle on until the
    // first page has been recorded.
    ASSERT_TRUE(AppFrameTest::PumpUntil(
        [&] { return std::find(view.phases.begin(), view.phases.end(), "print 1") != view.phases.end(); },
        std::chrono::seconds(20), true));
    EXPECT_EQ(view.phases.front(), "prepare preview");
    EXPECT_TRUE(preview->IsShown());
    EXPECT_FALSE(IsWindowEnabled(frame.m_hWnd)); // the preview is modal for the application
    preview->SetSize(40, 40, 800, 650);
    // The condition never holds, so this simply pumps for a second and a half to let the resized
    // preview repaint before the screenshot.
    AppFrameTest::PumpUntil([] { return false; }, std::chrono::milliseconds(1500), true);
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"appframe-print-preview.png"));

    preview->Close(true);
    // Closing does not remove the window at once; wx destroys it in a later idle time, so the wait
    // needs idle on as well.
    ASSERT_TRUE(AppFrameTest::PumpUntil([] { return FindPreview() == nullptr; }, std::chrono::seconds(20), true));
    // Exactly one deletion: the preview took over the state when it opened and freed it when it
    // closed.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(view.phases.back(), "end");
    EXPECT_TRUE(IsWindowEnabled(frame.m_hWnd));
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}

TEST_F(Printing, PreviewThatCannotPrepareLeavesTheStateToTheCaller)
{
    view.refuse = true;
    int deletions = 0;
    // On the stack on purpose: a failed preview must not delete the state, and a count of 0
    // afterwards proves that it did not.
    CountedState state(deletions);
    EXPECT_FALSE(view.DoPrintPreview(9191, nullptr, nullptr, &state));
    EXPECT_EQ(FindPreview(), nullptr);
    EXPECT_EQ(deletions, 0);
}

// Enumeration callback: TRUE goes on to the next window, FALSE stops. #32770 is the system's class
// for dialogs.
BOOL CALLBACK CancelIfDialog(HWND window, LPARAM flag)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    // Posted rather than sent, so the helper thread does not wait for the dialog's thread to
    // handle it.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    *reinterpret_cast<std::atomic<bool>*>(flag) = true;
    return FALSE;
}

// Cancels the first dialog that shows up on the GUI thread.
void CancelDialogOf(DWORD thread, std::atomic<bool>& seen)
{
    // Up to 400 tries of 50 ms, about 20 seconds, so the helper thread ends even when no dialog
    // appears and the join cannot hang on it.
    for (int tries = 0; tries < 400 && !seen; ++tries)
    {
        Sleep(50);
        EnumThreadWindows(thread, &CancelIfDialog, reinterpret_cast<LPARAM>(&seen));
    }
}

TEST_F(Printing, PrinterSetUpDialogIsModalOverTheMainWindowAndAnswersCancel)
{
    std::atomic<bool> seen{false};
    // The dialog blocks this thread in its own loop, so the cancelling has to come from a second
    // thread, which is given this thread's id to search.
    std::thread canceller(CancelDialogOf, GetCurrentThreadId(), std::ref(seen));
    EXPECT_EQ(app.DoPrintSetup(), IDCANCEL);
    canceller.join();
    EXPECT_TRUE(seen);
    // The application's printer is still there for the next job.
    PrintInfo info;
    info.m_bDirect = TRUE;
    info.m_strOutput = output;
    EXPECT_TRUE(view.DoPrint(info));
}

TEST_F(Printing, CancelledPrintDialogEndsTheJobBeforeItStarts)
{
    std::atomic<bool> seen{false};
    std::thread canceller(CancelDialogOf, GetCurrentThreadId(), std::ref(seen));
    view.OnFilePrint();
    // Joined before the flag is read and before it leaves scope, because the helper holds a
    // reference to it.
    canceller.join();
    EXPECT_TRUE(seen);
    // Cancelling happens inside the preparation, so neither "begin" nor "end" is recorded.
    EXPECT_EQ(view.phases, (std::vector<std::string>{"prepare"}));
}
} // namespace
