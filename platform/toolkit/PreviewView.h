#pragma once
// The print preview's window as the kit shows it: the framework's preview with the kit's preview
// bar (print, page buttons, zoom, close) in the current theme's colours.
#include <windows.h>

namespace AppFrame
{
class PreviewViewClass;
}

class CXTPPreviewView
{
public:
    // The preview bar's id: the bar window takes the id given to View::DoPrintPreview.
    static constexpr UINT ToolBarId = 9191;

    // What View::DoPrintPreview takes as its preview class.
    static AppFrame::PreviewViewClass* GetPreviewClass() noexcept;
};
