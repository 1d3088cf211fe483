#pragma once
// The framework window that shows a CXTPPropertyGrid, and the kit's way into the grid's and the
// items' private state. Private to the kit: includes wx.
#include "toolkit/PropertyGrid.h"

#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>

#include <memory>
#include <vector>

class wxStaticText;
class wxToolBar;

namespace Toolkit::Detail
{
// Items' operations running on the grid, and the items removed meanwhile.
struct HandlerState
{
    int depth = 0;
    CXTPPropertyGrid* grid = nullptr; // null once the grid has gone
    std::vector<std::unique_ptr<CXTPPropertyGridItem>> retired;
};

// Around every call of an item's virtual operation: removed items are deleted when the outermost
// one returns.
class HandlerScope
{
public:
    explicit HandlerScope(std::shared_ptr<HandlerState> state) : m_state(std::move(state)) { ++m_state->depth; }
    ~HandlerScope()
    {
        if (--m_state->depth == 0)
        {
            std::vector<std::unique_ptr<CXTPPropertyGridItem>> retired = std::move(m_state->retired);
            m_state->retired.clear();
        }
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

    CXTPPropertyGrid* Grid() const noexcept { return m_state->grid; }

private:
    std::shared_ptr<HandlerState> m_state;
};

struct PropertyGridAccess
{
    static void*& Peer(CXTPPropertyGridItem& item) noexcept { return item.m_peer; }
    static CXTPPropertyGridItems& Categories(CXTPPropertyGrid& grid) noexcept { return grid.m_categories; }
    static const std::shared_ptr<HandlerState>& Handlers(CXTPPropertyGrid& grid) noexcept { return grid.m_handlers; }
    // The selection moves to the item (null: none): OnDeselect of the old row, OnSelect of the
    // new one. fromCode: the window is told to select the row too.
    static void ChangeSelection(CXTPPropertyGrid& grid, CXTPPropertyGridItem* item, bool fromCode);
    // The window is gone: no item has a row any more.
    static void WindowGone(CXTPPropertyGrid& grid) noexcept;
    static void ForgetRows(CXTPPropertyGridItem& item) noexcept;
};

// The grid's item behind a row of the window; null for a row whose item has gone.
CXTPPropertyGridItem* ItemOf(const wxPGProperty* property) noexcept;

// The grid's window: the order buttons, the rows (wx's grid) and the description area.
class PropertyGridWindow final : public wxPanel
{
public:
    // A child of the framework window behind parent, or null when parent has none.
    static PropertyGridWindow* Make(CXTPPropertyGrid& model, HWND parent, const RECT& rect, UINT id, DWORD style);
    ~PropertyGridWindow() override;

    HWND Handle() const { return static_cast<HWND>(GetHWND()); }

    // The model's rows, as they stand.
    void ShowAll();
    // The item (with its children) has come into the model under a parent that has a row.
    void AddRow(CXTPPropertyGridItem& item);
    // The item's state has changed.
    void UpdateRow(CXTPPropertyGridItem& item);
    // Every row goes. While an item's operation runs the rows are only cut off from their items,
    // and the window shows the model again once it has returned.
    void RemoveAllRows();
    // The row (or its value cell) in this window's client coordinates; empty when not shown.
    RECT RowRect(const CXTPPropertyGridItem& item, bool valueCell) const;
    void SelectRow(CXTPPropertyGridItem* item);
    void ShowBars();
    void ApplyTheme();
    void ApplySort();
    void Redraw();
    // wx's grid that shows the rows.
    wxPropertyGrid* GetGrid() const noexcept { return m_grid; }
    // The model lets go; later: the window goes once the running handlers are over.
    void Release(bool later);

    // From the rows' editors and renderer.
    void ButtonPressed(wxPGProperty* property, UINT buttonId);
    bool DrawValue(wxDC& dc, const wxRect& cell, wxPGProperty* property, bool selected);

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    PropertyGridWindow(CXTPPropertyGrid& model);
    bool Build(wxWindow* owner, const RECT& rect, UINT id);
    void OnChanged(wxPropertyGridEvent& event);
    void OnSelected(wxPropertyGridEvent& event);
    void OnTool(wxCommandEvent& event);
    void ShowDescription();
    void ShowExpansion(CXTPPropertyGridItem& item);
    void ModelGone() noexcept;

    CXTPPropertyGrid* m_model;
    std::shared_ptr<HandlerState> m_handlers;
    bool m_rebuildPending = false;
    wxToolBar* m_toolBar = nullptr;
    wxPropertyGrid* m_grid = nullptr;
    wxPanel* m_help = nullptr;
    wxStaticText* m_helpCaption = nullptr;
    wxStaticText* m_helpText = nullptr;
};
} // namespace Toolkit::Detail
