/*
 * Joins a module's document to the child window that the module creates. Construction registers
 * the document and takes a reference, CreateModuleWindow then adopts the window, and WindowProc
 * passes later text and icon changes to the callbacks. When the window is destroyed, the close
 * callback receives the view and may delete it, which drops the registration and the reference.
 * The print overrides go through PrintPhase, which lends the module an HB_PrintInfo for one call.
 */
#include "frames/PluginView.h"

#include "frames/PluginViewRegistry.h"
#include "frames/PrintInfo.h"
#include "stdlib/Exception.h"

#include "appframe/Ids.h"
#include "appframe/Resources.h"
#include "toolkit/PaintManager.h"
#include "toolkit/PreviewView.h"

#include <memory>
#include <utility>

namespace Harbor_Base
{
HB_PluginView::HB_PluginView(IHBView* document, CloseCallback close, TitleCallback title, IconCallback icon)
    : m_close(std::move(close)), m_title(std::move(title)), m_icon(std::move(icon)), m_document(document)
{
    // Entered first, so that a refused second view holds no reference of the document.
    if (!PluginViewRegistry::Insert(document, this))
        throw Harbor::StdLib::Exception(HB_EXISTS);
    if (m_document)
        m_document->AddRef();
}

HB_PluginView::~HB_PluginView()
{
    // The entry goes before the reference, because the release may free the document whose address
    // is the map's key.
    PluginViewRegistry::Remove(m_document, this);
    if (IHBView* document = std::exchange(m_document, nullptr))
        document->Release();
}

BOOL HB_PluginView::CreateModuleWindow(HWND parent)
{
    if (!m_document)
        return FALSE;
    HWND window = nullptr;
    // The parentheses around the name keep the CreateWindow macro of windows.h from expanding
    // here.
    if ((m_document->CreateWindow)(parent, &window) != HB_OK)
        return FALSE;
    // A module that answers 0 must have made a real child of the parent.
    if (!window || !IsWindow(window) || GetAncestor(window, GA_PARENT) != parent)
        return FALSE;
    if (!SubclassWindow(window))
        return FALSE;
    SetFont(XTPPaintManager()->GetRegularFont(), TRUE);
    SetDlgCtrlID(AppFrame::kFirstPaneId);
    return TRUE;
}

LRESULT HB_PluginView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // The callback runs before the window's own text has changed, so it gets the new text from the
    // message. The message still goes on to the base.
    case WM_SETTEXT:
        if (m_title)
            m_title(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        break;
    case WM_SETICON:
        if (m_icon)
            m_icon(reinterpret_cast<HICON>(lParam), wParam == ICON_BIG);
        break;
    case WM_DESTROY:
        return OnDestroy(wParam, lParam);
    default:
        break;
    }
    return View::WindowProc(message, wParam, lParam);
}

LRESULT HB_PluginView::OnDestroy(WPARAM wParam, LPARAM lParam)
{
    // The module sees its own WM_DESTROY first; then the window is let go. The close callback
    // may delete this object, so nothing of it is touched afterwards.
    const LRESULT result = DefWindowProc(WM_DESTROY, wParam, lParam);
    UnsubclassWindow();
    if (m_document)
        m_document->OnWindowDestroyed();
    // The callback is copied first: deleting the view destroys m_close, which must not happen to
    // the function object that is still running.
    if (CloseCallback close = m_close)
        close(*this);
    return result;
}

void HB_PluginView::OnDraw(AppFrame::DC*) {}

// --- printing --------------------------------------------------------------------------------

HBSTATUS HB_PluginView::PrintPhase(AppFrame::DC* dc, AppFrame::PrintInfo& info, std::uint32_t phase)
{
    HB_PrintInfo record(info);
    // The prepare phase comes without a device context, so the module then gets two null handles.
    return m_document->Print(dc ? dc->m_hDC : nullptr, dc ? dc->m_hAttribDC : nullptr, phase, &record);
}

BOOL HB_PluginView::OnPreparePrinting(AppFrame::PrintInfo* info)
{
    if (!DoPreparePrinting(info))
        return FALSE;
    if (!m_document || !info)
        return TRUE;
    // A status other than HB_OK from the module refuses the job.
    return PrintPhase(nullptr, *info, HB_PRINT_PREPARE) == HB_OK;
}

void HB_PluginView::OnBeginPrinting(AppFrame::DC* dc, AppFrame::PrintInfo* info)
{
    if (!m_document || !info)
        return View::OnBeginPrinting(dc, info);
    PrintPhase(dc, *info, HB_PRINT_BEGIN);
}

void HB_PluginView::OnPrepareDC(AppFrame::DC* dc, AppFrame::PrintInfo* info)
{
    if (!m_document || !info)
        return View::OnPrepareDC(dc, info);
    PrintPhase(dc, *info, HB_PRINT_PREPAREDC);
}

void HB_PluginView::OnPrint(AppFrame::DC* dc, AppFrame::PrintInfo* info)
{
    // Unlike the neighbouring phases, this one has no base call to fall back on, so nothing is
    // drawn.
    if (!m_document || !info)
        return;
    PrintPhase(dc, *info, HB_PRINT_PAGE);
}

void HB_PluginView::OnEndPrinting(AppFrame::DC* dc, AppFrame::PrintInfo* info)
{
    if (!m_document || !info)
        return View::OnEndPrinting(dc, info);
    PrintPhase(dc, *info, HB_PRINT_END);
}

void HB_PluginView::PrintPreview()
{
    // The state has to outlive this call when the preview starts; when it does not, the unique_ptr
    // frees it.
    auto state = std::make_unique<AppFrame::PrintPreviewState>();
    if (DoPrintPreview(CXTPPreviewView::ToolBarId, this, CXTPPreviewView::GetPreviewClass(), state.get()))
    {
        state.release(); // the preview owns it now
        return;
    }
    AppFrame::MessageBoxForId(AppFrame::kCommandFailedId, MB_OK | MB_ICONEXCLAMATION);
}

// --- the print record ------------------------------------------------------------------------

RECT* HB_PrintInfo::GetDrawRect()
{
    // This leads into the framework's own structure, so what a module writes there changes the
    // job's rectangle.
    return &m_info.m_rectDraw;
}

uint32_t HB_PrintInfo::GetCurrentPage()
{
    return m_info.m_nCurPage;
}

uint32_t HB_PrintInfo::SetMinPage(uint32_t page)
{
    m_info.SetMinPage(page);
    // Read back, so that the module learns the value the print information now holds.
    return m_info.GetMinPage();
}

uint32_t HB_PrintInfo::SetMaxPage(uint32_t page)
{
    m_info.SetMaxPage(page);
    return m_info.GetMaxPage();
}

const wchar_t* HB_PrintInfo::SetPageDescription(const wchar_t* text)
{
    m_info.m_strPageDesc = text ? text : L"";
    // The pointer belongs to the stored string and is good only until the next description
    // replaces it.
    return m_info.m_strPageDesc.c_str();
}

uint32_t HB_PrintInfo::StopPrinting()
{
    m_info.m_bContinuePrinting = FALSE;
    return 0;
}
} // namespace Harbor_Base
