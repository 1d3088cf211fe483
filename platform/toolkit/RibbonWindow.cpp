// A ribbon bar over wx's ribbon: a page per tab, a panel per group (with its option button),
// buttons in button bars, boxes as windows of their own, and the ribbon's own controls in a row
// above.
#include "toolkit/BarWindows.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"
#include "toolkit/RibbonBar.h"

#include "toolkit/AlphaBitmap.h"

#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Toolkit::Detail
{
// Makes a wx bitmap of the requested width from a manager's icon. A missing manager, a missing
// icon or unreadable pixels all end in the same blank picture, so callers get a bitmap either way.
wxBitmap PictureBitmap(const CXTPImageManager* images, int id, int size, bool enabled)
{
    const CXTPImageManagerIcon* icon = images ? images->GetImage(static_cast<UINT>(id), size) : nullptr;
    Pixels pixels;
    // Disabled: the faded picture that the tool bars and menus show too.
    if (!icon || !ReadPixels(enabled ? icon->GetAlphaBitmap(xtpImageNormal) : icon->GetFadedBitmap(), pixels))
    {
        // A transparent picture of the size: buttons without one still line up.
        wxImage blank(size, size);
        blank.InitAlpha();
        std::fill_n(blank.GetAlpha(), size * size, 0);
        return wxBitmap(blank);
    }
    // Scaled to the wanted width with the proportions kept: a 32 by 16 picture at size 16 becomes
    // 16 by 8. The lower bound of 1 prevents a division by zero for a picture without width.
    if (pixels.width != size)
        pixels = Scale(pixels, size, size * pixels.height / std::max(1, pixels.width));
    wxImage image(pixels.width, pixels.height);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (size_t i = 0; i < pixels.data.size(); ++i)
    {
        // Premultiplied in the manager; wx takes straight alpha.
        const std::uint32_t p = pixels.data[i];
        const unsigned a = p >> 24;
        // Divides the alpha out again: a colour value of 64 at alpha 128 becomes 64 * 255 / 128 =
        // 127. The limit of 255 catches values larger than their alpha, and alpha 0 gives 0
        // instead of a division by zero.
        auto straight = [a](unsigned c) { return a ? static_cast<unsigned char>(std::min(255u, c * 255 / a)) : 0; };
        rgb[3 * i] = straight((p >> 16) & 0xFF);
        rgb[3 * i + 1] = straight((p >> 8) & 0xFF);
        rgb[3 * i + 2] = straight(p & 0xFF);
        alpha[i] = static_cast<unsigned char>(a);
    }
    return wxBitmap(image);
}

namespace
{
wxColour Colour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// These types become windows of their own in a panel; every other visible control in a group
// becomes a button.
bool IsBox(const CXTPControl& control)
{
    return control.GetType() == xtpControlTypeComboBox || control.GetType() == xtpControlTypeEdit;
}
} // namespace

RibbonWindow::RibbonWindow(BarsWindowsImpl& owner, CXTPRibbonBar& ribbon, wxWindow* parent)
    : m_owner(owner), m_ribbon(&ribbon)
{
    // Keeps the ribbon alive as long as this window refers to it; the destructor gives the
    // reference back.
    m_ribbon->InternalAddRef();
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN, L"ribbon");
    Bind(wxEVT_SIZE, &RibbonWindow::OnSize, this);
}

RibbonWindow::~RibbonWindow()
{
    // One release for each reference that Build took when it filled m_items.
    for (Item& item : m_items)
        item.control->InternalRelease();
    m_ribbon->InternalRelease();
}

// The wx controls are rebuilt only when the ribbon's revision has changed. Enabled and checked
// states and the current tab are brought up to date on every call, so they need no rebuild.
void RibbonWindow::Update()
{
    if (m_builtRevision != m_ribbon->GetRevision())
        Build();
    if (m_quickAccess)
        m_quickAccess->Update();
    ShowStates();
}

// Replaces the whole wx ribbon with one made from the current model. First the old items and
// window are given up, then pages, panels and buttons are created, then the events are bound, and
// at the end the result is realized and laid out.
void RibbonWindow::Build()
{
    // Noted at the start, so that a WantedHeight call arriving during the build does not start
    // another one, and a change made meanwhile is still noticed by the next Update.
    m_builtRevision = m_ribbon->GetRevision();
    for (Item& item : m_items)
        item.control->InternalRelease();
    m_items.clear();
    m_panelGroups.clear();
    if (m_wxRibbon)
        m_owner.DestroyLater(m_wxRibbon);
    m_wxRibbon = nullptr;

    // The ribbon's own controls (outside the groups) stand in a row above the tabs.
    bool ownControls = false;
    // Hidden controls do not count, so a ribbon whose own controls are all hidden gets no row.
    for (int i = 0; i < m_ribbon->GetControls()->GetCount(); ++i)
        if (!m_ribbon->GetControls()->GetAt(i)->GetRibbonGroup() && m_ribbon->GetControls()->GetAt(i)->IsVisible())
            ownControls = true;
    // The row is created when first needed and kept across rebuilds; Update refreshes its
    // contents.
    if (ownControls && !m_quickAccess)
        m_quickAccess = new BarWindow(m_owner, *m_ribbon, this);
    else if (!ownControls && m_quickAccess)
    {
        m_owner.DestroyLater(m_quickAccess);
        m_quickAccess = nullptr;
    }

    m_wxRibbon = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS |
                                     wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS);
    const XTPBarColors& colors = XTPPaintManager()->GetBarColors();
    m_wxRibbon->GetArtProvider()->SetColourScheme(Colour(colors.ribbonPrimary), Colour(colors.ribbonSecondary),
                                                  Colour(colors.ribbonTertiary));
    CXTPCommandBars* bars = m_ribbon->GetCommandBars();
    // A ribbon without command bars uses the global image manager and icon sizes of 32 and 16.
    const CXTPImageManager* images = bars ? bars->GetImageManager() : XTPImageManager();
    const CXTPCommandBarsOptions* options = bars ? bars->GetCommandBarsOptions() : nullptr;
    const int large = options ? options->szLargeIcons.cx : 32;
    const int small = options ? options->szIcons.cx : 16;
    // Counts on through all tabs and groups, so each button's id is unique in this ribbon.
    int nextId = 100;

    for (int t = 0; t < m_ribbon->GetTabCount(); ++t)
    {
        CXTPRibbonTab* tab = m_ribbon->GetTab(t);
        // Pages are created in the order of the tabs, so a page's index is its tab's index. The
        // page change handler and SetActivePage rely on this.
        auto* page = new wxRibbonPage(m_wxRibbon, wxID_ANY, tab->GetCaption());
        for (int g = 0; g < tab->GetGroupCount(); ++g)
        {
            CXTPRibbonGroup* group = tab->GetGroup(g);
            long style = wxRIBBON_PANEL_DEFAULT_STYLE | (group->IsOptionButtonVisible() ? wxRIBBON_PANEL_EXT_BUTTON : 0);
            auto* panel = new wxRibbonPanel(page, wxID_ANY, group->GetCaption(), wxNullBitmap, wxDefaultPosition,
                                            wxDefaultSize, style);
            m_panelGroups.push_back(group);
            // Lets the option button's handler get from the panel back to its group.
            panel->SetClientData(group);
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            wxRibbonButtonBar* buttons = nullptr;
            for (int c = 0; c < group->GetCount(); ++c)
            {
                CXTPControl* control = group->GetAt(c);
                if (!control->IsVisible())
                    continue;
                // The item list holds this reference until the next Build or the destructor.
                // Hidden controls were skipped before, so they take none.
                control->InternalAddRef();
                if (IsBox(*control))
                {
                    // Ends the current button bar, so that the buttons after a box get a new one
                    // to its right. Two buttons, a box and a button thus become a bar of two, the
                    // box and a second bar.
                    buttons = nullptr;
                    auto* column = new wxBoxSizer(wxVERTICAL);
                    wxWindow* box = nullptr;
                    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control))
                    {
                        auto* window = new wxComboBox(panel, wxID_ANY, combo->GetEditText(), wxDefaultPosition,
                                                      wxSize(combo->GetWidth(), -1), 0, nullptr,
                                                      combo->GetDropDownListStyle() ? wxCB_READONLY : wxCB_DROPDOWN);
                        // The entries are copied when the box is built; ShowStates does not
                        // refresh them.
                        for (int i = 0; i < combo->GetCount(); ++i)
                            window->Append(combo->GetItemText(i));
                        // In a group the caption is the box's hint: labels cannot stand on the
                        // panel's gradient.
                        if (!combo->GetDropDownListStyle())
                            window->SetHint(*combo->GetEditHint() ? combo->GetEditHint()
                                                                  : PlainCaption(combo->GetCaption()).c_str());
                        window->Bind(wxEVT_COMBOBOX, [this, combo, window](wxCommandEvent&) {
                            BarsWindowsImpl::HandlerScope handler(m_owner);
                            // The chosen text has to be in the control before OnExecute, so that
                            // the command finds the new value there.
                            combo->SetEditText(window->GetValue().wc_str());
                            combo->OnExecute();
                        });
                        box = window;
                    }
                    else if (auto* edit = dynamic_cast<CXTPControlEdit*>(control))
                    {
                        // Without wxTE_PROCESS_ENTER, wx would not send the wxEVT_TEXT_ENTER event
                        // that runs the command below.
                        auto* window = new wxTextCtrl(panel, wxID_ANY, edit->GetEditText(), wxDefaultPosition,
                                                      wxSize(edit->GetWidth(), -1),
                                                      wxTE_PROCESS_ENTER | (edit->GetReadOnly() ? wxTE_READONLY : 0));
                        window->SetHint(*edit->GetEditHint() ? edit->GetEditHint()
                                                             : PlainCaption(edit->GetCaption()).c_str());
                        window->Bind(wxEVT_TEXT_ENTER, [this, edit, window](wxCommandEvent&) {
                            BarsWindowsImpl::HandlerScope handler(m_owner);
                            edit->SetEditText(window->GetValue().wc_str());
                            edit->OnExecute();
                        });
                        box = window;
                    }
                    column->Add(box, 0, wxALL, 2);
                    row->Add(column, 0, wxALIGN_CENTER_VERTICAL);
                    // An item has either a button bar with an id or a window. ShowStates and the
                    // click handlers tell the two apart by whether buttons is null.
                    m_items.push_back({control, nullptr, 0, box});
                    continue;
                }
                // Created at the first button after the start or after a box, so a group of boxes
                // alone gets no empty bar.
                if (!buttons)
                {
                    buttons = new wxRibbonButtonBar(panel);
                    row->Add(buttons, 0, wxEXPAND);
                }
                // A dropdown button opens its menu wherever it is clicked; a hybrid one has a part
                // that runs the command and a part that opens the menu; a toggle button can stay
                // pressed.
                wxRibbonButtonKind kind = wxRIBBON_BUTTON_NORMAL;
                switch (control->GetType())
                {
                case xtpControlTypePopup:
                case xtpControlTypeButtonPopup:
                    kind = wxRIBBON_BUTTON_DROPDOWN;
                    break;
                case xtpControlTypeSplitButtonPopup:
                    kind = wxRIBBON_BUTTON_HYBRID;
                    break;
                case xtpControlTypeCheckBox:
                case xtpControlTypeRadioButton:
                    kind = wxRIBBON_BUTTON_TOGGLE;
                    break;
                default:
                    break;
                }
                const int id = nextId++;
                std::wstring label = PlainCaption(control->GetCaption());
                if (control->GetStyle() == xtpButtonStyleIcon)
                    label.clear();
                // wx picks between the large and the small picture by the layout it chooses, so
                // both are supplied, each also in its disabled form. The description serves as
                // help when there is no tooltip.
                buttons->AddButton(id, label, PictureBitmap(images, control->GetIconId(), large, true),
                                   PictureBitmap(images, control->GetIconId(), small, true),
                                   PictureBitmap(images, control->GetIconId(), large, false),
                                   PictureBitmap(images, control->GetIconId(), small, false), kind,
                                   *control->GetTooltip() ? control->GetTooltip() : control->GetDescription());
                m_items.push_back({control, buttons, id, nullptr});
            }
            // Button bars in a sizer would shrink to their smallest layout: they keep their best
            // (large buttons) there; a group of buttons only lets its panel size the bar itself.
            bool boxes = false;
            // m_items also holds the boxes of earlier panels, so the parent window decides which
            // belong to this one.
            for (const Item& item : m_items)
                if (!item.buttons && item.window && item.window->GetParent() == panel)
                    boxes = true;
            if (boxes)
            {
                for (wxWindowList::compatibility_iterator node = panel->GetChildren().GetFirst(); node; node = node->GetNext())
                    if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(node->GetData()))
                    {
                        // Realize works out the possible layouts, so it has to come before the
                        // best size is asked for.
                        bar->Realize();
                        bar->SetMinSize(bar->GetBestSize());
                    }
                // The panel takes over the sizer. In the other case the sizer is deleted, which
                // leaves the button bars alone: they are children of the panel.
                panel->SetSizer(row);
            }
            else
                delete row;
        }
    }

    // Button events travel up from the bars to the ribbon, so one handler serves all of them. It
    // is bound to the ribbon window itself and disappears with it at a rebuild.
    m_wxRibbon->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [this](wxRibbonButtonBarEvent& event) {
        BarsWindowsImpl::HandlerScope handler(m_owner);
        for (const Item& item : m_items)
            if (item.buttons == event.GetBar() && item.id == event.GetId())
            {
                CXTPControl* control = item.control;
                // The command may change the ribbon and cause a rebuild that releases m_items. The
                // extra reference keeps the control alive until OnExecute has returned, and the
                // loop is left at once because its list may be a different one by then.
                control->InternalAddRef();
                control->OnExecute();
                control->InternalRelease();
                return;
            }
    });
    m_wxRibbon->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent& event) {
        BarsWindowsImpl::HandlerScope handler(m_owner);
        for (const Item& item : m_items)
            if (item.buttons == event.GetBar() && item.id == event.GetId())
            {
                wxRect rect = item.buttons->GetItemRect(item.id);
                rect.SetPosition(item.buttons->ClientToScreen(rect.GetPosition()));
                // GetRight and GetBottom of a wxRect are the last pixels inside it, while a RECT
                // ends one beyond: x = 10 with width 20 gives 29, stored as 30.
                const RECT anchor{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
                m_owner.TrackDropDown(item.control->GetCommandBar(), anchor, true, this);
                return;
            }
    });
    m_wxRibbon->Bind(wxEVT_RIBBONPANEL_EXTBUTTON_ACTIVATED, [this](wxRibbonPanelEvent& event) {
        // The option button's command is its group's id.
        BarsWindowsImpl::HandlerScope handler(m_owner);
        auto* group = static_cast<CXTPRibbonGroup*>(event.GetPanel() ? event.GetPanel()->GetClientData() : nullptr);
        // A command id has to fit the low word of wParam, hence the upper limit. A group that was
        // never given an id has 0 and sends nothing.
        if (group && m_owner.Site() && group->GetID() > 0 && group->GetID() <= 0xFFFF)
            SendMessageW(m_owner.Site(), WM_COMMAND, MAKEWPARAM(group->GetID(), 0), 0);
    });
    m_wxRibbon->Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, [this](wxRibbonBarEvent&) {
        // The user's choice is written back to the model; otherwise ShowStates would switch back
        // to the old tab at the next update.
        m_ribbon->SetCurrentTab(m_wxRibbon->GetActivePage());
    });
    // Needed once all pages, panels and buttons are in place, since wx computes the ribbon's
    // layout here.
    m_wxRibbon->Realize();
    // A rebuild keeps the selected tab. With -1, wx's own choice of page stays.
    if (m_ribbon->GetCurrentTab() >= 0 && static_cast<size_t>(m_ribbon->GetCurrentTab()) < m_wxRibbon->GetPageCount())
        m_wxRibbon->SetActivePage(static_cast<size_t>(m_ribbon->GetCurrentTab()));
    // The new ribbon has no place yet, and this window may get no size event, so it is laid out
    // directly. The owner is asked too, because the wanted height may have changed.
    Layout(GetClientSize());
    m_owner.RequestLayout();
}

void RibbonWindow::ShowStates()
{
    if (!m_wxRibbon)
        return;
    for (const Item& item : m_items)
    {
        const bool enabled = item.control->GetEnabled() != FALSE;
        if (item.buttons)
        {
            item.buttons->EnableButton(item.id, enabled);
            const XTPControlType type = item.control->GetType();
            // The pressed look comes from the model, whatever a click has toggled in wx; any
            // checked value other than 0 shows as pressed.
            if (type == xtpControlTypeCheckBox || type == xtpControlTypeRadioButton)
                item.buttons->ToggleButton(item.id, item.control->GetChecked() != 0);
        }
        else if (item.window && item.window->IsEnabled() != enabled)
            item.window->Enable(enabled);
    }
    // Follows a SetCurrentTab call, which does not report a change to the bar. The comparison
    // avoids activating the page that already shows.
    const int current = m_ribbon->GetCurrentTab();
    if (current >= 0 && current != m_wxRibbon->GetActivePage() && static_cast<size_t>(current) < m_wxRibbon->GetPageCount())
        m_wxRibbon->SetActivePage(static_cast<size_t>(current));
}

int RibbonWindow::WantedHeight()
{
    // The height may be asked for before the next Update, so an outdated ribbon is rebuilt first.
    // The estimate serves while there is no wx ribbon to measure.
    if (m_builtRevision != m_ribbon->GetRevision())
        Build();
    int height = m_wxRibbon ? m_wxRibbon->GetBestSize().y : RibbonHeightEstimate;
    if (m_quickAccess)
        height += m_quickAccess->WantedSize(0).cy;
    return height;
}

// The row of own controls takes the height it wants at the full width, and the ribbon gets the
// rest: at 800 by 150 with a row of 26, it starts at y = 26 and is 124 high. In a window lower
// than the row its height is 0, not negative.
void RibbonWindow::Layout(const wxSize& size)
{
    int top = 0;
    if (m_quickAccess)
    {
        const SIZE wanted = m_quickAccess->WantedSize(size.x);
        m_quickAccess->SetSize(0, 0, size.x, wanted.cy);
        top = wanted.cy;
    }
    if (m_wxRibbon)
        m_wxRibbon->SetSize(0, top, size.x, std::max(0, size.y - top));
}

void RibbonWindow::OnSize(wxSizeEvent& event)
{
    Layout(event.GetSize());
    // Skipped so that wx's own handling of the size event still runs.
    event.Skip();
}
} // namespace Toolkit::Detail
