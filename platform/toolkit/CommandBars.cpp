#include "toolkit/CommandBars.h"

#include "toolkit/FrameHook.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"

#include <algorithm>
#include <vector>

namespace
{
// An item picture set for the time of one tracking, taken off again afterwards: the picture
// belongs to the image manager, the menu to the caller.
struct LentPicture
{
    HMENU menu;
    UINT position;
    HBITMAP previous;
};

// Gives every item of the menu (and of its submenus) the state of its command's action and the
// picture of its command.
void PrepareItems(HMENU menu, CXTPControlActions& actions, const CXTPImageManager& images, int iconWidth,
                  std::vector<LentPicture>& lent, int depth)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
        if (!GetMenuItemInfoW(menu, position, TRUE, &item))
            continue;
        if (item.hSubMenu)
        {
            if (depth < CXTPControls::MaxDropDownDepth)
                PrepareItems(item.hSubMenu, actions, images, iconWidth, lent, depth + 1);
            continue;
        }
        if (item.fType & MFT_SEPARATOR)
            continue;
        if (const CXTPControlAction* action = actions.FindAction(static_cast<int>(item.wID)))
        {
            EnableMenuItem(menu, position, MF_BYPOSITION | (action->GetEnabled() ? MF_ENABLED : MF_GRAYED));
            CheckMenuItem(menu, position, MF_BYPOSITION | (action->GetChecked() ? MF_CHECKED : MF_UNCHECKED));
        }
        const CXTPImageManagerIcon* picture = images.GetImage(item.wID, iconWidth);
        if (picture && picture->GetWidth() == iconWidth)
        {
            MENUITEMINFOW bitmap{};
            bitmap.cbSize = sizeof(bitmap);
            bitmap.fMask = MIIM_BITMAP;
            bitmap.hbmpItem = picture->GetAlphaBitmap();
            if (SetMenuItemInfoW(menu, position, TRUE, &bitmap))
                lent.push_back({menu, static_cast<UINT>(position), item.hbmpItem});
        }
    }
}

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

CXTPCommandBars::CXTPCommandBars() = default;

CXTPCommandBars::~CXTPCommandBars()
{
    // Bars go before the actions and managers that their controls refer to.
    RemoveAll();
    if (m_frameHook)
        m_frameHook->EnableOffice2007Frame(static_cast<HWND>(nullptr));
}

CXTPCommandBar* CXTPCommandBars::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_bars[index] : nullptr;
}

CXTPCommandBar* CXTPCommandBars::Add(CXTPCommandBar* bar)
{
    if (!bar)
        return nullptr;
    if (std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
    {
        bar->InternalRelease(); // already listed: the list keeps its one reference
        return bar;
    }
    m_bars.push_back(bar);
    bar->SetCommandBars(this);
    return bar;
}

void CXTPCommandBars::Remove(CXTPCommandBar* bar)
{
    auto found = std::find(m_bars.begin(), m_bars.end(), bar);
    if (found == m_bars.end())
        return;
    m_bars.erase(found);
    bar->SetCommandBars(nullptr);
    bar->InternalRelease();
}

void CXTPCommandBars::RemoveAll()
{
    auto bars = std::move(m_bars);
    m_bars.clear();
    for (CXTPCommandBar* bar : bars)
    {
        bar->SetCommandBars(nullptr);
        bar->InternalRelease();
    }
}

CXTPCommandBar* CXTPCommandBars::GetMenuBar() const noexcept
{
    for (CXTPCommandBar* bar : m_bars)
        if (bar->GetType() == xtpBarTypeMenuBar || bar->GetType() == xtpBarTypeRibbon)
            return bar;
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

CXTPImageManager* CXTPCommandBars::GetImageManager() const noexcept
{
    return m_imageManager ? m_imageManager.get() : XTPImageManager();
}

void CXTPCommandBars::SetImageManager(CXTPImageManager* manager)
{
    if (manager != m_imageManager.get())
        m_imageManager.reset(manager);
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const noexcept
{
    return m_paintManager ? m_paintManager.get() : XTPPaintManager();
}

void CXTPCommandBars::SetPaintManager(CXTPPaintManager* manager)
{
    if (manager != m_paintManager.get())
        m_paintManager.reset(manager);
}

UINT CXTPCommandBars::TrackPopupMenu(HMENU popup, UINT flags, int x, int y, HWND owner)
{
    HWND target = owner ? owner : m_site;
    if (!popup || !IsWindow(target))
        return 0;
    std::vector<LentPicture> lent;
    PrepareItems(popup, m_actions, *GetImageManager(), m_options.szPopupIcons.cx, lent, 0);
    UINT command = static_cast<UINT>(::TrackPopupMenuEx(popup, flags | TPM_RETURNCMD, x, y, target, nullptr));
    TakeBackPictures(lent);
    if (command && !(flags & TPM_RETURNCMD))
        SendMessageW(target, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return command;
}

void CXTPCommandBars::EnableFrameTheme(BOOL enable)
{
    if (!m_frameHook)
        m_frameHook = std::make_unique<CXTPCommandBarsFrameHook>();
    m_frameHook->EnableOffice2007Frame(enable ? m_site : nullptr);
}

BOOL CXTPCommandBars::IsFrameThemeEnabled() const noexcept
{
    return m_frameHook && m_frameHook->IsFrameHooked();
}
