#pragma once
// The framework window that shows a CXTPStatusBar. Private to the kit: includes wx.
#include "toolkit/StatusBar.h"

#include <wx/window.h>

namespace Toolkit::Detail
{
class StatusBarWindow final : public wxWindow
{
public:
    // A child of the framework window behind parent, or null when parent has none.
    static StatusBarWindow* Make(CXTPStatusBar& model, HWND parent, DWORD style, UINT id);
    ~StatusBarWindow() override;

    HWND Handle() const { return static_cast<HWND>(GetHWND()); }
    // The model has changed: draw again (pane places follow from the model at every paint).
    void Redraw();
    // The model lets go: the window is destroyed.
    void Release();

    WXDWORD MSWGetStyle(long flags, WXDWORD* exstyle) const override;
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    StatusBarWindow(CXTPStatusBar& model, DWORD style) : m_model(&model), m_style(style) {}
    void OnPaint(wxPaintEvent& event);

    CXTPStatusBar* m_model;
    DWORD m_style;
};
} // namespace Toolkit::Detail
