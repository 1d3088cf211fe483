// The window of one bar: drawing, hot tracking, clicks, drop-downs, the expand button, the
// gripper drag, tips, fly-by text and the embedded combo and edit boxes.
#include "toolkit/BarWindows.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/PaintManager.h"

#include <wx/combobox.h>
#include <wx/fontutil.h>
#include <wx/dcclient.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <functional>

namespace Toolkit::Detail
{
namespace
{
constexpr int DockSnap = 14; // how near an edge of the frame's client area a dragged bar docks

// Lets ShowStates remember a caption as one number instead of a copy of the text. Null counts as
// empty text.
std::size_t TextHash(const wchar_t* text)
{
    return std::hash<std::wstring>{}(text ? text : L"");
}

// Builds the wx font from the paint manager's GDI font, so that embedded boxes match the text
// painted on the bar.
wxFont KitFont()
{
    LOGFONTW face{};
    GetObjectW(XTPPaintManager()->GetRegularFont(), sizeof(face), &face);
    wxNativeFontInfo info;
    info.lf = face;
    return wxFont(info);
}

// The rectangle is mapped as two points, its corners, from client to screen coordinates.
RECT ToScreen(wxWindow* window, const RECT& rect)
{
    RECT screen = rect;
    MapWindowPoints(static_cast<HWND>(window->GetHWND()), nullptr, reinterpret_cast<POINT*>(&screen), 2);
    return screen;
}

// Decides whether a press opens a drop-down at once or waits for the release to run a command. A
// split button opens only from its arrow part, except in a menu bar, where the whole of it opens.
bool IsDropDownKind(const CXTPControl& control, const CXTPCommandBar& bar, bool arrow)
{
    const XTPControlType type = control.GetType();
    if (type == xtpControlTypePopup || type == xtpControlTypeButtonPopup)
        return true;
    if (type == xtpControlTypeSplitButtonPopup)
        return arrow || bar.GetType() == xtpBarTypeMenuBar;
    return false;
}

// DrawFocusRect inverts pixels, so drawing the same rectangle a second time removes it. Each frame
// shown must therefore be drawn once more with the very same rectangle, which m_dragFrame and
// m_dragFrameShown keep track of. Two nested rectangles give a frame two pixels thick.
void DrawDragFrame(const RECT& rect)
{
    HDC screen = GetDC(nullptr);
    RECT inner = rect;
    DrawFocusRect(screen, &inner);
    InflateRect(&inner, -1, -1);
    DrawFocusRect(screen, &inner);
    ReleaseDC(nullptr, screen);
}
} // namespace

BarWindow::BarWindow(BarsWindowsImpl& owner, CXTPCommandBar& bar, wxWindow* parent, bool inPopup)
    : m_owner(owner), m_bar(&bar), m_inPopup(inPopup)
{
    // Held until the destructor, so the bar object outlives its window even if the command bars
    // drop it first.
    m_bar->InternalAddRef();
    // OnPaint covers the whole client area, so the background isn't erased beforehand, which would
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Made hidden: a docked bar shows once its dock bar has placed it, a popup's when it pops up.
    if (!inPopup && dynamic_cast<DockWindow*>(parent))
        Hide();
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN,
           L"commandbar");
    SetFont(KitFont());
    XTPRegisterThemedWindow(static_cast<HWND>(GetHWND()));
    Bind(wxEVT_PAINT, &BarWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &BarWindow::OnSize, this);
    Bind(wxEVT_MOTION, &BarWindow::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &BarWindow::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &BarWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &BarWindow::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &BarWindow::OnLeftDouble, this);
    Bind(wxEVT_RIGHT_UP, &BarWindow::OnRightUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &BarWindow::OnCaptureLost, this);
}

// Gives back what the window took: the frame on the screen, the theme registration, and the
// references to the bar and to each boxed control. The box windows are children, which wx destroys
// with their parent.
BarWindow::~BarWindow()
{
    if (m_dragFrameShown)
        DrawDragFrame(m_dragFrame);
    XTPUnregisterThemedWindow(static_cast<HWND>(GetHWND()));
    for (Embedded& box : m_embedded)
        box.control->InternalRelease();
    m_bar->InternalRelease();
}

// Turning the bar outdates both the layout and the boxes, since MakeEmbedded gives a vertical bar
// none. The ~0u values mark them as stale until the next Geometry() and Update().
void BarWindow::SetHorizontal(bool horizontal)
{
    if (horizontal == m_horizontal)
        return;
    m_horizontal = horizontal;
    m_geometryRevision = ~0u;
    m_embeddedRevision = ~0u;
}

// Lays the bar out for a trial length without touching the cached geometry, so a caller can ask
// about sizes the window doesn't have.
SIZE BarWindow::WantedSize(int length) const
{
    return LayoutBar(*m_bar, m_horizontal, length).size;
}

// Caches the layout by the bar's revision and the window's client size; a change in either makes a
// new one. The result refers to the cache itself, so a pointer or reference into it lasts only
// until the next fresh layout.
const BarGeometry& BarWindow::Geometry()
{
    const wxSize size = GetClientSize();
    if (m_geometryRevision != m_bar->GetRevision() || size != m_geometrySize)
    {
        // The length runs along the bar: a 600 by 28 window gives 600 when horizontal, and so does
        // 28 by 600 when vertical. A popup is laid out for a fixed 400, whatever its window's
        // size. A window with no size yet still asks for at least 1.
        const int length = m_inPopup ? 400 : (m_horizontal ? size.x : size.y);
        m_geometry = LayoutBar(*m_bar, m_horizontal, std::max(length, 1));
        m_geometryRevision = m_bar->GetRevision();
        m_geometrySize = size;
    }
    return m_geometry;
}

// Brings the window in line with its bar. The boxes are remade first, if the revision has moved,
// because placing and enabling work on that list.
void BarWindow::Update()
{
    if (m_embeddedRevision != m_bar->GetRevision())
        MakeEmbedded();
    PlaceEmbedded();
    ShowStates();
    Refresh(false);
}

// Compares what the controls show now with what was shown last and does only the work needed. A
// change of enabled or checked state is just repainted; a change of visibility, picture or caption
// also asks for a new layout, as does a different number of controls. The first call only records
// and paints.
void BarWindow::ShowStates()
{
    std::vector<int> states;
    bool relayout = false;
    const CXTPControls* controls = m_bar->GetControls();
    states.reserve(static_cast<size_t>(controls->GetCount()) * 3);
    for (int i = 0; i < controls->GetCount(); ++i)
    {
        const CXTPControl* control = controls->GetAt(i);
        // Three numbers for each control: flags, icon id and caption hash. Enabled is 1, checked 2
        // and visible 4, so an enabled, visible, unchecked control gives 5. The comparison below
        // steps by three and depends on this order.
        states.push_back((control->GetEnabled() ? 1 : 0) | (control->GetChecked() ? 2 : 0) | (control->IsVisible() ? 4 : 0));
        states.push_back(control->GetIconId());
        states.push_back(static_cast<int>(TextHash(control->GetCaption())));
    }
    if (states.size() == m_shownStates.size())
    {
        for (size_t i = 0; i < states.size(); i += 3)
            if (states[i + 1] != m_shownStates[i + 1] || states[i + 2] != m_shownStates[i + 2] ||
                (states[i] & 4) != (m_shownStates[i] & 4))
                relayout = true;
        if (!relayout && states == m_shownStates)
            return;
    }
    else if (!m_shownStates.empty())
        relayout = true;
    m_shownStates = std::move(states);
    for (Embedded& box : m_embedded)
        box.window->Enable(box.control->GetEnabled() != FALSE);
    if (relayout)
    {
        // A new caption or picture may change the bar's size.
        m_geometryRevision = ~0u;
        m_owner.RequestLayout();
    }
    Refresh(false);
}

// Throws away all the combo and edit boxes and builds new ones from the controls. Each entry holds
// a reference to its control, released here or in the destructor. The new boxes have no place
// until PlaceEmbedded runs.
void BarWindow::MakeEmbedded()
{
    for (Embedded& box : m_embedded)
    {
        // A box may be made again from inside its own handler (its command changed the bar).
        m_owner.DestroyLater(box.window);
        if (box.spin)
            m_owner.DestroyLater(box.spin);
        box.control->InternalRelease();
    }
    m_embedded.clear();
    // Set before the early return, so that a vertical bar isn't taken as outdated at each
    // Update().
    m_embeddedRevision = m_bar->GetRevision();
    if (!m_horizontal)
        return;
    for (const ControlPlace& place : Geometry().controls)
    {
        CXTPControl* control = place.control;
        wxWindow* window = nullptr;
        wxWindow* spin = nullptr;
        if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control))
        {
            long style = wxTE_PROCESS_ENTER | (combo->GetDropDownListStyle() ? wxCB_READONLY : wxCB_DROPDOWN);
            auto* box = new wxComboBox(this, wxID_ANY, combo->GetEditText(), wxDefaultPosition, wxDefaultSize, 0,
                                       nullptr, style);
            for (int i = 0; i < combo->GetCount(); ++i)
                box->Append(combo->GetItemText(i));
            if (*combo->GetEditHint())
                box->SetHint(combo->GetEditHint());
            // Picking an item and pressing Enter both store the text in the control before the
            // command runs, so the command can read the new text from it.
            auto run = [this, combo, box](wxCommandEvent&) {
                combo->SetEditText(box->GetValue().wc_str());
                Execute(combo);
            };
            box->Bind(wxEVT_COMBOBOX, run);
            box->Bind(wxEVT_TEXT_ENTER, run);
            window = box;
        }
        else if (auto* edit = dynamic_cast<CXTPControlEdit*>(control))
        {
            long style = wxTE_PROCESS_ENTER | (edit->GetReadOnly() ? wxTE_READONLY : 0);
            auto* box = new wxTextCtrl(this, wxID_ANY, edit->GetEditText(), wxDefaultPosition, wxDefaultSize, style);
            if (*edit->GetEditHint())
                box->SetHint(edit->GetEditHint());
            box->Bind(wxEVT_TEXT_ENTER, [this, edit, box](wxCommandEvent&) {
                edit->SetEditText(box->GetValue().wc_str());
                Execute(edit);
            });
            if (edit->IsSpinButtonsShown())
            {
                auto* buttons = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
                // The button's own position is never read, only its up and down events; the wide
                // range keeps it from soon reaching an end, where it would stop sending them.
                buttons->SetRange(-1000000, 1000000);
                // Steps the number in the box and runs the command as if Enter had been pressed.
                // An empty box counts as 0, so one step up shows 1.
                auto step = [this, edit, box](int delta) {
                    long value = 0;
                    box->GetValue().ToLong(&value);
                    box->SetValue(wxString::Format(L"%ld", value + delta));
                    edit->SetEditText(box->GetValue().wc_str());
                    Execute(edit);
                };
                buttons->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent&) { step(1); });
                buttons->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent&) { step(-1); });
                spin = buttons;
            }
            window = box;
        }
        if (!window)
            continue;
        window->SetFont(GetFont());
        control->InternalAddRef();
        m_embedded.push_back({control, window, spin});
    }
}

// Lays each box over the right end of its control's place and leaves the rest to the painted bar.
// Boxes of controls that don't fit are hidden, or they would cover the expand button or stand
// outside the bar.
void BarWindow::PlaceEmbedded()
{
    const BarGeometry& geometry = Geometry();
    for (Embedded& box : m_embedded)
    {
        const ControlPlace* place = nullptr;
        for (const ControlPlace& p : geometry.controls)
            if (p.control == box.control)
                place = &p;
        if (!place || !place->fits)
        {
            box.window->Hide();
            if (box.spin)
                box.spin->Hide();
            continue;
        }
        int width = 0;
        if (auto* combo = dynamic_cast<CXTPControlComboBox*>(box.control))
            width = combo->GetWidth();
        else if (auto* edit = dynamic_cast<CXTPControlEdit*>(box.control))
            width = edit->GetWidth();
        const RECT& r = place->rect;
        // At least one pixel stays free above and below. In a place 24 high a box that wants 21
        // gets min(22, 21) = 21 and starts (24 - 21) / 2 = 1 below the top. A spin button takes 16
        // off the width, so a box of 100 becomes 84.
        const int height = std::min<int>(r.bottom - r.top - 2, box.window->GetBestSize().y);
        const int spinWidth = box.spin ? 16 : 0;
        box.window->SetSize(r.right - width, r.top + (r.bottom - r.top - height) / 2, width - spinWidth, height);
        box.window->Show();
        if (box.spin)
        {
            box.spin->SetSize(r.right - spinWidth, r.top + (r.bottom - r.top - height) / 2, spinWidth, height);
            box.spin->Show();
        }
    }
}

// Finds the control that is shown at a client point, or null. The arrow flag is written only when
// a control is hit, so callers set it to false beforehand. The result points into the cached
// geometry.
const ControlPlace* BarWindow::HitTest(const wxPoint& point, bool* arrow)
{
    const POINT p{point.x, point.y};
    for (const ControlPlace& place : Geometry().controls)
        if (place.fits && PtInRect(&place.rect, p))
        {
            if (arrow)
            {
                const RECT arrowRect = SplitArrowRect(place.rect, m_horizontal);
                *arrow = place.control->GetType() == xtpControlTypeSplitButtonPopup && PtInRect(&arrowRect, p);
            }
            return &place;
        }
    return nullptr;
}

// The one place where the hot state changes with the mouse. It returns early when nothing differs,
// so moving within a control causes no repaint; the tip and fly-by text follow only a change of
// control, not a move onto a split button's arrow.
void BarWindow::SetHot(const CXTPControl* control, bool arrow, bool expand)
{
    if (control == m_state.hot && arrow == m_state.hotArrow && expand == m_state.expandHot)
        return;
    const bool newControl = control != m_state.hot;
    m_state.hot = control;
    m_state.hotArrow = arrow;
    m_state.expandHot = expand;
    if (newControl)
    {
        UpdateTip(control);
        m_owner.ShowFlyBy(control);
    }
    Refresh(false);
}

// Uses the control's tip text, or its caption without mnemonic marks, and adds the shortcut in
// brackets, as in "Save (Ctrl+S)". Menu bars get no tips.
void BarWindow::UpdateTip(const CXTPControl* control)
{
    const CXTPCommandBarsOptions* options = m_owner.Bars().GetCommandBarsOptions();
    std::wstring tip;
    if (control && options->bToolBarScreenTips && m_bar->GetType() != xtpBarTypeMenuBar)
    {
        tip = *control->GetTooltip() ? control->GetTooltip() : PlainCaption(control->GetCaption());
        if (options->bToolBarAccelTips)
            if (const std::wstring keys = m_owner.Bars().GetShortcutManager()->FindShortcut(control->GetID()); !keys.empty())
                tip += L" (" + keys + L")";
    }
    // An unchanged text is not set again, so a tip already showing isn't disturbed.
    if (tip == m_tip)
        return;
    m_tip = tip;
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tip);
}

// Runs the command of a control for clicks, boxes and drop-down controls without a bar of their
// own. Null and disabled controls are ignored here, so callers needn't check.
void BarWindow::Execute(CXTPControl* control)
{
    if (!control || !control->GetEnabled())
        return;
    // The command may take the control (and this bar) away: both stay valid objects meanwhile.
    BarsWindowsImpl::HandlerScope handler(m_owner);
    control->InternalAddRef();
    m_bar->InternalAddRef();
    // Copied before the command runs, so the call at the end doesn't depend on the member still
    // being the same by then.
    std::function<void()> done = onExecuted;
    control->OnExecute();
    control->InternalRelease();
    m_bar->InternalRelease();
    if (done)
        done();
}

// Shows the control as pressed for as long as its drop-down is tracked, then clears the pressed
// and hot marks. A control without a drop-down bar simply runs its command.
void BarWindow::OpenDropDown(CXTPControl* control, const RECT& place)
{
    CXTPCommandBar* dropDown = control->GetCommandBar();
    if (!dropDown)
    {
        Execute(control);
        return;
    }
    BarsWindowsImpl::HandlerScope handler(m_owner);
    m_state.pressed = control;
    Refresh(false);
    Update();
    const RECT anchor = ToScreen(this, place);
    m_owner.TrackDropDown(dropDown, anchor, m_horizontal, this);
    m_state.pressed = nullptr;
    m_state.hot = nullptr;
    Refresh(false);
}

// Opens a drop-down without the mouse. A control that doesn't fit on the bar has no place to open
// from, so nothing happens. The loop ends right after the opening, since the geometry it walks may
// have been laid out anew.
void BarWindow::OpenForKeyboard(CXTPControl* control)
{
    for (const ControlPlace& place : Geometry().controls)
        if (place.control == control && place.fits)
        {
            OpenDropDown(control, place.rect);
            return;
        }
}

// Offers the controls that found no room on the bar. The list is gathered as control pointers
// before the menu opens, so it doesn't depend on the cached geometry while the menu is up.
void BarWindow::ShowExpandMenu()
{
    BarsWindowsImpl::HandlerScope handler(m_owner);
    std::vector<CXTPControl*> hidden;
    for (const ControlPlace& place : Geometry().controls)
        if (!place.fits)
            hidden.push_back(place.control);
    m_state.expandPressed = true;
    Refresh(false);
    Update();
    const RECT anchor = ToScreen(this, Geometry().expandButton);
    TrackExpandMenu(m_owner, hidden, anchor, static_cast<HWND>(GetHWND()));
    m_state.expandPressed = false;
    m_state.expandHot = false;
    Refresh(false);
}

// Handles each step of a gripper drag and, with drop set, its end. It finds the dock bar at the
// mouse, works out the bar's size for that orientation, and then either moves the frame or docks
// or floats the bar. The bar itself doesn't move before the drop.
void BarWindow::DragTo(const wxPoint& screen, bool drop)
{
    auto* toolBar = dynamic_cast<CXTPToolBar*>(m_bar);
    if (!toolBar)
        return;
    CXTPCommandBars& bars = m_owner.Bars();
    HWND site = m_owner.Site();
    RECT client{};
    ::GetClientRect(site, &client);
    MapWindowPoints(site, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT point{screen.x, screen.y};

    // The dock bar under the point, or the edge band of an empty one.
    CXTPDockBar* target = nullptr;
    const DWORD flags = m_bar->GetFlags();
    const struct
    {
        XTPBarPosition side;
        DWORD flag;
    } sides[] = {{xtpBarPositionTop, xtpFlagAlignTop},
                 {xtpBarPositionBottom, xtpFlagAlignBottom},
                 {xtpBarPositionLeft, xtpFlagAlignLeft},
                 {xtpBarPositionRight, xtpFlagAlignRight}};
    for (const auto& side : sides)
    {
        if (!(flags & side.flag))
            continue;
        CXTPDockBar* dock = bars.GetDockBar(side.side);
        RECT band{};
        DockWindow* window = m_owner.DockOf(dock);
        if (window && window->IsShown())
            band = ToScreen(window, {0, 0, window->GetSize().x, window->GetSize().y});
        else
        {
            // An empty dock bar has no area to hit, so its band starts as a line on the client
            // edge and gets its depth from the snap distance below.
            band = client;
            switch (side.side)
            {
            case xtpBarPositionTop:
                band.bottom = band.top;
                break;
            case xtpBarPositionBottom:
                band.top = band.bottom;
                break;
            case xtpBarPositionLeft:
                band.right = band.left;
                break;
            default:
                band.left = band.right;
                break;
            }
        }
        // With DockSnap at 14, an empty top side whose edge is at y = 100 accepts points from 86
        // to 113. The sides are tried in the order of the table, so in a corner top wins over
        // left.
        InflateRect(&band, DockSnap, DockSnap);
        if (PtInRect(&band, point))
        {
            target = dock;
            break;
        }
    }
    // Without a target the bar would float, and a floating bar is laid out horizontally.
    const bool horizontal = !target || !target->IsVerticalPosition();
    const SIZE size = LayoutBar(*m_bar, horizontal, 0).size;
    // Keeps the point where the gripper was grabbed under the mouse: grabbed at (4, 10) with the
    // mouse at (500, 300), the frame starts at (496, 290).
    RECT rect{screen.x - m_dragOffset.x, screen.y - m_dragOffset.y, 0, 0};
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    if (!target && !(flags & xtpFlagFloating))
        return; // nowhere to go: the frame stays
    // The old frame must go before a new one is drawn or the bars move; inverting pixels that have
    // changed meanwhile would leave marks.
    if (m_dragFrameShown)
        DrawDragFrame(m_dragFrame);
    m_dragFrameShown = false;
    if (!drop)
    {
        m_dragFrame = rect;
        DrawDragFrame(m_dragFrame);
        m_dragFrameShown = true;
        return;
    }
    BarsWindowsImpl::HandlerScope handler(m_owner);
    if (target)
        bars.DockCommandBar(toolBar, &rect, target);
    else
        bars.FloatCommandBar(toolBar, {rect.left, rect.top, 0, 0});
    bars.RecalcFrameLayout();
}

void BarWindow::OnPaint(wxPaintEvent&)
{
    // Created before the early return too: on Windows it validates the area, without which paint
    // messages would keep coming.
    wxPaintDC paint(this);
    HDC target = static_cast<HDC>(paint.GetHDC());
    RECT client{};
    ::GetClientRect(static_cast<HWND>(GetHWND()), &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    const CXTPCommandBarsOptions* options = m_owner.Bars().GetCommandBarsOptions();
    BOOL cues = TRUE;
    if (options->GetShowKeyboardCues() == 2)
        SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    // Setting 0 always underlines the mnemonics, 2 follows the system's keyboard cues setting, and
    // other values hide them. If the system query fails, cues keeps TRUE.
    m_state.showMnemonics = options->GetShowKeyboardCues() == 0 || (options->GetShowKeyboardCues() == 2 && cues);
    // The bar is drawn into a memory bitmap and copied over in one go, so no half-drawn bar is
    // seen.
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ previous = SelectObject(buffer, bitmap);
    PaintBar(buffer, client, *m_bar, Geometry(), m_state);
    BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while selected into a device context, so the earlier one is put
    // back first.
    SelectObject(buffer, previous);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

void BarWindow::OnSize(wxSizeEvent& event)
{
    PlaceEmbedded();
    Refresh(false);
    event.Skip();
}

// During a drag the mouse only moves the frame. Otherwise the control, the arrow part and the
// expand button under it are worked out together and passed on as one state.
void BarWindow::OnMotion(wxMouseEvent& event)
{
    if (m_dragging)
    {
        DragTo(ClientToScreen(event.GetPosition()), false);
        return;
    }
    bool arrow = false;
    const ControlPlace* place = HitTest(event.GetPosition(), &arrow);
    const POINT p{event.GetX(), event.GetY()};
    const bool expand = PtInRect(&Geometry().expandButton, p) != FALSE;
    SetHot(place ? place->control : nullptr, arrow, expand);
}

void BarWindow::OnLeave(wxMouseEvent&)
{
    // With the mouse captured a press is still going on, so the hot control stays until the button
    // is released.
    if (!HasCapture())
        SetHot(nullptr, false, false);
}

// Tries the gripper, then the expand button, then the controls. Drop-downs open on the press; a
// plain control is only marked as pressed, and OnLeftUp decides whether it runs.
void BarWindow::OnLeftDown(wxMouseEvent& event)
{
    const POINT p{event.GetX(), event.GetY()};
    const BarGeometry& geometry = Geometry();
    if (PtInRect(&geometry.gripper, p) && dynamic_cast<CXTPToolBar*>(m_bar))
    {
        m_dragging = true;
        m_dragOffset = event.GetPosition();
        CaptureMouse();
        return;
    }
    if (PtInRect(&geometry.expandButton, p))
    {
        ShowExpandMenu();
        return;
    }
    bool arrow = false;
    const ControlPlace* place = HitTest(event.GetPosition(), &arrow);
    if (!place || !place->control->GetEnabled())
        return;
    if (IsDropDownKind(*place->control, *m_bar, arrow))
    {
        OpenDropDown(place->control, place->rect);
        return;
    }
    m_state.pressed = place->control;
    // Captured so that the release arrives here even when it happens outside the window, or the
    // control would stay pressed.
    CaptureMouse();
    Refresh(false);
}

// Ends a drag with a drop, or completes a click. The command runs only if the button comes up over
// the control on which it went down, so sliding off cancels it.
void BarWindow::OnLeftUp(wxMouseEvent& event)
{
    if (m_dragging)
    {
        // The drag is over before the capture is released and the bar moved, so mouse events
        // caused by either aren't taken as more dragging.
        m_dragging = false;
        if (HasCapture())
            ReleaseMouse();
        DragTo(ClientToScreen(event.GetPosition()), true);
        return;
    }
    const CXTPControl* pressed = m_state.pressed;
    m_state.pressed = nullptr;
    if (HasCapture())
        ReleaseMouse();
    Refresh(false);
    const ControlPlace* place = pressed ? HitTest(event.GetPosition()) : nullptr;
    if (place && place->control == pressed)
        Execute(place->control);
}

// A double click on the gripper floats the bar at its present screen corner when the option allows
// it. Windows sends this event in place of the second press, so elsewhere it is handed to
// OnLeftDown, or every other quick click would be lost.
void BarWindow::OnLeftDouble(wxMouseEvent& event)
{
    const POINT p{event.GetX(), event.GetY()};
    auto* toolBar = dynamic_cast<CXTPToolBar*>(m_bar);
    if (!toolBar || !PtInRect(&Geometry().gripper, p) || !m_owner.Bars().GetCommandBarsOptions()->bDblClickFloat)
    {
        OnLeftDown(event);
        return;
    }
    BarsWindowsImpl::HandlerScope handler(m_owner);
    RECT rect{};
    toolBar->GetWindowRect(&rect);
    m_owner.Bars().FloatCommandBar(toolBar, {rect.left, rect.top, 0, 0});
    m_owner.Bars().RecalcFrameLayout();
}

void BarWindow::OnRightUp(wxMouseEvent& event)
{
    BarsWindowsImpl::HandlerScope handler(m_owner);
    // Bars inside popups offer no menu of bars.
    if (!m_inPopup)
        m_owner.ShowBarsMenu(ClientToScreen(event.GetPosition()), this);
}

// Another window took the mouse, so no release will come. The frame is erased and the drag or
// press dropped, with no docking and no command. wx expects a window that captures the mouse to
// handle this event.
void BarWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_dragFrameShown)
        DrawDragFrame(m_dragFrame);
    m_dragFrameShown = false;
    m_dragging = false;
    m_state.pressed = nullptr;
    Refresh(false);
}

WXLRESULT BarWindow::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    return wxWindow::MSWWindowProc(message, wParam, lParam);
}
} // namespace Toolkit::Detail
