#include "appframe/Dialog.h"

#include "appframe/WinApp.h"
#include "appframe/WxBridge.h"
#include "appframe/detail/WxHost.h"

#include <wx/dialog.h>

namespace AppFrame
{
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
        if (parent)
            CentreOnParent();
        return true;
    }
};

// wx's own ends of a dialog (Escape, its buttons) in the dialog codes of the system.
INT_PTR SystemCode(int code)
{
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
} // namespace

Dialog::Dialog(const wchar_t* caption, SIZE clientSize, Wnd* owner)
    : m_caption(caption ? caption : L""), m_clientSize(clientSize), m_owner(owner)
{
}

Dialog::~Dialog()
{
    Detail::WndAccess::BeginDestruction(*this);
    if (m_hWnd && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

INT_PTR Dialog::DoModal()
{
    if (m_hWnd)
        return -1;
    Wnd* owner = m_owner ? m_owner : ThreadMainWnd();
    auto* host = new DialogHost(*this);
    Detail::WndAccess::SetNative(*this, host);
    if (!host->Make(owner ? WxWindowOf(*owner) : nullptr, m_caption, m_clientSize))
    {
        Detail::WndAccess::SetNative(*this, nullptr);
        host->OwnerGone();
        delete host;
        return -1;
    }
    Detail::WndAccess::Attach(*this, static_cast<HWND>(host->GetHWND()), nullptr);
    Detail::LifeGuard life(*this);
    if (OnInitDialog() && !life.deleted)
        if (const HWND first = GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
            SetFocus(first);
    if (life.deleted)
        return -1;
    const INT_PTR result = SystemCode(host->ShowModal());
    if (!life.deleted && m_hWnd)
        ::DestroyWindow(m_hWnd);
    return result;
}

void Dialog::EndDialog(INT_PTR result)
{
    if (auto* dialog = dynamic_cast<wxDialog*>(WxWindowOf(*this)); dialog && dialog->IsModal())
        dialog->EndModal(static_cast<int>(result));
}

BOOL Dialog::OnInitDialog()
{
    return TRUE;
}

void Dialog::OnOK()
{
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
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
    if (message == WM_CLOSE)
    {
        OnCancel();
        return 0;
    }
    return Wnd::WindowProc(message, wParam, lParam);
}
} // namespace AppFrame
