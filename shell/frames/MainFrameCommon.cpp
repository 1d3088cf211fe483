/*
 * Carries the main window's behaviour for an SDI and an MDI base frame, as a template instantiated
 * for both at the end. Creation builds the status bar, command bars, theme, tab client and panes
 * in that order and then selects the default layout. Commands and their updates go to the modules
 * through the built-ins' events, and pane notifications are answered from the active layout's
 * descriptors. OnClose asks for consent and hands over to ShutDown, which takes the parts down
 * before the window. The global GUI settings, m_paneManager and m_propertyGridView are the state
 * these paths share.
 */
#include "frames/MainFrameCommon.h"

#include "AppSettings.h"
#include "app/Application.h"
#include "programfiles/ProgramFiles.h"
#include "builtins/BuiltIns.h"
#include "builtins/CmdUI.h"
#include "building/CommandBarsOptions.h"
#include "building/LayoutBars.h"
#include "bus/Framework.h"
#include "bus/WorkerThread.h"
#include "cmdline/ShellOptions.h"
#include "layouts/LayoutSelection.h"
#include "panes/DockingPaneOptions.h"
#include "modules/ModuleManager.h"
#include "propertygrid/PropertyGridView.h"
#include "splash/SplashWindow.h"
#include "strings/StringTable.h"

#include "appframe/CmdUI.h"
#include "appframe/Ids.h"
#include "appframe/Ole.h"
#include "appframe/WinApp.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "frames/DockingPaneWindowSelect.h"
#include "building/SwitchButton.h"
#include "toolkit/CommandBars.h"
#include "toolkit/CustomizeSheet.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"
#include "toolkit/SkinManager.h"

#include <shlwapi.h>

#include <memory>
#include <utility>
#include <vector>

namespace Harbor_Base
{
namespace
{
constexpr DWORD kStatusBarStyle = 0x56008200; // child, visible, clipping, bottom-aligned, top border
constexpr UINT kStretchNoBorders = 0x08000100;
// Stands for "no colour set" in the status bar settings. An RGB colour has a zero high byte, so
// none can equal it.
constexpr COLORREF kKeepColour = 0xFFFFFFFFu;
constexpr DWORD kCaptionAndFrame = WS_CAPTION | WS_THICKFRAME;

bool LayoutOptionGiven()
{
    return Shared::Utils::GlobalOptions().HasLetter(Shared::Utils::Option::Layout);
}

std::shared_ptr<std::wstring> StringOf(const wchar_t* name)
{
    return HB_StringTable::Instance().GetString(name);
}

// The folder of the program's file combined with the settings' ThemesDir, with a trailing
// backslash; empty when it does not fit.
std::wstring ThemesFolder()
{
    wchar_t path[MAX_PATH];
    const std::wstring program = Shared::Utils::ProgramFolder();
    // A fully qualified ThemesDir replaces the program folder, as PathCombineW then ignores its
    // first part. The trailing backslash lets ApplyTheme append a file name directly.
    if (program.empty() || !PathCombineW(path, program.c_str(), HB_GlobalAppSettings::Instance().ThemesDir.c_str()) ||
        !PathAddBackslashW(path))
        return {};
    return path;
}
} // namespace

// The grid view goes before the manager whose pane may show it. After a regular ShutDown both
// calls find null pointers and do nothing.
template <class Frame>
HB_MainFrameCommon<Frame>::~HB_MainFrameCommon()
{
    DeletePropertyGridView();
    ForgetPaneManager();
}

template <class Frame>
HB_GUISettings& HB_MainFrameCommon<Frame>::Gui()
{
    return HB_GlobalAppSettings::Instance().GUIParams;
}

// Null as long as the bar has no window, for instance when the settings hide it, so callers must
// check.
template <class Frame>
CXTPStatusBar* HB_MainFrameCommon<Frame>::GetStatusBar()
{
    return m_statusBar.GetSafeHwnd() ? &m_statusBar : nullptr;
}

// --- creation --------------------------------------------------------------------------------

template <class Frame>
BOOL HB_MainFrameCommon<Frame>::PreCreateMainWindow(CREATESTRUCTW& cs, DWORD styleMask)
{
    HB_GUISettings& gui = Gui();
    const HB_WindowClassSettings& cls = gui.MainFrameClass;
    WNDCLASSW wc{};
    wc.style = cls.Style;
    wc.lpfnWndProc = AppFrame::FrameworkWindowProc();
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = cls.Icon.largeIcon;
    wc.hCursor = cls.Cursor.cursor;
    wc.hbrBackground = cls.Brush.brush;
    wc.lpszClassName = cls.name.c_str();
    RegisterClassW(&wc); // a class registered before stays; the result is not needed

    // lpszClass and lpszName point into the settings' strings, which must stay unchanged until the
    // window has been created. styleMask can only take bits away from the configured style, never
    // add one.
    cs.lpszClass = cls.name.c_str();
    cs.style = gui.Style & styleMask;
    cs.dwExStyle = gui.ExStyle;
    cs.x = gui.Left;
    cs.y = gui.Top;
    cs.cx = gui.Width;
    cs.cy = gui.Height;
    cs.lpszName = gui.MainWindowCaption.c_str();
    return Frame::PreCreateWindow(cs);
}

// Returns -1 at the first part that cannot be built, which makes the creation of the window fail.
// The order matters: the options are applied to command bars that must exist by then, and the
// layout is selected last because it is given both the bars and the pane manager.
template <class Frame>
int HB_MainFrameCommon<Frame>::CreateMainWindow(LPCREATESTRUCTW cs)
{
    HB_GUISettings& gui = Gui();
    AppFrame::OleInit();
    if (Frame::OnCreate(cs) == -1)
        return -1;

    if (gui.StatusBar.visible)
    {
        // If the string is missing, m_idleText stays as it was; while it is empty,
        // OnSetMessageString leaves the idle message to the base class.
        if (const auto idle = StringOf(L"System.GUI.StatusBar.Idle"))
            m_idleText = *idle;
        if (!m_statusBar.Create(this->m_hWnd, kStatusBarStyle, AppFrame::kStatusBarId))
            return -1;
        CreateStatusBar();
    }

    if (!this->InitCommandBars() || !GetCommandBars())
        return -1;
    ApplyTheme();
    ApplyCommandBarsOptions(gui.ThemeOptions.CommandBars, *GetCommandBars()->GetCommandBarsOptions());
    CreateTabClient();
    if (gui.UseDockingPanes && !CreatePaneManager())
        return -1;

    CXTPPaintManager* paint = XTPPaintManager();
    const XTP_COMMANDBARS_ICONSINFO& icons = gui.ThemeOptions.IconInfo;
    *paint->GetIconsInfo() = icons;

    SelectDefaultLayout(m_paneManager, GetCommandBars(), LayoutOptionGiven());
    // UsesFrameTheme looks at the current menu bar, so it is asked only once the layout has been
    // selected.
    if (UsesFrameTheme())
        EnableFrameTheme(true);
    return 0;
}

// The unique_ptr deletes the manager if it cannot be installed, and m_paneManager is then left
// unchanged. After release() the frame owns it, and ForgetPaneManager deletes it.
template <class Frame>
bool HB_MainFrameCommon<Frame>::CreatePaneManager()
{
    auto manager = std::make_unique<CXTPDockingPaneManager>();
    if (!manager->InstallDockingPanes(this, TRUE))
        return false;
    manager->SetWindowSelectClass(&DockingPaneWindowSelect::Create);
    ApplyDockingPaneOptions(Gui().ThemeOptions.DockingPanes, *manager);
    m_paneManager = manager.release();
    return true;
}

template <class Frame>
void HB_MainFrameCommon<Frame>::CreateStatusBar()
{
    bool first = true;
    for (const HB_StatusBarPaneSettings& pane : Gui().StatusBar.panes)
    {
        CXTPStatusBarPane* added = m_statusBar.AddIndicator(static_cast<UINT>(pane.type), -1);
        if (added)
        {
            if (pane.foreground != kKeepColour)
                added->SetTextColor(pane.foreground);
            if (pane.background != kKeepColour)
                added->SetBackgroundColor(pane.background);
            if (first && IsSdi())
                added->SetStyle(kStretchNoBorders);
        }
        // Cleared even when no pane was added, so the stretching style of an SDI frame can go to
        // the first configured pane only and never moves on to the second.
        first = false;
    }
    m_statusBar.EnableMarkup(TRUE);
}

template <class Frame>
void HB_MainFrameCommon<Frame>::ApplyTheme()
{
    const HB_CommandBarsOptions& options = Gui().ThemeOptions.CommandBars;
    const int theme = static_cast<int>(options.theme);
    std::wstring skin;
    if (options.theme == XTPPaintTheme::Office2007 || options.theme == XTPPaintTheme::Ribbon)
        skin = DefaultThemeFilePath(ThemesFolder());
    else if (options.theme == XTPPaintTheme::Custom)
        skin = ThemesFolder() + options.ThemeFile;
    XTPSkinManager()->LoadSkin(skin.c_str(), options.ThemeIniFile.c_str());
    CXTPPaintManager::SetTheme(theme);
}

// True only for the Office2007 and Ribbon themes, and then only if the menu bar is not a ribbon;
// missing command bars or a missing menu bar count as "not a ribbon". The answer can change with
// the layout, so callers ask anew rather than keep it.
template <class Frame>
bool HB_MainFrameCommon<Frame>::UsesFrameTheme()
{
    const XTPPaintTheme theme = Gui().ThemeOptions.CommandBars.theme;
    if (theme != XTPPaintTheme::Office2007 && theme != XTPPaintTheme::Ribbon)
        return false;
    CXTPCommandBars* bars = GetCommandBars();
    const CXTPCommandBar* menu = bars ? bars->GetMenuBar() : nullptr;
    return !menu || menu->GetType() != xtpBarTypeRibbon;
}

// --- commands --------------------------------------------------------------------------------

template <class Frame>
void HB_MainFrameCommon<Frame>::FireCommand(UINT id)
{
    HB_BuiltIns* builtIns = BuiltIns();
    IHBEvent* event = builtIns ? builtIns->CommandEvent() : nullptr;
    if (!event)
        return;
    Harbor::Command_Param param{id};
    event->Fire(&param, 0);
}

// Wraps the framework's update object so that a module can answer through the event, and learns
// from Handled() whether one did. With no event to fire, the control is disabled as well. TRUE is
// returned in either case, so the request counts as dealt with.
template <class Frame>
BOOL HB_MainFrameCommon<Frame>::UpdateThroughEvent(UINT id, void* extra)
{
    auto* state = static_cast<AppFrame::CmdUI*>(extra);
    Harbor::StdLib::CmdUI cmdUI(state);
    HB_BuiltIns* builtIns = BuiltIns();
    if (IHBEvent* event = builtIns ? builtIns->UpdateEvent() : nullptr)
    {
        Harbor::UpdateCmdUI_Param param{id, &cmdUI};
        event->Fire(&param, 0);
    }
    // An update that no module answered shows its control disabled.
    if (!cmdUI.Handled() && state)
        state->Enable(FALSE);
    return TRUE;
}

// Sorts update requests by id and by the control they come from. An id of 0x8000 or above goes to
// UpdateOwnCommand; below that, a request without a command-bar control goes to the base class, a
// pane-switch button answers for itself, a control with a command bar of its own goes to the base
// class, and the rest ask the modules. So a plain button with id 0x7FFF is updated through the
// event, one with id 0x8000 is not.
template <class Frame>
BOOL HB_MainFrameCommon<Frame>::OnCmdMsg(UINT id, int code, void* extra)
{
    if (code == AppFrame::kCommand)
    {
        // The event fires before the normal routing and does not replace it: the base class still
        // sees the command, and its result is the one returned.
        FireCommand(id);
        return Frame::OnCmdMsg(id, code, extra);
    }
    if (code == AppFrame::kUpdateCommandUI && id >= 0x8000 && extra)
        return UpdateOwnCommand(id, *static_cast<AppFrame::CmdUI*>(extra));
    if (code != AppFrame::kUpdateCommandUI || !extra)
        return Frame::OnCmdMsg(id, code, extra);
    CXTPControl* control = CXTPControl::FromUI(static_cast<AppFrame::CmdUI*>(extra));
    if (!control)
        return Frame::OnCmdMsg(id, code, extra);
    // A pane-switch button's own update decides, in both frames: its check mark follows its
    // pane, and a button without toggle mode is not disabled for want of a handler.
    if (auto* button = dynamic_cast<HB_SwitchButton*>(control))
        return button->UpdateCmdUI(*static_cast<AppFrame::CmdUI*>(extra));
    if (control->GetCommandBar())
        return Frame::OnCmdMsg(id, code, extra); // popups
    return UpdateThroughEvent(id, extra);
}

// The normal routing has the first say. AnySetterCalled() also catches a handler that changed the
// state although the routing returned FALSE; without that check the built-ins could enable what
// the handler had just disabled. FALSE means that neither side knows the command.
template <class Frame>
BOOL HB_MainFrameCommon<Frame>::UpdateOwnCommand(UINT id, AppFrame::CmdUI& state)
{
    if (Frame::OnCmdMsg(id, AppFrame::kUpdateCommandUI, &state) || state.AnySetterCalled())
        return TRUE;
    // The built-ins run their commands from the command event and have no updates: a command
    // they carry out is available, as a command handler in the routing chain would make it.
    HB_BuiltIns* builtIns = BuiltIns();
    if (!builtIns || !builtIns->HandlesCommand(id))
        return FALSE;
    state.Enable(TRUE);
    return TRUE;
}

template <class Frame>
BOOL HB_MainFrameCommon<Frame>::OnOwnCmdMsg(UINT id, int code, void* extra)
{
    if (id != XTP_ID_CUSTOMIZE)
        return Frame::OnOwnCmdMsg(id, code, extra);
    if (code == AppFrame::kCommand)
    {
        OnCustomize();
        return TRUE;
    }
    if (code == AppFrame::kUpdateCommandUI && extra)
    {
        CXTPCommandBars* bars = GetCommandBars();
        // The entry is greyed when there are no command bars or when customization is switched
        // off.
        static_cast<AppFrame::CmdUI*>(extra)->Enable(bars && bars->IsCustomizationEnabled());
        return TRUE;
    }
    return Frame::OnOwnCmdMsg(id, code, extra);
}

template <class Frame>
void HB_MainFrameCommon<Frame>::OnCustomize()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    // The sheet and its two added pages live on the stack, which works because DoModal returns
    // only when the dialog is over. The pages are declared after the sheet and so are destroyed
    // before it. The commands page belongs to the sheet and is only fetched.
    CXTPCustomizeSheet sheet(bars);
    CXTPCustomizeKeyboardPage keyboard(&sheet);
    sheet.AddPage(&keyboard);
    CXTPCustomizeOptionsPage options(&sheet);
    sheet.AddPage(&options);
    CXTPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
    for (int i = 0; i < bars->GetCount(); ++i)
    {
        CXTPCommandBar* bar = bars->GetAt(i);
        keyboard.AddCategories(bar->GetControls());
        commands->AddCategories(bar->GetControls());
    }
    commands->InsertAllCommandsCategory(XTPResourceString(XTP_IDS_ALL_COMMANDS).c_str(), -1, TRUE);
    commands->InsertNewMenuCategory(XTPResourceString(XTP_IDS_NEW_MENU).c_str());
    sheet.DoModal();
}

// Replaces the idle text only when the message carries no text of its own and a configured one
// exists. As the base class is bypassed then, its bookkeeping is done here: the last and tracked
// ids are set, and the previous id is returned.
template <class Frame>
LRESULT HB_MainFrameCommon<Frame>::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    if (!lParam && wParam == AppFrame::kIdleMessageId && !m_idleText.empty())
    {
        const UINT previous = this->m_nIDLastMessage;
        this->m_bNoPopMessage = FALSE;
        this->SetMessageText(m_idleText.c_str());
        this->m_nIDLastMessage = AppFrame::kIdleMessageId;
        this->m_nIDTracking = AppFrame::kIdleMessageId;
        return previous;
    }
    return Frame::OnSetMessageString(wParam, lParam);
}

template <class Frame>
LRESULT HB_MainFrameCommon<Frame>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The framework sees each message first. What it takes goes no further, and its result is
    // returned as the window's own.
    if (HB_Framework::HandleMarshalledCall(message, wParam, lParam, result))
        return result;
    if (message == XTP_WM_DOCKINGPANE_NOTIFY)
        return OnDockingPaneNotify(wParam, reinterpret_cast<CXTPDockingPane*>(lParam));
    return Frame::WindowProc(message, wParam, lParam);
}

// --- docking panes ---------------------------------------------------------------------------

template <class Frame>
LRESULT HB_MainFrameCommon<Frame>::OnDockingPaneNotify(WPARAM code, CXTPDockingPane* pane)
{
    // Two cases get past these checks: a pane without a window that needs one, and a pane with a
    // window that is closing. The others are answered with 1, which lets them go on.
    if (!pane || (code != XTP_DPN_NEEDWINDOW && code != XTP_DPN_CLOSING))
        return 1;
    // A pane that has a window asks for none; one without closes without asking.
    if ((code == XTP_DPN_NEEDWINDOW) == (pane->GetChild() != nullptr))
        return 1;
    HB_AppLayout* layout = Gui().ActiveLayout;
    if (!layout)
        return 0;
    // The descriptors of the pane's id that hold this very pane (a copy: answers may change them).
    std::vector<HB_DockingPane_Descriptor*> descriptors;
    const auto [first, last] = layout->PanesById.equal_range(pane->GetID());
    for (auto it = first; it != last; ++it)
        if (it->second && it->second->pane == pane)
            descriptors.push_back(it->second);
    HB_Application* app = HB_Application::Instance();
    for (HB_DockingPane_Descriptor* descriptor : descriptors)
    {
        if (code == XTP_DPN_NEEDWINDOW)
        {
            // The property grid is the shell's own pane, so the frame builds its view here; for
            // other panes the modules are asked through the event and are given the descriptor to
            // fill.
            if (descriptor->id == HB_PROPERTY_GRID_PANE_ID)
            {
                CreatePropertyGridView(*pane);
                continue;
            }
            HB_BuiltIns* builtIns = BuiltIns();
            if (IHBEvent* event = builtIns ? builtIns->DockingPaneCreateEvent() : nullptr)
            {
                Harbor::DockingPaneCreate_Param param{descriptor->id, descriptor};
                event->Fire(&param, 0);
            }
            continue;
        }
        if (descriptor->id == HB_PROPERTY_GRID_PANE_ID)
        {
            if (const HWND window = pane->GetChild())
            {
                // The pane lets go of the window before it is destroyed, so that it does not keep
                // a dead handle. If the window is the current grid view's, the view object must be
                // deleted with it; any other window is destroyed directly.
                pane->Detach();
                if (m_propertyGridView && m_propertyGridView->GetSafeHwnd() == window)
                    DeletePropertyGridView();
                else
                    ::DestroyWindow(window);
            }
            continue;
        }
        // While the application closes, panes go without asking their views.
        if (!(app && app->IsClosing()) && !descriptor->CanClose())
            return XTP_DPN_REFUSE;
        // Reached only after consent or while the application closes: the descriptor then drops
        // its window.
        descriptor->SetWindow(nullptr);
    }
    return 1;
}

template <class Frame>
void HB_MainFrameCommon<Frame>::CreatePropertyGridView(CXTPDockingPane& pane)
{
    if (pane.GetChild())
        return; // a second descriptor of the same pane
    // One view at a time holds the grid's services: one left from a pane that went with its
    // layout makes room first.
    DeletePropertyGridView();
    const auto theme = static_cast<std::uint32_t>(Gui().ThemeOptions.DockingPanes.theme);
    // The unique_ptr keeps the view until it is attached. If Make returns null, the pane stays
    // without a window and m_propertyGridView stays null, since the earlier view was deleted
    // above.
    std::unique_ptr<HB_PropertyGrid_View> view =
        HB_PropertyGrid_View::Make(pane.GetParentFrame(), HB_PROPERTY_GRID_PANE_ID, theme);
    if (!view)
        return;
    pane.Attach(view->GetSafeHwnd());
    m_propertyGridView = view.release();
}

// The member is cleared before the view is deleted, so code that runs during the deletion finds
// null, and a second call deletes nothing.
template <class Frame>
void HB_MainFrameCommon<Frame>::DeletePropertyGridView() noexcept
{
    delete std::exchange(m_propertyGridView, nullptr);
}

// --- layouts and full screen -----------------------------------------------------------------

template <class Frame>
bool HB_MainFrameCommon<Frame>::SwitchLayout(std::uint32_t layoutId, std::uint32_t* previousLayoutId)
{
    // Drawing is locked during the switch and unlocked only if the lock was obtained. The frame
    // theme is taken off for the old layout and put on for the new one, each after its own check:
    // going from a ribbon layout to one with a plain menu, the first check says no and the second
    // yes.
    const BOOL locked = this->LockWindowUpdate();
    if (UsesFrameTheme())
        EnableFrameTheme(false);
    const int result = SelectLayoutById(layoutId, m_paneManager, GetCommandBars(), LayoutOptionGiven(), previousLayoutId);
    // A grid view whose pane went with the old layout lets go of its rows.
    if (m_propertyGridView && !m_propertyGridView->GetSafeHwnd())
        DeletePropertyGridView();
    if (UsesFrameTheme())
        EnableFrameTheme(true);
    if (locked)
        this->UnlockWindowUpdate();
    return result != 0;
}

// Brings the window in line with the active layout's fullscreen flag, and may be called again
// without a change of state: m_savedRectValid tells whether a normal rectangle is waiting to be
// restored.
template <class Frame>
void HB_MainFrameCommon<Frame>::ApplyFullScreen()
{
    const HB_AppLayout* layout = Gui().ActiveLayout;
    if (!layout)
        return;
    const HWND window = this->m_hWnd;
    if (layout->fullscreen)
    {
        // Only entering full screen saves the rectangle: a second application keeps the
        // user's one.
        if (!m_savedRectValid)
        {
            GetWindowRect(window, &m_savedRect);
            m_savedRectValid = 1;
        }
        this->ModifyStyle(kCaptionAndFrame, 0);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const int bx = GetSystemMetrics(SM_CXBORDER);
        const int by = GetSystemMetrics(SM_CYBORDER);
        const RECT& area = monitor.rcMonitor;
        // rcMonitor covers the whole screen, taskbar included. The window reaches one border width
        // beyond it on each side: with a border of 1, a 1920 x 1080 monitor at 0,0 gives position
        // -1,-1 and size 1922 x 1082.
        SetWindowPos(window, nullptr, area.left - bx, area.top - by, area.right - area.left + 2 * bx,
                     area.bottom - area.top + 2 * by, SWP_NOZORDER | SWP_FRAMECHANGED);
        m_statusBar.ShowWindow(SW_SHOW);
        if (UsesFrameTheme())
            EnableFrameTheme(false);
    }
    else
    {
        if (UsesFrameTheme())
            EnableFrameTheme(true);
        // The caption and sizing frame come back before the saved rectangle, which was measured
        // with them.
        this->ModifyStyle(0, kCaptionAndFrame, SWP_FRAMECHANGED);
        // Only leaving full screen restores, and forgets, the saved rectangle.
        if (m_savedRectValid)
        {
            SetWindowPos(window, nullptr, m_savedRect.left, m_savedRect.top, m_savedRect.right - m_savedRect.left,
                         m_savedRect.bottom - m_savedRect.top, SWP_NOZORDER | SWP_FRAMECHANGED);
            m_savedRectValid = 0;
        }
        m_statusBar.ShowWindow(SW_SHOW);
    }
    this->RecalcLayout();
}

// Goes through all bars without stopping at the first match, because the same control id can stand
// on several. A value of what other than 1 or 2 changes nothing, yet the result is still true if a
// control was found.
template <class Frame>
bool HB_MainFrameCommon<Frame>::SetControlParams(const Harbor::SetControlParams_Param& params)
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return false;
    bool matched = false;
    for (int i = 0; i < bars->GetCount(); ++i)
    {
        CXTPCommandBar* bar = bars->GetAt(i);
        CXTPControl* control = bar ? bar->GetControls()->FindControl(static_cast<int>(params.controlId)) : nullptr;
        if (!control)
            continue;
        matched = true;
        if (params.what == 1)
            control->SetCaption(params.caption);
        else if (params.what == 2)
            control->SetIconId(static_cast<int>(params.iconId));
    }
    return matched;
}

// --- shut-down -------------------------------------------------------------------------------

template <class Frame>
void HB_MainFrameCommon<Frame>::DestroyPaneManager() noexcept
{
    CXTPDockingPaneManager* manager = m_paneManager;
    if (!manager)
        return;
    // The descriptors must still know their panes while CloseAll runs: OnDockingPaneNotify finds
    // them by pane pointer to release their windows. That is why ForgetPaneManager comes last.
    manager->EnableKeyboardNavigate(0);
    // Each open pane is closed as the user would; the closing flag lets its window go unasked.
    manager->CloseAll();
    // The grid's rows hold the modules' properties: they go before the modules do.
    DeletePropertyGridView();
    ForgetPaneManager();
}

template <class Frame>
void HB_MainFrameCommon<Frame>::ForgetPaneManager() noexcept
{
    // Nothing reaches the manager once it is going: not the services, not the descriptors (whose
    // modules may still call SetWindow while they shut down).
    CXTPDockingPaneManager* manager = std::exchange(m_paneManager, nullptr);
    if (!manager)
        return;
    // This must come before the delete, since the test reads each pane's manager through the pane.
    // Panes that belong to another manager are left alone.
    if (HB_AppLayout* layout = Gui().ActiveLayout)
        for (HB_DockingPane_Descriptor* pane : layout->DockingPanes)
            if (pane && pane->pane && pane->pane->GetDockingPaneManager() == manager)
                pane->ForgetPane();
    delete manager;
}

// m_closing turns away a second close request that arrives while CanQuitNow is still asking. The
// application's closing flag is set before the question and, like m_closing, taken back on a
// refusal, so that the user can try again later. Document frames and panes read that flag to close
// without asking.
template <class Frame>
void HB_MainFrameCommon<Frame>::OnClose()
{
    if (m_closing)
        return;
    m_closing = true;
    HB_Application* app = HB_Application::Instance();
    if (app)
        app->SetClosing(true);
    if (HB_BuiltIns* builtIns = BuiltIns())
    {
        if (builtIns->CanQuitNow() != HB_OK)
        {
            if (app)
                app->SetClosing(false);
            m_closing = false;
            return;
        }
    }
    ShutDown();
}

template <class Frame>
void HB_MainFrameCommon<Frame>::ShutDown()
{
    HB_GUISettings& gui = Gui();
    HB_Application* app = HB_Application::Instance();
    // The state is saved first, while the bars and panes it describes still exist.
    if (gui.ActiveLayout)
        PersistLayoutState(*gui.ActiveLayout, GetCommandBars(), m_paneManager, false);
    this->ShowWindow(SW_HIDE);
    CloseAllDocuments();
    DestroyPaneManager();

    HB_SplashWindow* closingSplash = nullptr;
    if (!Shared::Utils::GlobalOptions().HasName(Shared::Utils::Option::NoSplash))
    {
        // Without an "App.Close" entry, or with the NoSplash option, closingSplash stays null and
        // is handed to the modules' shut-down as null.
        if (auto* settings = const_cast<HB_SplashSettings*>(FindSplash(gui.SplashScreens, L"App.Close")))
        {
            closingSplash = new HB_SplashWindow(*settings);
            closingSplash->Create(nullptr);
            if (app)
                app->SetClosingSplash(closingSplash);
        }
    }

    // The worker thread is stopped and waited for before the modules are told to shut down, so
    // that its work does not run alongside theirs.
    HB_Framework::Instance().SetClosing();
    WorkerThread& worker = WorkerThread::Instance();
    worker.Stop();
    worker.WaitPumping();
    ModuleManager::Instance().NotifyModulesShutdown(closingSplash);

    // This has to happen before the bars are removed, because UsesFrameTheme judges by the menu
    // bar.
    if (UsesFrameTheme())
        EnableFrameTheme(false);
    // The active layout's descriptors let go of what they built while the kit still stands.
    if (gui.ActiveLayout)
        DestroyLayoutBars(*gui.ActiveLayout);
    if (CXTPCommandBars* bars = GetCommandBars())
    {
        bars->RemoveAll();
        bars->GetImageManager()->RemoveAll();
    }
    // The shared image, paint and skin managers are emptied only after the bars that draw with
    // them.
    XTPImageManager()->RemoveAll();
    XTPPaintManager();
    CXTPPaintManager::Done();
    XTPSkinManager()->RemoveAll();

    // The window goes, and with it this object: nothing of it is touched afterwards.
    Frame::OnClose();
    // Uses no member, as the frame may be deleted by now.
    AppFrame::OleUninit();
}

// The member definitions are in this .cpp, so these lines produce the code for both frames; a
// further base class would need its own line here.
template class HB_MainFrameCommon<CXTPFrameWnd>;
template class HB_MainFrameCommon<CXTPMDIFrameWnd>;
} // namespace Harbor_Base
