/*
 * Shows a property grid model on screen as a wx panel with order buttons, rows and a description
 * area, and passes the user's edits, clicks and selection back to the model's items. Rows and
 * items point at each other: a row's client data is its item, an item's peer is its row, and
 * ForgetRows cuts both links. Item handlers run inside a HandlerScope, because they may change or
 * delete the grid meanwhile; rows removed during one are only cut off, and a posted message has
 * ShowAll build them again. Build makes the controls, and ShowAll then fills them.
 */
#include "toolkit/PropertyGridWindow.h"

#include "appframe/WxBridge.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/msw/private.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace Toolkit::Detail
{
namespace
{
// Posted to the window itself: show the model's rows again.
constexpr UINT kShowModelMessage = WM_APP + 0x10;

UINT FlagsOf(const wxPGProperty* property) noexcept
{
    const CXTPPropertyGridItem* item = ItemOf(property);
    return item ? item->GetFlags() : 0;
}

// Text that is edited only when the row says so; the button of the second one reaches the row.
template <class Base>
class KitTextEditor final : public Base
{
public:
    explicit KitTextEditor(const wchar_t* name) : m_name(name) {}
    wxString GetName() const override { return m_name; }
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& position,
                                  const wxSize& size) const override
    {
        wxPGWindowList controls = Base::CreateControls(grid, property, position, size);
        // The base editor may have made no text control, so the cast is tested. A row without
        // xtpGridItemHasEdit still gets the control but cannot be typed in; its text can be
        // selected and copied.
        if (auto* text = wxDynamicCast(controls.GetPrimary(), wxTextCtrl))
            text->SetEditable((FlagsOf(property) & xtpGridItemHasEdit) != 0);
        return controls;
    }

private:
    wxString m_name;
};

const wxPGEditor* TextEditor()
{
    // The static registers the editor on first use only, and wx owns it from then on, so nothing
    // here deletes it. The name must differ from the other editor's, since wx keeps its editors by
    // name.
    static wxPGEditor* editor =
        wxPropertyGrid::RegisterEditorClass(new KitTextEditor<wxPGTextCtrlEditor>(L"KitText"), true);
    return editor;
}

const wxPGEditor* TextAndButtonEditor()
{
    static wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(
        new KitTextEditor<wxPGTextCtrlAndButtonEditor>(L"KitTextAndButton"), true);
    return editor;
}

PropertyGridWindow* WindowOf(const wxPropertyGrid* grid) noexcept
{
    // Build makes the wx grid a direct child of the panel, so one step up is enough. With a window
    // put between the two this would be null, and buttons and item drawing would quietly stop
    // working.
    return grid ? dynamic_cast<PropertyGridWindow*>(grid->GetParent()) : nullptr;
}

// The value cell asks its item to draw first.
class ValueRenderer final : public wxPGDefaultRenderer
{
public:
    bool Render(wxDC& dc, const wxRect& rect, const wxPropertyGrid* grid, wxPGProperty* property, int column,
                int item, int flags) const override
    {
        // Column 1 holds the values. An item of 0 or more means an entry of a choice list, and the
        // two flags mark the popup and the editor control; those keep wx's own drawing. If
        // DrawValue returns false, the default renderer draws the cell, over whatever was painted
        // before.
        if (column == 1 && item < 0 && !(flags & (ChoicePopup | Control)))
            if (PropertyGridWindow* window = WindowOf(grid);
                window && window->DrawValue(dc, rect, property, (flags & Selected) != 0))
                return true;
        return wxPGDefaultRenderer::Render(dc, rect, grid, property, column, item, flags);
    }
};

// A value row: its value is the item's text.
class GridProperty final : public wxPGProperty
{
public:
    GridProperty(const wxString& label, const wxString& name) : wxPGProperty(label, name)
    {
        SetValue(wxVariant(wxString()));
    }

    wxString ValueToString(wxVariant& value, int) const override { return value.GetString(); }
    bool StringToValue(wxVariant& value, const wxString& text, int) const override
    {
        if (!value.IsNull() && value.GetString() == text)
            return false;
        value = text;
        return true;
    }
    bool IntToValue(wxVariant& value, int number, int) const override
    {
        // The choice editors deliver an index, while the row stores text. With three choices, 0 to
        // 2 become their labels, and 3 or -1 leaves the value as it was.
        if (number < 0 || static_cast<unsigned>(number) >= m_choices.GetCount())
            return false;
        value = m_choices.GetLabel(static_cast<unsigned>(number));
        return true;
    }
    int GetChoiceSelection() const override
    {
        // The opposite of IntToValue: finds the index of the stored text. Text typed into a combo
        // box that is not among the choices gives -1, as does a row without choices.
        return m_choices.IsOk() ? m_choices.Index(m_value.GetString()) : -1;
    }

    const wxPGEditor* DoGetEditorClass() const override
    {
        // The flags are read from the item on each call, so the editor follows the item's present
        // state. The combo button comes first: together with the expand button it gives a choice
        // with a button, whatever xtpGridItemHasEdit says. A row cut off from its item has no
        // flags and becomes plain text that cannot be edited.
        const UINT flags = FlagsOf(this);
        if (flags & xtpGridItemHasComboButton)
        {
            if (flags & xtpGridItemHasExpandButton)
                return wxPGEditor_ChoiceAndButton;
            return (flags & xtpGridItemHasEdit) ? wxPGEditor_ComboBox : wxPGEditor_Choice;
        }
        return (flags & xtpGridItemHasExpandButton) ? TextAndButtonEditor() : TextEditor();
    }

    // Passes presses of the row's buttons to its item by way of the window. Both branches return
    // false, since pressing a button is not itself a change of value.
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_BUTTON)
        {
            if (PropertyGridWindow* window = WindowOf(grid))
                window->ButtonPressed(this, xtpGridButtonExpand);
            return false;
        }
        if (type == wxEVT_COMBOBOX_DROPDOWN)
        {
            if (PropertyGridWindow* window = WindowOf(grid))
                window->ButtonPressed(this, xtpGridButtonCombo);
            return false;
        }
        return wxPGProperty::OnEvent(grid, primary, event);
    }

    wxPGCellRenderer* GetCellRenderer(int column) const override
    {
        static ValueRenderer* renderer = [] {
            auto* made = new ValueRenderer;
            made->IncRef(); // shared by every row for the whole run
            return made;
        }();
        return column == 1 ? renderer : wxPGProperty::GetCellRenderer(column);
    }
};

// ColoursOf fills these by position, so the order of the fields and the order of the values in its
// return statements must change together.
struct ThemeColours
{
    wxColour caption, captionText, cell, cellText, margin, line, selection, selectionText, empty;
};

ThemeColours ColoursOf(XTPPropertyGridPaintTheme theme)
{
    // System colours are read anew on each call, so another ApplyTheme picks up a changed Windows
    // scheme. A theme without a case of its own gets the default colours.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    switch (theme)
    {
    case xtpGridThemeNativeWinXP:
        return {wxColour(236, 233, 216), text, window, text, wxColour(236, 233, 216), wxColour(212, 208, 200),
                highlight, highlightText, window};
    case xtpGridThemeOffice2003:
        return {wxColour(196, 218, 250), wxColour(0, 45, 150), window, text, wxColour(221, 236, 254),
                wxColour(169, 199, 240), wxColour(49, 106, 197), *wxWHITE, window};
    case xtpGridThemeCool:
        return {wxColour(230, 230, 230), text, window, text, window, wxColour(230, 230, 230), highlight, highlightText,
                window};
    case xtpGridThemeSimple:
        return {face, text, window, text, window, face, highlight, highlightText, window};
    case xtpGridThemeDelphi:
        return {face, wxColour(0, 0, 128), face, wxColour(0, 0, 128), face, wxColour(128, 128, 128),
                wxColour(0, 0, 128), *wxWHITE, face};
    case xtpGridThemeWhidbey:
        return {wxColour(233, 236, 250), text, window, text, wxColour(233, 236, 250), wxColour(226, 228, 236),
                wxColour(51, 153, 255), *wxWHITE, window};
    case xtpGridThemeOffice2007:
        return {wxColour(213, 228, 242), wxColour(21, 66, 139), window, text, wxColour(227, 239, 255),
                wxColour(197, 210, 230), wxColour(255, 213, 141), text, window};
    case xtpGridThemeVisualStudio2010:
        return {wxColour(207, 214, 229), wxColour(30, 57, 91), window, text, wxColour(207, 214, 229),
                wxColour(188, 199, 216), wxColour(255, 242, 157), text, wxColour(207, 214, 229)};
    case xtpGridThemeDefault:
    default:
        return {face, text, window, text, face, face, highlight, highlightText, window};
    }
}

} // namespace

// After ForgetRows the client data is null, so a late event from such a row finds no item here and
// the callers drop it.
CXTPPropertyGridItem* ItemOf(const wxPGProperty* property) noexcept
{
    return property ? static_cast<CXTPPropertyGridItem*>(property->GetClientData()) : nullptr;
}

// --- the model's side ------------------------------------------------------------------------

void PropertyGridAccess::ChangeSelection(CXTPPropertyGrid& grid, CXTPPropertyGridItem* item, bool fromCode)
{
    // The scope holds its own reference to the handler state, so the state outlives a grid deleted
    // by a handler, and items retired meanwhile stay alive until the outermost scope ends.
    HandlerScope scope(grid.m_handlers);
    CXTPPropertyGridItem* old = grid.m_selected;
    if (old == item)
        return;
    // Stored before anything is told, so a nested call with the same item ends at the test above.
    // If the old row's OnDeselect selects a third row, m_selected no longer equals item and
    // OnSelect is left out.
    grid.m_selected = item;
    if (fromCode && grid.m_window)
        grid.m_window->SelectRow(item);
    if (old)
        old->OnDeselect();
    // The deselected row's handler may have changed the grid, or deleted it.
    if (item && scope.Grid() == &grid && grid.m_selected == item)
        item->OnSelect();
}

// Cuts both links of the item and, through the recursion, of all its descendants. The rows must
// still exist here, because the peer is written to; call it before wx deletes them.
void PropertyGridAccess::ForgetRows(CXTPPropertyGridItem& item) noexcept
{
    if (auto* property = static_cast<wxPGProperty*>(item.m_peer))
        property->SetClientData(nullptr);
    item.m_peer = nullptr;
    for (auto& child : item.m_children.m_items)
        ForgetRows(*child);
}

void PropertyGridAccess::WindowGone(CXTPPropertyGrid& grid) noexcept
{
    for (auto& item : grid.m_categories.m_items)
        ForgetRows(*item);
    grid.m_window = nullptr;
    grid.m_hWnd = nullptr;
}

// --- the window ---------------------------------------------------------------------------

namespace
{
enum ToolId
{
    kCategorizedTool = 1,
    kAlphabeticalTool = 2
};

// The order buttons' pictures: rows under headings, and "AZ".
wxBitmap ToolPicture(bool categorized)
{
    const wxColour key(255, 0, 255);
    wxBitmap picture(16, 16, 24);
    {
        // The inner block ends the memory DC before the mask is made, since a bitmap should not be
        // used elsewhere while it is selected into a DC.
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        if (categorized)
        {
            dc.SetPen(wxPen(wxColour(60, 60, 60)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            for (int top : {1, 9})
            {
                dc.DrawRectangle(1, top, 5, 5);
                dc.DrawLine(2, top + 2, 5, top + 2);
                dc.DrawLine(8, top + 1, 15, top + 1);
                dc.DrawLine(8, top + 4, 15, top + 4);
            }
        }
        else
        {
            wxFont font(wxFontInfo(6).Family(wxFONTFAMILY_SWISS).Bold());
            dc.SetFont(font);
            dc.SetTextForeground(wxColour(30, 30, 30));
            dc.DrawText(L"A", 1, -1);
            dc.DrawText(L"Z", 8, 6);
        }
    }
    picture.SetMask(new wxMask(picture, key));
    return picture;
}
} // namespace

PropertyGridWindow::PropertyGridWindow(CXTPPropertyGrid& model)
    : m_model(&model), m_handlers(PropertyGridAccess::Handlers(model))
{
}

PropertyGridWindow* PropertyGridWindow::Make(CXTPPropertyGrid& model, HWND parent, const RECT& rect, UINT id,
                                             DWORD style)
{
    wxWindow* owner = AppFrame::WxWindowOf(parent);
    if (!owner)
        return nullptr;
    auto* window = new PropertyGridWindow(model);
    if (!(style & WS_VISIBLE))
        window->Hide();
    if (!window->Build(owner, rect, id))
    {
        // The destructor runs ModelGone, which clears the model's window members. If Create itself
        // failed, m_grid is still null, which is why the destructor tests it.
        delete window;
        return nullptr;
    }
    return window;
}

// Returns false only if the panel itself cannot be created; the children need it as their parent.
// No rows are added here, that is left to ShowAll.
bool PropertyGridWindow::Build(wxWindow* owner, const RECT& rect, UINT id)
{
    // The framework takes ids below 32767 only; the grid's id is given to the window afterwards.
    if (!Create(owner, wxID_ANY, wxPoint(rect.left, rect.top), wxSize(rect.right - rect.left, rect.bottom - rect.top),
                wxTAB_TRAVERSAL | wxBORDER_NONE, L"propertygrid"))
        return false;
    SetId(static_cast<wxWindowID>(id));

    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    m_toolBar->AddRadioTool(kCategorizedTool, L"Categorized", ToolPicture(true), wxNullBitmap, L"Categorized");
    m_toolBar->AddRadioTool(kAlphabeticalTool, L"Alphabetical", ToolPicture(false), wxNullBitmap, L"Alphabetical");
    m_toolBar->Realize();
    m_toolBar->Bind(wxEVT_TOOL, &PropertyGridWindow::OnTool, this);

    m_grid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_grid->Bind(wxEVT_PG_CHANGED, &PropertyGridWindow::OnChanged, this);
    m_grid->Bind(wxEVT_PG_SELECTED, &PropertyGridWindow::OnSelected, this);

    m_help = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 58), wxBORDER_THEME);
    m_helpCaption = new wxStaticText(m_help, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_helpCaption->SetFont(m_helpCaption->GetFont().Bold());
    m_helpText = new wxStaticText(m_help, wxID_ANY, wxString());
    auto* helpSizer = new wxBoxSizer(wxVERTICAL);
    helpSizer->Add(m_helpCaption, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 3);
    helpSizer->Add(m_helpText, 1, wxEXPAND | wxALL, 3);
    m_help->SetSizer(helpSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolBar, 0, wxEXPAND);
    sizer->Add(m_grid, 1, wxEXPAND);
    sizer->Add(m_help, 0, wxEXPAND | wxTOP, 2);
    SetSizer(sizer);
    ShowBars();
    ApplyTheme();
    return true;
}

PropertyGridWindow::~PropertyGridWindow()
{
    ModelGone();
    if (m_grid)
    {
        // The wx grid outlives this body and may still send events while it is being deleted; they
        // must not reach handlers of an object whose derived part has gone.
        m_grid->Unbind(wxEVT_PG_CHANGED, &PropertyGridWindow::OnChanged, this);
        m_grid->Unbind(wxEVT_PG_SELECTED, &PropertyGridWindow::OnSelected, this);
    }
}

// m_model is cleared before WindowGone runs, so a second call does nothing: destruction after
// WM_NCDESTROY, or after Release, finds null here.
void PropertyGridWindow::ModelGone() noexcept
{
    if (CXTPPropertyGrid* model = m_model)
    {
        m_model = nullptr;
        PropertyGridAccess::WindowGone(*model);
    }
}

// m_model is dropped without WindowGone, so the model's own members are not touched from here.
// With later set, the window is hidden at once but lives on until wx deletes it in idle time, as
// callers further up the stack may still be using it. Without an application object there is no
// such list, so the window is destroyed directly.
void PropertyGridWindow::Release(bool later)
{
    m_model = nullptr;
    if (later && wxTheApp)
    {
        Hide();
        wxTheApp->ScheduleForDestruction(this);
        return;
    }
    Destroy();
}

WXLRESULT PropertyGridWindow::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    // A window destroyed by the system (its parent went) stops being the model's at once; the
    // framework deletes this object later, with its parent.
    if (message == WM_NCDESTROY)
        ModelGone();
    if (message == kShowModelMessage)
    {
        // The message may arrive after the model has let go, or after another ShowAll has already
        // done the work; in both cases nothing is left to do.
        if (m_model && m_rebuildPending)
            ShowAll();
        return 0;
    }
    return wxPanel::MSWWindowProc(message, wParam, lParam);
}

void PropertyGridWindow::ShowAll()
{
    if (!m_model)
        return;
    // Cleared before the loop, because AddRow refuses rows while a rebuild is pending. Items must
    // have no peer at this point, since AddRow skips those that have one; ForgetRows sees to that.
    m_rebuildPending = false;
    Freeze();
    m_grid->Clear();
    // Rows are added in the categories' order; the order the user chose comes afterwards.
    m_grid->EnableCategories(true);
    CXTPPropertyGridItems& categories = PropertyGridAccess::Categories(*m_model);
    for (int i = 0; i < categories.GetCount(); ++i)
        AddRow(*categories.GetAt(i));
    ApplySort();
    if (CXTPPropertyGridItem* selected = m_model->GetSelectedItem())
        SelectRow(selected);
    Thaw();
}

void PropertyGridWindow::AddRow(CXTPPropertyGridItem& item)
{
    // Nothing is added while a rebuild is due, as ShowAll will bring the item anyway, or when the
    // item already has a row. An item whose parent has no row waits too: it comes along when the
    // parent is added.
    if (m_rebuildPending || PropertyGridAccess::Peer(item))
        return;
    CXTPPropertyGridItem* parent = item.GetParentItem();
    auto* parentRow = parent ? static_cast<wxPGProperty*>(PropertyGridAccess::Peer(*parent)) : nullptr;
    if (parent && !parentRow)
        return;
    // wx keeps categories under categories only: one below a value row is a bold caption row.
    const bool category = item.IsCategory() && (!parentRow || parentRow->IsCategory());
    // wx finds rows by name, so names must be unique while captions may repeat; the item's address
    // gives one.
    const wxString name = wxString::Format(L"row%p", static_cast<void*>(&item));
    wxPGProperty* row = category ? static_cast<wxPGProperty*>(new wxPropertyCategory(item.GetCaption(), name))
                                 : new GridProperty(item.GetCaption(), name);
    // Both links are set before the children are visited, as each child looks up its parent's row
    // through the peer.
    row->SetClientData(&item);
    PropertyGridAccess::Peer(item) = row;
    if (item.IsCategory() && !category)
    {
        wxPGCell cell = row->GetCell(0);
        cell.SetFont(m_grid->GetCaptionFont());
        row->SetCell(0, cell);
    }
    if (parentRow)
        m_grid->AppendIn(parentRow, row);
    else
        m_grid->Append(row);
    UpdateRow(item);
    CXTPPropertyGridItems* children = item.GetChilds();
    for (int i = 0; i < children->GetCount(); ++i)
        AddRow(*children->GetAt(i));
    // wx expands only a row that has child rows, so the call inside UpdateRow came too early. The
    // parent is done as well, because this row may be its first child.
    ShowExpansion(item);
    if (parent)
        ShowExpansion(*parent);
}

void PropertyGridWindow::ShowExpansion(CXTPPropertyGridItem& item)
{
    auto* row = static_cast<wxPGProperty*>(PropertyGridAccess::Peer(item));
    if (!row || !item.HasChilds() || row->IsExpanded() == static_cast<bool>(item.IsExpanded()))
        return;
    if (item.IsExpanded())
        m_grid->Expand(row);
    else
        m_grid->Collapse(row);
}

// Brings a row in line with its item. Label, read-only state and value are written only when they
// differ, so an unchanged value is not set again under an open editor. A category row takes just
// caption, help text and expansion.
void PropertyGridWindow::UpdateRow(CXTPPropertyGridItem& item)
{
    auto* row = static_cast<wxPGProperty*>(PropertyGridAccess::Peer(item));
    if (!row)
        return;
    if (row->GetLabel() != item.GetCaption())
        m_grid->SetPropertyLabel(row, item.GetCaption());
    row->SetHelpString(item.GetDescription());
    if (!row->IsCategory())
    {
        const bool readOnly = item.GetReadOnly() || item.IsCategory();
        if (row->HasFlag(wxPG_PROP_READONLY) != readOnly)
            m_grid->SetPropertyReadOnly(row, readOnly, wxPG_DONT_RECURSE);
        CXTPPropertyGridItemConstraints* constraints = item.GetConstraints();
        wxPGChoices choices;
        for (int i = 0; i < constraints->GetCount(); ++i)
            choices.Add(constraints->GetAt(i)->GetText());
        // Also runs when the constraints have just become empty, so the old choices disappear; a
        // row that had none and gets none is left alone.
        if (choices.GetCount() != 0 || row->GetChoices().GetCount() != 0)
            row->SetChoices(choices);
        if (row->GetValue().IsNull() || row->GetValue().GetString() != item.GetValue())
            row->SetValue(wxVariant(wxString(item.GetValue())));
        row->SetModifiedStatus(!item.IsCategory() && item.IsValueChanged());
    }
    ShowExpansion(item);
    if (!IsFrozen())
        m_grid->RefreshProperty(row);
    if (m_model && m_model->GetSelectedItem() == &item)
        ShowDescription();
}

void PropertyGridWindow::RemoveAllRows()
{
    if (!m_model)
        return;
    // The links are cut first in either case: Clear deletes the rows, and a peer left behind would
    // then point at a deleted row.
    CXTPPropertyGridItems& categories = PropertyGridAccess::Categories(*m_model);
    for (int i = 0; i < categories.GetCount(); ++i)
        PropertyGridAccess::ForgetRows(*categories.GetAt(i));
    if (m_handlers->depth == 0)
    {
        m_grid->Clear();
        ShowDescription();
        return;
    }
    // Inside a handler the window may still be working on the rows: they stay, cut off from
    // their items, until the handler has returned.
    if (!m_rebuildPending)
    {
        m_rebuildPending = true;
        PostMessageW(Handle(), kShowModelMessage, 0, 0);
    }
}

RECT PropertyGridWindow::RowRect(const CXTPPropertyGridItem& item, bool valueCell) const
{
    auto* row = static_cast<wxPGProperty*>(PropertyGridAccess::Peer(const_cast<CXTPPropertyGridItem&>(item)));
    const wxPropertyGrid* grid = GetGrid();
    if (!row || !grid || !row->IsVisible() || row->GetY() < 0)
        return RECT{};
    wxRect rect = grid->GetPropertyRect(row, row);
    int x = 0, y = 0;
    grid->CalcScrolledPosition(rect.x, rect.y, &x, &y);
    rect.x = x;
    rect.y = y;
    if (valueCell)
    {
        int split = 0;
        // y is only a throwaway here, as rect.y already holds its result. With the splitter at 120
        // and a row from 0 to 299, the value cell starts at 121 and is 299 - 121 + 1 = 179 wide.
        // Its right edge is then 300, one past the last pixel as RECT has it, before the grid's
        // offset is added.
        grid->CalcScrolledPosition(grid->GetSplitterPosition(0), 0, &split, &y);
        const int right = rect.GetRight();
        rect.x = split + 1;
        rect.width = right - rect.x + 1;
    }
    rect.Offset(grid->GetPosition());
    return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

void PropertyGridWindow::SelectRow(CXTPPropertyGridItem* item)
{
    auto* row = item ? static_cast<wxPGProperty*>(PropertyGridAccess::Peer(*item)) : nullptr;
    if (row)
        m_grid->SelectProperty(row);
    else
        m_grid->ClearSelection();
    ShowDescription();
}

void PropertyGridWindow::ShowBars()
{
    if (!m_model)
        return;
    GetSizer()->Show(m_toolBar, m_model->IsToolBarVisible() != FALSE);
    GetSizer()->Show(m_help, m_model->IsHelpVisible() != FALSE);
    Layout();
}

void PropertyGridWindow::ApplySort()
{
    if (!m_model)
        return;
    const bool categorized = m_model->GetPropertySort() == xtpGridSortCategorized;
    // ToggleTool raises no event, so this does not come back through OnTool.
    m_toolBar->ToggleTool(categorized ? kCategorizedTool : kAlphabeticalTool, true);
    // Nothing to do if the headings are already hidden or shown as wanted. ShowAll turns
    // categories on before adding rows, so for alphabetical order it gets past this test and the
    // new rows are sorted.
    if (m_grid->HasFlag(wxPG_HIDE_CATEGORIES) == !categorized)
        return;
    m_grid->EnableCategories(categorized);
    if (!categorized)
        m_grid->Sort();
}

void PropertyGridWindow::ShowDescription()
{
    CXTPPropertyGridItem* item = m_model ? m_model->GetSelectedItem() : nullptr;
    m_helpCaption->SetLabel(item ? wxString(item->GetCaption()) : wxString());
    m_helpText->SetLabel(item ? wxString(item->GetDescription()) : wxString());
    // Wrap puts line breaks into the label, so it must follow a fresh SetLabel each time. 6 is the
    // sizer's border of 3 on both sides: a panel 200 wide wraps at 194. The lower limit of 10
    // covers a panel that has no width yet.
    m_helpText->Wrap(std::max(10, m_help->GetClientSize().x - 6));
}

void PropertyGridWindow::OnTool(wxCommandEvent& event)
{
    if (m_model)
        m_model->SetPropertySort(event.GetId() == kAlphabeticalTool ? xtpGridSortAlphabetical : xtpGridSortCategorized);
}

void PropertyGridWindow::ApplyTheme()
{
    if (!m_model)
        return;
    const ThemeColours colours = ColoursOf(m_model->GetCurrentTheme());
    wxPropertyGrid* grid = m_grid;
    grid->SetCaptionBackgroundColour(colours.caption);
    grid->SetCaptionTextColour(colours.captionText);
    grid->SetCellBackgroundColour(colours.cell);
    grid->SetCellTextColour(colours.cellText);
    grid->SetMarginColour(colours.margin);
    grid->SetLineColour(colours.line);
    grid->SetSelectionBackgroundColour(colours.selection);
    grid->SetSelectionTextColour(colours.selectionText);
    grid->SetEmptySpaceColour(colours.empty);
    SetBackgroundColour(colours.margin);
    m_help->SetBackgroundColour(colours.cell);
    m_helpCaption->SetForegroundColour(colours.cellText);
    m_helpText->SetForegroundColour(colours.cellText);
    Refresh();
}

void PropertyGridWindow::Redraw()
{
    m_grid->Refresh(false);
}

void PropertyGridWindow::OnChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* row = event.GetProperty();
    CXTPPropertyGridItem* item = ItemOf(row);
    if (!item || !m_model)
        return;
    HandlerScope scope(m_handlers);
    item->OnValueChanged(row->GetValueAsString().ToStdWstring());
}

void PropertyGridWindow::OnSelected(wxPropertyGridEvent& event)
{
    if (!m_model)
        return;
    PropertyGridAccess::ChangeSelection(*m_model, ItemOf(event.GetProperty()), false);
    // The handlers may have made the model let go of this window, so m_model is tested again.
    if (m_model)
        ShowDescription();
}

void PropertyGridWindow::ButtonPressed(wxPGProperty* property, UINT buttonId)
{
    CXTPPropertyGridItem* item = ItemOf(property);
    if (!item || !m_model)
        return;
    HandlerScope scope(m_handlers);
    item->OnInplaceButtonDown(buttonId);
}

bool PropertyGridWindow::DrawValue(wxDC& dc, const wxRect& cell, wxPGProperty* property, bool selected)
{
    CXTPPropertyGridItem* item = ItemOf(property);
    if (!item || !m_model || item->IsCategory())
        return false;
    HandlerScope scope(m_handlers);
    // The value rectangle as the item sees it, moved into the device context's coordinates.
    const RECT base = RowRect(*item, true);
    RECT value = item->GetValueRect();
    if (IsRectEmpty(&base) || !m_model)
        return false;
    // Moves the rectangle by the distance between the cell in the DC and the same cell in the
    // panel. If the panel has it at (121, 60) and the DC at (121, 30), the value rectangle goes up
    // by 30.
    OffsetRect(&value, cell.x - base.left, cell.y - base.top);
    const HDC hdc = static_cast<HDC>(dc.GetHDC());
    if (!hdc)
        return false;
    // The cell's background first: the item may draw in a part of it only.
    const wxPropertyGrid* grid = m_grid;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(selected ? grid->GetSelectionBackgroundColour() : grid->GetCellBackgroundColour()));
    dc.DrawRectangle(cell);
    // The item may leave its own font, colours or clipping in the DC; restoring the state keeps
    // them out of wx's further drawing. FALSE from the item makes Render fall back to the default
    // renderer.
    const int saved = SaveDC(hdc);
    const BOOL drawn = item->OnDrawItemValue(hdc, value);
    RestoreDC(hdc, saved);
    return drawn != FALSE;
}
} // namespace Toolkit::Detail
