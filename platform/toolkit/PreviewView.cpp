/*
 * Supplies the print preview window and its button bar, with colours and font taken from the paint
 * manager. GetPreviewClass hands out a factory object whose CreatePreviewFrame makes the frame;
 * the frame makes the bar later, when the framework calls CreateControlBar. The tool bar id
 * travels the same way, from factory to frame to bar.
 */
#include "toolkit/PreviewView.h"

#include "toolkit/PaintManager.h"

#include "appframe/WxBridge.h"

#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/prntbase.h>

namespace
{
// The bar: the framework's preview buttons on the theme's background.
class PreviewBar final : public wxPreviewControlBar
{
public:
    PreviewBar(wxPrintPreviewBase* preview, wxWindow* parent, UINT id)
        : wxPreviewControlBar(preview, wxPREVIEW_DEFAULT | wxPREVIEW_FIRST | wxPREVIEW_LAST | wxPREVIEW_GOTO, parent)
    {
        // The framework takes ids below 32767 only; the bar id fits.
        if (id > 0 && id < 32767)
            SetId(static_cast<wxWindowID>(id));
        const XTPThemeColors& colors = XTPPaintManager()->GetColors();
        SetBackgroundColour(wxColour(GetRValue(colors.statusBarBack), GetGValue(colors.statusBarBack),
                                     GetBValue(colors.statusBarBack)));
        // The kit's regular font, as the views have it.
        LOGFONTW face{};
        // GetObjectW returns 0 on failure, and the bar then keeps the font it was built with.
        if (GetObjectW(XTPPaintManager()->GetRegularFont(), sizeof(face), &face))
        {
            wxNativeFontInfo info;
            info.lf = face;
            SetFont(wxFont(info));
        }
    }
};

class PreviewFrame final : public wxPreviewFrame
{
public:
    PreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title, UINT toolBarId)
        : wxPreviewFrame(preview, parent, title), m_toolBarId(toolBarId)
    {
    }

protected:
    void CreateControlBar() override
    {
        m_controlBar = new PreviewBar(m_printPreview, this, m_toolBarId);
        m_controlBar->CreateButtons();
    }

private:
    // Held from construction until CreateControlBar needs it for the bar.
    UINT m_toolBarId;
};

class KitPreviewClass final : public AppFrame::PreviewViewClass
{
public:
    wxPreviewFrame* CreatePreviewFrame(wxPrintPreview* preview, wxWindow* parent, const wxString& title,
                                       UINT toolBarId) override
    {
        return new PreviewFrame(preview, parent, title, toolBarId);
    }
};
} // namespace

AppFrame::PreviewViewClass* CXTPPreviewView::GetPreviewClass() noexcept
{
    // One shared object, made on the first call and kept until program exit; callers must not
    // delete it.
    static KitPreviewClass kit;
    return &kit;
}
