/*
 * Keeps a reference-counted list of bars and moves each tool bar between an edge's dock bar and a
 * floating rectangle. Adding places a bar and removing undoes that placement before the list's
 * reference goes. Window work runs through m_windows, which SetSite makes for a frame and drops
 * when the site changes, so the code that uses it tests it for null first. Layout goes to the
 * site's frame object when there is one, otherwise the four dock bars are laid out here. Popup
 * menus borrow states, pictures and status texts from the same actions and image manager for one
 * tracking.
 */
#include "toolkit/CommandBars.h"

#include "toolkit/BarLayout.h"
#include "toolkit/BarState.h"
#include "toolkit/BarsWindows.h"
#include "toolkit/ControlCmdUI.h"
#include "toolkit/FrameHook.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"

#include "appframe/FrameWnd.h"
#include "appframe/Ids.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace
{
// An item picture set for the time of one tracking, taken off again afterwards: the picture
// belongs to the image manager, the menu to the caller.
struct LentPicture
{
    // The submenu the item stands in, not the top menu: positions count within one menu, so the
    // pair is needed to find the item again. Items must keep their positions until the pictures
    // are taken back.
    HMENU menu;
    UINT position;
    HBITMAP previous;
};

// Gives every item of the menu (and of its submenus) the state of its command's action and the
// picture of its command.
void PrepareItems(HMENU menu, CXTPControlActions& actions, const CXTPImageManager& images, int iconWidth,
                  std::vector<LentPicture>& lent, int depth)
{
    // A failed count is -1, so the loop below does not run for a bad handle.
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        // MIIM_BITMAP is read here, before any change, because item.hbmpItem is what gets restored
        // later.
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
        if (!GetMenuItemInfoW(menu, position, TRUE, &item))
            continue;
        if (item.hSubMenu)
        {
            // Bounds the recursion, also for a menu that contains itself. The top menu is depth 0
            // and the limit 16, so items at depths 0 to 16 are prepared and deeper ones stay as
            // the caller left them.
            if (depth < CXTPControls::MaxDropDownDepth)
                PrepareItems(item.hSubMenu, actions, images, iconWidth, lent, depth + 1);
            continue;
        }
        if (item.fType & MFT_SEPARATOR)
            continue;
        // An item whose id has no action keeps the enabled and checked state the caller gave it.
        if (const CXTPControlAction* action = actions.FindAction(static_cast<int>(item.wID)))
        {
            EnableMenuItem(menu, position, MF_BYPOSITION | (action->GetEnabled() ? MF_ENABLED : MF_GRAYED));
            CheckMenuItem(menu, position, MF_BYPOSITION | (action->GetChecked() ? MF_CHECKED : MF_UNCHECKED));
        }
        const CXTPImageManagerIcon* picture = images.GetImage(item.wID, iconWidth);
        // The image manager may answer with another size, which is not scaled here: with 16 asked
        // for, a 32 wide picture is skipped and the item keeps its own.
        if (picture && picture->GetWidth() == iconWidth)
        {
            MENUITEMINFOW bitmap{};
            bitmap.cbSize = sizeof(bitmap);
            bitmap.fMask = MIIM_BITMAP;
            bitmap.hbmpItem = picture->GetAlphaBitmap();
            // Recorded only after the picture was really set, so restoring touches no other item.
            if (SetMenuItemInfoW(menu, position, TRUE, &bitmap))
                lent.push_back({menu, static_cast<UINT>(position), item.hbmpItem});
        }
    }
}

// While a popup tracks: the owner's WM_MENUSELECT, after the owner's own handling, shows the
// description of the item's action as the owner's message text (the fly-by status text).
constexpr UINT_PTR FlyBySubclass = 1;

LRESULT CALLBACK FlyByProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The owner handles the message first; otherwise its own status text would overwrite the
    // description sent below.
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    // For an item that opens a submenu the low word is an index, not a command id, so looking it
    // up could show the text of an unrelated action.
    if (message == WM_MENUSELECT && !(HIWORD(wParam) & (MF_POPUP | MF_SEPARATOR)) && HIWORD(wParam) != 0xFFFF)
    {
        auto* actions = reinterpret_cast<CXTPControlActions*>(data);
        const CXTPControlAction* action = actions->FindAction(LOWORD(wParam));
        if (action && *action->GetDescription())
            SendMessageW(window, AppFrame::kSetMessageString, 0, reinterpret_cast<LPARAM>(action->GetDescription()));
    }
    return result;
}

// A null previous picture clears the item's bitmap, which is right for items that had none.
void TakeBackPictures(const std::vector<LentPicture>& lent)
{
    for (const LentPicture& picture : lent)
    {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        item.hbmpItem = picture.previous;
        SetMenuItemInfoW(picture.menu, picture.position, TRUE, &item);
    }
}
} // namespace

CXTPCommandBars::CXTPCommandBars()
{
    // The order must match the indexes in GetDockBar. The four dock bars exist from construction
    // on, with or without a site.
    const XTPBarPosition sides[4] = {xtpBarPositionTop, xtpBarPositionBottom, xtpBarPositionLeft, xtpBarPositionRight};
    for (int i = 0; i < 4; ++i)
        m_dockBars[i] = std::make_unique<CXTPDockBar>(this, sides[i]);
}

CXTPCommandBars::~CXTPCommandBars()
{
    // First, so the frame stops asking this object for updates and the windows are gone while the
    // bars still exist. RemoveAll then finds m_windows null and skips the window side.
    SetSite(nullptr);
    // Bars go before the actions and managers that their controls refer to.
    RemoveAll();
    if (m_frameHook)
        m_frameHook->EnableOffice2007Frame(static_cast<HWND>(nullptr));
}

void CXTPCommandBars::SetSite(HWND frame)
{
    // The old windows go before the site changes, and the new ones are made last, when m_site and
    // m_siteFrame already describe the new frame.
    m_windows.reset();
    if (m_siteFrame)
        m_siteFrame->RemoveUpdateSource(this);
    m_siteFrame = nullptr;
    m_site = frame;
    // Stays null for a window that is not a framework frame. The bars then get no idle updates
    // from it, and RecalcFrameLayout uses LayoutWithoutFrame.
    if (frame)
        m_siteFrame = dynamic_cast<AppFrame::FrameWnd*>(AppFrame::Wnd::FromHandlePermanent(frame));
    if (m_siteFrame)
        m_siteFrame->AddUpdateSource(this);
    if (frame)
        m_windows = Toolkit::Detail::BarsWindows::Make(*this, frame);
}

void CXTPCommandBars::UpdateCommands(AppFrame::FrameWnd& target, BOOL disableIfNoHandler)
{
    // A copy of the list: a handler may change the bars while it runs.
    std::vector<CXTPCommandBar*> bars = m_bars;
    // The copied pointers need references of their own: a handler that removes a bar would
    // otherwise delete it while this loop still uses it.
    for (CXTPCommandBar* bar : bars)
        bar->InternalAddRef();
    for (CXTPCommandBar* bar : bars)
    {
        if (!bar->IsVisible())
            continue;
        CXTPControls* controls = bar->GetControls();
        // Count and control are fetched anew on each pass, since a handler may add or remove
        // controls of this very bar.
        for (int i = 0; i < controls->GetCount(); ++i)
        {
            CXTPControl* control = controls->GetAt(i);
            if (!control || control->GetID() == 0 || !control->IsVisible() || control->GetFlags() & xtpFlagManualUpdate)
                continue;
            Toolkit::Detail::ControlCmdUI record(*control);
            record.DoUpdate(target, disableIfNoHandler);
        }
    }
    for (CXTPCommandBar* bar : bars)
        bar->InternalRelease();
    // After all handlers have run, so the windows show the final states.
    if (m_windows)
        m_windows->ShowStates();
}

CXTPCommandBar* CXTPCommandBars::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_bars[static_cast<size_t>(index)] : nullptr;
}

CXTPCommandBar* CXTPCommandBars::Add(CXTPCommandBar* bar)
{
    if (!bar)
        return nullptr;
    // Listing a bar twice would make the list release it twice for a single reference.
    if (std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
    {
        bar->InternalRelease(); // already listed: the list keeps its one reference
        return bar;
    }
    m_bars.push_back(bar);
    bar->SetCommandBars(this);
    // A tool bar that already stands in a dock bar keeps its place.
    if (auto* toolBar = dynamic_cast<CXTPToolBar*>(bar); toolBar && !toolBar->GetDockBar())
        PlaceNewBar(toolBar, toolBar->GetPosition());
    OnBarChanged(bar);
    return bar;
}

CXTPCommandBar* CXTPCommandBars::Add(const wchar_t* name, XTPBarPosition position, const CXTPBarClass* barClass)
{
    CXTPCommandBar* bar = (barClass ? barClass : CXTPToolBar::GetThisClass())->create();
    if (!bar)
        return nullptr;
    bar->SetTitle(name);
    // Stored before Add, which reads the position back to decide where a tool bar goes.
    bar->CXTPCommandBar::SetPosition(position);
    return Add(bar);
}

void CXTPCommandBars::PlaceNewBar(CXTPToolBar* bar, XTPBarPosition position)
{
    if (CXTPDockBar* dock = GetDockBar(position))
    {
        // Row indexes start at 0, so the row count is one past the last row: with rows 0 and 1 in
        // use the bar goes to row 2.
        dock->DockBar(bar, dock->GetRowCount(), 0, true);
        return;
    }
    if (position == xtpBarPositionFloating)
    {
        // Zero width, so without a site window the bar floats as one line at 100, 100. With a site
        // the frame's width becomes the wrapping length: a frame from 200, 100 to 1000, 700 gives
        // the corner 260, 180 and a length of 800.
        RECT rect{100, 100, 100, 100};
        if (m_site && IsWindow(m_site))
        {
            GetWindowRect(m_site, &rect);
            OffsetRect(&rect, 60, 80);
        }
        FloatCommandBar(bar, rect);
    }
}

void CXTPCommandBars::Unplace(CXTPToolBar* bar) noexcept
{
    if (CXTPDockBar* dock = bar->GetDockBar())
        dock->RemoveBar(bar);
}

void CXTPCommandBars::Remove(CXTPCommandBar* bar)
{
    // Searched by address alone, so a pointer that is not in the list, null included, is ignored
    // without being read.
    auto found = std::find(m_bars.begin(), m_bars.end(), bar);
    if (found == m_bars.end())
        return;
    m_bars.erase(found);
    if (auto* toolBar = dynamic_cast<CXTPToolBar*>(bar))
        Unplace(toolBar);
    if (m_windows)
        m_windows->BarRemoved(bar);
    // The set is keyed by address. An entry left behind could match a later bar allocated at the
    // same place and make DockCommandBar refuse to move it.
    m_placedFromState.erase(bar);
    bar->SetCommandBars(nullptr);
    // Last, because this may delete the bar, and the dock bar and windows must have let go of it
    // by then.
    bar->InternalRelease();
}

void CXTPCommandBars::RemoveAll()
{
    // The list is emptied before any bar is released, so code reached from the loop sees no bars
    // rather than ones about to go.
    auto bars = std::move(m_bars);
    m_bars.clear();
    for (CXTPCommandBar* bar : bars)
    {
        if (auto* toolBar = dynamic_cast<CXTPToolBar*>(bar))
            Unplace(toolBar);
        if (m_windows)
            m_windows->BarRemoved(bar);
        bar->SetCommandBars(nullptr);
        bar->InternalRelease();
    }
    // Places read for the bars of a layout do not carry over to the next one.
    m_placedFromState.clear();
    m_storedPlacements.clear();
}

CXTPCommandBar* CXTPCommandBars::GetMenuBar() const noexcept
{
    for (CXTPCommandBar* bar : m_bars)
        if (bar->GetType() == xtpBarTypeMenuBar || bar->GetType() == xtpBarTypeRibbon)
            return bar;
    return nullptr;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT id) const noexcept
{
    for (CXTPCommandBar* bar : m_bars)
        if (auto* toolBar = dynamic_cast<CXTPToolBar*>(bar); toolBar && toolBar->GetBarID() == id)
            return toolBar;
    return nullptr;
}

CXTPControl* CXTPCommandBars::FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept
{
    for (CXTPCommandBar* bar : m_bars)
    {
        if (visibleOnly && !bar->IsVisible())
            continue;
        if (CXTPControl* control = bar->GetControls()->FindControl(type, id, visibleOnly, recursive))
            return control;
    }
    return nullptr;
}

CXTPDockBar* CXTPCommandBars::GetDockBar(XTPBarPosition position) const noexcept
{
    switch (position)
    {
    case xtpBarPositionTop:
        return m_dockBars[0].get();
    case xtpBarPositionBottom:
        return m_dockBars[1].get();
    case xtpBarPositionLeft:
        return m_dockBars[2].get();
    case xtpBarPositionRight:
        return m_dockBars[3].get();
    default:
        return nullptr;
    }
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* bar, LPCRECT rect, CXTPDockBar* dockBar)
{
    if (!bar || !rect || !dockBar || dockBar->GetCommandBars() != this)
        return FALSE;
    // The user's stored place wins over the place the settings ask for.
    if (m_placedFromState.count(bar))
        return TRUE;
    RECT local = *rect;
    // From screen coordinates to the site's client area; the two points are the corners of the
    // rectangle. Without a site window the rectangle is used as it is.
    if (m_site && IsWindow(m_site))
        MapWindowPoints(nullptr, m_site, reinterpret_cast<POINT*>(&local), 2);
    dockBar->DockBarAt(bar, local);
    OnBarChanged(bar);
    return TRUE;
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* bar, XTPBarPosition position)
{
    CXTPDockBar* dock = GetDockBar(position);
    if (!bar || !dock)
        return FALSE;
    dock->DockBar(bar, dock->GetRowCount(), 0, true);
    OnBarChanged(bar);
    return TRUE;
}

BOOL CXTPCommandBars::FloatCommandBar(CXTPToolBar* bar, const RECT& rect)
{
    // A bar without xtpFlagFloating is refused before anything changes, so it stays docked where
    // it was.
    if (!bar || !(bar->GetFlags() & xtpFlagFloating))
        return FALSE;
    // Leaves the dock bar before the new position is set, so the bar is not held in a row while it
    // floats.
    Unplace(bar);
    bar->CXTPCommandBar::SetPosition(xtpBarPositionFloating);
    // A given width is the length the bar's controls wrap at; none: one line.
    const SIZE size = Toolkit::Detail::LayoutBar(*bar, true, std::max(0L, rect.right - rect.left)).size;
    // Only the corner and the width of the request count, the size comes from the layout. A
    // request from 100, 100 to 400, 300 whose controls need 280 by 52 gives 100, 100 to 380, 152.
    bar->m_floatRect = {rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
    bar->m_rect = bar->m_floatRect;
    OnBarChanged(bar);
    return TRUE;
}

void CXTPCommandBars::RecalcFrameLayout()
{
    // Stored places must be applied before the windows are synchronised and the layout runs, or
    // both would work with the old ones.
    ApplyStoredPlacements();
    if (m_windows)
        m_windows->Sync(false);
    if (m_siteFrame && m_siteFrame->GetSafeHwnd())
        m_siteFrame->RecalcLayout();
    else
        LayoutWithoutFrame();
}

void CXTPCommandBars::LayoutWithoutFrame()
{
    RECT client{0, 0, 1024, 768};
    if (m_site && IsWindow(m_site))
        GetClientRect(m_site, &client);
    CXTPDockBar* top = GetDockBar(xtpBarPositionTop);
    CXTPDockBar* bottom = GetDockBar(xtpBarPositionBottom);
    CXTPDockBar* left = GetDockBar(xtpBarPositionLeft);
    CXTPDockBar* right = GetDockBar(xtpBarPositionRight);
    const int width = client.right - client.left;
    // Top and bottom take the full width first; left and right share the height that remains. In
    // 1024 by 768 with a top of 26 and a bottom of 20, the side bars run from 26 to 748, so their
    // thickness is calculated for a height of 722.
    const int topThickness = top->CalcThickness(width);
    top->Layout({client.left, client.top, client.right, client.top + topThickness});
    client.top += topThickness;
    const int bottomThickness = bottom->CalcThickness(width);
    bottom->Layout({client.left, client.bottom - bottomThickness, client.right, client.bottom});
    client.bottom -= bottomThickness;
    const int height = client.bottom - client.top;
    const int leftThickness = left->CalcThickness(height);
    left->Layout({client.left, client.top, client.left + leftThickness, client.bottom});
    client.left += leftThickness;
    const int rightThickness = right->CalcThickness(height);
    // Set from the right edge, so it does not depend on the left thickness: a thickness of 50 in a
    // width of 1024 gives 974 to 1024.
    right->Layout({client.right - rightThickness, client.top, client.right, client.bottom});
}

void CXTPCommandBars::ShowCommandBar(CXTPCommandBar* bar, BOOL show)
{
    if (!bar)
        return;
    bar->SetVisible(show);
    RecalcFrameLayout();
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const noexcept
{
    return m_imageManager ? m_imageManager.get() : XTPImageManager();
}

void CXTPCommandBars::SetImageManager(CXTPImageManager* manager)
{
    // Resetting to the pointer already held would delete the manager and keep its address.
    // Ownership passes to the bars, and null goes back to the process-wide manager.
    if (manager != m_imageManager.get())
        m_imageManager.reset(manager);
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const noexcept
{
    return m_paintManager ? m_paintManager.get() : XTPPaintManager();
}

void CXTPCommandBars::SetPaintManager(CXTPPaintManager* manager)
{
    // The same ownership rule as for the image manager.
    if (manager != m_paintManager.get())
        m_paintManager.reset(manager);
}

void CXTPCommandBars::OnBarChanged(CXTPCommandBar* bar) noexcept
{
    if (m_windows)
        m_windows->Invalidate(bar);
}

UINT CXTPCommandBars::TrackPopupBar(CXTPCommandBar* popup, int x, int y, UINT flags)
{
    return popup && m_windows ? m_windows->TrackPopupBar(popup, x, y, flags) : 0;
}

UINT CXTPCommandBars::TrackPopupMenu(HMENU popup, UINT flags, int x, int y, HWND owner)
{
    HWND target = owner ? owner : m_site;
    if (!popup || !IsWindow(target))
        return 0;
    std::vector<LentPicture> lent;
    PrepareItems(popup, m_actions, *GetImageManager(), m_options.szPopupIcons.cx, lent, 0);
    bool flyBy = m_options.bFlyByStatus &&
                 SetWindowSubclass(target, FlyByProc, FlyBySubclass, reinterpret_cast<DWORD_PTR>(&m_actions));
    // TPM_RETURNCMD is added whatever the caller passed, so the command comes back here instead of
    // being posted by the system. The subclass and the pictures can then be removed before a
    // handler runs.
    UINT command = static_cast<UINT>(::TrackPopupMenuEx(popup, flags | TPM_RETURNCMD, x, y, target, nullptr));
    if (flyBy)
        RemoveWindowSubclass(target, FlyByProc, FlyBySubclass);
    TakeBackPictures(lent);
    // The caller's own flags decide, not the ones passed to the system. The message is sent, so
    // the handler has finished when this method returns.
    if (command && !(flags & TPM_RETURNCMD))
        SendMessageW(target, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return command;
}

void CXTPCommandBars::EnableFrameTheme(BOOL enable)
{
    if (!m_frameHook)
        m_frameHook = std::make_unique<CXTPCommandBarsFrameHook>();
    // Takes the site as it is at this call. SetSite does not touch the hook, so a theme for a new
    // site needs another call; switching off keeps the hook object for later use.
    m_frameHook->EnableOffice2007Frame(enable ? m_site : nullptr);
}

BOOL CXTPCommandBars::IsFrameThemeEnabled() const noexcept
{
    return m_frameHook && m_frameHook->IsFrameHooked();
}
