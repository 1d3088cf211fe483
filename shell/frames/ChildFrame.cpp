/*
 * Hosts one document's module window in an MDI child window. The view member is built with
 * callbacks that pass the module's title, icons and closing on to the frame; OnCreate then makes
 * the module's window inside the frame. Closing can start at either end: at the frame, where
 * OnClose asks the document, or at the module's window, where OnViewClosed posts a message that
 * destroys the frame later. m_destroying keeps the second route out of a destruction already under
 * way.
 */
#include "frames/ChildFrame.h"

#include "AppSettings.h"
#include "app/Application.h"
#include "bus/Client.h"

#include "appframe/Ids.h"
#include "appframe/MDIFrameWnd.h"

namespace Harbor_Base
{
namespace
{
// Posted to the frame itself: a frame that is gone by then gets nothing.
constexpr UINT kDestroyFrame = WM_APP + 0x0101;
} // namespace

// The callbacks capture this, which holds because the view is a member and goes with the frame. A
// null caption becomes an empty string, since a std::wstring cannot be made from null.
HB_ChildFrame::HB_ChildFrame(IHBView* document, const wchar_t* selectCaption)
    : m_view(
          document, [this](HB_PluginView&) { OnViewClosed(); },
          [this](const wchar_t* text) { SetWindowText(text); },
          [this](HICON icon, bool big) { SetIcon(icon, big ? TRUE : FALSE); }),
      m_selectCaption(selectCaption ? selectCaption : L"")
{
}

HB_ChildFrame::~HB_ChildFrame() = default;

BOOL HB_ChildFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    const HB_WindowClassSettings& cls = HB_GlobalAppSettings::Instance().GUIParams.ChildFrameClass;
    // From the second frame on, registration fails with ERROR_CLASS_ALREADY_EXISTS, which counts
    // as success. After another error cs.lpszClass keeps the caller's class.
    WNDCLASSW wc{};
    wc.style = cls.Style;
    wc.lpfnWndProc = AppFrame::FrameworkWindowProc();
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = cls.Icon.largeIcon;
    wc.hCursor = cls.Cursor.cursor;
    wc.lpszClassName = cls.name.c_str();
    // The frames are made of the registered class, so that they carry its icon and cursor.
    if (RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        cs.lpszClass = cls.name.c_str();
    cs.x = 0;
    cs.y = 0;
    cs.style |= WS_OVERLAPPEDWINDOW;
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return MDIChildWnd::PreCreateWindow(cs);
}

int HB_ChildFrame::OnCreate(LPCREATESTRUCTW cs)
{
    if (MDIChildWnd::OnCreate(cs) == -1)
        return -1;
    // The module's window needs the frame's handle as parent, so the base class goes first.
    // Returning -1 makes Windows give the frame up.
    if (!m_view.CreateModuleWindow(m_hWnd))
        return -1;
    MDIMaximize();
    const HWND window = m_view.GetSafeHwnd();
    SetWindowText(m_view.GetWindowText().c_str());
    SetIcon(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0)), TRUE);
    SetIcon(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), FALSE);
    ShowWindow(SW_SHOW);
    return 0;
}

void HB_ChildFrame::ActivateFrame(int show)
{
    AppFrame::MDIFrameWnd* frame = GetMDIFrame();
    const HWND client = frame ? frame->MDIClientHandle() : nullptr;
    // GW_CHILD yields the topmost MDI child: if that is this frame, it is shown maximized whatever
    // the caller asked.
    if (client && ::GetWindow(client, GW_CHILD) == m_hWnd)
        show = SW_SHOWMAXIMIZED;
    MDIChildWnd::ActivateFrame(show);
}

void HB_ChildFrame::OnClose()
{
    HB_Application* app = HB_Application::Instance();
    IHBView* document = m_view.Document();
    // The document is asked only while the application is not closing; an answer other than HB_OK
    // keeps the frame open.
    if ((app && app->IsClosing()) || !document || document->CanClose() == HB_OK)
        MDIChildWnd::OnClose();
}

void HB_ChildFrame::OnDestroy()
{
    // WM_DESTROY reaches a parent before its children, so the flag is set by the time the module's
    // window goes.
    m_destroying = true;
    MDIChildWnd::OnDestroy();
}

void HB_ChildFrame::OnViewClosed()
{
    // The module destroyed its own window: the frame follows once that destruction is over,
    // through the MDI client. A frame that is being destroyed already is left alone.
    if (!m_destroying)
        PostMessage(kDestroyFrame);
}

LRESULT HB_ChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETFOCUS:
    {
        const LRESULT result = MDIChildWnd::WindowProc(message, wParam, lParam);
        if (m_view.GetSafeHwnd())
            ::SetFocus(m_view.GetSafeHwnd());
        return result;
    }
    case WM_MDIACTIVATE:
    {
        const LRESULT result = MDIChildWnd::WindowProc(message, wParam, lParam);
        // Both frames of a switch get this message, with the activated one in lParam: going from A
        // to B, only B fires the event.
        if (reinterpret_cast<HWND>(lParam) == m_hWnd)
        {
            Harbor::DocumentOnActivate_Param activated{m_view.Document(), m_view.GetSafeHwnd()};
            FireDocumentOnActivate(&activated);
        }
        return result;
    }
    case kDestroyFrame:
        // Checked again because destruction may have begun after the message was posted.
        if (!m_destroying)
            MDIDestroy();
        return 0;
    case kQuerySelectCaption:
        // The pointer leads into the member and holds only while the frame lives.
        return reinterpret_cast<LRESULT>(m_selectCaption.c_str());
    default:
        return MDIChildWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL HB_ChildFrame::OnOwnCmdMsg(UINT id, int code, void* extra)
{
    if (code == AppFrame::kCommand && id == AppFrame::kFilePrintId)
    {
        m_view.OnFilePrint();
        return TRUE;
    }
    return MDIChildWnd::OnOwnCmdMsg(id, code, extra);
}
} // namespace Harbor_Base
