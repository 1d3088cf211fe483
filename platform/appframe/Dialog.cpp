/*
 * Runs dialogs of two kinds behind one interface. With a template id, the system makes the window,
 * WM_INITDIALOG leads to OnInitDialog, and DoModalFromTemplate runs a ModalLoop; without one, a wx
 * dialog hosts the object and DoModal calls OnInitDialog itself before ShowModal. Buttons, Enter,
 * Escape and closing arrive at OnOK or OnCancel, whose bases call EndDialog. Handlers may delete
 * the object at many points, so the methods hold a LifeGuard and check it before they touch
 * members again.
 */
#include "appframe/Dialog.h"

#include "appframe/ModuleState.h"
#include "appframe/WinApp.h"
#include "appframe/WxBridge.h"
#include "appframe/detail/Creation.h"
#include "appframe/detail/WxHost.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>

namespace AppFrame
{
namespace Detail
{
// The modal loop of a template dialog: the framework's loop (its idle time, its own windows'
// keyboard handling) with the application's pre-translation in front, as in the main loop.
// A WM_QUIT ends it and is posted again for the loop outside.
class ModalLoop final : public wxGUIEventLoop
{
public:
    bool Dispatch() override
    {
        MSG message;
        if (!GetNextMessage(&message))
        {
            m_quit = true;
            // WM_QUIT carries its exit code in wParam; it is kept so that RepostQuit can hand the
            // same code to the outer loop.
            m_quitCode = static_cast<int>(message.wParam);
            ScheduleExit(0);
            return false;
        }
        ProcessMessage(&message);
        return true;
    }

    void ProcessMessage(WXMSG* message) override
    {
        // A message the application takes is finished here: it is neither translated nor
        // dispatched.
        if (WinApp* app = GetApp(); app && app->PreTranslateMessage(message))
            return;
        wxGUIEventLoop::ProcessMessage(message);
    }

    bool Running() const { return IsInsideRun(); }

    void RepostQuit() const
    {
        if (m_quit)
            PostQuitMessage(m_quitCode);
    }

private:
    bool m_quit = false;
    int m_quitCode = 0;
};
} // namespace Detail

namespace
{
class DialogHost final : public Detail::FrameHost<wxDialog>
{
public:
    using FrameHost::FrameHost;

    bool Make(wxWindow* parent, const std::wstring& caption, SIZE clientSize)
    {
        if (!Create(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE))
            return false;
        SetClientSize(clientSize.cx, clientSize.cy);
        // Centring depends on the size, so it comes after SetClientSize.
        if (parent)
            CentreOnParent();
        return true;
    }
};

// wx's own ends of a dialog (Escape, its buttons) in the dialog codes of the system.
INT_PTR SystemCode(int code)
{
    // Codes given to EndDialog pass through unchanged, while Escape's wxID_CANCEL becomes
    // IDCANCEL, so callers compare with the system's codes for both kinds of dialog.
    switch (code)
    {
    case wxID_OK:
        return IDOK;
    case wxID_CANCEL:
        return IDCANCEL;
    default:
        return code;
    }
}

// The object in front of the dialog's window does all the work; the system's dialog procedure
// behind it only gets what the object passes on, and leaves it to the default.
INT_PTR CALLBACK TemplateDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

bool IsInputMessage(UINT message)
{
    // Limits dialog navigation to keyboard and mouse messages: WM_KEYDOWN (0x0100) passes,
    // WM_PAINT (0x000F) does not.
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}
} // namespace

Dialog::Dialog(const wchar_t* caption, SIZE clientSize, Wnd* owner)
    : m_caption(caption ? caption : L""), m_clientSize(clientSize), m_owner(owner)
{
}

Dialog::Dialog(UINT templateId, Wnd* parent) : m_owner(parent), m_templateId(templateId)
{
}

Dialog::~Dialog()
{
    Detail::WndAccess::BeginDestruction(*this);
    // DestroyWindow works only on the thread that made the window, hence the thread check.
    if (m_hWnd && IsWindow(m_hWnd) && GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId())
        ::DestroyWindow(m_hWnd);
}

INT_PTR Dialog::DoModal()
{
    // One object stands for one window at a time, so a second run while the first is open is
    // refused.
    if (m_hWnd)
        return -1;
    if (m_templateId)
        return DoModalFromTemplate();
    Wnd* owner = m_owner ? m_owner : ThreadMainWnd();
    auto* host = new DialogHost(*this);
    Detail::WndAccess::SetNative(*this, host);
    if (!host->Make(owner ? WxWindowOf(*owner) : nullptr, m_caption, m_clientSize))
    {
        // The object drops its pointer to the host before the host is deleted.
        Detail::WndAccess::SetNative(*this, nullptr);
        host->OwnerGone();
        delete host;
        return -1;
    }
    Detail::WndAccess::Attach(*this, static_cast<HWND>(host->GetHWND()), nullptr);
    Detail::LifeGuard life(*this);
    // Without a template this direct call takes the place of WM_INITDIALOG, and a TRUE answer is
    // honoured by focusing the first tab stop.
    if (OnInitDialog() && !life.deleted)
        if (const HWND first = GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
            SetFocus(first);
    if (life.deleted)
        return -1;
    const INT_PTR result = SystemCode(host->ShowModal());
    // ShowModal only hides the dialog when it ends, so the window is destroyed here, unless a
    // handler has already done so.
    if (!life.deleted && m_hWnd)
        ::DestroyWindow(m_hWnd);
    return result;
}

HWND Dialog::MakeFromTemplate(UINT templateId, HWND parent)
{
    const HINSTANCE resources = CurrentModuleState().resources;
    const HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    const HGLOBAL loaded = found ? LoadResource(resources, found) : nullptr;
    const auto* dialogTemplate = loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
    if (!dialogTemplate)
        return nullptr;
    // Set before the window is made: WM_INITDIALOG arrives inside the creation call, and
    // WindowProc runs OnInitDialog only when the id is not zero.
    m_templateId = templateId;
    // Catches the first window created, the dialog itself, and attaches it to this object before
    // its controls are made.
    Detail::CreationScope scope(*this);
    return CreateDialogIndirectParamW(resources, dialogTemplate, parent, &TemplateDialogProc, 0);
}

INT_PTR Dialog::DoModalFromTemplate()
{
    Wnd* parent = m_owner ? m_owner : ThreadMainWnd();
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (owner)
        owner = GetAncestor(owner, GA_ROOT); // the top-level window is what becomes unusable
    // An owner that was already disabled, perhaps by another modal dialog, is left alone and is
    // not enabled at the end.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    // Reset before creation, because OnInitDialog may already call EndDialog. IDCANCEL remains the
    // answer when WM_QUIT ends the loop.
    m_ended = false;
    m_result = IDCANCEL;
    Detail::LifeGuard life(*this);
    const HWND window = MakeFromTemplate(m_templateId, owner);
    if (life.deleted)
        return -1;
    if (!window || !m_hWnd)
        return -1;
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    if (!m_ended)
    {
        ::ShowWindow(window, SW_SHOW);
        Detail::ModalLoop loop;
        m_modal = &loop;
        // Showing the window runs handlers that may have ended the dialog already.
        if (!m_ended)
            loop.Run();
        loop.RepostQuit();
        // With the object gone only locals may be used, but the owner still has to be enabled
        // again.
        if (life.deleted)
        {
            if (disableOwner && IsWindow(owner))
                ::EnableWindow(owner, TRUE);
            return -1;
        }
        m_modal = nullptr;
    }
    // The owner first, so that it is activated when the dialog goes.
    if (disableOwner && IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd)
    {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        ::DestroyWindow(m_hWnd);
    }
    return m_result;
}

BOOL Dialog::Create(UINT templateId, HWND parent)
{
    if (m_hWnd)
        return FALSE;
    const UINT id = templateId ? templateId : m_templateId;
    if (!id)
        return FALSE;
    Detail::LifeGuard life(*this);
    const HWND window = MakeFromTemplate(id, parent);
    // OnInitDialog may have destroyed the window or the object. The guard is tested before m_hWnd,
    // which must not be read in a deleted object.
    return window && !life.deleted && m_hWnd == window;
}

void Dialog::EndDialog(INT_PTR result)
{
    if (m_templateId)
    {
        // Ended before its loop runs (in OnInitDialog), DoModal runs none.
        m_result = result;
        m_ended = true;
        // A modeless dialog has no loop, so only the result and the flag are recorded and its
        // window stays open; to close it, a derived class destroys the window.
        if (m_modal && m_modal->Running())
            m_modal->ScheduleExit(0);
        return;
    }
    // A wx dialog can be ended only while ShowModal is running.
    if (auto* dialog = dynamic_cast<wxDialog*>(WxWindowOf(*this)); dialog && dialog->IsModal())
        dialog->EndModal(static_cast<int>(result));
}

// An override that uses bound controls has to call this base first, since the binding happens in
// here.
BOOL Dialog::OnInitDialog()
{
    DoDataExchange();
    return TRUE;
}

void Dialog::DoDataExchange()
{
}

void Dialog::OnOK()
{
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL Dialog::BindControl(int id, Wnd& control)
{
    const HWND item = GetDlgItem(id);
    return item && control.SubclassWindow(item);
}

HWND Dialog::GetDlgItem(int id) const
{
    return m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
}

void Dialog::SetDefID(UINT id) const
{
    ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0);
}

BOOL Dialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return Wnd::OnCommand(wParam, lParam);
    }
}

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        // A dialog without a template gets its OnInitDialog from DoModal; answering here as well
        // could run it twice.
        if (m_templateId)
            return OnInitDialog();
        break;
    case WM_CLOSE:
        // Closing counts as cancelling. Returning 0 keeps the default handling from destroying the
        // window before the loop has ended.
        OnCancel();
        return 0;
    case WM_DESTROY:
        // Destroyed from outside while it runs modally (its owner went): the loop ends.
        if (m_modal && !m_ended)
            EndDialog(IDCANCEL);
        break;
    default:
        break;
    }
    return Wnd::WindowProc(message, wParam, lParam);
}

BOOL Dialog::PreTranslateMessage(MSG* message)
{
    if (!m_templateId || !m_hWnd || !IsInputMessage(message->message))
        return FALSE;
    // Turns Enter and Escape into IDOK and IDCANCEL commands, which come back through OnCommand.
    return ::IsDialogMessageW(m_hWnd, message);
}
} // namespace AppFrame
