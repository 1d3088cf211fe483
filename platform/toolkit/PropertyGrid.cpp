/*
 * Holds the state of the property grid and its items and passes changes on to the window while
 * there is one. Setters store first and then ask the window to update, so items can be built and
 * changed with no window at all. Ownership runs from the grid's categories down through each
 * item's children; m_grid and m_parent are plain back pointers that Adopt sets. Removal depends on
 * the depth in the shared handler state: at zero the items are deleted at once, above zero they
 * move to its retired list.
 */
#include "toolkit/PropertyGrid.h"

#include "toolkit/PropertyGridWindow.h"

#include "appframe/Wnd.h"

#include <algorithm>

using Toolkit::Detail::PropertyGridAccess;
using Toolkit::Detail::PropertyGridWindow;

// --- constraints -----------------------------------------------------------------------------

CXTPPropertyGridItemConstraint* CXTPPropertyGridItemConstraints::AddConstraint(const wchar_t* text, DWORD_PTR data,
                                                                               int image)
{
    // The index is the count before the push, so the first constraint gets 0. The vector holds
    // pointers, so the one returned stays valid as the list grows, until RemoveAll or the item's
    // end.
    m_constraints.push_back(std::make_unique<CXTPPropertyGridItemConstraint>(
        static_cast<int>(m_constraints.size()), text ? text : L"", data, image));
    m_item.ShowChange();
    return m_constraints.back().get();
}

CXTPPropertyGridItemConstraint* CXTPPropertyGridItemConstraints::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_constraints[static_cast<size_t>(index)].get() : nullptr;
}

// Compares whole texts, case included; null searches for an empty text.
int CXTPPropertyGridItemConstraints::FindConstraint(const wchar_t* text) const noexcept
{
    const std::wstring wanted = text ? text : L"";
    for (const auto& constraint : m_constraints)
        if (wanted == constraint->GetText())
            return constraint->GetIndex();
    return -1;
}

void CXTPPropertyGridItemConstraints::RemoveAll()
{
    m_constraints.clear();
    m_item.ShowChange();
}

CXTPPropertyGridItem* CXTPPropertyGridItems::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

// --- items -----------------------------------------------------------------------------------

CXTPPropertyGridItem::CXTPPropertyGridItem(const wchar_t* caption, const wchar_t* value)
    : m_caption(caption ? caption : L""), m_value(value ? value : L""), m_defaultValue(m_value)
{
}

// The grid has let go of the item's row before it deletes the item (see PropertyGridAccess).
CXTPPropertyGridItem::~CXTPPropertyGridItem() = default;

void CXTPPropertyGridItem::SetCaption(const wchar_t* caption)
{
    m_caption = caption ? caption : L"";
    ShowChange();
}

void CXTPPropertyGridItem::SetDescription(const wchar_t* description)
{
    m_description = description ? description : L"";
    ShowChange();
}

// The default stays as it was. An item constructed with "5" reports IsValueChanged after
// SetValue("7"), and no longer does after SetValue("5").
void CXTPPropertyGridItem::SetValue(const wchar_t* value)
{
    m_value = value ? value : L"";
    ShowChange();
}

void CXTPPropertyGridItem::SetDefaultValue(const wchar_t* value)
{
    m_defaultValue = value ? value : L"";
    ShowChange();
}

void CXTPPropertyGridItem::SetFlags(UINT flags)
{
    // Other bits are dropped: 0x0D becomes 0x05.
    m_flags = flags & (xtpGridItemHasEdit | xtpGridItemHasExpandButton | xtpGridItemHasComboButton);
    ShowChange();
}

void CXTPPropertyGridItem::SetReadOnly(BOOL readOnly)
{
    m_readOnly = readOnly ? TRUE : FALSE;
    ShowChange();
}

CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* item)
{
    if (!item)
        return nullptr;
    // Owned from here on, so the child is freed if adding it to the list throws. It must come from
    // new and have no other owner.
    std::unique_ptr<CXTPPropertyGridItem> owned(item);
    item->Adopt(m_grid, this);
    m_children.m_items.push_back(std::move(owned));
    // The child gets a row only if this item has one; otherwise it is just kept in the list.
    if (PropertyGridWindow* window = m_grid ? m_grid->m_window : nullptr)
        if (m_peer)
            window->AddRow(*item);
    return item;
}

// Recurses so that a subtree built before it was attached gets the grid pointer at every level.
// ResetContent passes null to detach one.
void CXTPPropertyGridItem::Adopt(CXTPPropertyGrid* grid, CXTPPropertyGridItem* parent)
{
    m_grid = grid;
    m_parent = parent;
    for (auto& child : m_children.m_items)
        child->Adopt(grid, this);
}

void CXTPPropertyGridItem::Expand()
{
    m_expanded = TRUE;
    ShowChange();
}

void CXTPPropertyGridItem::Collapse()
{
    m_expanded = FALSE;
    ShowChange();
}

void CXTPPropertyGridItem::Select()
{
    if (m_grid)
        PropertyGridAccess::ChangeSelection(*m_grid, this, true);
}

BOOL CXTPPropertyGridItem::IsSelected() const noexcept
{
    return m_grid && m_grid->m_selected == this;
}

RECT CXTPPropertyGridItem::GetItemRect() const
{
    PropertyGridWindow* window = m_grid ? m_grid->m_window : nullptr;
    return window && m_peer ? window->RowRect(*this, false) : RECT{};
}

// A category has no value cell, so its rectangle is empty even while its row is shown.
RECT CXTPPropertyGridItem::GetValueRect()
{
    PropertyGridWindow* window = m_grid ? m_grid->m_window : nullptr;
    return window && m_peer && !m_category ? window->RowRect(*this, true) : RECT{};
}

// An override that calls neither this nor SetValue leaves the old value in place.
void CXTPPropertyGridItem::OnValueChanged(std::wstring value)
{
    SetValue(value.c_str());
}

void CXTPPropertyGridItem::ChangeValue(std::wstring value)
{
    if (!m_grid)
    {
        OnValueChanged(std::move(value));
        return;
    }
    // Opened before the handler runs, because the handler may remove this item or the grid. No
    // member is touched after the call for the same reason.
    Toolkit::Detail::HandlerScope scope(Toolkit::Detail::PropertyGridAccess::Handlers(*m_grid));
    OnValueChanged(std::move(value));
}

BOOL CXTPPropertyGridItem::OnDrawItemValue(HDC, RECT)
{
    return FALSE;
}

void CXTPPropertyGridItem::OnSelect() {}

void CXTPPropertyGridItem::OnDeselect() {}

void CXTPPropertyGridItem::OnInplaceButtonDown(UINT) {}

// Does nothing until the item has a row, which lets the setters be called on items not yet added.
void CXTPPropertyGridItem::ShowChange()
{
    if (PropertyGridWindow* window = m_grid ? m_grid->m_window : nullptr)
        if (m_peer)
            window->UpdateRow(*this);
}

// --- the grid --------------------------------------------------------------------------------

CXTPPropertyGrid::CXTPPropertyGrid() : m_handlers(std::make_shared<Toolkit::Detail::HandlerState>())
{
    m_handlers->grid = this;
}

CXTPPropertyGrid::~CXTPPropertyGrid()
{
    // The window goes first, while the items it shows still exist.
    DestroyWindow();
    // The shared state can outlive this object; null tells its other holders that the grid is
    // gone.
    m_handlers->grid = nullptr;
    m_selected = nullptr;
    // An item whose operation is running when the grid goes (its handler deleted the grid) stays
    // until that operation has returned.
    if (m_handlers->depth > 0)
        for (auto& item : m_categories.m_items)
            m_handlers->retired.push_back(std::move(item));
    m_categories.m_items.clear();
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, AppFrame::Wnd* parent, UINT id, DWORD style)
{
    return parent ? Create(rect, parent->GetSafeHwnd(), id, style) : FALSE;
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, HWND parent, UINT id, DWORD style)
{
    if (m_window || !parent)
        return FALSE;
    m_window = PropertyGridWindow::Make(*this, parent, rect, id, style);
    if (!m_window)
        return FALSE;
    // Both window fields are set before ShowAll, so whatever it runs finds the grid already
    // created.
    m_hWnd = m_window->Handle();
    m_window->ShowAll();
    return TRUE;
}

void CXTPPropertyGrid::DestroyWindow()
{
    if (!m_window)
        return;
    // The local copy keeps the window reachable for Release, whatever WindowGone does to m_window.
    PropertyGridWindow* window = m_window;
    PropertyGridAccess::WindowGone(*this);
    window->Release(m_handlers->depth > 0);
}

void CXTPPropertyGrid::ShowToolBar(BOOL show)
{
    m_toolBar = show ? TRUE : FALSE;
    if (m_window)
        m_window->ShowBars();
}

void CXTPPropertyGrid::ShowHelp(BOOL show)
{
    m_help = show ? TRUE : FALSE;
    if (m_window)
        m_window->ShowBars();
}

void CXTPPropertyGrid::SetTheme(XTPPropertyGridPaintTheme theme)
{
    // Values outside the enum's range fall back to the default theme, so 9 becomes 0.
    m_theme = theme >= xtpGridThemeDefault && theme <= xtpGridThemeVisualStudio2010 ? theme : xtpGridThemeDefault;
    if (m_window)
        m_window->ApplyTheme();
}

void CXTPPropertyGrid::SetPropertySort(XTPPropertyGridSortOrder sort)
{
    m_sort = sort == xtpGridSortAlphabetical ? xtpGridSortAlphabetical : xtpGridSortCategorized;
    if (m_window)
        m_window->ApplySort();
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(const wchar_t* caption, CXTPPropertyGridItem* category)
{
    std::unique_ptr<CXTPPropertyGridItem> owned(category ? category : new CXTPPropertyGridItem(caption));
    CXTPPropertyGridItem* item = owned.get();
    // A null caption keeps the one the given category came with.
    if (caption)
        item->m_caption = caption;
    // The category mark and the grid pointer are set before AddRow, so the window sees the item in
    // its final state.
    item->m_category = TRUE;
    item->Adopt(this, nullptr);
    m_categories.m_items.push_back(std::move(owned));
    if (m_window)
        m_window->AddRow(*item);
    return item;
}

void CXTPPropertyGrid::ResetContent()
{
    m_selected = nullptr;
    if (m_window)
        m_window->RemoveAllRows();
    // The items leave the grid's list before any of them is destroyed, so the list never holds an
    // item that is being deleted.
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> items = std::move(m_categories.m_items);
    m_categories.m_items.clear();
    // An item that lives on in the retired list has no grid any more, so its setters and Select no
    // longer reach this one.
    for (auto& item : items)
        item->Adopt(nullptr, nullptr);
    // With no handler running, the local vector deletes the items on return.
    if (m_handlers->depth > 0)
        for (auto& item : items)
            m_handlers->retired.push_back(std::move(item));
}

void CXTPPropertyGrid::Refresh()
{
    if (m_window)
        m_window->Redraw();
}

void CXTPPropertyGrid::BeginUpdate()
{
    // Only the outermost call freezes. With two nested BeginUpdate calls the depth is 2; the first
    // EndUpdate brings it to 1 and the second to 0, which thaws the window.
    if (m_updateDepth++ == 0 && m_window)
        m_window->Freeze();
}

void CXTPPropertyGrid::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the depth cannot drop below zero.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_window)
        m_window->Thaw();
}
