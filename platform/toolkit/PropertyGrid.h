#pragma once
// The property grid: rows of captions and values under categories, a tool bar that orders them by
// category or by name, and a description area for the selected row. Items are plain state that
// the grid owns; the window shows them and reports the user's actions through the items' virtual
// operations. GUI thread only.
//
// Items removed while one of their own operations runs (the grid cleared from inside
// OnValueChanged, say) are deleted only once the outermost operation has returned, so that an
// item may change the grid from its handlers.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CXTPPropertyGrid;
class CXTPPropertyGridItem;

namespace AppFrame
{
class Wnd;
}

namespace Toolkit::Detail
{
class PropertyGridWindow;
struct PropertyGridAccess;
struct HandlerState;
} // namespace Toolkit::Detail

// The grid's looks.
enum XTPPropertyGridPaintTheme
{
    xtpGridThemeDefault = 0,
    xtpGridThemeNativeWinXP = 1,
    xtpGridThemeOffice2003 = 2,
    xtpGridThemeCool = 3,
    xtpGridThemeSimple = 4,
    xtpGridThemeDelphi = 5,
    xtpGridThemeWhidbey = 6,
    xtpGridThemeOffice2007 = 7,
    xtpGridThemeVisualStudio2010 = 8
};

// A value row's flags.
enum XTPPropertyGridItemFlags
{
    xtpGridItemHasEdit = 0x01,          // the value is edited as text
    xtpGridItemHasExpandButton = 0x02,  // a "..." button
    xtpGridItemHasComboButton = 0x04    // a drop-down of the constraints
};

// The order of the rows, as the tool bar's buttons set it.
enum XTPPropertyGridSortOrder
{
    xtpGridSortCategorized = 0, // under their categories, in the order added
    xtpGridSortAlphabetical = 1 // value rows only, by caption
};

// The ids OnInplaceButtonDown receives.
enum XTPPropertyGridButton
{
    xtpGridButtonExpand = 0x02,
    xtpGridButtonCombo = 0x04
};

class CXTPPropertyGridItemConstraint
{
public:
    CXTPPropertyGridItemConstraint(int index, std::wstring text, DWORD_PTR data, int image)
        : m_index(index), m_text(std::move(text)), m_data(data), m_image(image)
    {
    }
    int GetIndex() const noexcept { return m_index; }
    const wchar_t* GetText() const noexcept { return m_text.c_str(); }
    DWORD_PTR GetData() const noexcept { return m_data; }
    int GetImage() const noexcept { return m_image; }

private:
    int m_index;
    std::wstring m_text;
    DWORD_PTR m_data;
    int m_image;
};

// The choices of a row's drop-down, in the order added.
class CXTPPropertyGridItemConstraints
{
public:
    explicit CXTPPropertyGridItemConstraints(CXTPPropertyGridItem& item) : m_item(item) {}
    CXTPPropertyGridItemConstraints(const CXTPPropertyGridItemConstraints&) = delete;
    CXTPPropertyGridItemConstraints& operator=(const CXTPPropertyGridItemConstraints&) = delete;

    CXTPPropertyGridItemConstraint* AddConstraint(const wchar_t* text, DWORD_PTR data = 0, int image = -1);
    int GetCount() const noexcept { return static_cast<int>(m_constraints.size()); }
    CXTPPropertyGridItemConstraint* GetAt(int index) const noexcept;
    // The index of the first constraint with the text, or -1.
    int FindConstraint(const wchar_t* text) const noexcept;
    void RemoveAll();

private:
    CXTPPropertyGridItem& m_item;
    std::vector<std::unique_ptr<CXTPPropertyGridItemConstraint>> m_constraints;
};

// An item's children, or the grid's categories, in order.
class CXTPPropertyGridItems
{
public:
    int GetCount() const noexcept { return static_cast<int>(m_items.size()); }
    CXTPPropertyGridItem* GetAt(int index) const noexcept;

private:
    friend class CXTPPropertyGridItem;
    friend class CXTPPropertyGrid;
    friend struct Toolkit::Detail::PropertyGridAccess;
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> m_items;
};

class CXTPPropertyGridItem
{
public:
    explicit CXTPPropertyGridItem(const wchar_t* caption, const wchar_t* value = nullptr);
    virtual ~CXTPPropertyGridItem();
    CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
    CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;

    const wchar_t* GetCaption() const noexcept { return m_caption.c_str(); }
    void SetCaption(const wchar_t* caption);
    const wchar_t* GetDescription() const noexcept { return m_description.c_str(); }
    void SetDescription(const wchar_t* description);
    // The value as text; setting it does not call OnValueChanged.
    const wchar_t* GetValue() const noexcept { return m_value.c_str(); }
    void SetValue(const wchar_t* value);
    const wchar_t* GetDefaultValue() const noexcept { return m_defaultValue.c_str(); }
    void SetDefaultValue(const wchar_t* value);
    // The value differs from the default value (shown in bold).
    BOOL IsValueChanged() const noexcept { return m_value != m_defaultValue; }

    // XTPPropertyGridItemFlags.
    UINT GetFlags() const noexcept { return m_flags; }
    void SetFlags(UINT flags);
    BOOL GetReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(BOOL readOnly = TRUE);
    // Categories have a caption only. Set it before the item is added; AddCategory sets it.
    BOOL IsCategory() const noexcept { return m_category; }
    void SetCategory(BOOL category = TRUE) noexcept { m_category = category ? TRUE : FALSE; }

    // Takes the child over; answers it.
    CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* item);
    CXTPPropertyGridItems* GetChilds() noexcept { return &m_children; }
    BOOL HasChilds() const noexcept { return !m_children.m_items.empty(); }
    CXTPPropertyGridItem* GetParentItem() const noexcept { return m_parent; }
    CXTPPropertyGrid* GetGrid() const noexcept { return m_grid; }

    void Expand();
    void Collapse();
    BOOL IsExpanded() const noexcept { return m_expanded; }
    // Makes it the grid's selected row (OnDeselect of the old one, OnSelect of this one).
    void Select();
    BOOL IsSelected() const noexcept;

    CXTPPropertyGridItemConstraints* GetConstraints() noexcept { return &m_constraints; }

    // The row and its value cell in the grid window's client coordinates (GetSafeHwnd of the
    // grid); empty while the row is not shown. The value rectangle is where OnDrawItemValue
    // draws; an override may move its edges.
    RECT GetItemRect() const;
    virtual RECT GetValueRect();

    // The user (or the code for it) entered a value; the base takes it as the value.
    virtual void OnValueChanged(std::wstring value);
    // Runs OnValueChanged as the window does for the user's entry: the item (and the grid) may be
    // removed meanwhile and are deleted only once the outermost handler has returned. The item
    // may be gone when this returns.
    void ChangeValue(std::wstring value);
    // TRUE: the value has been drawn, the grid draws no text. The rectangle is GetValueRect in
    // the device context's coordinates.
    virtual BOOL OnDrawItemValue(HDC dc, RECT valueRect);
    virtual void OnSelect();
    virtual void OnDeselect();
    // A button of the row was pressed (XTPPropertyGridButton).
    virtual void OnInplaceButtonDown(UINT buttonId);

private:
    friend class CXTPPropertyGrid;
    friend class CXTPPropertyGridItemConstraints;
    friend struct Toolkit::Detail::PropertyGridAccess;

    void Adopt(CXTPPropertyGrid* grid, CXTPPropertyGridItem* parent);
    void ShowChange();

    std::wstring m_caption;
    std::wstring m_description;
    std::wstring m_value;
    std::wstring m_defaultValue;
    UINT m_flags = xtpGridItemHasEdit;
    BOOL m_readOnly = FALSE;
    BOOL m_category = FALSE;
    BOOL m_expanded = FALSE;
    CXTPPropertyGrid* m_grid = nullptr;
    CXTPPropertyGridItem* m_parent = nullptr;
    CXTPPropertyGridItems m_children;
    CXTPPropertyGridItemConstraints m_constraints{*this};
    void* m_peer = nullptr; // the row the window shows, while it has one
};

class CXTPPropertyGrid
{
public:
    CXTPPropertyGrid();
    virtual ~CXTPPropertyGrid();
    CXTPPropertyGrid(const CXTPPropertyGrid&) = delete;
    CXTPPropertyGrid& operator=(const CXTPPropertyGrid&) = delete;

    // The window as a child of a framework window (a frame, a pane's frame, a dialog) at the
    // rectangle, with the id; the rows already added show at once. FALSE when the parent is no
    // framework window or the grid has a window.
    BOOL Create(const RECT& rect, HWND parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    BOOL Create(const RECT& rect, AppFrame::Wnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    // The items stay; a new window shows them again.
    void DestroyWindow();

    // The order buttons above the rows (by category, by name).
    void ShowToolBar(BOOL show = TRUE);
    BOOL IsToolBarVisible() const noexcept { return m_toolBar; }
    // The description area below the rows.
    void ShowHelp(BOOL show = TRUE);
    BOOL IsHelpVisible() const noexcept { return m_help; }
    void SetTheme(XTPPropertyGridPaintTheme theme);
    XTPPropertyGridPaintTheme GetCurrentTheme() const noexcept { return m_theme; }
    void SetPropertySort(XTPPropertyGridSortOrder sort);
    XTPPropertyGridSortOrder GetPropertySort() const noexcept { return m_sort; }

    // Adds a category at the top level (the grid's own item unless one is given, which is taken
    // over and becomes a category); answers it.
    CXTPPropertyGridItem* AddCategory(const wchar_t* caption, CXTPPropertyGridItem* category = nullptr);
    CXTPPropertyGridItems* GetCategories() noexcept { return &m_categories; }
    // Removes every row.
    void ResetContent();
    CXTPPropertyGridItem* GetSelectedItem() const noexcept { return m_selected; }

    // Draws every row again.
    void Refresh();
    // Changes between the two show once, when the outermost EndUpdate comes.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class CXTPPropertyGridItem;
    friend struct Toolkit::Detail::PropertyGridAccess;

    HWND m_hWnd = nullptr;
    Toolkit::Detail::PropertyGridWindow* m_window = nullptr;
    BOOL m_toolBar = FALSE;
    BOOL m_help = TRUE;
    XTPPropertyGridPaintTheme m_theme = xtpGridThemeDefault;
    XTPPropertyGridSortOrder m_sort = xtpGridSortCategorized;
    CXTPPropertyGridItems m_categories;
    CXTPPropertyGridItem* m_selected = nullptr;
    int m_updateDepth = 0;
    // Items' operations running, and the items removed meanwhile; shared with the window, which
    // may outlive the grid by the rest of a handler.
    std::shared_ptr<Toolkit::Detail::HandlerState> m_handlers;
};
