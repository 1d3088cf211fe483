// Popup bars shown as the system's menus (or, in tool-bar mode, as a small tool bar), the
// expand and context menus, and the menu bar's keyboard.
#include "toolkit/BarWindows.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlCmdUI.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PopupBar.h"

#include "appframe/FrameWnd.h"

#include <wx/popupwin.h>

#include <commctrl.h>

#include <cwctype>
#include <string>
#include <vector>

namespace Toolkit::Detail
{
namespace
{
// Build and Update both stop at this depth, so popups that lead back to each other cannot recurse
// without end.
constexpr int MaxDepth = CXTPControls::MaxDropDownDepth;

// What one menu item does when it is chosen.
struct MenuAction
{
    enum Kind
    {
        Run,       // the control's OnExecute
        ToggleBar, // show or hide a tool bar
        Activate,  // activate a document window
        TearOff,   // tear the popup off into a floating bar
        Customize, // the customise sheet
    } kind;
    // Add takes the reference and the builder's destructor gives it back; an action that has not
    // gone through Add holds a bare pointer.
    CXTPControl* control = nullptr; // one reference held while the menu lives
    CXTPCommandBar* bar = nullptr;  // one reference held (ToggleBar, TearOff)
    // Set for Activate only. Windows owns the handle, so nothing is released for it.
    HWND window = nullptr;
};

// Turns popup bars into system menus and remembers what their items do. Add stores an action for
// an item and gives the item the action's position plus one as its id; Run takes the id that
// tracking returned and carries the action out. The builder must therefore outlive both the
// tracking and the run, as its destructor destroys the menus and releases the controls and bars.
class MenuBuilder
{
public:
    MenuBuilder(CXTPCommandBars& bars, AppFrame::FrameWnd* frame) : m_bars(bars), m_frame(frame) {}
    ~MenuBuilder()
    {
        for (HMENU menu : m_menus)
            DestroyMenu(menu);
        for (MenuAction& action : m_actions)
        {
            if (action.control)
                action.control->InternalRelease();
            if (action.bar)
                action.bar->InternalRelease();
        }
    }
    MenuBuilder(const MenuBuilder&) = delete;
    MenuBuilder& operator=(const MenuBuilder&) = delete;

    // Build and AddControl call each other for nested drop-downs, with depth counting the levels
    // from 0. The menu returned belongs to the builder, so callers must not destroy it.
    HMENU Build(CXTPCommandBar& popup, int depth)
    {
        HMENU menu = CreatePopupMenu();
        m_menus.push_back(menu);
        std::wstring caption;
        UINT tearOffId = 0;
        // Only the outermost popup offers the tear-off row; a submenu that could be torn off shows
        // just its controls.
        if (auto* tearOff = dynamic_cast<CXTPPopupBar*>(&popup); depth == 0 && tearOff &&
                                                                 tearOff->IsTearOffPopup(&caption, &tearOffId, nullptr))
        {
            Add(menu, MF_STRING, L"\x2550\x2550\x2550  " + caption, MenuAction{MenuAction::TearOff, nullptr, &popup});
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
        const CXTPControls* controls = popup.GetControls();
        bool first = true;
        for (int i = 0; i < controls->GetCount(); ++i)
        {
            CXTPControl* control = controls->GetAt(i);
            if (!control->IsVisible())
                continue;
            // A group's separator is drawn only after an item that is shown. If A is hidden and B
            // begins a group, B comes first and gets no line above it.
            if (control->GetBeginGroup() && !first)
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            first = false;
            AddControl(menu, *control, depth);
        }
        // Still true when there are no controls or all are hidden. The placeholder is greyed and
        // has id 0, so it cannot be chosen.
        if (first)
            AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, L"(empty)");
        return menu;
    }

    // The items of hidden controls and the customise entry of a bar's expand button.
    HMENU BuildExpand(const std::vector<CXTPControl*>& hidden, bool customize)
    {
        HMENU menu = CreatePopupMenu();
        m_menus.push_back(menu);
        // Depth 0 here means that a hidden control's own drop-down is built at depth 1, without a
        // tear-off row.
        for (CXTPControl* control : hidden)
            AddControl(menu, *control, 0);
        if (customize)
        {
            if (!hidden.empty())
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            Add(menu, MF_STRING, L"&Customize...", MenuAction{MenuAction::Customize});
        }
        return menu;
    }

    HMENU BuildBarsList(bool customize)
    {
        HMENU menu = CreatePopupMenu();
        m_menus.push_back(menu);
        AddBarsList(menu);
        if (customize)
        {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            Add(menu, MF_STRING, L"&Customize...", MenuAction{MenuAction::Customize});
        }
        return menu;
    }

    // Ids start at 1 because tracking returns 0 when nothing was chosen. With three actions, id 3
    // gives m_actions[2], while 0 and 4 give null. The pointer holds only until the next Add,
    // which may move the vector's contents.
    const MenuAction* ActionOf(UINT id) const
    {
        return id >= 1 && id <= m_actions.size() ? &m_actions[id - 1] : nullptr;
    }

    // Runs the chosen item; answers the id it stands for.
    UINT Run(UINT id)
    {
        const MenuAction* action = ActionOf(id);
        if (!action)
            return 0;
        switch (action->kind)
        {
        case MenuAction::Run: {
            CXTPControl* control = action->control;
            // Read before OnExecute, so the answer does not depend on what the command does to the
            // control.
            const UINT command = static_cast<UINT>(control->GetID());
            control->OnExecute();
            return command;
        }
        case MenuAction::ToggleBar:
            m_bars.ShowCommandBar(action->bar, !action->bar->IsVisible());
            return 0;
        case MenuAction::Activate:
            // An MDI child's parent is the MDI client, which expects the child to activate in
            // wParam. If the window was closed meanwhile, GetParent fails and nothing is sent.
            if (HWND client = GetParent(action->window))
                SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(action->window), 0);
            return 0;
        case MenuAction::TearOff:
            TearOff(*action->bar);
            return 0;
        case MenuAction::Customize:
            // Posted, not sent: the command is handled from the message loop after this call has
            // returned, not in the middle of the run.
            if (m_bars.GetSite())
                PostMessageW(m_bars.GetSite(), WM_COMMAND, MAKEWPARAM(XTP_ID_CUSTOMIZE, 0), 0);
            return 0;
        }
        return 0;
    }

    // Must run before Build, because AddControl copies each control's text, enabled and checked
    // state into the menu and does not look again. It goes down to the same depth as Build, so
    // submenus are current too. Without a frame there is no routing and the states stay as they
    // are.
    void Update(CXTPCommandBar& popup, int depth)
    {
        // The popup's controls take their states from the command routing before it shows.
        if (!m_frame || depth > MaxDepth)
            return;
        const CXTPControls* controls = popup.GetControls();
        for (int i = 0; i < controls->GetCount(); ++i)
        {
            CXTPControl* control = controls->GetAt(i);
            if (!control->IsVisible())
                continue;
            // Left alone are controls without an id, those flagged for manual update, and those
            // with a drop-down, whose contents are updated below instead.
            if (control->GetID() != 0 && !(control->GetFlags() & xtpFlagManualUpdate) && !control->GetCommandBar())
            {
                ControlCmdUI record(*control);
                record.DoUpdate(*m_frame, m_frame->m_bAutoMenuEnable);
            }
            if (CXTPCommandBar* dropDown = control->GetCommandBar())
                Update(*dropDown, depth + 1);
        }
    }

private:
    // Takes the references before storing the action, to match the releases in the destructor. The
    // id is the count after the push, so the first item gets 1; any item that can be chosen has to
    // be added here, or Run cannot find it.
    UINT Add(HMENU menu, UINT flags, const std::wstring& text, MenuAction action)
    {
        if (action.control)
            action.control->InternalAddRef();
        if (action.bar)
            action.bar->InternalAddRef();
        m_actions.push_back(action);
        const UINT id = static_cast<UINT>(m_actions.size());
        AppendMenuW(menu, flags, id, text.c_str());
        return id;
    }

    void Picture(HMENU menu, UINT id, const CXTPControl& control)
    {
        const int width = m_bars.GetCommandBarsOptions()->szPopupIcons.cx;
        const CXTPImageManagerIcon* picture =
            m_bars.GetImageManager()->GetImage(static_cast<UINT>(control.GetIconId()), width);
        // Only a picture of exactly the popup icon width is used; with any other the item stays
        // text only.
        if (!picture || picture->GetWidth() != width)
            return;
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        item.hbmpItem = control.GetEnabled() ? picture->GetAlphaBitmap() : picture->GetFadedBitmap();
        SetMenuItemInfoW(menu, id, FALSE, &item);
    }

    // Adds what one control stands for: a list of tool bars or windows, a submenu, or a single
    // item that runs the control.
    void AddControl(HMENU menu, CXTPControl& control, int depth)
    {
        std::wstring text = control.GetCaption();
        if (text.empty())
            text = control.GetTooltip();
        const XTPControlType type = control.GetType();
        if (type == xtpControlTypeToolbars)
        {
            AddBarsList(menu);
            return;
        }
        if (type == xtpControlTypeWindowsList)
        {
            AddWindowList(menu);
            return;
        }
        UINT flags = MF_STRING;
        // A label is greyed even when enabled, since it is only text and must not be chosen.
        if (!control.GetEnabled() || type == xtpControlTypeLabel)
            flags |= MF_GRAYED;
        if (control.GetChecked())
            flags |= MF_CHECKED;
        CXTPCommandBar* dropDown = control.GetCommandBar();
        // A combo box never opens as a submenu, and at the depth limit no control does. Both fall
        // through to a plain item that runs the control.
        if (dropDown && type != xtpControlTypeComboBox && depth < MaxDepth)
        {
            HMENU sub = Build(*dropDown, depth + 1);
            // Windows opens submenus by itself, so this row gets no action; its id slot holds the
            // submenu's handle.
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            return;
        }
        // The tab character moves the shortcut into the menu's right-hand column.
        if (const std::wstring keys = m_bars.GetShortcutManager()->FindShortcut(control.GetID()); !keys.empty())
            text += L"\t" + keys;
        const UINT id = Add(menu, flags, text, MenuAction{MenuAction::Run, &control});
        // A checked radio button shows a bullet in place of the tick. Setting the type replaces it
        // whole, so MFT_STRING is given again.
        if (type == xtpControlTypeRadioButton && control.GetChecked())
        {
            MENUITEMINFOW item{};
            item.cbSize = sizeof(item);
            item.fMask = MIIM_FTYPE;
            item.fType = MFT_STRING | MFT_RADIOCHECK;
            SetMenuItemInfoW(menu, id, FALSE, &item);
        }
        Picture(menu, id, control);
    }

    void AddBarsList(HMENU menu)
    {
        for (int i = 0; i < m_bars.GetCount(); ++i)
        {
            // The cast drops bars that are not tool bars; bars kept out of the customise sheet and
            // the ribbon are skipped as well.
            auto* bar = dynamic_cast<CXTPToolBar*>(m_bars.GetAt(i));
            if (!bar || !bar->IsCustomizeDialogPresent() || bar->GetType() == xtpBarTypeRibbon)
                continue;
            // An untitled bar is listed by its id: bar 7 appears as "Toolbar 7".
            std::wstring title = bar->GetTitle();
            if (title.empty())
                title = L"Toolbar " + std::to_wstring(bar->GetBarID());
            UINT flags = MF_STRING | (bar->IsVisible() ? MF_CHECKED : 0);
            if (!bar->IsCloseable() && bar->IsVisible())
                flags |= MF_GRAYED; // a bar that may not be closed stays
            Add(menu, flags, title, MenuAction{MenuAction::ToggleBar, nullptr, bar});
        }
    }

    void AddWindowList(HMENU menu)
    {
        HWND site = m_bars.GetSite();
        HWND client = site ? FindWindowExW(site, nullptr, L"MDIClient", nullptr) : nullptr;
        if (!client)
            return;
        HWND active = reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
        int number = 1;
        // GetWindow walks from the top of the Z order down, so the numbers follow the stacking of
        // the windows and can differ the next time the menu opens.
        for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            // The owner test leaves out the title windows that belong to minimised children.
            if (!IsWindowVisible(child) || GetWindow(child, GW_OWNER))
                continue;
            wchar_t title[256] = L"";
            GetWindowTextW(child, title, 256);
            // A mnemonic is a single key, so only the first nine get one: the third reads "&3
            // Title", the tenth "10 Title".
            std::wstring text = (number < 10 ? L"&" : L"") + std::to_wstring(number) + L" " + title;
            ++number;
            MenuAction action{MenuAction::Activate};
            action.window = child;
            Add(menu, MF_STRING | (child == active ? MF_CHECKED : 0), text, action);
        }
    }

    void TearOff(CXTPCommandBar& popup)
    {
        std::wstring caption;
        UINT id = 0;
        int width = 400;
        auto* source = dynamic_cast<CXTPPopupBar*>(&popup);
        if (!source || !source->IsTearOffPopup(&caption, &id, &width))
            return;
        // A torn-off bar that is there already is shown again.
        if (CXTPToolBar* existing = m_bars.GetToolBar(id))
        {
            m_bars.ShowCommandBar(existing, TRUE);
            return;
        }
        auto* bar = static_cast<CXTPToolBar*>(m_bars.Add(caption.c_str(), xtpBarPositionNone));
        if (!bar)
            return;
        // Gives the bar the tear-off id, by which GetToolBar above finds it the next time instead
        // of making a second one.
        bar->SetBarID(id);
        // The controls are cloned, so the popup keeps its own and can still drop down.
        for (int i = 0; i < popup.GetControls()->GetCount(); ++i)
            bar->GetControls()->AddClone(popup.GetControls()->GetAt(i), -1, TRUE);
        POINT cursor{};
        GetCursorPos(&cursor);
        // The rectangle gives a corner and a width but no height: a cursor at (100, 200) and width
        // 400 make {100, 200, 500, 200}.
        m_bars.FloatCommandBar(bar, {cursor.x, cursor.y, cursor.x + width, cursor.y});
        m_bars.RecalcFrameLayout();
    }

    CXTPCommandBars& m_bars;
    AppFrame::FrameWnd* m_frame;
    std::vector<HMENU> m_menus;
    std::vector<MenuAction> m_actions;
};

// While our menu tracks, the owner window shows the selected item's description as fly-by text.
struct FlyByContext
{
    BarsWindowsImpl* owner;
    MenuBuilder* builder;
};

// Sits in front of the owner window's own procedure while TrackMenu runs; data points to the
// context on that function's stack.
LRESULT CALLBACK MenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_MENUSELECT)
    {
        auto* context = reinterpret_cast<FlyByContext*>(data);
        // For a submenu the low word is a position, not an id, and 0xFFFF reports that the menu
        // closed. Neither may be looked up as an action, so both clear the text.
        const MenuAction* action = HIWORD(wParam) & (MF_POPUP | MF_SEPARATOR) || HIWORD(wParam) == 0xFFFF
                                       ? nullptr
                                       : context->builder->ActionOf(LOWORD(wParam));
        context->owner->ShowFlyBy(action && action->kind == MenuAction::Run ? action->control : nullptr);
        return 0; // the framework's own message texts know nothing of these items
    }
    // Stopped here so that the window's own procedure does not treat this menu as one of its own.
    if (message == WM_INITMENUPOPUP || message == WM_UNINITMENUPOPUP || message == WM_ENTERMENULOOP ||
        message == WM_EXITMENULOOP)
        return 0;
    return DefSubclassProc(window, message, wParam, lParam);
}

// Shows the menu and waits until it closes. TPM_RETURNCMD makes Windows return the chosen id
// instead of sending WM_COMMAND; 0 means that nothing was chosen or the menu could not be shown.
UINT TrackMenu(BarsWindowsImpl& owner, MenuBuilder& builder, HMENU menu, int x, int y, UINT flags, HWND window,
               const RECT* exclude)
{
    FlyByContext context{&owner, &builder};
    const bool subclassed = SetWindowSubclass(window, MenuOwnerProc, 0x4842, reinterpret_cast<DWORD_PTR>(&context));
    TPMPARAMS params{};
    params.cbSize = sizeof(params);
    if (exclude)
        params.rcExclude = *exclude;
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, x, y, window,
                                                           exclude ? &params : nullptr));
    // Has to come off before returning, as the context it points to ends with this function. The
    // procedure and the id must match those of the call above.
    if (subclassed)
        RemoveWindowSubclass(window, MenuOwnerProc, 0x4842);
    owner.ShowFlyBy(nullptr);
    return chosen;
}

// A popup tool bar: the bar's controls in a small window that closes when one runs or the user
// clicks elsewhere.
class PopupToolWindow : public wxPopupTransientWindow
{
public:
    PopupToolWindow(BarsWindowsImpl& owner, CXTPCommandBar& bar, wxWindow* parent)
        : wxPopupTransientWindow(parent, wxBORDER_SIMPLE)
    {
        m_content = new BarWindow(owner, bar, this, true);
        const SIZE size = m_content->WantedSize(400);
        m_content->SetSize(0, 0, size.cx, size.cy);
        SetClientSize(size.cx, size.cy);
        // The command that ran may have destroyed this popup already; the weak reference is then
        // empty and Dismiss is not called.
        wxWeakRef<PopupToolWindow> self(this);
        m_content->onExecuted = [self] {
            if (self)
                self->Dismiss();
        };
    }

private:
    void OnDismiss() override { Destroy(); }

    BarWindow* m_content;
};

// A menu needs a window to receive its messages. The first dock window found serves, in the order
// top, bottom, left, right, and otherwise the frame's window.
wxWindow* AnyOwner(BarsWindowsImpl& owner)
{
    for (XTPBarPosition side : {xtpBarPositionTop, xtpBarPositionBottom, xtpBarPositionLeft, xtpBarPositionRight})
        if (DockWindow* dock = owner.DockOf(owner.Bars().GetDockBar(side)))
            return dock;
    return owner.FrameWindow();
}
} // namespace

UINT BarsWindowsImpl::TrackPopupBar(CXTPCommandBar* popup, int x, int y, UINT flags)
{
    (void)flags; // always a menu from the point, chosen command run
    // An empty rectangle puts left and bottom on the point itself: for (100, 200) the menu opens
    // at exactly (100, 200).
    RECT anchor{x, y, x, y};
    return popup ? TrackDropDown(popup, anchor, true, AnyOwner(*this)) : 0;
}

// Shows a popup beside its anchor and runs what the user picks. Answers the command's id, or 0
// when nothing was picked, when the item was not a control's, or for a popup tool bar, which stays
// open after this returns and runs its controls itself.
UINT BarsWindowsImpl::TrackDropDown(CXTPCommandBar* popup, const RECT& anchor, bool horizontalBar, wxWindow* owner)
{
    if (!popup || !owner)
        return 0;
    // Held for the whole tracking: a command may remove the bar that the popup drops down from.
    popup->InternalAddRef();
    auto* frame = dynamic_cast<AppFrame::FrameWnd*>(AppFrame::Wnd::FromHandlePermanent(Site()));
    auto* popupBar = dynamic_cast<CXTPPopupBar*>(popup);
    if (popupBar && popupBar->IsPopupToolBar())
    {
        auto* window = new PopupToolWindow(*this, *popup, m_frameWindow.get());
        window->Position(horizontalBar ? wxPoint(anchor.left, anchor.bottom) : wxPoint(anchor.right, anchor.top),
                         wxSize(0, 0));
        window->Popup();
        popup->InternalRelease();
        return 0;
    }
    UINT chosen = 0;
    {
        // The inner block ends the builder, with its menus and references, before the popup's own
        // reference is released.
        MenuBuilder builder(m_bars, frame);
        builder.Update(*popup, 0);
        HMENU menu = builder.Build(*popup, 0);
        HWND window = static_cast<HWND>(owner->GetHWND());
        // The menu opens below an anchor in a horizontal bar and to the right of one in a vertical
        // bar. For {10, 20, 60, 44} that is (10, 44) or (60, 20). Passing the anchor as the
        // excluded area keeps the menu from covering the button.
        const UINT item = horizontalBar
                              ? TrackMenu(*this, builder, menu, anchor.left, anchor.bottom, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL,
                                          window, &anchor)
                              : TrackMenu(*this, builder, menu, anchor.right, anchor.top, TPM_LEFTALIGN | TPM_TOPALIGN,
                                          window, &anchor);
        // Runs only after the menu has closed, while the builder still holds the chosen control or
        // bar.
        chosen = builder.Run(item);
    }
    popup->InternalRelease();
    return chosen;
}

void BarsWindowsImpl::ShowBarsMenu(const wxPoint& screen, wxWindow* owner)
{
    // No frame is needed, as this menu lists bars and has no controls to update.
    MenuBuilder builder(m_bars, nullptr);
    HMENU menu = builder.BuildBarsList(m_bars.IsCustomizationEnabled() != FALSE);
    const UINT item = TrackMenu(*this, builder, menu, screen.x, screen.y, TPM_RIGHTBUTTON,
                                static_cast<HWND>((owner ? owner : AnyOwner(*this))->GetHWND()), nullptr);
    builder.Run(item);
}

// The expand button's menu of a bar window (in BarWindow.cpp it is asked for).
UINT TrackExpandMenu(BarsWindowsImpl& owner, const std::vector<CXTPControl*>& hidden, const RECT& anchor, HWND window)
{
    auto* frame = dynamic_cast<AppFrame::FrameWnd*>(AppFrame::Wnd::FromHandlePermanent(owner.Site()));
    MenuBuilder builder(owner.Bars(), frame);
    HMENU menu = builder.BuildExpand(hidden, owner.Bars().IsCustomizationEnabled() != FALSE);
    const UINT item = TrackMenu(owner, builder, menu, anchor.left, anchor.bottom, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL,
                                window, &anchor);
    // Answers 0 for the customise entry and for tool bar or window rows; only a control's item
    // gives a command id.
    return builder.Run(item);
}

BOOL BarsWindowsImpl::PreTranslateMessage(MSG* message)
{
    // Alt and a letter opens the menu bar's popup whose caption has that mnemonic.
    if (!message || message->message != WM_SYSCHAR)
        return FALSE;
    CXTPCommandBar* menuBar = m_bars.GetMenuBar();
    if (!menuBar || menuBar->GetType() != xtpBarTypeMenuBar || !menuBar->IsVisible())
        return FALSE;
    // Both sides are compared in upper case, so Shift and Caps Lock make no difference.
    const wchar_t key = static_cast<wchar_t>(std::towupper(static_cast<wchar_t>(message->wParam)));
    auto found = m_barWindows.find(menuBar);
    BarWindow* window = found != m_barWindows.end() ? found->second.get() : nullptr;
    if (!window)
        return FALSE;
    const CXTPControls* controls = menuBar->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i)
    {
        CXTPControl* control = controls->GetAt(i);
        const wchar_t* caption = control->GetCaption();
        const wchar_t* amp = caption ? wcschr(caption, L'&') : nullptr;
        // A doubled ampersand is a literal one, so the search goes on behind the pair. In "A&&B
        // &File" it skips the first two and stops at the one before F.
        while (amp && amp[1] == L'&')
            amp = wcschr(amp + 2, L'&');
        // Hidden and disabled controls are passed over, so a later control with the same letter
        // can still open.
        if (!amp || std::towupper(amp[1]) != key || !control->IsVisible() || !control->GetEnabled())
            continue;
        // TRUE marks the message as handled; in every other case it is left to the normal
        // processing of system keys.
        window->OpenForKeyboard(control);
        return TRUE;
    }
    return FALSE;
}
} // namespace Toolkit::Detail
