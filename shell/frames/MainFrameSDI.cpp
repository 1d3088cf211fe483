#include "frames/MainFrameSDI.h"

#include "AppSettings.h"
#include "bus/Client.h"
#include "frames/PluginView.h"

#include "appframe/Ids.h"
#include "toolkit/CommandBars.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Harbor_Base
{
namespace
{
// Only WS_VISIBLE is taken out: the window is shown once the modules have started.
constexpr DWORD kSdiStyleMask = 0xEFFFFFFF;
} // namespace

HB_MainFrame_SDI::HB_MainFrame_SDI() = default;

// The views themselves go only through RemoveView, when their windows are destroyed.
HB_MainFrame_SDI::~HB_MainFrame_SDI() = default;

BOOL HB_MainFrame_SDI::PreCreateWindow(CREATESTRUCTW& cs)
{
    return PreCreateMainWindow(cs, kSdiStyleMask);
}

int HB_MainFrame_SDI::OnCreate(LPCREATESTRUCTW cs)
{
    return CreateMainWindow(cs);
}

void HB_MainFrame_SDI::EnableFrameTheme(bool on)
{
    if (on)
        EnableOffice2007Frame(GetCommandBars());
    else
        EnableOffice2007Frame(static_cast<CXTPCommandBars*>(nullptr));
}

LRESULT HB_MainFrame_SDI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a view nothing covers the client area, and the settings' class may have no brush.
    if (message == WM_ERASEBKGND && !CurrentView())
    {
        RECT client;
        GetClientRect(&client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    if (message == WM_SETFOCUS)
    {
        const LRESULT result = HB_MainFrameCommon::WindowProc(message, wParam, lParam);
        if (HB_PluginView* view = CurrentView(); view && view->GetSafeHwnd())
            ::SetFocus(view->GetSafeHwnd());
        return result;
    }
    return HB_MainFrameCommon::WindowProc(message, wParam, lParam);
}

BOOL HB_MainFrame_SDI::OnOwnCmdMsg(UINT id, int code, void* extra)
{
    if (code == AppFrame::kCommand && id == AppFrame::kFilePrintId)
    {
        if (HB_PluginView* view = CurrentView())
            view->OnFilePrint();
        return TRUE;
    }
    return HB_MainFrameCommon::OnOwnCmdMsg(id, code, extra);
}

// --- views -----------------------------------------------------------------------------------

BOOL HB_MainFrame_SDI::AddView(IHBView* document)
{
    // A second view of the same document is refused with 2, which passes to the caller.
    auto view = std::make_unique<HB_PluginView>(
        document, [this](HB_PluginView& closed) { RemoveView(closed); },
        [this](const wchar_t* text) { SetViewTitle(text); }, nullptr);
    if (!view->CreateModuleWindow(m_hWnd))
        return FALSE;

    if (HB_PluginView* current = CurrentView())
    {
        current->SetDlgCtrlID(0);
        current->ShowWindow(SW_HIDE);
    }
    HB_PluginView* added = view.release();
    m_views.push_back(added);

    const HWND window = added->GetSafeHwnd();
    SetIcon(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0)), TRUE);
    SetIcon(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), FALSE);
    ShowView(*added);
    // The view that is shown now is the active document.
    Harbor::DocumentOnActivate_Param activated{document, window};
    FireDocumentOnActivate(&activated);
    return TRUE;
}

BOOL HB_MainFrame_SDI::ShowView(HB_PluginView& view)
{
    view.SetDlgCtrlID(AppFrame::kFirstPaneId);
    view.ShowWindow(SW_SHOW);
    SetViewTitle(view.GetWindowText().c_str());
    RecalcLayout();
    return TRUE;
}

void HB_MainFrame_SDI::SetViewTitle(const wchar_t* text)
{
    const std::wstring caption = Gui().MainWindowCaption + L" - [" + (text ? text : L"") + L"]";
    SetWindowText(caption.c_str());
}

BOOL HB_MainFrame_SDI::SelectView(HB_PluginView& view)
{
    HB_PluginView* current = CurrentView();
    if (current == &view)
        return TRUE;
    auto found = std::find(m_views.begin(), m_views.end(), &view);
    if (found == m_views.end())
        return FALSE;
    current->ShowWindow(SW_HIDE);
    current->SetDlgCtrlID(0);
    std::iter_swap(found, std::prev(m_views.end()));
    ShowView(view);
    Harbor::DocumentOnActivate_Param activated{view.Document(), view.GetSafeHwnd()};
    FireDocumentOnActivate(&activated);
    return TRUE;
}

void HB_MainFrame_SDI::RemoveView(HB_PluginView& view)
{
    if (m_views.empty())
        return;
    const bool wasCurrent = CurrentView() == &view;
    auto found = std::find(m_views.begin(), m_views.end(), &view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    delete &view;
    // The one shown now is the active document; the frame keeps its last title and icons when
    // no view is left.
    if (wasCurrent && !m_views.empty())
    {
        HB_PluginView& next = *m_views.back();
        ShowView(next);
        Harbor::DocumentOnActivate_Param activated{next.Document(), next.GetSafeHwnd()};
        FireDocumentOnActivate(&activated);
    }
}

// --- documents -------------------------------------------------------------------------------

HBSTATUS HB_MainFrame_SDI::CreateDocument(IHBView* document, const wchar_t*)
{
    return AddView(document) ? HB_OK : HB_FAIL;
}

bool HB_MainFrame_SDI::SelectDocument(HB_PluginView& view)
{
    return SelectView(view) != FALSE;
}

bool HB_MainFrame_SDI::IsDocumentActive(IHBView* document)
{
    HB_PluginView* current = CurrentView();
    return current && current->Document() == document;
}

IHBView* HB_MainFrame_SDI::ActiveDocument()
{
    HB_PluginView* current = CurrentView();
    return current ? current->Document() : nullptr;
}

void HB_MainFrame_SDI::CloseActiveDocument()
{
    HB_PluginView* current = CurrentView();
    if (!current || !current->Document() || current->Document()->CanClose() != HB_OK)
        return;
    // Its destruction removes and deletes the view through the close callback, which shows the
    // next one: the view object is not touched afterwards.
    ::DestroyWindow(current->GetSafeHwnd());
}

void HB_MainFrame_SDI::CloseAllDocuments()
{
    for (auto it = m_views.begin(); it != m_views.end();)
    {
        HB_PluginView* view = *it++;
        if (view->Document() && view->Document()->CanClose() == HB_OK)
            ::DestroyWindow(view->GetSafeHwnd());
    }
}

bool HB_MainFrame_SDI::AnyDocumentClosable()
{
    return std::any_of(m_views.begin(), m_views.end(), [](HB_PluginView* view) {
        return view->Document() && view->Document()->CanClose() == HB_OK;
    });
}
} // namespace Harbor_Base
