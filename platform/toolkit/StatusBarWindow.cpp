#include "toolkit/StatusBarWindow.h"

#include "appframe/WxBridge.h"

#include <wx/dcclient.h>
#include <wx/msw/private.h>

#include <string>

namespace Toolkit::Detail
{
StatusBarWindow* StatusBarWindow::Make(CXTPStatusBar& model, HWND parent, DWORD style, UINT id)
{
    wxWindow* owner = AppFrame::WxWindowOf(parent);
    if (!owner)
        return nullptr;
    auto* window = new StatusBarWindow(model, style);
    if (!(style & WS_VISIBLE))
        window->Hide();
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    RECT client{};
    ::GetClientRect(parent, &client);
    int height = model.CalcHeight();
    // The framework takes ids below 32767 only; the bar's id is given to the window afterwards.
    if (!window->Create(owner, 0, wxPoint(0, client.bottom - height), wxSize(client.right, height),
                        wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE, L"statusbar"))
    {
        delete window;
        return nullptr;
    }
    window->SetId(static_cast<wxWindowID>(id));
    window->Bind(wxEVT_PAINT, &StatusBarWindow::OnPaint, window);
    return window;
}

StatusBarWindow::~StatusBarWindow()
{
    if (m_model)
        m_model->WindowGone();
}

void StatusBarWindow::Release()
{
    CXTPStatusBar* model = m_model;
    m_model = nullptr;
    if (model)
        model->WindowGone();
    Destroy();
}

void StatusBarWindow::Redraw()
{
    Refresh(false);
}

WXDWORD StatusBarWindow::MSWGetStyle(long, WXDWORD* exstyle) const
{
    if (exstyle)
        *exstyle = 0;
    return m_style & ~WS_VISIBLE; // the framework adds it for a shown window
}

WXLRESULT StatusBarWindow::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    // A window destroyed by the system (its frame went) stops being the model's at once; the
    // framework deletes this object later, with its parent.
    if (message == WM_NCDESTROY && m_model)
    {
        CXTPStatusBar* model = m_model;
        m_model = nullptr;
        model->WindowGone();
    }
    // The window's text is the first pane's: frames show their messages by setting it.
    if (m_model)
        switch (message)
        {
        case WM_SETTEXT:
            return m_model->SetPaneText(0, reinterpret_cast<const wchar_t*>(lParam));
        case WM_GETTEXTLENGTH: {
            const wchar_t* text = m_model->GetPaneText(0);
            return text ? static_cast<WXLRESULT>(wcslen(text)) : 0;
        }
        case WM_GETTEXT: {
            const wchar_t* text = m_model->GetPaneText(0);
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            std::wstring value = text ? text : L"";
            size_t length = std::min<size_t>(value.size(), wParam - 1);
            value.copy(buffer, length);
            buffer[length] = L'\0';
            return static_cast<WXLRESULT>(length);
        }
        default:
            break;
        }
    return wxWindow::MSWWindowProc(message, wParam, lParam);
}

void StatusBarWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    if (!m_model)
        return;
    HDC target = static_cast<HDC>(paint.GetHDC());
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // Drawn off screen first, so that the panes do not flicker while they are redrawn.
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ previous = SelectObject(buffer, bitmap);
    m_model->Paint(buffer, client);
    BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, previous);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}
} // namespace Toolkit::Detail
