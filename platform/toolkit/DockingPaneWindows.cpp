/*
 * Builds the docking user interface of a frame on top of wxAUI. DockSite is the managed child
 * window: each pane group appears in it as one GroupWindow, and a placeholder centre pane marks
 * where the frame's own client window goes. A pane's native window sits in a PaneHost, which is
 * reparented between the group window, the slide-out and the site as the pane is shown, slid out
 * or parked. PaneGroup::Arrange and DockSite::RefreshStrips carry the model into the windows, and
 * LayoutIn must follow, since a strip takes room only while it has panes. Clicks and close
 * requests go back to CXTPDockingPaneManager, which decides what changes.
 */
#include "toolkit/DockingPaneWindows.h"

#include "toolkit/AlphaBitmap.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/msw/private.h>
#include <wx/settings.h>

#include <algorithm>

namespace Toolkit::Detail
{
namespace
{
// A pane asks the site (posted) for its window once it has been painted empty.
constexpr UINT kRequestWindow = WM_APP + 0x2A;
// Extra space between two groups' buttons on a strip. It comes on top of the 2 pixels that follow
// each button, so groups stand 8 pixels apart.
constexpr int kStripButtonGap = 6;
constexpr int kIconSize = 16;
// Counted from the last watch tick that found the mouse or the focus inside. The watch runs every
// 100 ms, so the pane goes at the first tick past this limit.
constexpr DWORD kCollapseDelayMs = 700;
constexpr int kHoverDelayMs = 400;

wxColour Sys(wxSystemColour colour)
{
    return wxSystemSettings::GetColour(colour);
}

// Takes 0xRRGGBB, so 0xC3DAF9 gives red 195, green 218, blue 249. This is the reverse of the byte
// order in a Windows COLORREF, so the two must not be mixed.
wxColour Rgb(unsigned value)
{
    return wxColour(static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
                    static_cast<unsigned char>(value));
}

// The pane behind a window of the kit (a host), or null.
PaneHost* HostOf(wxWindow* window)
{
    // The cast gives null for a null window as well as for one that is not a host, so callers need
    // one test.
    return dynamic_cast<PaneHost*>(window);
}

} // namespace

// --- palettes and pictures ---------------------------------------------------------------------

DockPalette PaletteOfTheme(int theme)
{
    // The system colours go in first and a theme then replaces only what differs; the VS2005
    // cases, for example, keep the system's strip and tab colours. They are read at the time of
    // the call, so a change of system colours shows only after the palette is built again.
    DockPalette p;
    p.background = Sys(wxSYS_COLOUR_BTNFACE);
    p.sash = p.background;
    p.border = Sys(wxSYS_COLOUR_BTNSHADOW);
    p.caption = Sys(wxSYS_COLOUR_BTNFACE);
    p.captionGradient = p.caption;
    p.captionText = Sys(wxSYS_COLOUR_BTNTEXT);
    p.activeCaption = Sys(wxSYS_COLOUR_HIGHLIGHT);
    p.activeCaptionGradient = p.activeCaption;
    p.activeCaptionText = Sys(wxSYS_COLOUR_HIGHLIGHTTEXT);
    p.stripBackground = p.background;
    p.stripButton = Sys(wxSYS_COLOUR_WINDOW);
    p.stripText = Sys(wxSYS_COLOUR_BTNTEXT);
    p.tabActive = Sys(wxSYS_COLOUR_WINDOW);
    p.tabInactive = p.background;
    switch (theme)
    {
    case 1: // VS2003
    case 5: // Visio2002
        // 100 would leave the colour as it is, so 92 makes the caption slightly darker than the
        // background. Both gradient ends are equal, which gives a flat caption.
        p.caption = p.background.ChangeLightness(92);
        p.captionGradient = p.caption;
        break;
    case 2:  // Office2003
    case 7:  // Outlook2003
    case 17: // Visio2003
        // From here on the colours are fixed values that ignore the user's system scheme, apart
        // from the fields this case leaves untouched.
        p.background = Rgb(0xC3DAF9);
        p.sash = p.background;
        p.border = Rgb(0x002D96);
        p.caption = Rgb(0xDDECFE);
        p.captionGradient = Rgb(0x81A9E2);
        p.captionText = Rgb(0x000000);
        p.activeCaption = Rgb(0xFFF2C8);
        p.activeCaptionGradient = Rgb(0xFFD497);
        p.activeCaptionText = Rgb(0x000000);
        p.stripBackground = Rgb(0xA5C4F0);
        p.stripButton = Rgb(0xDDECFE);
        p.tabActive = Rgb(0xFFFFFF);
        p.tabInactive = Rgb(0xC3DAF9);
        p.gradient = wxAUI_GRADIENT_VERTICAL;
        break;
    case 10: // Office2007
    case 11: // Word2007
    case 12: // Outlook2007
    case 18: // Visio2007
        p.background = Rgb(0xBFDBFF);
        p.sash = p.background;
        p.border = Rgb(0x6593CF);
        p.caption = Rgb(0xE3EFFF);
        p.captionGradient = Rgb(0xC5DEFF);
        p.captionText = Rgb(0x15428B);
        p.activeCaption = Rgb(0xFFE7A2);
        p.activeCaptionGradient = Rgb(0xFFD67A);
        p.activeCaptionText = Rgb(0x15428B);
        p.stripBackground = Rgb(0xA9C8F5);
        p.stripButton = Rgb(0xE3EFFF);
        p.stripText = Rgb(0x15428B);
        p.tabActive = Rgb(0xFFFFFF);
        p.tabInactive = Rgb(0xD7E6F9);
        p.gradient = wxAUI_GRADIENT_VERTICAL;
        break;
    case 6:  // VS2005 beta 1
    case 9:  // VS2005
    case 14: // VS2005 beta 2
    case 15: // VS2008
        p.caption = Rgb(0xCCC7BA);
        // The inactive caption ends in the background colour, so it fades out towards its far end.
        p.captionGradient = p.background;
        p.activeCaption = Rgb(0x3B80ED);
        p.activeCaptionGradient = Rgb(0x316AC5);
        p.activeCaptionText = Rgb(0xFFFFFF);
        p.gradient = wxAUI_GRADIENT_HORIZONTAL;
        break;
    case 16: // VS2010
        p.background = Rgb(0x293955);
        p.sash = p.background;
        p.border = Rgb(0x293955);
        p.caption = Rgb(0x4D6082);
        p.captionGradient = Rgb(0x3D5277);
        p.captionText = Rgb(0xFFFFFF);
        p.activeCaption = Rgb(0xFFF29D);
        p.activeCaptionGradient = Rgb(0xFFE8A6);
        p.activeCaptionText = Rgb(0x000000);
        p.stripBackground = Rgb(0x293955);
        p.stripButton = Rgb(0x4D6082);
        p.stripText = Rgb(0xFFFFFF);
        p.tabActive = Rgb(0xFFF29D);
        p.tabInactive = Rgb(0x4D6082);
        p.gradient = wxAUI_GRADIENT_VERTICAL;
        break;
    // Theme numbers without a case of their own land here too, so an unknown theme still gets a
    // complete palette.
    default: // Default, NativeWinXP, Grippered, Explorer: the system's own
        p.caption = Sys(wxSYS_COLOUR_INACTIVECAPTION);
        p.captionGradient = Sys(wxSYS_COLOUR_GRADIENTINACTIVECAPTION);
        p.captionText = Sys(wxSYS_COLOUR_INACTIVECAPTIONTEXT);
        p.activeCaption = Sys(wxSYS_COLOUR_ACTIVECAPTION);
        p.activeCaptionGradient = Sys(wxSYS_COLOUR_GRADIENTACTIVECAPTION);
        p.activeCaptionText = Sys(wxSYS_COLOUR_CAPTIONTEXT);
        p.gradient = wxAUI_GRADIENT_HORIZONTAL;
        break;
    }
    return p;
}

// Gives an empty bitmap when there is no image manager, no such icon or no readable pixels.
// Callers test IsOk before drawing or hand the empty bitmap to AUI, where it stands for no icon.
wxBitmap PaneBitmap(const CXTPImageManager* images, UINT iconId)
{
    CXTPImageManagerIcon* icon = images ? images->GetImage(iconId, kIconSize) : nullptr;
    Pixels pixels;
    if (!icon || !ReadPixels(icon->GetAlphaBitmap(), pixels) || pixels.width <= 0 || pixels.height <= 0)
        return wxBitmap();
    // The image manager keeps premultiplied pixels; wx images hold straight alpha.
    wxImage image(pixels.width, pixels.height, false);
    // The alpha channel has to exist before SetAlpha is called. The image was created without
    // clearing, which is fine because the loops write every pixel.
    image.InitAlpha();
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            // The row offset is computed in size_t, so a large picture can't overflow int.
            const std::uint32_t pixel = pixels.data[static_cast<size_t>(y) * pixels.width + x];
            const unsigned a = AlphaOf(pixel);
            // Undoes the premultiplication: with a = 128 a stored 64 becomes 64 * 255 / 128 = 127.
            // Alpha 0 gives 0 instead of dividing by zero, and the cap at 255 catches a channel
            // that is larger than its alpha.
            auto straight = [a](unsigned c) { return static_cast<unsigned char>(a ? std::min(255u, c * 255 / a) : 0); };
            image.SetRGB(x, y, straight((pixel >> 16) & 0xFF), straight((pixel >> 8) & 0xFF), straight(pixel & 0xFF));
            image.SetAlpha(x, y, static_cast<unsigned char>(a));
        }
    // The manager may answer with a picture of another size, but the strip and the captions reckon
    // with kIconSize when they place things.
    if (image.GetWidth() != kIconSize || image.GetHeight() != kIconSize)
        image.Rescale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

// --- groups ------------------------------------------------------------------------------------

PaneGroup::~PaneGroup()
{
    // The window is not deleted here. It is told that its group is gone, because its event
    // handlers reach the group through a pointer.
    if (m_window)
        m_window->Forget();
}

// Returns a new vector in tab order, so the caller may change the group while walking through the
// result.
std::vector<CXTPDockingPane*> PaneGroup::OpenPanes() const
{
    std::vector<CXTPDockingPane*> open;
    for (CXTPDockingPane* pane : panes)
        if (!pane->IsClosed())
            open.push_back(pane);
    return open;
}

// The pane on top is the selected one while it is open and in the group, otherwise the first open
// one, and null when all are closed. With panes A, B, C and a closed B selected, the answer is A.
// The selection itself is not changed here.
CXTPDockingPane* PaneGroup::Shown() const
{
    if (selected && !selected->IsClosed() && Contains(selected))
        return selected;
    for (CXTPDockingPane* pane : panes)
        if (!pane->IsClosed())
            return pane;
    return nullptr;
}

bool PaneGroup::Contains(const CXTPDockingPane* pane) const
{
    return std::find(panes.begin(), panes.end(), pane) != panes.end();
}

// Changes only the model. The selection is cleared so that it can't point to a pane outside the
// group, and Arrange has to run before the windows show the difference.
void PaneGroup::Remove(CXTPDockingPane* pane)
{
    panes.erase(std::remove(panes.begin(), panes.end(), pane), panes.end());
    if (selected == pane)
        selected = nullptr;
}

// Safe to repeat: an existing window is kept, and without a site nothing happens. The new window
// is not yet known to AUI, so Info gives null until it has been added there.
void PaneGroup::MakeWindow(wxWindow* site)
{
    if (!m_window && site)
        m_window = new GroupWindow(site, *this);
}

// Points into AUI's own pane array, so fetch it anew each time and don't keep it across calls that
// add or remove panes. AUI answers an unknown window with an invalid entry, which is turned into
// null here.
wxAuiPaneInfo* PaneGroup::Info() const
{
    DockSite* site = m_manager->GetDockSite();
    if (!site || !m_window)
        return nullptr;
    wxAuiPaneInfo& info = site->Aui().GetPane(m_window);
    return info.IsOk() ? &info : nullptr;
}

// Brings the group window, the hosts and the AUI entry in line with the model. It does not call
// Update on the AUI manager, so the caller does that once its groups are arranged.
void PaneGroup::Arrange()
{
    DockSite* site = m_manager->GetDockSite();
    if (!site || !m_window)
        return;
    const std::vector<CXTPDockingPane*> open = OpenPanes();
    CXTPDockingPane* shown = Shown();
    // A selected pane that is merely closed stays selected, so it comes to the top again when it
    // is reopened. Only a missing selection or one outside the group is replaced.
    if (!selected || !Contains(selected))
        selected = shown;
    SlideOut* slide = site->Slide();
    // A hidden group passes an empty list, which takes the hosts out of the notebook. This must
    // come before the parking below, or a host would be reparented while it is still a page.
    m_window->Show(hidden ? std::vector<CXTPDockingPane*>{} : open, hidden ? nullptr : shown,
                   m_manager->GetImageManager());
    // The pane in the slide-out is left alone: its group is hidden, so parking its host would
    // empty the slide-out in front of the user.
    for (CXTPDockingPane* pane : panes)
        if ((hidden || pane->IsClosed()) && !(slide && slide->Pane() == pane) && pane->m_host)
            pane->m_host->Park(site);

    wxAuiPaneInfo* info = Info();
    if (!info)
        return;
    // AUI shows one caption per group, so the options of the pane on top decide its buttons. With
    // no open pane the options count as 0, which doesn't matter because the entry is then hidden.
    const DWORD options = shown ? shown->GetOptions() : 0;
    info->Caption(shown ? shown->GetTitle() : L"")
        .Icon(shown ? PaneBitmap(m_manager->GetImageManager(), shown->GetIconID()) : wxBitmap())
        .CaptionVisible(!(options & xtpPaneOptionNoCaption))
        .CloseButton(!(options & xtpPaneOptionNoClose))
        .PinButton(!(options & xtpPaneOptionNoAutoHide))
        .MaximizeButton(m_manager->IsCaptionMaximizeButtonsVisible() != FALSE)
        .Floatable(!(options & xtpPaneOptionNoFloat))
        .Dockable(!(options & xtpPaneOptionNoDock))
        .Show(!hidden && !open.empty());
}

// --- hosts -------------------------------------------------------------------------------------

PaneHost::PaneHost(wxWindow* parent, CXTPDockingPane& pane) : m_pane(&pane)
{
    // Hiding before Create makes the native window without the visible style, so it doesn't flash
    // up at its provisional size and place.
    Hide();
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(10, 10), wxBORDER_NONE | wxCLIP_CHILDREN, L"dockingpane");
    // With this style nothing erases the background beforehand, so OnPaint has to fill the whole
    // window.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PaneHost::OnPaint, this);
}

PaneHost::~PaneHost()
{
    // Clears the pane's pointer to this host, which would otherwise dangle once the host has been
    // destroyed with its parent.
    if (m_pane)
        m_pane->m_host = nullptr;
}

// Stretches the pane's native window over the client area of the host. IsWindow is asked because
// that window belongs to the application and may have been destroyed while its handle is still
// stored.
void PaneHost::FitChild()
{
    if (!m_pane || !m_pane->m_child || !::IsWindow(m_pane->m_child))
        return;
    RECT client{};
    ::GetClientRect(Handle(), &client);
    ::SetWindowPos(m_pane->m_child, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes a host out of view without destroying it or the window inside. As a child of the site it
// no longer depends on the notebook or slide-out that held it.
void PaneHost::Park(wxWindow* site)
{
    wxWindow::Show(false);
    if (GetParent() != site)
        Reparent(site);
    // Lets the next empty paint ask for a window again; otherwise a pane whose first request
    // brought none would stay empty when shown later.
    if (m_pane)
        m_pane->m_windowRequested = false;
}

WXLRESULT PaneHost::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE: {
        // The base class handles the new size first, then the pane's window is fitted to it.
        const WXLRESULT result = wxWindow::MSWWindowProc(message, wParam, lParam);
        FitChild();
        return result;
    }
    // A click on the pane's own window doesn't arrive here as a mouse message, but Windows
    // notifies the parents of it. The same message also reports created and destroyed children, so
    // the low word is checked for a button press.
    case WM_PARENTNOTIFY:
        if (m_pane && (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN ||
                       LOWORD(wParam) == WM_MBUTTONDOWN))
            m_pane->GetDockingPaneManager()->SetActivePane(m_pane);
        break;
    // A click on the bare host, where no child window covers it. It still goes on to wx
    // afterwards, since the case ends in break.
    case WM_LBUTTONDOWN:
        if (m_pane)
            m_pane->GetDockingPaneManager()->SetActivePane(m_pane);
        break;
    default:
        break;
    }
    return wxWindow::MSWWindowProc(message, wParam, lParam);
}

void PaneHost::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    CXTPDockingPaneManager* manager = m_pane ? m_pane->GetDockingPaneManager() : nullptr;
    DockSite* site = manager ? manager->GetDockSite() : nullptr;
    dc.SetBackground(wxBrush(Sys(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    // Painted without a window: the pane is shown for the first time since it had one.
    if (site && !m_pane->m_child && !m_pane->m_windowRequested)
    {
        // Set before posting, so that several paints in a row queue just one request. Posting
        // matters as well: the site asks the manager for the window after this paint has ended,
        // not in the middle of it.
        m_pane->m_windowRequested = true;
        ::PostMessageW(site->Handle(), kRequestWindow, 0, reinterpret_cast<LPARAM>(m_pane));
    }
}

// --- group windows -----------------------------------------------------------------------------

GroupWindow::GroupWindow(wxWindow* parent, PaneGroup& group) : m_group(&group)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(50, 50), wxBORDER_NONE | wxCLIP_CHILDREN, L"dockinggroup");
    Bind(wxEVT_SIZE, &GroupWindow::OnSize, this);
}

GroupWindow::~GroupWindow()
{
    // Makes the group drop its pointer when the window goes first, for example together with the
    // site.
    if (m_group)
        m_group->WindowGone();
}

// Rebuilds the content from the list of open panes. One pane fills the window without tabs,
// several become pages of a notebook, and none leaves the window empty.
void GroupWindow::Show(const std::vector<CXTPDockingPane*>& open, CXTPDockingPane* shown,
                       const CXTPImageManager* images)
{
    // Removing and adding pages changes the notebook's selection and raises page events. While
    // this flag is set OnPageChanged ignores them, so the group's selection stays as the model has
    // it.
    m_arranging = true;
    if (m_tabs)
        while (m_tabs->GetPageCount() > 0)
        {
            wxWindow* page = m_tabs->GetPage(0);
            // RemovePage detaches the host, where DeletePage would destroy it together with the
            // pane's window. The page is still a child of the notebook then, hence the
            // reparenting. The index stays 0 because the remaining pages move up.
            m_tabs->RemovePage(0);
            page->Hide();
            page->Reparent(this);
        }
    // FitContent looks at m_single first, so a leftover value would make it size the old host
    // instead of the notebook.
    m_single = nullptr;
    if (open.size() == 1 && open.front()->m_host)
    {
        if (m_tabs)
            m_tabs->Hide();
        m_single = open.front()->m_host;
        if (m_single->GetParent() != this)
            m_single->Reparent(this);
        m_single->wxWindow::Show(true);
    }
    else if (open.size() > 1)
    {
        // The notebook is made when the group first has two open panes, and is only hidden
        // afterwards, so it can be used again.
        if (!m_tabs)
        {
            m_tabs = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                       wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxBORDER_NONE);
            m_tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &GroupWindow::OnPageChanged, this);
            m_tabs->Bind(wxEVT_AUINOTEBOOK_END_DRAG, &GroupWindow::OnTabDragDone, this);
            // SetPalette may have run while there was no notebook, so the stored colours are
            // applied now.
            ApplyPalette();
        }
        // A pane without a host gets no page, so page numbers need not match positions in the
        // group's list. The handlers therefore go from page to host to pane.
        for (CXTPDockingPane* pane : open)
            if (pane->m_host)
                m_tabs->AddPage(pane->m_host, pane->GetTitle(), pane == shown,
                                PaneBitmap(images, pane->GetIconID()));
        m_tabs->Show();
    }
    else if (m_tabs)
        m_tabs->Hide();
    FitContent();
    m_arranging = false;
}

// Keeps a copy, because the notebook that uses the colours may not exist yet.
void GroupWindow::SetPalette(const DockPalette& palette)
{
    m_palette = palette;
    m_hasPalette = true;
    ApplyPalette();
}

void GroupWindow::ApplyPalette()
{
    if (!m_tabs || !m_hasPalette)
        return;
    if (wxAuiTabArt* art = m_tabs->GetArtProvider())
    {
        art->SetColour(m_palette.tabInactive);
        art->SetActiveColour(m_palette.tabActive);
    }
    m_tabs->Refresh();
}

// Called after each rebuild and on every resize. The single host takes precedence, and the
// notebook is sized only while it is visible.
void GroupWindow::FitContent()
{
    const wxSize size = GetClientSize();
    if (m_single)
        m_single->SetSize(0, 0, size.x, size.y);
    else if (m_tabs && m_tabs->IsShown())
        m_tabs->SetSize(0, 0, size.x, size.y);
}

void GroupWindow::OnSize(wxSizeEvent& event)
{
    FitContent();
    event.Skip();
}

// Runs when the user picks a tab. It records the choice in the group and gives the AUI caption the
// title and icon of that pane, without a full Arrange.
void GroupWindow::OnPageChanged(wxAuiNotebookEvent& event)
{
    event.Skip();
    if (m_arranging || !m_group || !m_tabs)
        return;
    const int page = event.GetSelection();
    // The selection is negative when no page is selected, and must not be turned into an index.
    PaneHost* host = page >= 0 ? HostOf(m_tabs->GetPage(static_cast<size_t>(page))) : nullptr;
    if (!host || !host->Pane())
        return;
    CXTPDockingPane* pane = host->Pane();
    m_group->selected = pane;
    if (wxAuiPaneInfo* info = m_group->Info())
    {
        info->Caption(pane->GetTitle())
            .Icon(PaneBitmap(pane->GetDockingPaneManager()->GetImageManager(), pane->GetIconID()));
        // Info returns null without a site, so the site exists here. This relies on the pane and
        // its group having the same manager.
        pane->GetDockingPaneManager()->GetDockSite()->Aui().Update();
    }
}

void GroupWindow::OnTabDragDone(wxAuiNotebookEvent& event)
{
    event.Skip();
    if (!m_group || !m_tabs)
        return;
    // The user's tab order becomes the group's; closed panes keep their place after the open ones.
    std::vector<CXTPDockingPane*> order;
    // With panes A, B, C, D where B is closed, dragging the tabs to D, A, C gives the new order D,
    // A, C, B.
    for (size_t i = 0; i < m_tabs->GetPageCount(); ++i)
        if (PaneHost* host = HostOf(m_tabs->GetPage(i)))
            if (host->Pane())
                order.push_back(host->Pane());
    for (CXTPDockingPane* pane : m_group->panes)
        if (std::find(order.begin(), order.end(), pane) == order.end())
            order.push_back(pane);
    // The order is taken over only if no pane was added or lost. A page whose pane is not in the
    // group would make the list longer, and then the old order stays.
    if (order.size() == m_group->panes.size())
        m_group->panes = order;
}

// --- the AUI manager ---------------------------------------------------------------------------

wxAuiFloatingFrame* DockManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane)
{
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    CXTPDockingPaneManager* manager = m_site->Manager();
    // Without a manager the frame stays opaque. Values of 0 or less and 255 or more also leave it
    // as AUI made it, so a floating pane can't become invisible.
    const int opacity = manager ? manager->GetFloatingFramesOpacity() : 255;
    if (frame && opacity > 0 && opacity < 255)
        frame->SetTransparent(static_cast<wxByte>(opacity));
    return frame;
}

// True over the bar between two docks as well as over the bar between two panes of one dock. The
// coordinates are those of the managed window.
bool DockManager::IsOnSash(int x, int y)
{
    wxAuiDockUIPart* part = HitTest(x, y);
    return part && (part->type == wxAuiDockUIPart::typeDockSizer || part->type == wxAuiDockUIPart::typePaneSizer);
}

// --- the dock site -----------------------------------------------------------------------------

DockSite::DockSite(CXTPDockingPaneManager& manager) : m_manager(&manager), m_aui(*this) {}

DockSite* DockSite::Make(CXTPDockingPaneManager& manager, wxWindow* frame)
{
    // Creation has two steps so that a failed Create can be reported: the object is deleted and
    // the caller gets null.
    auto* site = new DockSite(manager);
    if (!site->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(0, 0), wxBORDER_NONE | wxCLIP_CHILDREN, L"docksite"))
    {
        delete site;
        return nullptr;
    }
    site->m_frame = frame;
    // AUI lays out this empty window as its centre pane. The real client is a child of the frame,
    // not of the site, and follows the placeholder's rectangle through PlaceClient.
    site->m_placeholder = new wxWindow(site, wxID_ANY, wxDefaultPosition, wxSize(10, 10), wxBORDER_NONE);
    site->m_placeholder->Bind(wxEVT_SIZE, &DockSite::OnPlaceholderMoved, site);
    site->m_placeholder->Bind(wxEVT_MOVE, &DockSite::OnPlaceholderMoved, site);
    site->m_placeholder->SetBackgroundStyle(wxBG_STYLE_PAINT);
    site->m_placeholder->Bind(wxEVT_PAINT, &DockSite::OnPlaceholderPaint, site);
    // AUI needs its managed window before panes are added, and shows nothing of them until Update
    // is called at the end.
    site->m_aui.SetManagedWindow(site);
    site->m_aui.AddPane(site->m_placeholder, wxAuiPaneInfo().Name(L"client").CenterPane().PaneBorder(false));
    // The loop index doubles as the direction, so the enum must run from 0 to 3. The strips are
    // children of the frame and stand beside the site, outside the area AUI manages.
    for (int side = 0; side < 4; ++side)
        site->m_strips[side] = new AutoHideStrip(frame, *site, static_cast<XTPDockingPaneDirection>(side));
    site->m_slide = new SlideOut(frame, *site);
    site->m_aui.Bind(wxEVT_AUI_PANE_BUTTON, &DockSite::OnPaneButton, site);
    site->m_aui.Bind(wxEVT_AUI_PANE_CLOSE, &DockSite::OnPaneClose, site);
    // Handlers bound at run time are called before those of the class's event table, so OnLeftDown
    // can stop a click before AUI starts to drag a sash.
    site->m_aui.Bind(wxEVT_LEFT_DOWN, &DockSite::OnLeftDown, site);
    site->ApplyPalette();
    site->m_aui.Update();
    return site;
}

DockSite::~DockSite()
{
    CXTPDockingPaneManager* manager = m_manager;
    // Cleared before the call, so that anything reaching the site from OnDockSiteGone finds no
    // manager. After Release the pointer is already null and the manager is not told again.
    m_manager = nullptr;
    if (manager)
        manager->OnDockSiteGone();
    // Takes the AUI manager off the window's chain of event handlers, which has to happen before
    // either of them is destroyed.
    m_aui.UnInit();
}

// The way for the manager to give up the site while the frame lives on. The site is gone when this
// returns, so the caller must drop its pointer.
void DockSite::Release()
{
    m_manager = nullptr;
    // Floating groups go back into the site, so that their windows go with it.
    bool docked = false;
    for (size_t i = 0; i < m_aui.GetAllPanes().GetCount(); ++i)
    {
        wxAuiPaneInfo& info = m_aui.GetAllPanes().Item(i);
        if (info.IsFloating())
        {
            // Only marks the entry. The Update below carries it out and moves the group window
            // from its floating frame back into the site.
            info.Dock().Hide();
            docked = true;
        }
    }
    if (docked)
        m_aui.Update();
    m_aui.UnInit();
    // Strips and slide-out are children of the frame, so destroying the site would leave them
    // behind.
    for (AutoHideStrip*& strip : m_strips)
    {
        strip->Destroy();
        strip = nullptr;
    }
    m_slide->Destroy();
    m_slide = nullptr;
    // A child window is deleted at once by Destroy, so no member may be touched after this line.
    Destroy();
}

// The area left between the strips, in the frame's client coordinates. The slide-out places itself
// by it, since it is a child of the frame too.
RECT DockSite::InnerArea() const
{
    const wxRect rect = GetRect();
    return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// Shares the given area of the frame between the strips and the site. With 800 x 600 and panes on
// the left and bottom strips, the bottom strip gets (0, 576) 800 x 24, the left one (0, 0) 24 x
// 576, and the site (24, 0) 776 x 576.
void DockSite::LayoutIn(const RECT& area)
{
    m_area = area;
    int thickness[4] = {};
    for (int side = 0; side < 4; ++side)
        thickness[side] = m_strips[side] && !m_strips[side]->Panes().empty() ? AutoHideStrip::Thickness() : 0;
    // An area turned inside out, as a very small frame may give, counts as empty.
    const int width = std::max(0L, area.right - area.left);
    const int height = std::max(0L, area.bottom - area.top);
    const int top = thickness[xtpDockingPaneDirectionTop];
    const int bottom = thickness[xtpDockingPaneDirectionBottom];
    const int left = thickness[xtpDockingPaneDirectionLeft];
    const int right = thickness[xtpDockingPaneDirectionRight];
    const int innerHeight = std::max(0, height - top - bottom);
    // Indexed by direction like the strips: left, right, top, bottom. The top and bottom strips
    // span the full width, and the side strips fit between them.
    const wxRect places[4] = {
        wxRect(area.left, area.top + top, left, innerHeight),
        wxRect(area.left + width - right, area.top + top, right, innerHeight),
        wxRect(area.left, area.top, width, top),
        wxRect(area.left, area.top + height - bottom, width, bottom),
    };
    for (int side = 0; side < 4; ++side)
    {
        AutoHideStrip* strip = m_strips[side];
        if (!strip)
            continue;
        if (thickness[side] > 0)
        {
            strip->SetSize(places[side]);
            strip->wxWindow::Show(true);
            strip->Refresh(false);
        }
        else
            strip->wxWindow::Show(false);
    }
    SetSize(area.left + left, area.top + top, std::max(0, width - left - right), innerHeight);
    // Below its siblings: the client and the slide-out stand over it.
    ::SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Needed even though the placeholder reports its changes: if the site merely moves, the
    // placeholder keeps its place inside it and sends no event, while the client still has to
    // follow.
    PlaceClient();
    // Comes after the site has its new size, because Place reads InnerArea.
    if (m_slide && m_slide->Pane())
        m_slide->Place();
}

void DockSite::PlaceClient()
{
    if (!m_manager || !m_frame || !m_placeholder)
        return;
    const HWND frame = static_cast<HWND>(m_frame->GetHWND());
    // Looked up by its id each time, so a client that was replaced or destroyed in the meantime is
    // no problem. OnPlaceholderPaint uses the same id, and the two must stay equal.
    const HWND client = ::GetDlgItem(frame, 0xE900);
    if (!client)
        return;
    const wxRect place = m_placeholder->GetRect();
    const wxPoint origin = GetPosition();
    const int margin = std::max(0, m_manager->GetClientMargin());
    // The placeholder's position is relative to the site and the site's to the frame, so they are
    // added. GetRight is the last pixel inside, hence the + 1. A site at x 24 with a placeholder
    // at x 4, 600 wide, and margin 2 gives left 30 and right 626, which is 600 less both margins.
    RECT rect{origin.x + place.x + margin, origin.y + place.y + margin, origin.x + place.GetRight() + 1 - margin,
              origin.y + place.GetBottom() + 1 - margin};
    // A hidden client is shrunk to nothing instead of being hidden, so its own visible state stays
    // untouched.
    if (m_manager->IsClientHidden() || !IsShown())
        rect.right = rect.left, rect.bottom = rect.top;
    // A margin wider than half the place would give a negative size.
    rect.right = std::max(rect.left, rect.right);
    rect.bottom = std::max(rect.top, rect.bottom);
    // A client that paints over its siblings would paint over a slid-out pane.
    const LONG style = ::GetWindowLongW(client, GWL_STYLE);
    if (!(style & WS_CLIPSIBLINGS))
        ::SetWindowLongW(client, GWL_STYLE, style | WS_CLIPSIBLINGS);
    ::SetWindowPos(client, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void DockSite::OnPlaceholderMoved(wxEvent& event)
{
    event.Skip();
    PlaceClient();
}

void DockSite::OnPlaceholderPaint(wxPaintEvent&)
{
    // The paint DC must be made even if nothing is drawn, because it marks the window as painted;
    // otherwise Windows would go on sending paint messages.
    wxPaintDC dc(m_placeholder);
    // The client window stands over the placeholder and draws itself, its frame too (where the
    // MDI tabs are): a background painted after it would cover that, so only the margin around
    // the client is painted here.
    wxRegion around(wxRect(m_placeholder->GetClientSize()));
    const HWND client = m_frame ? ::GetDlgItem(static_cast<HWND>(m_frame->GetHWND()), 0xE900) : nullptr;
    RECT rect{};
    if (client && ::IsWindowVisible(client) && ::GetWindowRect(client, &rect))
        around.Subtract(wxRect(m_placeholder->ScreenToClient(wxPoint(rect.left, rect.top)),
                               wxSize(rect.right - rect.left, rect.bottom - rect.top)));
    // With no margin the client covers the whole placeholder and nothing remains to be painted.
    if (around.IsEmpty())
        return;
    dc.SetDeviceClippingRegion(around);
    dc.SetBackground(wxBrush(m_placeholder->GetBackgroundColour()));
    dc.Clear();
}

// Reads the theme from the manager and hands the colours on. It has to be called again after the
// theme changes. Strips and slide-out read Palette() while painting and just need a refresh,
// whereas group windows hold a copy and are given the new one.
void DockSite::ApplyPalette()
{
    if (!m_manager)
        return;
    m_palette = PaletteOfTheme(m_manager->GetCurrentTheme());
    if (wxAuiDockArt* art = m_aui.GetArtProvider())
    {
        art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, m_palette.background);
        art->SetColour(wxAUI_DOCKART_SASH_COLOUR, m_palette.sash);
        art->SetColour(wxAUI_DOCKART_BORDER_COLOUR, m_palette.border);
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, m_palette.caption);
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, m_palette.captionGradient);
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, m_palette.captionText);
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, m_palette.activeCaption);
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, m_palette.activeCaptionGradient);
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, m_palette.activeCaptionText);
        art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, m_palette.gradient);
    }
    for (PaneGroup* group : m_manager->Groups())
        if (group->Window())
            group->Window()->SetPalette(m_palette);
    for (AutoHideStrip* strip : m_strips)
        if (strip)
            strip->Refresh();
    if (m_slide)
        m_slide->Refresh();
    Refresh();
}

// Collects the open panes of the hidden groups by the side each group was last docked on. The
// panes of one group stay next to each other, which Buttons relies on for its gaps. An empty strip
// that gains panes, or the reverse, needs LayoutIn afterwards.
void DockSite::RefreshStrips()
{
    if (!m_manager)
        return;
    std::vector<CXTPDockingPane*> sides[4];
    for (PaneGroup* group : m_manager->Groups())
        if (group->hidden)
            for (CXTPDockingPane* pane : group->OpenPanes())
                sides[group->lastDirection].push_back(pane);
    for (int side = 0; side < 4; ++side)
        if (m_strips[side])
            m_strips[side]->SetPanes(sides[side]);
}

// Caption buttons act on the pane on top of the group, not on the whole AUI entry. Close and pin
// are not skipped, so AUI doesn't carry out its own action as well; other buttons, such as
// maximize, are left to it.
void DockSite::OnPaneButton(wxAuiManagerEvent& event)
{
    auto* window = event.GetPane() ? dynamic_cast<GroupWindow*>(event.GetPane()->window) : nullptr;
    PaneGroup* group = window ? window->Group() : nullptr;
    CXTPDockingPane* shown = group ? group->Shown() : nullptr;
    if (!m_manager || !shown)
    {
        event.Skip();
        return;
    }
    switch (event.GetButton())
    {
    case wxAUI_BUTTON_CLOSE:
        m_manager->UserClosePane(shown);
        break;
    case wxAUI_BUTTON_PIN:
        m_manager->HidePane(shown);
        break;
    default:
        event.Skip();
        break;
    }
}

void DockSite::OnPaneClose(wxAuiManagerEvent& event)
{
    // Panes close through the manager (which asks the frame first), never through AUI.
    event.Veto();
    // Handles closes that come from AUI itself, such as the close box of a floating frame. After
    // the veto the same request is made to the manager.
    auto* window = event.GetPane() ? dynamic_cast<GroupWindow*>(event.GetPane()->window) : nullptr;
    PaneGroup* group = window ? window->Group() : nullptr;
    if (m_manager && group)
        if (CXTPDockingPane* shown = group->Shown())
            m_manager->UserClosePane(shown);
}

void DockSite::OnLeftDown(wxMouseEvent& event)
{
    // Returning without Skip swallows the click, so AUI starts no resize. Clicks elsewhere pass,
    // and panes can still be dragged by their captions while the splitters are locked.
    if (m_manager && m_manager->IsSplittersLocked() && m_aui.IsOnSash(event.GetX(), event.GetY()))
        return;
    event.Skip();
}

WXLRESULT DockSite::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    // Posted by PaneHost::OnPaint with the pane in lParam. It is answered here, so it doesn't
    // reach wx.
    if (message == kRequestWindow)
    {
        if (m_manager)
            m_manager->RequestWindow(reinterpret_cast<CXTPDockingPane*>(lParam));
        return 0;
    }
    if (message == WM_NCDESTROY && m_manager)
    {
        // The frame is going and takes the site with it.
        CXTPDockingPaneManager* manager = m_manager;
        // Cleared first, so the destructor that runs later doesn't notify the manager a second
        // time.
        m_manager = nullptr;
        manager->OnDockSiteGone();
    }
    return wxWindow::MSWWindowProc(message, wParam, lParam);
}

// --- auto-hide strips --------------------------------------------------------------------------

AutoHideStrip::AutoHideStrip(wxWindow* frame, DockSite& site, XTPDockingPaneDirection side)
    : m_site(&site), m_side(side), m_hover(this)
{
    Hide();
    Create(frame, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, L"autohidestrip");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &AutoHideStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &AutoHideStrip::OnMouse, this);
    Bind(wxEVT_MOTION, &AutoHideStrip::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &AutoHideStrip::OnMouse, this);
    Bind(wxEVT_TIMER, &AutoHideStrip::OnHover, this);
}

int AutoHideStrip::Thickness()
{
    // 16 + 8 = 24 pixels. The buttons leave 2 free on either side and are 20 thick, which leaves 2
    // around the icon.
    return kIconSize + 8;
}

void AutoHideStrip::SetPanes(std::vector<CXTPDockingPane*> panes)
{
    m_panes = std::move(panes);
    // The hover timer may still be running for a pane that has left the strip. OnHover does
    // nothing once m_hovered is null.
    if (std::find(m_panes.begin(), m_panes.end(), m_hovered) == m_panes.end())
        m_hovered = nullptr;
    Refresh(false);
}

// Gives one rectangle for each entry of m_panes, in the same order. Painting and hit testing both
// use it, so they agree as long as both measure with GetFont. Titles 50 and 30 wide in one group
// give buttons at 2 (length 76) and 80 (length 56), and the next group starts at 144.
std::vector<wxRect> AutoHideStrip::Buttons() const
{
    std::vector<wxRect> buttons;
    const bool across = m_side == xtpDockingPaneDirectionTop || m_side == xtpDockingPaneDirectionBottom;
    wxClientDC dc(const_cast<AutoHideStrip*>(this));
    dc.SetFont(GetFont());
    int at = 2;
    const int thickness = Thickness();
    PaneGroup* previous = nullptr;
    for (const CXTPDockingPane* pane : m_panes)
    {
        PaneGroup* group = pane->m_group;
        // The gap comes only where the group changes; the first button has no predecessor and gets
        // none.
        if (previous && group != previous)
            at += kStripButtonGap;
        previous = group;
        const int length = kIconSize + 10 + dc.GetTextExtent(pane->GetTitle()).x;
        buttons.push_back(across ? wxRect(at, 2, length, thickness - 4) : wxRect(2, at, thickness - 4, length));
        at += length + 2;
    }
    return buttons;
}

// An empty rectangle means that the pane is not on this strip, which SlideOut::MouseInside checks
// for.
wxRect AutoHideStrip::ButtonRect(const CXTPDockingPane* pane) const
{
    const std::vector<wxRect> buttons = Buttons();
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i] == pane)
            return buttons[i];
    return wxRect();
}

// Null for a point between buttons or beyond the last one.
CXTPDockingPane* AutoHideStrip::PaneAt(const wxPoint& point) const
{
    const std::vector<wxRect> buttons = Buttons();
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (buttons[i].Contains(point))
            return m_panes[i];
    return nullptr;
}

void AutoHideStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const DockPalette& palette = m_site->Palette();
    dc.SetBackground(wxBrush(palette.stripBackground));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(palette.stripText);
    const bool across = m_side == xtpDockingPaneDirectionTop || m_side == xtpDockingPaneDirectionBottom;
    const std::vector<wxRect> buttons = Buttons();
    CXTPDockingPaneManager* manager = m_site->Manager();
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        const wxRect& button = buttons[i];
        const CXTPDockingPane* pane = m_panes[i];
        dc.SetPen(wxPen(palette.border));
        dc.SetBrush(wxBrush(pane == m_hovered ? palette.activeCaption : palette.stripButton));
        dc.DrawRectangle(button);
        const wxBitmap bitmap = manager ? PaneBitmap(manager->GetImageManager(), pane->GetIconID()) : wxBitmap();
        if (across)
        {
            if (bitmap.IsOk())
                dc.DrawBitmap(bitmap, button.x + 3, button.y + (button.height - kIconSize) / 2, true);
            const wxSize text = dc.GetTextExtent(pane->GetTitle());
            // The title starts 22 pixels into the button. Buttons allows 26 plus the text's width,
            // so 4 remain after it; the two places must change together.
            dc.DrawText(pane->GetTitle(), button.x + kIconSize + 6, button.y + (button.height - text.y) / 2);
        }
        else
        {
            if (bitmap.IsOk())
                dc.DrawBitmap(bitmap, button.x + (button.width - kIconSize) / 2, button.y + 3, true);
            // Turned by 270 degrees, the text extends downwards and to the left of its origin, so
            // the origin lies at its right edge. A button 20 wide and text 14 high give an offset
            // of 17, and the text covers 3 to 17.
            const wxSize text = dc.GetTextExtent(pane->GetTitle());
            // Read from top to bottom, as on the frame's side.
            dc.DrawRotatedText(pane->GetTitle(), button.x + (button.width + text.y) / 2,
                               button.y + kIconSize + 6, 270);
        }
    }
}

void AutoHideStrip::OnMouse(wxMouseEvent& event)
{
    CXTPDockingPaneManager* manager = m_site->Manager();
    if (!manager)
        return;
    if (event.GetEventType() == wxEVT_LEAVE_WINDOW)
    {
        m_hovered = nullptr;
        m_hover.Stop();
        Refresh(false);
        return;
    }
    CXTPDockingPane* pane = PaneAt(event.GetPosition());
    if (event.GetEventType() == wxEVT_LEFT_DOWN)
    {
        m_hover.Stop();
        // A click opens the pane with the focus, while resting the mouse on a button opens it
        // without, so hovering doesn't interrupt typing elsewhere.
        if (pane)
            manager->SlideOut(pane, true);
        return;
    }
    // Movement within one button changes nothing, so the delay runs from the moment the mouse
    // entered it. Moving to another button starts it afresh.
    if (pane != m_hovered)
    {
        m_hovered = pane;
        Refresh(false);
        if (pane)
            m_hover.StartOnce(kHoverDelayMs);
        else
            m_hover.Stop();
    }
}

void AutoHideStrip::OnHover(wxTimerEvent&)
{
    CXTPDockingPaneManager* manager = m_site->Manager();
    SlideOut* slide = m_site->Slide();
    // Checked again because things may have changed while the timer ran: the pane may have left
    // the strip or may already be slid out.
    if (manager && m_hovered && slide && slide->Pane() != m_hovered)
        manager->SlideOut(m_hovered, false);
}

// --- slide-out ---------------------------------------------------------------------------------

SlideOut::SlideOut(wxWindow* frame, DockSite& site) : m_site(&site), m_watch(this)
{
    Hide();
    Create(frame, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_SIMPLE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE,
           L"slideout");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SlideOut::OnPaint, this);
    Bind(wxEVT_SIZE, &SlideOut::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &SlideOut::OnLeftDown, this);
    Bind(wxEVT_TIMER, &SlideOut::OnWatch, this);
}

int SlideOut::CaptionHeight()
{
    // 16 + 6 = 22 pixels, which leaves 3 above and below the icon-sized buttons that CloseRect
    // places at y 3.
    return kIconSize + 6;
}

// Called again for the pane already out, it doesn't collapse it but places it anew, restarts the
// delay and can give it the focus. That is what a click after a hover does.
void SlideOut::Open(CXTPDockingPane* pane, bool setFocus)
{
    if (!pane || !pane->m_host || !pane->m_group)
        return;
    // Sends the previous pane's host back to the site, so that only one host lives in this window.
    if (m_pane && m_pane != pane)
        Collapse();
    m_pane = pane;
    // Makes this the pane on top when its group is docked again.
    pane->m_group->selected = pane;
    PaneHost* host = pane->m_host;
    if (host->GetParent() != this)
        host->Reparent(this);
    // Done before anything is shown, so the pane doesn't appear at its former size first.
    Place();
    host->wxWindow::Show(true);
    wxWindow::Show(true);
    ::SetWindowPos(static_cast<HWND>(GetHWND()), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Refresh();
    // Counts as if the mouse had just been inside, which gives a pane opened from code the full
    // delay too.
    m_lastInside = GetTickCount();
    // Polled, because the mouse and the focus are largely over the pane's own windows, whose
    // events don't arrive here.
    m_watch.Start(100);
    // A pane without a live window gives the focus to its host, so FocusInside still holds.
    if (setFocus)
        ::SetFocus(pane->m_child && ::IsWindow(pane->m_child) ? pane->m_child : host->Handle());
}

void SlideOut::Collapse()
{
    m_watch.Stop();
    CXTPDockingPane* pane = m_pane;
    // Cleared before parking, so that messages raised by moving the host find no pane here.
    m_pane = nullptr;
    if (pane && pane->m_host)
        pane->m_host->Park(m_site);
    wxWindow::Show(false);
}

// Unlike Collapse, this only compares the pointer and doesn't touch the pane or its host, which
// are left to the caller.
void SlideOut::Forget(const CXTPDockingPane* pane)
{
    if (m_pane == pane)
    {
        m_pane = nullptr;
        m_watch.Stop();
        wxWindow::Show(false);
    }
}

void SlideOut::Place()
{
    if (!m_pane || !m_pane->m_group)
        return;
    const PaneGroup& group = *m_pane->m_group;
    const RECT inner = m_site->InnerArea();
    const int innerWidth = std::max(0L, inner.right - inner.left);
    const int innerHeight = std::max(0L, inner.bottom - inner.top);
    // Keeps the last docked size between 60 pixels and four fifths of the inner area: with 776
    // available, a width of 900 becomes 620. The inner max keeps the upper bound from falling
    // below 60, since std::clamp requires ordered bounds.
    const int width = std::clamp(static_cast<int>(group.lastSize.cx), 60, std::max(60, innerWidth * 4 / 5));
    const int height = std::clamp(static_cast<int>(group.lastSize.cy), 60, std::max(60, innerHeight * 4 / 5));
    wxRect place;
    switch (group.lastDirection)
    {
    case xtpDockingPaneDirectionLeft:
        place = wxRect(inner.left, inner.top, width, innerHeight);
        break;
    case xtpDockingPaneDirectionRight:
        place = wxRect(inner.right - width, inner.top, width, innerHeight);
        break;
    case xtpDockingPaneDirectionTop:
        place = wxRect(inner.left, inner.top, innerWidth, height);
        break;
    // The bottom side, and also the fallback for any other value.
    default:
        place = wxRect(inner.left, inner.bottom - height, innerWidth, height);
        break;
    }
    SetSize(place);
    const wxSize client = GetClientSize();
    // OnSize does the same, but it isn't called when the size stays as it was, and a newly opened
    // host must be fitted then too.
    if (m_pane->m_host)
        m_pane->m_host->SetSize(0, CaptionHeight(), client.x, std::max(0, client.y - CaptionHeight()));
}

void SlideOut::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize client = GetClientSize();
    if (m_pane && m_pane->m_host)
        m_pane->m_host->SetSize(0, CaptionHeight(), client.x, std::max(0, client.y - CaptionHeight()));
}

// Shared by painting and clicking, like PinRect. In a client area 300 wide the cross starts at x
// 281 and the pin at 263.
wxRect SlideOut::CloseRect() const
{
    const wxSize client = GetClientSize();
    return wxRect(client.x - kIconSize - 3, 3, kIconSize, kIconSize);
}

wxRect SlideOut::PinRect() const
{
    const wxRect close = CloseRect();
    return wxRect(close.x - kIconSize - 2, close.y, kIconSize, kIconSize);
}

void SlideOut::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const DockPalette& palette = m_site->Palette();
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(palette.background));
    dc.Clear();
    const wxRect caption(0, 0, client.x, CaptionHeight());
    dc.GradientFillLinear(caption, palette.activeCaption, palette.activeCaptionGradient, wxSOUTH);
    // Without a pane there is no title and no option to ask for, so just the empty caption is
    // drawn.
    if (!m_pane)
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(palette.activeCaptionText);
    const wxSize text = dc.GetTextExtent(m_pane->GetTitle());
    dc.DrawText(m_pane->GetTitle(), 4, (caption.height - text.y) / 2);
    dc.SetPen(wxPen(palette.activeCaptionText, 1));
    // The pin lying down (the pane is auto-hidden), and the cross.
    const wxRect pin = PinRect();
    // OnLeftDown tests the same options, so a button that isn't drawn doesn't react, and a click
    // there counts as one on the caption.
    if (!(m_pane->GetOptions() & xtpPaneOptionNoAutoHide))
    {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(pin.x + 6, pin.y + 4, 7, 6);
        dc.DrawLine(pin.x + 5, pin.y + 3, pin.x + 5, pin.y + 12);
        dc.DrawLine(pin.x + 1, pin.y + 7, pin.x + 5, pin.y + 7);
    }
    const wxRect close = CloseRect();
    if (!(m_pane->GetOptions() & xtpPaneOptionNoClose))
    {
        // DrawLine leaves out the end point, so the second line starts at 11 and ends at 3: both
        // strokes then cover columns and rows 4 to 11.
        dc.DrawLine(close.x + 4, close.y + 4, close.x + 12, close.y + 12);
        dc.DrawLine(close.x + 11, close.y + 4, close.x + 3, close.y + 12);
    }
}

void SlideOut::OnLeftDown(wxMouseEvent& event)
{
    CXTPDockingPaneManager* manager = m_site->Manager();
    // Kept in a local variable because the manager calls below may collapse the slide-out and
    // clear m_pane.
    CXTPDockingPane* pane = m_pane;
    if (!manager || !pane)
        return;
    if (PinRect().Contains(event.GetPosition()) && !(pane->GetOptions() & xtpPaneOptionNoAutoHide))
        manager->UnhideGroup(pane->m_group);
    else if (CloseRect().Contains(event.GetPosition()) && !(pane->GetOptions() & xtpPaneOptionNoClose))
        manager->UserClosePane(pane);
    else
    {
        manager->SetActivePane(pane);
        ::SetFocus(pane->m_child && ::IsWindow(pane->m_child) ? pane->m_child : pane->m_host->Handle());
    }
}

bool SlideOut::FocusInside() const
{
    const HWND self = static_cast<HWND>(GetHWND());
    const HWND focus = ::GetFocus();
    // IsChild covers all descendants, so a control deep inside the pane's window counts. GetFocus
    // gives null while the focus is in another thread's window.
    return focus && (focus == self || ::IsChild(self, focus));
}

// Works in screen coordinates. The pane's strip button counts as inside, otherwise a pane opened
// by hovering would collapse while the mouse still rests on its button.
bool SlideOut::MouseInside() const
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT rect{};
    ::GetWindowRect(static_cast<HWND>(GetHWND()), &rect);
    if (::PtInRect(&rect, cursor))
        return true;
    if (!m_pane || !m_pane->m_group)
        return false;
    AutoHideStrip* strip = m_site->Strip(m_pane->m_group->lastDirection);
    if (!strip)
        return false;
    wxRect button = strip->ButtonRect(m_pane);
    const wxPoint at = strip->ScreenToClient(wxPoint(cursor.x, cursor.y));
    return !button.IsEmpty() && button.Contains(at);
}

void SlideOut::OnWatch(wxTimerEvent&)
{
    CXTPDockingPaneManager* manager = m_site->Manager();
    if (!m_pane || !manager)
    {
        m_watch.Stop();
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 it
    // gives 512 ms.
    const DWORD now = GetTickCount();
    // A held left button also keeps the pane open, so a drag that leads out of it doesn't make it
    // vanish midway.
    if (FocusInside() || MouseInside() || (GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        m_lastInside = now;
    else if (now - m_lastInside > kCollapseDelayMs)
        manager->CollapseSlideOut();
}
} // namespace Toolkit::Detail
