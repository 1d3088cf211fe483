// The print loop and the print preview of a view over wx printing: a wx printout that calls the
// view's printing phases with the printer's device context.
#include "appframe/FrameWnd.h"
#include "appframe/View.h"
#include "appframe/WinApp.h"
#include "appframe/WxBridge.h"
#include "appframe/detail/PrintState.h"
#include "appframe/detail/WndAccess.h"

#include <wx/cmndata.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <memory>

namespace AppFrame
{
namespace
{
// The result refers to the live settings, so writing through it changes the printer of later jobs.
// Without a WinApp a static object takes their place and keeps its values between calls.
wxPrintData& ApplicationPrintData()
{
    static wxPrintData withoutApplication;
    WinApp* app = GetApp();
    return app ? app->Printing().data : withoutApplication;
}

// The top-level framework window above the view: the owner of dialogs and of the preview.
wxWindow* TopWindowOf(const View& view)
{
    const HWND top = view.m_hWnd ? GetAncestor(view.m_hWnd, GA_ROOT) : nullptr;
    Wnd* owner = Wnd::FromHandlePermanent(top);
    return owner ? WxWindowOf(*owner) : nullptr;
}

wxString JobTitle(const View& view)
{
    const FrameWnd* frame = view.GetParentFrame();
    const std::wstring title = frame ? frame->GetWindowText() : std::wstring();
    return title.empty() ? wxString(L"Print Preview") : wxString(title);
}

// Turns wx's calls into the view's printing phases. wx asks for OnPreparePrinting and GetPageInfo
// first, then OnBeginPrinting, then HasPage and OnPrintPage for the pages, and OnEndPrinting last.
// A preview repeats begin and end around the pages it renders, so m_began lets the view see a
// single begin, and the destructor sends the matching end. View code can delete the view at any
// phase, so each use of m_view is preceded by an IsAlive check.
class ViewPrintout final : public wxPrintout
{
public:
    // The job's information is the caller's (printing) or the printout's own (preview).
    ViewPrintout(View& view, PrintInfo& info, const wxString& title, bool prepared)
        : wxPrintout(title), m_view(view), m_life(view), m_info(&info), m_prepared(prepared)
    {
    }
    // The delegated constructor stores the object's address while info still owns it. Moving the
    // pointer into m_owned afterwards does not move the object, so m_info stays valid as long as
    // the printout.
    ViewPrintout(View& view, std::unique_ptr<PrintInfo> info, const wxString& title, bool prepared)
        : ViewPrintout(view, *info, title, prepared)
    {
        m_owned = std::move(info);
    }

    ~ViewPrintout() override
    {
        // A preview's view began printing with the first page it drew and ends with the preview.
        if (m_began && IsAlive())
        {
            // No wx device context can be relied on during destruction, so the view gets a
            // temporary memory context to end with, marked as not printing.
            HDC screen = CreateCompatibleDC(nullptr);
            DC dc{screen, screen, FALSE};
            m_view.OnEndPrinting(&dc, m_info);
            DeleteDC(screen);
        }
    }

    void OnPreparePrinting() override
    {
        // Set from the start when the caller has already run the view's OnPreparePrinting; asking
        // again would prepare the same job twice.
        if (m_prepared)
            return;
        m_prepared = true;
        if (!IsAlive() || !m_view.OnPreparePrinting(m_info))
            m_cancelled = true;
    }

    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = static_cast<int>(m_info->GetMinPage());
        // No last page ends the job before it starts.
        *maxPage = m_cancelled ? 0 : static_cast<int>(m_info->GetMaxPage());
        *fromPage = static_cast<int>(m_info->GetFromPage());
        *toPage = static_cast<int>(m_info->GetToPage());
    }

    void OnBeginPrinting() override
    {
        // The preview comes here again for further pages; only the first call may reach the view.
        if (m_began || !IsAlive())
            return;
        m_began = true;
        DC dc = CurrentDC();
        m_view.OnBeginPrinting(&dc, m_info);
    }

    // Printing asks here before it starts a page: the view prepares the page and may end the job.
    bool HasPage(int page) override
    {
        if (page < static_cast<int>(m_info->GetMinPage()) || page > static_cast<int>(m_info->GetMaxPage()))
            return false;
        // A preview does not prepare pages here. It only looks at the page where drawing found the
        // end, with 0 meaning that no end has been found.
        if (IsPreview())
            return m_stopPage == 0 || page < m_stopPage;
        return PreparePage(page);
    }

    bool OnPrintPage(int page) override
    {
        if (!IsAlive())
            return false;
        // When printing, HasPage has already prepared this page; in a preview it has not, so that
        // happens here, before drawing.
        if (IsPreview() && !PreparePage(page))
        {
            m_stopPage = page;
            return true;
        }
        // One logical unit is one printer pixel, in the preview as on paper.
        MapScreenSizeToDevice();
        int width = 0, height = 0;
        GetPageSizePixels(&width, &height);
        m_info->m_rectDraw = RECT{0, 0, width, height};
        DC dc = CurrentDC();
        m_view.OnPrint(&dc, m_info);
        return true;
    }

    void OnEndPrinting() override
    {
        // The preview renders page by page; its view ends printing when the preview closes.
        if (IsPreview() || !m_began || !IsAlive())
            return;
        m_began = false;
        DC dc = CurrentDC();
        m_view.OnEndPrinting(&dc, m_info);
    }

private:
    bool IsAlive() const noexcept { return !m_life.deleted; }

    // Returns whether the page is to be printed. With the base OnPrepareDC and an unknown last
    // page (0xFFFF), page 1 leaves m_bContinuePrinting set and gives true; page 2 clears it and
    // gives false, which ends a print job through HasPage.
    bool PreparePage(int page)
    {
        if (!IsAlive() || !m_info->m_bContinuePrinting)
            return false;
        // Must be set before OnPrepareDC, because the view decides by the current page number.
        m_info->m_nCurPage = static_cast<UINT>(page);
        DC dc = CurrentDC();
        m_view.OnPrepareDC(&dc, m_info);
        return m_info->m_bContinuePrinting != FALSE;
    }

    DC CurrentDC() const
    {
        wxDC* dc = GetDC();
        const HDC handle = dc ? static_cast<HDC>(dc->GetHDC()) : nullptr;
        return DC{handle, handle, !IsPreview()};
    }

    View& m_view;
    // Tells whether the view still exists; m_view may be used only while its deleted flag is
    // clear.
    Detail::LifeGuard m_life;
    // Points either to the caller's object, which must outlive the printout, or to the one held in
    // m_owned.
    PrintInfo* m_info;
    std::unique_ptr<PrintInfo> m_owned;
    bool m_prepared;
    bool m_began = false;
    bool m_cancelled = false;
    int m_stopPage = 0;
};

// The preview owns what the caller handed it for its lifetime.
class ViewPreview final : public wxPrintPreview
{
public:
    ViewPreview(wxPrintout* preview, wxPrintout* printing, wxPrintDialogData* data, PrintPreviewState* state)
        : wxPrintPreview(preview, printing, data), m_state(state)
    {
    }
    // Deletes the state with the preview, unless GiveStateBack has cleared the pointer first.
    ~ViewPreview() override { delete m_state; }
    void GiveStateBack() noexcept { m_state = nullptr; }

private:
    PrintPreviewState* m_state;
};
} // namespace

BOOL View::DoPreparePrinting(PrintInfo* info)
{
    if (!info)
        return FALSE;
    if (info->m_bPreview || info->m_bDirect)
        return TRUE;
    wxPrintData& data = ApplicationPrintData();
    wxPrintDialogData dialogData(data);
    dialogData.SetMinPage(static_cast<int>(info->GetMinPage()));
    dialogData.SetMaxPage(static_cast<int>(info->GetMaxPage()));
    dialogData.SetFromPage(static_cast<int>(info->GetMinPage()));
    dialogData.SetToPage(static_cast<int>(info->GetMaxPage()));
    // 0xFFFF stands for an unknown last page, so there is no range to choose from and the page
    // fields are disabled.
    dialogData.EnablePageNumbers(info->GetMaxPage() != 0xFFFF);
    wxPrintDialog dialog(TopWindowOf(*this), &dialogData);
    if (dialog.ShowModal() != wxID_OK)
        return FALSE;
    wxPrintDialogData& chosen = dialog.GetPrintDialogData();
    // data is a reference to the application's settings, so the chosen printer is kept for DoPrint
    // and for later jobs.
    data = chosen.GetPrintData();
    // Otherwise the range is left alone. Its initial zeros make GetFromPage and GetToPage fall
    // back to the first and last page, while choosing 3 to 5 of 10 pages makes them return 3 and
    // 5.
    if (!chosen.GetAllPages() && !chosen.GetSelection())
        info->SetPageRange(static_cast<UINT>(chosen.GetFromPage()), static_cast<UINT>(chosen.GetToPage()));
    return TRUE;
}

BOOL View::DoPrint(PrintInfo& info)
{
    // OnPreparePrinting may show a dialog or run view code that deletes this object, so the guard
    // is checked before any member is used again.
    Detail::LifeGuard life(*this);
    if (!OnPreparePrinting(&info) || life.deleted)
        return FALSE;
    // A copy, so that the output file name applies to this job and does not stay in the
    // application's settings.
    wxPrintData job(ApplicationPrintData());
    if (!info.m_strOutput.empty())
        job.SetFilename(info.m_strOutput);
    wxPrintDialogData dialogData(job);
    dialogData.SetMinPage(static_cast<int>(info.GetMinPage()));
    dialogData.SetMaxPage(static_cast<int>(info.GetMaxPage()));
    dialogData.SetFromPage(static_cast<int>(info.GetFromPage()));
    dialogData.SetToPage(static_cast<int>(info.GetToPage()));
    // For pages 1 to 10 with 3 to 5 chosen this is false, so the range counts; with no range
    // chosen both comparisons hold and all pages are printed.
    dialogData.SetAllPages(info.GetFromPage() == info.GetMinPage() && info.GetToPage() == info.GetMaxPage());
    wxPrinter printer(&dialogData);
    ViewPrintout printout(*this, info, JobTitle(*this), true);
    return printer.Print(TopWindowOf(*this), &printout, false);
}

BOOL View::DoPrintPreview(UINT toolBarId, View* printView, PreviewViewClass* previewClass, PrintPreviewState* state)
{
    View& view = printView ? *printView : *this;
    auto info = std::make_unique<PrintInfo>();
    info->m_bPreview = TRUE;
    Detail::LifeGuard life(view);
    if (!view.OnPreparePrinting(info.get()) || life.deleted)
        return FALSE;
    const wxString title = JobTitle(view);
    auto printing = std::make_unique<PrintInfo>();
    printing->m_bDirect = TRUE; // wx's own print dialog comes first when printing from the preview
    wxPrintDialogData dialogData(ApplicationPrintData());
    // The first printout draws the preview and was prepared above. The second prints from the
    // preview window and is still unprepared, so the view is asked again when that job starts. The
    // preview owns and deletes both.
    auto* preview = new ViewPreview(new ViewPrintout(view, std::move(info), title, true),
                                    new ViewPrintout(view, std::move(printing), title, false), &dialogData, state);
    if (!preview->IsOk())
    {
        // Must come before the delete: the destructor would otherwise free the state, which on
        // FALSE still belongs to the caller.
        preview->GiveStateBack();
        delete preview;
        return FALSE;
    }
    wxWindow* parent = TopWindowOf(view);
    wxPreviewFrame* frame = previewClass ? previewClass->CreatePreviewFrame(preview, parent, title, toolBarId)
                                         : new wxPreviewFrame(preview, parent, title);
    if (!frame)
    {
        preview->GiveStateBack();
        delete preview;
        return FALSE;
    }
    frame->Initialize();
    frame->Show();
    return TRUE;
}
} // namespace AppFrame
