/*
 * Docks, tabs, floats, auto-hides and closes panes around a frame's client area, using wxAUI for
 * the placement. A pane points to one PaneGroup at a time, and the group's window is a single
 * wxAUI pane whose tabs are the group's panes. An operation changes this model first, then calls
 * Arrange on the affected group and RefreshLayout, which updates wxAUI and has the frame recompute
 * its layout. The area left by the bars then comes back through ClientLayoutHook to
 * PlaceClientArea. Alive() tells whether there is a dock site to work on; the pane and group
 * objects can outlast that site.
 */
#include "toolkit/DockingPaneManager.h"

#include "toolkit/DockingPaneKeyboard.h"
#include "toolkit/DockingPaneLayout.h"
#include "toolkit/DockingPaneWindows.h"
#include "toolkit/ImageManager.h"

#include "appframe/FrameWnd.h"
#include "appframe/WxBridge.h"

#include <wx/aui/floatpane.h>

#include <algorithm>
#include <cwchar>

using Toolkit::Detail::DockSite;
using Toolkit::Detail::PaneGroup;
using Toolkit::Detail::PaneHost;

namespace
{
// Any value other than left, right or top becomes the bottom side, so the result is a real dock
// side and never the centre.
int ToAui(XTPDockingPaneDirection direction)
{
    switch (direction)
    {
    case xtpDockingPaneDirectionLeft:
        return wxAUI_DOCK_LEFT;
    case xtpDockingPaneDirectionRight:
        return wxAUI_DOCK_RIGHT;
    case xtpDockingPaneDirectionTop:
        return wxAUI_DOCK_TOP;
    default:
        return wxAUI_DOCK_BOTTOM;
    }
}

// wxAUI also has directions with no counterpart here, such as the centre; for those the caller's
// fallback is returned, usually the group's last known side.
XTPDockingPaneDirection FromAui(int direction, XTPDockingPaneDirection otherwise)
{
    switch (direction)
    {
    case wxAUI_DOCK_LEFT:
        return xtpDockingPaneDirectionLeft;
    case wxAUI_DOCK_RIGHT:
        return xtpDockingPaneDirectionRight;
    case wxAUI_DOCK_TOP:
        return xtpDockingPaneDirectionTop;
    case wxAUI_DOCK_BOTTOM:
        return xtpDockingPaneDirectionBottom;
    default:
        return otherwise;
    }
}

// Panes on the left and right sides are stacked from top to bottom, which PlaceGroup uses to tell
// "across the side" from "along it".
bool Vertical(int auiDirection)
{
    return auiDirection == wxAUI_DOCK_LEFT || auiDirection == wxAUI_DOCK_RIGHT;
}

// The number of a group name "g<n>", or 0.
unsigned SerialOf(const std::wstring& name)
{
    if (name.size() < 2 || name[0] != L'g')
        return 0;
    // Conversion stops at the first character that is not a digit and gives 0 when there is none:
    // "g12" yields 12, "gx" yields 0.
    return static_cast<unsigned>(std::wcstoul(name.c_str() + 1, nullptr, 10));
}
} // namespace

// The frame's layout hook: the area its bars leave goes to the manager.
struct CXTPDockingPaneManager::ClientLayoutHook final : AppFrame::ClientAreaLayout
{
    explicit ClientLayoutHook(CXTPDockingPaneManager& manager) : owner(&manager) {}
    void PlaceClientArea(AppFrame::FrameWnd&, const RECT& area) override { owner->PlaceClientArea(area); }
    CXTPDockingPaneManager* owner;
};

// --- panes -------------------------------------------------------------------------------------

void CXTPDockingPane::SetTitle(const wchar_t* title)
{
    m_title = title ? title : L"";
    Refresh();
}

// Does nothing for a pane that has no group yet, such as one fresh from MakePane, so its fields
// can be filled in before it is placed.
void CXTPDockingPane::Refresh()
{
    // Its tab, caption and auto-hide button show the new text or picture.
    if (m_group && !m_destroying && m_manager->Alive())
    {
        m_group->Arrange();
        m_manager->RefreshLayout();
    }
}

void CXTPDockingPane::SetOptions(DWORD options)
{
    m_options = options;
    Refresh();
}

void CXTPDockingPane::SetIconID(UINT id)
{
    m_iconId = id;
    Refresh();
}

HWND CXTPDockingPane::GetParentFrame() const noexcept
{
    return m_host ? m_host->Handle() : nullptr;
}

// Reparents the window into the pane's host and fits it there. A different window already held is
// let go first, which hides it without destroying it; attaching the same window again just shows
// and fits it.
void CXTPDockingPane::Attach(HWND window)
{
    if (m_destroying || !m_host || !window || !::IsWindow(window))
        return;
    if (m_child && m_child != window)
        Detach();
    m_child = window;
    // Reparenting is skipped when the host is already the parent, as it is when the window was
    // created inside it.
    if (::GetParent(window) != m_host->Handle())
        ::SetParent(window, m_host->Handle());
    ::ShowWindow(window, SW_SHOWNA);
    m_host->FitChild();
}

void CXTPDockingPane::Attach(AppFrame::Wnd* window)
{
    Attach(window ? window->GetSafeHwnd() : nullptr);
}

void CXTPDockingPane::Detach()
{
    // The pointer is cleared before the window is hidden, so that code run by the hide messages
    // already finds the pane empty.
    const HWND window = m_child;
    m_child = nullptr;
    if (!m_destroying && window && ::IsWindow(window))
        ::ShowWindow(window, SW_HIDE);
}

BOOL CXTPDockingPane::IsHidden() const noexcept
{
    return m_group && m_group->hidden;
}

BOOL CXTPDockingPane::IsFloating() const noexcept
{
    const wxAuiPaneInfo* info = m_group ? m_group->Info() : nullptr;
    // An auto-hidden group does not count as floating, whatever its wxAUI record says.
    return info && info->IsFloating() && !m_group->hidden;
}

BOOL CXTPDockingPane::IsSelected() const noexcept
{
    return m_group && m_group->Shown() == this;
}

BOOL CXTPDockingPane::IsActive() const noexcept
{
    return m_manager->GetActivePane() == this;
}

void CXTPDockingPane::Select()
{
    m_manager->ShowPane(this, TRUE);
}

void CXTPDockingPane::Close()
{
    m_manager->ClosePane(this);
}

void CXTPDockingPane::Hide()
{
    m_manager->HidePane(this);
}

// Starts from the side and size remembered by the group, then overrides them with the live wxAUI
// record if there is one. Without a group the default placement is returned.
XTPDockingPanePlacement CXTPDockingPane::GetPlacement() const
{
    XTPDockingPanePlacement placement;
    if (!m_group)
        return placement;
    placement.direction = m_group->lastDirection;
    placement.size = m_group->lastSize;
    if (const wxAuiPaneInfo* info = m_group->Info())
    {
        placement.direction = FromAui(info->dock_direction, m_group->lastDirection);
        placement.floating = info->IsFloating();
        placement.layer = info->dock_layer;
        placement.row = info->dock_row;
        placement.position = info->dock_pos;
        // A floating pane and a docked one keep separate sizes in wxAUI. An unset size has
        // negative parts, and then the remembered size stands.
        const wxSize size = placement.floating ? info->floating_size : info->best_size;
        if (size.x > 0 && size.y > 0)
            placement.size = SIZE{size.x, size.y};
    }
    return placement;
}

std::vector<CXTPDockingPane*> CXTPDockingPane::GetTabbedPanes() const
{
    // A pane without a group reports itself alone, so the list is never empty for it; the cast is
    // needed because the list holds non-const pointers.
    if (!m_group)
        return {const_cast<CXTPDockingPane*>(this)};
    return m_group->panes;
}

// --- the manager -------------------------------------------------------------------------------

CXTPDockingPaneManager::CXTPDockingPaneManager() : m_images(std::make_unique<CXTPImageManager>()) {}

CXTPDockingPaneManager::~CXTPDockingPaneManager()
{
    // Set first, so that Alive() is false and NotifySite sends nothing while windows, groups and
    // panes are taken down.
    m_destroying = true;
    // The site and the groups' windows are let go before the objects that refer to them are
    // deleted.
    Uninstall();
    for (PaneGroup* group : m_groups)
        delete group;
    m_groups.clear();
    for (CXTPDockingPane* pane : m_panes)
        delete pane;
    m_panes.clear();
}

// Succeeds once per manager, and only on a frame that has a window and no client-area layout yet,
// because the hook set below takes that single slot.
BOOL CXTPDockingPaneManager::InstallDockingPanes(AppFrame::FrameWnd* site, BOOL clipChildren)
{
    if (m_site || m_destroying || !site || !site->GetSafeHwnd() || site->GetClientAreaLayout())
        return FALSE;
    wxFrame* frame = AppFrame::WxFrameOf(*site);
    if (!frame)
        return FALSE;
    if (clipChildren)
        site->ModifyStyle(0, WS_CLIPCHILDREN);
    m_site = DockSite::Make(*this, frame);
    if (!m_site)
        return FALSE;
    // From here on Alive() holds, which ApplyFlags needs in order to pass on options that were
    // chosen before the installation.
    m_frame = site;
    m_siteWindow = site->GetSafeHwnd();
    m_layoutHook = std::make_unique<ClientLayoutHook>(*this);
    site->SetClientAreaLayout(m_layoutHook.get());
    ApplyFlags();
    m_keyboardHook = std::make_unique<Toolkit::Detail::PaneKeyboard>(*this);
    // The hook must be in place by now: this call is what first hands the panes their area through
    // PlaceClientArea.
    site->RecalcLayout();
    return TRUE;
}

BOOL CXTPDockingPaneManager::IsInstalled() const noexcept
{
    return m_site != nullptr;
}

void CXTPDockingPaneManager::Uninstall() noexcept
{
    m_keyboardHook.reset();
    // The frame may already be gone, so its pointer is compared with what the handle map returns
    // before it is used. The slot is emptied only if it still holds this manager's hook.
    if (m_frame && AppFrame::Wnd::FromHandlePermanent(m_siteWindow) == m_frame &&
        m_frame->GetClientAreaLayout() == m_layoutHook.get())
        m_frame->SetClientAreaLayout(nullptr);
    if (DockSite* site = m_site)
    {
        // Cleared before the release, so that a call coming back during the teardown finds Alive()
        // false.
        m_site = nullptr;
        site->Release();
    }
    for (PaneGroup* group : m_groups)
        group->WindowGone();
    m_frame = nullptr;
    m_siteWindow = nullptr;
    m_activePane = nullptr;
}

void CXTPDockingPaneManager::OnDockSiteGone() noexcept
{
    // The frame destroyed the windows: the panes stay as a model without windows.
    m_site = nullptr;
    m_keyboardHook.reset();
    for (PaneGroup* group : m_groups)
        group->WindowGone();
    for (CXTPDockingPane* pane : m_panes)
    {
        // The host and child windows went with the frame, so the pointers are dropped without
        // destroying anything. Detach and GetParentFrame then see an empty pane.
        pane->m_host = nullptr;
        pane->m_child = nullptr;
    }
    m_frame = nullptr;
    m_siteWindow = nullptr;
    m_activePane = nullptr;
}

void CXTPDockingPaneManager::PlaceClientArea(const RECT& area)
{
    if (Alive())
        m_site->LayoutIn(area);
}

// The new pane is owned by m_panes but has no group; the caller must put it into one before it can
// be docked or shown.
CXTPDockingPane* CXTPDockingPaneManager::MakePane(UINT id)
{
    auto* pane = new CXTPDockingPane(*this, id);
    pane->m_options = m_defaultPaneOptions;
    pane->m_host = new PaneHost(m_site, *pane);
    m_panes.push_back(pane);
    return pane;
}

// Makes an empty group with its window registered in wxAUI. An empty name asks for a generated
// one; SetLayout passes stored names so that the placement text can find its panes.
PaneGroup* CXTPDockingPaneManager::MakeGroup(const std::wstring& name)
{
    std::wstring groupName = name;
    if (groupName.empty())
        groupName = L"g" + std::to_wstring(++m_groupSerial);
    else
        m_groupSerial = std::max(m_groupSerial, SerialOf(groupName));
    auto* group = new PaneGroup(*this, groupName);
    group->MakeWindow(m_site);
    if (group->Window())
    {
        group->Window()->SetPalette(m_site->Palette());
        // Side and sizes are provisional, and the pane starts hidden until the group is placed and
        // arranged. DestroyOnClose(false) leaves the window's lifetime to RemoveGroup.
        m_site->Aui().AddPane(group->Window(), wxAuiPaneInfo()
                                                   .Name(groupName)
                                                   .Left()
                                                   .BestSize(200, 200)
                                                   .MinSize(40, 40)
                                                   .FloatingSize(240, 240)
                                                   .DestroyOnClose(false)
                                                   .Hide());
    }
    m_groups.push_back(group);
    return group;
}

// Deletes the group and its window but not its panes. It leaves the panes' m_group alone, so
// callers must point them elsewhere or clear them.
void CXTPDockingPaneManager::RemoveGroup(PaneGroup* group)
{
    if (!group)
        return;
    m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
    if (Toolkit::Detail::GroupWindow* window = group->Window())
    {
        // Its hosts belong to panes that live on elsewhere.
        group->panes.clear();
        window->Show({}, nullptr, m_images.get());
        // Destroying a wx window destroys its children too, so hosts still inside this one are
        // moved out to the site first.
        for (CXTPDockingPane* pane : m_panes)
            if (pane->m_host && pane->m_host->GetParent() == window)
                pane->m_host->Park(m_site);
        // wxAUI must drop its record of the window before the window is destroyed, or its next
        // update would use a dead pointer.
        if (m_site)
            m_site->Aui().DetachPane(window);
        window->Forget();
        group->WindowGone();
        window->Destroy();
    }
    delete group;
}

// A pane that is alone keeps its group, and with it its current place. A tab among others moves to
// a new group that inherits the old one's side and size but still has to be placed by the caller.
PaneGroup* CXTPDockingPaneManager::SeparateGroup(CXTPDockingPane* pane)
{
    PaneGroup* old = pane->m_group;
    if (old && old->panes.size() == 1)
        return old;
    PaneGroup* group = MakeGroup();
    if (old)
    {
        old->Remove(pane);
        group->lastDirection = old->lastDirection;
        group->lastSize = old->lastSize;
        old->Arrange();
    }
    group->panes = {pane};
    group->selected = pane;
    pane->m_group = group;
    return group;
}

// Docks the group beside the neighbour, or at the frame's edge when the neighbour is missing,
// hidden, floating or the group itself. It only edits wxAUI's records; callers follow with Arrange
// and RefreshLayout to make the result visible.
void CXTPDockingPaneManager::PlaceGroup(PaneGroup* group, XTPDockingPaneDirection direction, PaneGroup* neighbour,
                                        SIZE size)
{
    wxAuiPaneInfo* info = group->Info();
    if (!info)
        return;
    wxAuiPaneInfoArray& all = m_site->Aui().GetAllPanes();
    // Each extent is at least 20, so an empty rectangle given to CreatePane still produces a pane
    // of 20 by 20.
    const int width = std::max(20L, size.cx);
    const int height = std::max(20L, size.cy);
    // Dock() also ends a floating state, so the same path serves a floating group that is being
    // docked.
    info->BestSize(width, height).FloatingSize(width, height).Dock();
    group->lastSize = SIZE{width, height};
    group->hidden = false;
    wxAuiPaneInfo* nearInfo = neighbour && neighbour != group && !neighbour->hidden ? neighbour->Info() : nullptr;
    if (nearInfo && nearInfo->IsDocked() && nearInfo->dock_direction != wxAUI_DOCK_CENTER)
    {
        const int side = nearInfo->dock_direction;
        const int wanted = ToAui(direction);
        if (Vertical(side) != Vertical(wanted))
        {
            // Across the neighbour's side: the neighbour's row, before or after it.
            const bool before = wanted == wxAUI_DOCK_TOP || wanted == wxAUI_DOCK_LEFT;
            // With a neighbour on the left at position 1, Bottom gives position 2, while Top gives
            // position 1 and the loop below moves the neighbour itself to 2.
            const int position = before ? nearInfo->dock_pos : nearInfo->dock_pos + 1;
            // Opens a gap: the panes of the same side, layer and row from the new position onward
            // move up by one, so that no two share a position.
            for (size_t i = 0; i < all.GetCount(); ++i)
            {
                wxAuiPaneInfo& other = all.Item(i);
                if (&other != info && other.IsDocked() && other.dock_direction == side &&
                    other.dock_layer == nearInfo->dock_layer && other.dock_row == nearInfo->dock_row && other.dock_pos >= position)
                    ++other.dock_pos;
            }
            info->Direction(side).Layer(nearInfo->dock_layer).Row(nearInfo->dock_row).Position(position);
        }
        else
        {
            // Along it: a row of its own, toward the frame's edge or toward the client.
            const bool outer = wanted == side;
            // Row 0 is the outermost. Beside a left neighbour in row 0, Left takes row 0 and
            // pushes the neighbour to row 1, while Right takes row 1.
            const int row = outer ? nearInfo->dock_row : nearInfo->dock_row + 1;
            // The new row number was copied beforehand because this loop may raise the neighbour's
            // own row.
            for (size_t i = 0; i < all.GetCount(); ++i)
            {
                wxAuiPaneInfo& other = all.Item(i);
                if (&other != info && other.IsDocked() && other.dock_direction == side &&
                    other.dock_layer == nearInfo->dock_layer && other.dock_row >= row)
                    ++other.dock_row;
            }
            info->Direction(side).Layer(nearInfo->dock_layer).Row(row).Position(0);
        }
        // Records the side really taken, not the one asked for: Bottom beside a pane on the left
        // is still docked on the left.
        group->lastDirection = FromAui(side, direction);
        return;
    }
    // The frame's edge: outside every group docked so far.
    int layer = 0;
    // Higher layers lie further out. With shown groups in layers 0 and 1 the new one gets layer 2,
    // and with none docked it gets 0; groups not shown are not counted.
    for (size_t i = 0; i < all.GetCount(); ++i)
    {
        const wxAuiPaneInfo& other = all.Item(i);
        if (&other != info && other.IsDocked() && other.IsShown() && other.dock_direction != wxAUI_DOCK_CENTER)
            layer = std::max(layer, other.dock_layer + 1);
    }
    info->Direction(ToAui(direction)).Layer(layer).Row(0).Position(0);
    group->lastDirection = direction;
}

// The pane gets a group of its own, which is placed before it is arranged. The manager keeps
// ownership of the returned pane.
CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT id, const RECT& rect, XTPDockingPaneDirection direction,
                                                    CXTPDockingPane* neighbour)
{
    if (!Alive())
        return nullptr;
    CXTPDockingPane* pane = MakePane(id);
    PaneGroup* group = MakeGroup();
    group->panes = {pane};
    group->selected = pane;
    pane->m_group = group;
    PlaceGroup(group, direction, neighbour ? neighbour->m_group : nullptr,
               SIZE{rect.right - rect.left, rect.bottom - rect.top});
    group->Arrange();
    RefreshLayout();
    return pane;
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPane* pane, XTPDockingPaneDirection direction,
                                      CXTPDockingPane* neighbour)
{
    if (!Alive() || !pane || !pane->m_group || pane->m_destroying)
        return;
    // Done before the groups change, since the pane being moved may be the one that is slid out.
    CollapseSlideOut();
    PaneGroup* group = SeparateGroup(pane);
    // A neighbour from the same tabs stays behind in the old group, so a tab can be docked beside
    // its former companions.
    PaneGroup* beside = neighbour && neighbour != pane ? neighbour->m_group : nullptr;
    PlaceGroup(group, direction, beside, group->lastSize);
    group->Arrange();
    RefreshLayout();
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPane* pane, CXTPDockingPane* neighbour)
{
    if (!Alive() || !pane || !neighbour || pane == neighbour || !pane->m_group || !neighbour->m_group ||
        pane->m_destroying || neighbour->m_destroying)
        return;
    CollapseSlideOut();
    PaneGroup* target = neighbour->m_group;
    PaneGroup* old = pane->m_group;
    // When both already share a group, the call only selects the pane. If the target group is
    // auto-hidden, it stays so and the pane becomes one of its hidden tabs.
    if (old != target)
    {
        old->Remove(pane);
        target->panes.push_back(pane);
        pane->m_group = target;
        // The pane has left the old group by now, so an emptied group can be removed without
        // affecting it. Its host is parked at the site until the target is arranged.
        if (old->panes.empty())
            RemoveGroup(old);
        else
            old->Arrange();
    }
    target->selected = pane;
    target->Arrange();
    RefreshLayout();
}

void CXTPDockingPaneManager::FloatPane(CXTPDockingPane* pane, const RECT& rect)
{
    if (!Alive() || !pane || !pane->m_group || pane->m_destroying)
        return;
    CollapseSlideOut();
    PaneGroup* group = SeparateGroup(pane);
    if (wxAuiPaneInfo* info = group->Info())
    {
        // Remembers the side the group leaves, as the floating state replaces its docked place.
        if (info->IsDocked())
            group->lastDirection = FromAui(info->dock_direction, group->lastDirection);
        // The top left corner is taken as given, but each extent is at least 40: a rectangle 10
        // wide floats at width 40.
        info->Float()
            .FloatingPosition(rect.left, rect.top)
            .FloatingSize(std::max(40L, rect.right - rect.left), std::max(40L, rect.bottom - rect.top));
    }
    group->hidden = false;
    group->Arrange();
    RefreshLayout();
}

void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pane, BOOL setFocus)
{
    if (!Alive() || !pane || !pane->m_group || pane->m_destroying)
        return;
    PaneGroup* group = pane->m_group;
    // Kept before the flag is cleared, and the flag must be cleared before SlideOut, which ignores
    // closed panes.
    const bool reopened = pane->m_closed;
    pane->m_closed = false;
    group->selected = pane;
    if (group->hidden)
    {
        // A closed pane has to be arranged back into its hidden group before it can slide out.
        if (reopened)
        {
            group->Arrange();
            RefreshLayout();
        }
        SlideOut(pane, setFocus != FALSE);
        return;
    }
    group->Arrange();
    RefreshLayout();
    // The floating frame is created by wxAUI's update, so it is looked up only after
    // RefreshLayout.
    if (wxAuiPaneInfo* info = group->Info())
        if (info->IsFloating() && info->frame)
            info->frame->Raise();
    if (setFocus)
    {
        SetActivePane(pane);
        // Without an attached window the focus goes to the host, so that an empty pane can still
        // be the active one.
        const HWND focus = pane->m_child && ::IsWindow(pane->m_child) ? pane->m_child : pane->GetParentFrame();
        if (focus && ::IsWindowVisible(focus))
            ::SetFocus(focus);
    }
}

void CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pane)
{
    if (!pane || pane->m_closed || pane->m_destroying)
        return;
    // The closed state is recorded even when there is no dock site; only the work on windows below
    // needs one.
    pane->m_closed = true;
    pane->m_windowRequested = false;
    if (m_activePane == pane)
        m_activePane = nullptr;
    if (!Alive() || !pane->m_group)
        return;
    // The slide-out is collapsed before the group is arranged without this pane, so that it does
    // not go on showing a closed one.
    if (m_site->Slide() && m_site->Slide()->Pane() == pane)
        m_site->Slide()->Collapse();
    pane->m_group->Arrange();
    RefreshLayout();
}

// Hides the whole group, so every tab beside the pane goes with it. The side and size are saved
// first, because the slide-out and UnhideGroup rely on them.
void CXTPDockingPaneManager::HidePane(CXTPDockingPane* pane)
{
    if (!Alive() || !pane || !pane->m_group || pane->m_destroying || pane->m_group->hidden)
        return;
    PaneGroup* group = pane->m_group;
    if (wxAuiPaneInfo* info = group->Info())
    {
        if (info->IsFloating())
            info->Dock();
        else if (info->IsShown() && group->Window())
        {
            // The slide-out takes the size the group had docked.
            const wxSize size = group->Window()->GetSize();
            // Sizes of 20 or less, such as those of a window not laid out yet, are not remembered,
            // and the earlier size is kept.
            if (size.x > 20 && size.y > 20)
                group->lastSize = SIZE{size.x, size.y};
        }
        group->lastDirection = FromAui(info->dock_direction, group->lastDirection);
    }
    group->hidden = true;
    // The active pane may be another tab of the same group, so the group is compared rather than
    // the pane.
    if (m_activePane && m_activePane->m_group == group)
        m_activePane = nullptr;
    group->Arrange();
    RefreshLayout();
}

void CXTPDockingPaneManager::UnhideGroup(PaneGroup* group)
{
    if (!Alive() || !group || !group->hidden)
        return;
    CollapseSlideOut();
    group->hidden = false;
    // Gives wxAUI the remembered size, so that the group docks again as large as it was before it
    // was hidden.
    if (wxAuiPaneInfo* info = group->Info())
        info->BestSize(group->lastSize.cx, group->lastSize.cy);
    group->Arrange();
    RefreshLayout();
}

void CXTPDockingPaneManager::DeletePane(CXTPDockingPane* pane)
{
    // Taken off the list before the delete, so that the list does not hold a dangling pointer.
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pane), m_panes.end());
    delete pane;
}

void CXTPDockingPaneManager::DestroyPane(CXTPDockingPane* pane)
{
    if (RemovePane(pane))
        RefreshLayout();
}

// Takes the pane out of the slide-out, the active state and its group before its host is
// destroyed, and deletes it last. SetLayout uses it to remove many panes with a single layout pass
// at the end.
bool CXTPDockingPaneManager::RemovePane(CXTPDockingPane* pane)
{
    if (!pane || pane->m_destroying || std::find(m_panes.begin(), m_panes.end(), pane) == m_panes.end())
        return false;
    // Marks the pane first: from now on FindPane skips it, NotifySite sends nothing about it, and
    // Attach refuses it.
    pane->m_destroying = true;
    if (m_site && m_site->Slide())
        m_site->Slide()->Forget(pane);
    if (m_activePane == pane)
        m_activePane = nullptr;
    if (PaneGroup* group = pane->m_group)
    {
        group->Remove(pane);
        if (group->panes.empty())
            RemoveGroup(group);
        else if (Alive())
            group->Arrange();
    }
    pane->m_group = nullptr;
    // The host goes with what it holds: a window still attached is destroyed with it.
    if (PaneHost* host = pane->m_host)
    {
        // The link is cut on both sides before Destroy, so that neither the pane nor the host
        // reaches the other during the teardown.
        pane->m_host = nullptr;
        host->Forget();
        host->Destroy();
    }
    pane->m_child = nullptr;
    DeletePane(pane);
    return true;
}

// A null pane, or one already closed or being destroyed, counts as closed and gives TRUE without
// asking the frame.
BOOL CXTPDockingPaneManager::UserClosePane(CXTPDockingPane* pane)
{
    if (!pane || pane->m_closed || pane->m_destroying)
        return TRUE;
    if (NotifySite(XTP_DPN_CLOSING, pane) == XTP_DPN_REFUSE)
        return FALSE;
    // The frame may have destroyed the pane while answering, so its address is looked up again
    // before it is used.
    if (std::find(m_panes.begin(), m_panes.end(), pane) != m_panes.end())
        ClosePane(pane);
    return TRUE;
}

void CXTPDockingPaneManager::CloseAll()
{
    // Works on a copy because the frame's handlers may destroy panes and change m_panes; each pane
    // is checked to be still listed. A refusal keeps that one pane open and the loop goes on.
    const std::vector<CXTPDockingPane*> panes = m_panes;
    for (CXTPDockingPane* pane : panes)
        if (std::find(m_panes.begin(), m_panes.end(), pane) != m_panes.end())
            UserClosePane(pane);
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(UINT id) const noexcept
{
    for (CXTPDockingPane* pane : m_panes)
        if (pane->m_id == id && !pane->m_destroying)
            return pane;
    return nullptr;
}

CXTPDockingPane* CXTPDockingPaneManager::GetPane(int index) const noexcept
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<size_t>(index)] : nullptr;
}

// Sends synchronously, so the frame's handler can change or destroy panes before this returns, and
// callers must check the pane again. If nothing can be sent the answer is 0, which UserClosePane
// takes as consent.
LRESULT CXTPDockingPaneManager::NotifySite(WPARAM code, CXTPDockingPane* pane)
{
    if (m_destroying || !pane || pane->m_destroying || !m_siteWindow || !::IsWindow(m_siteWindow))
        return 0;
    return ::SendMessageW(m_siteWindow, XTP_WM_DOCKINGPANE_NOTIFY, code, reinterpret_cast<LPARAM>(pane));
}

// The list is searched before any field of the pane is read, because the pointer may be out of
// date when this runs.
void CXTPDockingPaneManager::RequestWindow(CXTPDockingPane* pane)
{
    // Asked for once the pane was painted empty; by now it may be gone, filled or hidden again.
    if (!Alive() || std::find(m_panes.begin(), m_panes.end(), pane) == m_panes.end() || pane->m_destroying ||
        pane->m_child || pane->m_closed || !pane->m_host || !::IsWindowVisible(pane->m_host->Handle()))
        return;
    NotifySite(XTP_DPN_NEEDWINDOW, pane);
}

void CXTPDockingPaneManager::SetActivePane(CXTPDockingPane* pane)
{
    // A closed or dying pane cannot be active; asking for one clears the active pane instead.
    if (pane && (pane->m_destroying || pane->m_closed))
        pane = nullptr;
    if (m_activePane == pane || !Alive())
    {
        m_activePane = pane;
        return;
    }
    m_activePane = pane;
    // Sets the flag on the group that holds the pane and clears it on the others, so that at most
    // one caption is lit.
    for (PaneGroup* group : m_groups)
        if (wxAuiPaneInfo* info = group->Info())
            info->SetFlag(wxAuiPaneInfo::optionActive, pane && pane->m_group == group);
    m_site->Aui().Update();
}

void CXTPDockingPaneManager::RefreshIcons()
{
    if (!Alive())
        return;
    for (PaneGroup* group : m_groups)
        group->Arrange();
    RefreshLayout();
}

void CXTPDockingPaneManager::RefreshLayout()
{
    if (!Alive())
        return;
    m_site->RefreshStrips();
    m_site->Aui().Update();
    // With a frame, its layout returns through the hook to LayoutIn with a fresh area; without
    // one, the last known area is used again.
    if (m_frame)
        m_frame->RecalcLayout();
    else
        m_site->LayoutIn(m_site->Area());
}

void CXTPDockingPaneManager::SlideOut(CXTPDockingPane* pane, bool setFocus)
{
    if (!Alive() || !pane || !pane->m_group || !pane->m_group->hidden || pane->m_closed)
        return;
    // Active through SetActivePane, so that the docked pane that was active does not keep its lit
    // caption; first, so that the docked panes are drawn again under the slide-out, not over it.
    if (setFocus)
        SetActivePane(pane);
    m_site->Slide()->Open(pane, setFocus);
}

void CXTPDockingPaneManager::CollapseSlideOut()
{
    // Alive() comes first because the slide-out is reached through the site.
    if (Alive() && m_site->Slide() && m_site->Slide()->Pane())
        m_site->Slide()->Collapse();
}

// --- layouts -----------------------------------------------------------------------------------

CXTPDockingPaneLayout* CXTPDockingPaneManager::CreateLayout() const
{
    return new CXTPDockingPaneLayout;
}

// Describes panes by their index in the layout rather than by pointer, so that groups can refer to
// them. It clears the given layout first and leaves the manager unchanged.
void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* layout) const
{
    if (!layout)
        return;
    layout->Clear();
    // Runs parallel to the layout's pane list. If the second of three panes is being destroyed,
    // the third is recorded at index 1.
    std::vector<const CXTPDockingPane*> order;
    for (const CXTPDockingPane* pane : m_panes)
    {
        if (pane->m_destroying || !pane->m_group)
            continue;
        CXTPDockingPaneLayout::Pane record;
        record.id = pane->m_id;
        record.closed = pane->m_closed;
        record.options = pane->m_options;
        record.iconId = pane->m_iconId;
        record.helpId = pane->m_helpId;
        record.title = pane->m_title;
        layout->m_panes.push_back(record);
        order.push_back(pane);
    }
    // Gives -1 for a pane that was not recorded; a group's selected entry may hold that value, but
    // its pane list leaves it out.
    auto indexOf = [&order](const CXTPDockingPane* pane) {
        auto found = std::find(order.begin(), order.end(), pane);
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    };
    for (const PaneGroup* group : m_groups)
    {
        CXTPDockingPaneLayout::Group record;
        record.name = group->Name();
        record.hidden = group->hidden;
        XTPDockingPaneDirection direction = group->lastDirection;
        // The live side is used only for a docked group; a floating one is stored with the side it
        // was last docked on.
        if (const wxAuiPaneInfo* info = group->Info())
            if (info->IsDocked())
                direction = FromAui(info->dock_direction, direction);
        record.direction = direction;
        record.selected = indexOf(group->selected);
        for (const CXTPDockingPane* pane : group->panes)
            if (const int index = indexOf(pane); index >= 0)
                record.panes.push_back(index);
        // Groups with no recorded pane are left out of the layout.
        if (!record.panes.empty())
            layout->m_groups.push_back(record);
    }
    // wxAUI's own text carries rows, layers and sizes, keyed by the group names stored above.
    if (m_site)
        layout->m_placement = m_site->Aui().SavePerspective().ToStdWstring();
}

// Works in a fixed order: match or make the panes, remove the rest, rebuild the groups by name,
// load the placement, then arrange everything once.
void CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* layout)
{
    if (!Alive() || !layout || !layout->IsValid())
        return;
    CollapseSlideOut();
    // The panes of the layout: the manager's own ones with those ids (windows and all), in order.
    std::vector<CXTPDockingPane*> used(layout->m_panes.size(), nullptr);
    for (size_t i = 0; i < layout->m_panes.size(); ++i)
    {
        const CXTPDockingPaneLayout::Pane& record = layout->m_panes[i];
        // Each existing pane is used once, so two records with id 5 take two different panes with
        // that id, and a second one is made if only one exists.
        for (CXTPDockingPane* pane : m_panes)
            if (pane->m_id == record.id && !pane->m_destroying &&
                std::find(used.begin(), used.end(), pane) == used.end())
            {
                used[i] = pane;
                break;
            }
        // Title, options and ids are applied only to panes made here; an existing pane keeps its
        // own and takes over just the closed state.
        if (!used[i])
        {
            CXTPDockingPane* made = MakePane(record.id);
            made->m_title = record.title;
            made->m_options = record.options;
            made->m_iconId = record.iconId;
            made->m_helpId = record.helpId;
            used[i] = made;
        }
        used[i]->m_closed = record.closed;
        used[i]->m_windowRequested = false;
    }
    // A copy, because RemovePane erases from m_panes while this loop runs.
    const std::vector<CXTPDockingPane*> all = m_panes;
    for (CXTPDockingPane* pane : all)
        if (std::find(used.begin(), used.end(), pane) == used.end())
            RemovePane(pane); // the layout is made again below
    // Groups are made again under their stored names, so that the placement text finds them.
    const std::vector<PaneGroup*> groups = m_groups;
    for (PaneGroup* group : groups)
    {
        // Cleared here because RemoveGroup empties the group's list and then deletes the group,
        // which would leave the panes pointing at it.
        for (CXTPDockingPane* pane : group->panes)
            pane->m_group = nullptr;
        RemoveGroup(group);
    }
    for (const CXTPDockingPaneLayout::Group& record : layout->m_groups)
    {
        PaneGroup* group = MakeGroup(record.name);
        for (int index : record.panes)
        {
            // The stored numbers index the list built above, which has one entry for each pane of
            // the layout.
            group->panes.push_back(used[static_cast<size_t>(index)]);
            used[static_cast<size_t>(index)]->m_group = group;
        }
        group->selected = record.selected >= 0 ? used[static_cast<size_t>(record.selected)] : nullptr;
        group->hidden = record.hidden;
        group->lastDirection = static_cast<XTPDockingPaneDirection>(record.direction);
    }
    // Must follow the making of the groups, since wxAUI matches the text to its panes by name. The
    // false postpones the update to RefreshLayout at the end.
    if (!layout->m_placement.empty())
        m_site->Aui().LoadPerspective(layout->m_placement, false);
    for (PaneGroup* group : m_groups)
    {
        if (wxAuiPaneInfo* info = group->Info())
        {
            // The loaded size becomes the remembered one, so that an auto-hidden group slides out
            // and docks again at its stored size.
            const wxSize size = info->best_size;
            if (size.x > 0 && size.y > 0)
                group->lastSize = SIZE{size.x, size.y};
        }
        group->Arrange();
    }
    m_activePane = nullptr;
    RefreshLayout();
}

// --- options -----------------------------------------------------------------------------------

void CXTPDockingPaneManager::ApplyFlags()
{
    if (!Alive())
        return;
    unsigned flags = wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_ALLOW_ACTIVE_PANE;
    flags |= m_alphaContext ? wxAUI_MGR_TRANSPARENT_HINT : wxAUI_MGR_RECTANGLE_HINT;
    if (!m_contentsWhileDragging)
        flags |= wxAUI_MGR_TRANSPARENT_DRAG;
    if (!m_splitterTracker)
        flags |= wxAUI_MGR_LIVE_RESIZE;
    m_site->Aui().SetFlags(flags);
}

void CXTPDockingPaneManager::SetTheme(int theme)
{
    m_theme = theme;
    if (Alive())
    {
        // The new palette has to reach the site before the update that lays out and repaints the
        // panes.
        m_site->ApplyPalette();
        m_site->Aui().Update();
    }
}

void CXTPDockingPaneManager::SetClientMargin(int margin)
{
    // Negative margins are stored as 0.
    m_clientMargin = std::max(0, margin);
    if (Alive())
        m_site->PlaceClient();
}

void CXTPDockingPaneManager::HideClient(BOOL hide)
{
    m_hideClient = hide != FALSE;
    if (Alive())
        m_site->PlaceClient();
}

void CXTPDockingPaneManager::UseSplitterTracker(BOOL tracker)
{
    m_splitterTracker = tracker != FALSE;
    ApplyFlags();
}

void CXTPDockingPaneManager::ShowCaptionMaximizeButton(BOOL show)
{
    m_maximizeButton = show != FALSE;
    // Arranges every group again, since the button belongs to the captions of them all.
    RefreshIcons();
}

void CXTPDockingPaneManager::SetAlphaDockingContext(BOOL alpha)
{
    m_alphaContext = alpha != FALSE;
    ApplyFlags();
}

void CXTPDockingPaneManager::SetShowContentsWhileDragging(BOOL show)
{
    m_contentsWhileDragging = show != FALSE;
    ApplyFlags();
}

void CXTPDockingPaneManager::SetThemedFloatingFrames(BOOL themed)
{
    m_themedFloatingFrames = themed != FALSE;
}

void CXTPDockingPaneManager::SetFloatingFramesOpacity(int opacity)
{
    // The stored value is kept within 0 to 255: 300 becomes 255 and -5 becomes 0.
    m_floatingOpacity = std::clamp(opacity, 0, 255);
    if (!Alive())
        return;
    wxAuiPaneInfoArray& all = m_site->Aui().GetAllPanes();
    // Applies to the floating frames that exist now. Both 0 and 255 come out as 255, fully opaque,
    // while 128 is passed on as it is.
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (all.Item(i).IsFloating() && all.Item(i).frame)
            all.Item(i).frame->SetTransparent(
                static_cast<wxByte>(m_floatingOpacity > 0 && m_floatingOpacity < 255 ? m_floatingOpacity : 255));
}

void CXTPDockingPaneManager::EnableKeyboardNavigate(DWORD options)
{
    // The keys are read while the manager is installed; these bits say which ones count.
    m_keyboard = options;
}
