/*
 * Builds the Customize dialog for a set of command bars, along with the command categories it
 * offers. CXTPCustomizeCategories keeps its own clones of controls under category names, and the
 * commands and keyboard pages list them and act on the chosen one. DoModal checks that
 * customization is enabled and shows a SheetDialog, whose handlers change bars, shortcuts and
 * options as the user clicks, so closing it has nothing left to apply. Those handlers keep
 * references and pointers into the sheet's pages and the command bars, which must therefore
 * outlive the dialog.
 */
#include "toolkit/CustomizeSheet.h"

#include "toolkit/BarLayout.h"
#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/PopupBar.h"
#include "toolkit/RibbonBar.h"

#include "appframe/Resources.h"
#include "appframe/WxBridge.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msw/private.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <set>

std::wstring XTPResourceString(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself and
    // returns its length. That text need not end in a null, so the string is built from pointer
    // and length.
    const int length = LoadStringW(AppFrame::ResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0 && text)
        return std::wstring(text, static_cast<size_t>(length));
    // Two ids have a built-in text for when the resource lacks them; any other missing id gives an
    // empty string.
    switch (id)
    {
    case XTP_IDS_ALL_COMMANDS:
        return L"All Commands";
    case XTP_IDS_NEW_MENU:
        return L"New Menu";
    default:
        return {};
    }
}

// --- categories --------------------------------------------------------------------------------

CXTPCustomizeCategories::~CXTPCustomizeCategories()
{
    // Each entry holds the one reference it was created with, by Clone or by new, and it is given
    // back here.
    for (auto& [name, controls] : m_controls)
        for (CXTPControl* control : controls)
            control->InternalRelease();
}

const std::vector<CXTPControl*>& CXTPCustomizeCategories::GetControls(const std::wstring& name) const
{
    // An unknown name gets this shared empty list, so callers can loop over the result without a
    // check and no category is created by asking.
    static const std::vector<CXTPControl*> none;
    auto found = m_controls.find(name);
    return found == m_controls.end() ? none : found->second;
}

void CXTPCustomizeCategories::Insert(const std::wstring& name, int index)
{
    // A known name keeps its place, whatever index is asked for.
    if (std::find(m_order.begin(), m_order.end(), name) != m_order.end())
        return;
    // With three names, index 1 makes the new one second, while -1 and 3 both append it.
    auto at = index < 0 || index >= GetCount() ? m_order.end() : m_order.begin() + index;
    m_order.insert(at, name);
    // The lookup creates the empty list, so a category exists in the map even before it has a
    // control.
    m_controls[name];
}

// Within a category a command is known by id and type together: a button and a check box with id 5
// both get in, a second button with id 5 does not. The first one found is kept.
void CXTPCustomizeCategories::AddOne(const std::wstring& name, const CXTPControl* control)
{
    Insert(name, -1);
    auto& controls = m_controls[name];
    for (CXTPControl* known : controls)
        if (known->GetID() == control->GetID() && known->GetType() == control->GetType())
            return;
    // The list takes over the clone's first reference. The flat clone of a popup refers to the
    // same drop-down as its source.
    if (CXTPControl* copy = control->Clone(FALSE))
        controls.push_back(copy);
}

void CXTPCustomizeCategories::AddControls(const CXTPControls* controls, int depth)
{
    // The depth limit ends the recursion even if drop-downs lead back to one another.
    if (!controls || depth > CXTPControls::MaxDropDownDepth)
        return;
    for (int i = 0; i < controls->GetCount(); ++i)
    {
        const CXTPControl* control = controls->GetAt(i);
        if (control->GetID() > 0 && control->GetType() != xtpControlTypeLabel)
            AddOne(control->GetCategory(), control);
        // Drop-downs are searched even when the control itself was passed over, so commands below
        // a popup with id 0 are still found.
        if (const CXTPCommandBar* dropDown = control->GetCommandBar())
            AddControls(dropDown->GetControls(), depth + 1);
    }
}

void CXTPCustomizeCategories::AddCategories(const CXTPControls* controls)
{
    AddControls(controls, 0);
}

// Collects from the categories that exist at the time of the call, so it belongs after
// AddCategories. Here the id alone decides: if a button and a check box share id 5, the one in the
// earlier category stands for both.
void CXTPCustomizeCategories::InsertAllCommandsCategory(const wchar_t* name, int index, BOOL sorted)
{
    const std::wstring all = name ? name : L"";
    std::vector<const CXTPControl*> every;
    std::set<int> seen;
    for (const std::wstring& category : m_order)
        if (category != all)
            for (const CXTPControl* control : m_controls[category])
                if (seen.insert(control->GetID()).second)
                    every.push_back(control);
    // The sort is stable, so commands with equal captions stay in category order.
    if (sorted)
        std::stable_sort(every.begin(), every.end(), [](const CXTPControl* a, const CXTPControl* b) {
            return Toolkit::Detail::PlainCaption(a->GetCaption()) < Toolkit::Detail::PlainCaption(b->GetCaption());
        });
    Insert(all, index);
    // AddOne clones once more, so this category owns its entries. The collected pointers stay good
    // meanwhile, because only the list of this category grows.
    for (const CXTPControl* control : every)
        AddOne(all, control);
}

// The menu keeps id 0 and is pushed directly instead of through AddOne, so each call adds another
// one. If this runs before InsertAllCommandsCategory, the menu is collected there too, as id 0 is
// not filtered out at that point.
void CXTPCustomizeCategories::InsertNewMenuCategory(const wchar_t* name, int index)
{
    const std::wstring category = name ? name : L"";
    Insert(category, index);
    auto* menu = new CXTPControlPopup;
    menu->SetType(xtpControlTypePopup);
    menu->SetCaption(category.c_str());
    menu->SetCategory(category.c_str());
    // The list takes over the reference from new; the destructor releases it.
    m_controls[category].push_back(menu);
}

// --- the sheet's window ------------------------------------------------------------------------

namespace Toolkit::Detail
{
HWND g_shownSheet = nullptr; // the sheet being shown, for tests

namespace
{

std::wstring Caption(const CXTPControl* control)
{
    // Commands without a caption are listed by their tooltip, so that the row is not blank when
    // there is one.
    std::wstring text = PlainCaption(control->GetCaption());
    return text.empty() ? PlainCaption(control->GetTooltip()) : text;
}

std::wstring BarName(CXTPCommandBar* bar)
{
    // An untitled bar with id 7 is listed as "Toolbar 7".
    std::wstring title = bar->GetTitle();
    return title.empty() ? L"Toolbar " + std::to_wstring(bar->GetBarID()) : title;
}

// Gives plain pointers without references, so the result must be fetched again after a bar is
// removed. Ribbons and bars that opt out of the dialog are left out.
std::vector<CXTPToolBar*> ListedBars(CXTPCommandBars& bars)
{
    std::vector<CXTPToolBar*> listed;
    for (int i = 0; i < bars.GetCount(); ++i)
        if (auto* bar = dynamic_cast<CXTPToolBar*>(bars.GetAt(i)))
            if (bar->IsCustomizeDialogPresent() && bar->GetType() != xtpBarTypeRibbon)
                listed.push_back(bar);
    return listed;
}

// The commands of the category chosen at `index` into the list (and `shown`, in the same order).
void FillCommands(const CXTPCustomizeCategories& categories, int index, wxItemContainer* list,
                  std::vector<CXTPControl*>& shown)
{
    // Both are emptied before the range check, so having no selection (-1) leaves an empty list
    // and not the previous category's commands.
    list->Clear();
    shown.clear();
    if (index < 0 || index >= categories.GetCount())
        return;
    for (CXTPControl* control : categories.GetControls(categories.GetName(index)))
    {
        shown.push_back(control);
        list->Append(Caption(control));
    }
}

// The category names, "(none)" for the empty one.
void FillCategories(const CXTPCustomizeCategories& categories, wxItemContainer* list)
{
    // Rows must stay in category order, because the selected row comes back to FillCommands as the
    // category index.
    for (int i = 0; i < categories.GetCount(); ++i)
        list->Append(categories.GetName(i).empty() ? std::wstring(L"(none)") : categories.GetName(i));
}

void RedrawAll(CXTPCommandBars& bars)
{
    for (int i = 0; i < bars.GetCount(); ++i)
        bars.OnBarChanged(bars.GetAt(i));
    // The layout is computed once, after all bars have been told.
    bars.RecalcFrameLayout();
}
} // namespace

class SheetDialog : public wxDialog
{
public:
    // Needs a sheet with command bars, which DoModal checks beforehand. The Toolbars and Commands
    // tabs are made for every sheet; of the added pages only the keyboard and options kinds get a
    // tab, and another kind is passed over. The members are ready before the body runs, so the
    // page builders can use m_bars and m_listed.
    SheetDialog(wxWindow* parent, CXTPCustomizeSheet& sheet, const std::vector<CXTPCustomizePage*>& pages)
        : wxDialog(parent, wxID_ANY, L"Customize", wxDefaultPosition, wxSize(560, 440),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_sheet(sheet), m_bars(*sheet.GetCommandBars())
    {
        auto* notebook = new wxNotebook(this, wxID_ANY);
        notebook->AddPage(ToolBarsPage(notebook), L"Toolbars");
        notebook->AddPage(CommandsPage(notebook, *sheet.GetCommandsPage()), sheet.GetCommandsPage()->GetTitle());
        for (CXTPCustomizePage* page : pages)
        {
            if (auto* keyboard = dynamic_cast<CXTPCustomizeKeyboardPage*>(page))
                notebook->AddPage(KeyboardPage(notebook, *keyboard), page->GetTitle());
            else if (dynamic_cast<CXTPCustomizeOptionsPage*>(page))
                notebook->AddPage(OptionsPage(notebook), page->GetTitle());
        }
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(notebook, 1, wxEXPAND | wxALL, 6);
        column->Add(new wxButton(this, wxID_OK, L"Close"), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 6);
        SetSizer(column);
        // Escape acts like Close: there is no cancel, as changes have already been made by then.
        SetEscapeId(wxID_OK);
    }

private:
    // Lists the bars with a check mark for the visible ones and lets the user show, hide, create,
    // rename and delete them. Row numbers of the list are used as indexes into m_listed, so the
    // two are always refilled together.
    wxWindow* ToolBarsPage(wxWindow* parent)
    {
        auto* page = new wxPanel(parent);
        auto* list = new wxCheckListBox(page, wxID_ANY);
        // The button handlers keep copies of this lambda. It captures only the dialog and the list
        // window, which live on after this function returns.
        auto fill = [this, list] {
            list->Clear();
            m_listed = ListedBars(m_bars);
            for (CXTPToolBar* bar : m_listed)
                list->Check(list->Append(BarName(bar)), bar->IsVisible() != FALSE);
        };
        fill();
        list->Bind(wxEVT_CHECKLISTBOX, [this, list](wxCommandEvent& event) {
            const int index = event.GetInt();
            if (index < 0 || static_cast<size_t>(index) >= m_listed.size())
                return;
            CXTPToolBar* bar = m_listed[static_cast<size_t>(index)];
            const bool show = list->IsChecked(static_cast<unsigned>(index));
            if (!show && !bar->IsCloseable())
            {
                // Check() sends no event, so putting the mark back does not run this handler
                // again.
                list->Check(static_cast<unsigned>(index), true); // a bar that may not be closed stays
                return;
            }
            m_bars.ShowCommandBar(bar, show);
        });
        auto* create = new wxButton(page, wxID_ANY, L"&New...");
        auto* rename = new wxButton(page, wxID_ANY, L"&Rename...");
        auto* remove = new wxButton(page, wxID_ANY, L"&Delete");
        create->Bind(wxEVT_BUTTON, [this, fill](wxCommandEvent&) {
            wxTextEntryDialog ask(this, L"Toolbar name:", L"New Toolbar", L"Custom");
            if (ask.ShowModal() != wxID_OK || ask.GetValue().empty())
                return;
            // Takes the first free id from 0xE100 upwards: if 0xE100 and 0xE101 are in use, the
            // new bar gets 0xE102.
            UINT id = 0xE100;
            while (m_bars.GetToolBar(id))
                ++id;
            CXTPCommandBar* bar = m_bars.Add(ask.GetValue().wc_str(), xtpBarPositionTop);
            bar->SetBarID(id);
            m_bars.RecalcFrameLayout();
            // The new bar appears in the list only after this refill, which also brings m_listed
            // up to date.
            fill();
        });
        rename->Bind(wxEVT_BUTTON, [this, list, fill](wxCommandEvent&) {
            const int index = list->GetSelection();
            if (index < 0 || static_cast<size_t>(index) >= m_listed.size())
                return;
            CXTPToolBar* bar = m_listed[static_cast<size_t>(index)];
            // The field starts with the real title, not the listed name, so an untitled bar shows
            // an empty field here. Cancelling or leaving it empty keeps the old title.
            wxTextEntryDialog ask(this, L"Toolbar name:", L"Rename Toolbar", bar->GetTitle());
            if (ask.ShowModal() == wxID_OK && !ask.GetValue().empty())
                bar->SetTitle(ask.GetValue().wc_str());
            fill();
        });
        remove->Bind(wxEVT_BUTTON, [this, list, fill](wxCommandEvent&) {
            const int index = list->GetSelection();
            if (index < 0 || static_cast<size_t>(index) >= m_listed.size())
                return;
            CXTPToolBar* bar = m_listed[static_cast<size_t>(index)];
            // The menu bar and bars that are not the user's to change stay.
            if (bar->GetType() == xtpBarTypeMenuBar || !bar->IsCustomizable())
                return;
            m_bars.Remove(bar);
            m_bars.RecalcFrameLayout();
            // m_listed still names the removed bar until this refill, so nothing may use the old
            // entry in between.
            fill();
        });
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        buttons->Add(create, 0, wxEXPAND | wxBOTTOM, 4);
        buttons->Add(rename, 0, wxEXPAND | wxBOTTOM, 4);
        buttons->Add(remove, 0, wxEXPAND);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(list, 1, wxEXPAND | wxALL, 6);
        row->Add(buttons, 0, wxALL, 6);
        page->SetSizer(row);
        return page;
    }

    // Shows the commands of the chosen category and adds a copy of the selected one to the chosen
    // bar. The category object is captured by reference and read again at each selection.
    wxWindow* CommandsPage(wxWindow* parent, CXTPCustomizeCommandsPage& commands)
    {
        auto* page = new wxPanel(parent);
        CXTPCustomizeCategories& categories = commands.GetCategories();
        auto* names = new wxListBox(page, wxID_ANY);
        FillCategories(categories, names);
        auto* list = new wxListBox(page, wxID_ANY);
        auto* description = new wxStaticText(page, wxID_ANY, L"");
        auto* target = new wxChoice(page, wxID_ANY);
        // Runs parallel to the rows of the choice box. It is filtered by IsCustomizable and not by
        // IsCustomizeDialogPresent, so it can differ from the list on the Toolbars page.
        std::vector<CXTPToolBar*> targets;
        for (int i = 0; i < m_bars.GetCount(); ++i)
            if (auto* bar = dynamic_cast<CXTPToolBar*>(m_bars.GetAt(i)); bar && bar->IsCustomizable() &&
                                                                           bar->GetType() != xtpBarTypeRibbon)
            {
                targets.push_back(bar);
                target->Append(BarName(bar));
            }
        if (!targets.empty())
            target->SetSelection(0);
        auto* add = new wxButton(page, wxID_ANY, L"&Add to toolbar");
        // Shared by several handlers that run after this function has returned: selecting a
        // category rewrites it, and the others read the selected command from it.
        auto shown = std::make_shared<std::vector<CXTPControl*>>();
        names->Bind(wxEVT_LISTBOX, [&categories, names, list, shown](wxCommandEvent&) {
            FillCommands(categories, names->GetSelection(), list, *shown);
        });
        list->Bind(wxEVT_LISTBOX, [list, description, shown](wxCommandEvent&) {
            const int index = list->GetSelection();
            description->SetLabel(index >= 0 ? (*shown)[static_cast<size_t>(index)]->GetDescription() : L"");
        });
        add->Bind(wxEVT_BUTTON, [this, list, target, targets, shown](wxCommandEvent&) {
            const int index = list->GetSelection();
            const int bar = target->GetSelection();
            // Without a selection wxWidgets gives -1, so nothing happens until both a command and
            // a bar are chosen.
            if (index < 0 || bar < 0)
                return;
            CXTPControl* command = (*shown)[static_cast<size_t>(index)];
            // The bar gets a clone and the category keeps its own control, so the same command can
            // be added again.
            CXTPControl* added = targets[static_cast<size_t>(bar)]->GetControls()->AddClone(command);
            // A new menu gets an empty drop-down of its own.
            if (auto* popup = dynamic_cast<CXTPControlPopup*>(added); popup && !popup->GetCommandBar())
            {
                CXTPPopupBar* menu = CXTPPopupBar::CreatePopupBar(&m_bars);
                popup->SetCommandBar(menu);
                // SetCommandBar took a reference of its own, so the one from creation is given
                // back.
                menu->InternalRelease();
            }
            m_bars.RecalcFrameLayout();
        });
        if (categories.GetCount() > 0)
        {
            // Selecting by code sends no event, so the handler is called by hand to fill the
            // command list for the first category.
            names->SetSelection(0);
            wxCommandEvent select(wxEVT_LISTBOX, names->GetId());
            names->GetEventHandler()->ProcessEvent(select);
        }
        auto* lists = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(page, wxID_ANY, L"Categories:"), 0, wxBOTTOM, 2);
        left->Add(names, 1, wxEXPAND);
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(page, wxID_ANY, L"Commands:"), 0, wxBOTTOM, 2);
        right->Add(list, 1, wxEXPAND);
        lists->Add(left, 1, wxEXPAND | wxRIGHT, 6);
        lists->Add(right, 2, wxEXPAND);
        auto* bottom = new wxBoxSizer(wxHORIZONTAL);
        bottom->Add(target, 1, wxRIGHT, 6);
        bottom->Add(add, 0);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(lists, 1, wxEXPAND | wxALL, 6);
        column->Add(description, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
        column->Add(bottom, 0, wxEXPAND | wxALL, 6);
        page->SetSizer(column);
        return page;
    }

    // Shows the keys of the selected command and changes them in the shortcut manager's default
    // table. A key press is held in pending until Assign gives it to the command.
    wxWindow* KeyboardPage(wxWindow* parent, CXTPCustomizeKeyboardPage& keyboard)
    {
        auto* page = new wxPanel(parent);
        CXTPCustomizeCategories& categories = keyboard.GetCategories();
        CXTPShortcutManager* shortcuts = m_bars.GetShortcutManager();
        auto* names = new wxChoice(page, wxID_ANY);
        FillCategories(categories, names);
        auto* list = new wxListBox(page, wxID_ANY);
        auto* keys = new wxListBox(page, wxID_ANY);
        auto* entry = new wxTextCtrl(page, wxID_ANY, L"", wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
        auto* assign = new wxButton(page, wxID_ANY, L"&Assign");
        auto* remove = new wxButton(page, wxID_ANY, L"&Remove");
        auto* reset = new wxButton(page, wxID_ANY, L"Reset &All");
        auto shown = std::make_shared<std::vector<CXTPControl*>>();
        // Starts zeroed, and a key of 0 means that no key press is waiting to be assigned.
        auto pending = std::make_shared<ACCEL>();
        auto showKeys = [shortcuts, list, keys, shown] {
            // Cleared before the selection is checked, so changing the category also removes the
            // previous command's keys.
            keys->Clear();
            const int index = list->GetSelection();
            if (index < 0)
                return;
            for (const std::wstring& text : shortcuts->FindShortcuts((*shown)[static_cast<size_t>(index)]->GetID()))
                keys->Append(text);
        };
        // FillCommands clears the command selection, so showKeys leaves the key list empty until a
        // command is picked.
        names->Bind(wxEVT_CHOICE, [&categories, names, list, shown, showKeys](wxCommandEvent&) {
            FillCommands(categories, names->GetSelection(), list, *shown);
            showKeys();
        });
        list->Bind(wxEVT_LISTBOX, [showKeys](wxCommandEvent&) { showKeys(); });
        entry->Bind(wxEVT_KEY_DOWN, [entry, pending](wxKeyEvent& event) {
            const WORD key = static_cast<WORD>(event.GetRawKeyCode());
            // A modifier pressed alone is not a shortcut yet; the handler waits for the key that
            // goes with it.
            if (key == VK_CONTROL || key == VK_SHIFT || key == VK_MENU || key == 0)
                return;
            ACCEL accel{};
            // FVIRTKEY marks the key as a virtual key code instead of a character. Ctrl+Shift+S
            // gives 0x01 | 0x08 | 0x04 = 0x0D with key 0x53.
            accel.fVirt = FVIRTKEY | (event.ControlDown() ? FCONTROL : 0) | (event.AltDown() ? FALT : 0) |
                          (event.ShiftDown() ? FSHIFT : 0);
            accel.key = key;
            const std::wstring text = CXTPShortcutManager::FormatShortcut(accel);
            // A key that has no text form is ignored, and an earlier pending key stays in place.
            if (text.empty())
                return;
            *pending = accel;
            entry->ChangeValue(text);
        });
        entry->Bind(wxEVT_CHAR, [](wxKeyEvent&) {}); // the key is shown by name, not typed
        assign->Bind(wxEVT_BUTTON, [this, shortcuts, list, entry, pending, shown, showKeys](wxCommandEvent&) {
            const int index = list->GetSelection();
            if (index < 0 || pending->key == 0)
                return;
            ACCEL accel = *pending;
            accel.cmd = static_cast<WORD>((*shown)[static_cast<size_t>(index)]->GetID());
            // A key belongs to one command.
            shortcuts->GetDefaultAccelerator()->RemoveKey(accel.fVirt, accel.key);
            // Added only after the removal, since RemoveKey goes by modifiers and key and would
            // take out the new entry as well.
            shortcuts->GetDefaultAccelerator()->Add(accel);
            *pending = ACCEL{};
            // With pending emptied too, another click on Assign does nothing until a new key is
            // pressed.
            entry->ChangeValue(L"");
            showKeys();
            RedrawAll(m_bars);
        });
        remove->Bind(wxEVT_BUTTON, [this, shortcuts, keys, showKeys](wxCommandEvent&) {
            const int index = keys->GetSelection();
            ACCEL accel{};
            // A row holds only the key's text, so it is parsed back into modifiers and key.
            // FindShortcuts and ParseShortcut must therefore agree on the format; text that does
            // not parse removes nothing.
            if (index < 0 || !CXTPShortcutManager::ParseShortcut(keys->GetString(static_cast<unsigned>(index)).wc_str(), accel))
                return;
            shortcuts->GetDefaultAccelerator()->RemoveKey(accel.fVirt, accel.key);
            showKeys();
            RedrawAll(m_bars);
        });
        reset->Bind(wxEVT_BUTTON, [this, shortcuts, showKeys](wxCommandEvent&) {
            shortcuts->Reset();
            showKeys();
            RedrawAll(m_bars);
        });
        if (categories.GetCount() > 0)
        {
            names->SetSelection(0);
            // As on the commands page, the event is raised by hand because SetSelection sends
            // none.
            wxCommandEvent select(wxEVT_CHOICE, names->GetId());
            names->GetEventHandler()->ProcessEvent(select);
        }
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(page, wxID_ANY, L"Category:"), 0, wxLEFT | wxTOP, 6);
        column->Add(names, 0, wxEXPAND | wxALL, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(page, wxID_ANY, L"Commands:"), 0, wxBOTTOM, 2);
        left->Add(list, 1, wxEXPAND);
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(page, wxID_ANY, L"Current keys:"), 0, wxBOTTOM, 2);
        right->Add(keys, 1, wxEXPAND | wxBOTTOM, 6);
        right->Add(new wxStaticText(page, wxID_ANY, L"Press new shortcut key:"), 0, wxBOTTOM, 2);
        right->Add(entry, 0, wxEXPAND | wxBOTTOM, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(assign, 0, wxRIGHT, 4);
        buttons->Add(remove, 0, wxRIGHT, 4);
        buttons->Add(reset, 0);
        right->Add(buttons, 0);
        row->Add(left, 1, wxEXPAND | wxRIGHT, 6);
        row->Add(right, 1, wxEXPAND);
        column->Add(row, 1, wxEXPAND | wxALL, 6);
        page->SetSizer(column);
        return page;
    }

    // Binds each control straight to a field of the command bars' options, so a click changes the
    // live setting. The options object must stay at the same address while the dialog is open.
    wxWindow* OptionsPage(wxWindow* parent)
    {
        auto* page = new wxPanel(parent);
        CXTPCommandBarsOptions* options = m_bars.GetCommandBarsOptions();
        auto* column = new wxBoxSizer(wxVERTICAL);
        const struct
        {
            const wchar_t* text;
            BOOL* option;
        } switches[] = {
            {L"Always show full menus", &options->bAlwaysShowFullMenus},
            {L"Show full menus after a short delay", &options->bShowFullAfterDelay},
            {L"Large icons", &options->bLargeIcons},
            {L"Show ScreenTips on toolbars", &options->bToolBarScreenTips},
            {L"Show shortcut keys in ScreenTips", &options->bToolBarAccelTips},
            {L"Show text below icons", &options->bShowTextBelowIcons},
            {L"Show the expand button always", &options->bShowExpandButtonAlways},
        };
        for (const auto& item : switches)
        {
            auto* check = new wxCheckBox(page, wxID_ANY, item.text);
            check->SetValue(*item.option != FALSE);
            // The handler needs its own copy of the pointer, because the table of switches is gone
            // once this function returns.
            BOOL* option = item.option;
            check->Bind(wxEVT_CHECKBOX, [this, option, check](wxCommandEvent&) {
                *option = check->GetValue() ? TRUE : FALSE;
                RedrawAll(m_bars);
            });
            column->Add(check, 0, wxALL, 4);
        }
        auto* animation = new wxChoice(page, wxID_ANY);
        // The selected row number is stored as animationType, so reordering these names would
        // change what a stored value means.
        for (const wchar_t* name : {L"System default", L"Random", L"Unfold", L"Slide", L"Fade", L"None"})
            animation->Append(name);
        // An out-of-range value only affects the row shown: 9 selects "None" and -1 selects
        // "System default", and the option itself stays as it is until the user chooses. Unlike
        // the switches, a choice here does not redraw the bars.
        animation->SetSelection(std::clamp(options->animationType, 0, 5));
        animation->Bind(wxEVT_CHOICE, [options, animation](wxCommandEvent&) { options->animationType = animation->GetSelection(); });
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(page, wxID_ANY, L"Menu animations:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        row->Add(animation, 0);
        column->Add(row, 0, wxALL, 4);
        page->SetSizer(column);
        return page;
    }

    CXTPCustomizeSheet& m_sheet;
    CXTPCommandBars& m_bars;
    std::vector<CXTPToolBar*> m_listed;
};
} // namespace Toolkit::Detail

CXTPCustomizeSheet::CXTPCustomizeSheet(CXTPCommandBars* commandBars) : m_commandBars(commandBars) {}

CXTPCustomizeSheet::~CXTPCustomizeSheet() = default;

void CXTPCustomizeSheet::AddPage(CXTPCustomizePage* page)
{
    // The sheet keeps only the pointer and never deletes the page, so the caller must keep it
    // alive until DoModal returns. Null and repeated pages are ignored.
    if (page && std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end())
        m_pages.push_back(page);
}

// IDCANCEL means that the dialog was not shown at all. After showing it the result is IDOK however
// it was closed, and says nothing about whether anything was changed.
INT_PTR CXTPCustomizeSheet::DoModal()
{
    if (!m_commandBars || !m_commandBars->IsCustomizationEnabled())
        return IDCANCEL;
    HWND site = m_commandBars->GetSite();
    wxWindow* parent = nullptr;
    // If the site has no permanent window object, the dialog is shown without a parent.
    if (auto* frame = site ? AppFrame::Wnd::FromHandlePermanent(site) : nullptr)
        parent = AppFrame::WxWindowOf(*frame);
    Toolkit::Detail::SheetDialog dialog(parent, *this, m_pages);
    // Set before ShowModal, which blocks until the dialog closes, so that code running in its
    // message loop can find the window.
    Toolkit::Detail::g_shownSheet = static_cast<HWND>(dialog.GetHWND());
    dialog.ShowModal();
    // Cleared after the modal loop, so the handle is not handed out once the dialog is destroyed.
    Toolkit::Detail::g_shownSheet = nullptr;
    return IDOK;
}

HWND CXTPCustomizeSheet::GetShownWindow() noexcept
{
    return Toolkit::Detail::g_shownSheet;
}

void CXTPCustomizeSheet::CloseShown() noexcept
{
    // Ends the modal loop with the same result as the Close button. A handle that does not belong
    // to a wxDialog is ignored.
    if (auto* dialog = dynamic_cast<wxDialog*>(wxFindWinFromHandle(Toolkit::Detail::g_shownSheet)))
        dialog->EndModal(wxID_OK);
}
