#pragma once
// For code under platform/ only (it includes wx): the wx objects behind framework windows, and
// the hook through which the kit decorates the print preview.
#include "appframe/FrameWnd.h"

#include <wx/frame.h>
#include <wx/prntbase.h>

namespace AppFrame
{
// The wx frame behind a framework frame; null while it has no window. wx children of a frame
// (bars, panes, the status bar) take it as their parent.
wxFrame* WxFrameOf(const FrameWnd& frame) noexcept;
// The wx window behind a window object: its frame's, or null for a raw window.
wxWindow* WxWindowOf(const Wnd& window) noexcept;
// The same for a window handle: a framework window's wx window, else the wx window with that
// handle, else null. What the kit's windows take as their parent.
wxWindow* WxWindowOf(HWND window) noexcept;

// Makes the window in which a print preview shows, with the preview's bar (resource
// toolBarId). The framework calls wxPreviewFrame::Initialize() and shows it.
class PreviewViewClass
{
public:
    virtual wxPreviewFrame* CreatePreviewFrame(wxPrintPreview* preview, wxWindow* parent, const wxString& title,
                                               UINT toolBarId) = 0;

protected:
    ~PreviewViewClass() = default;
};
} // namespace AppFrame
