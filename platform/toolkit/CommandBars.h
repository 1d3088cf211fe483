#pragma once
// The command bars of one frame: the bars in order, docked in the frame's four dock bars or
// floating, the command actions, the options, the keyboard shortcuts, the image and paint
// managers they draw with, popup-menu tracking, customisation, the stored bar state and the
// frame theme switch.
#include "toolkit/CommandBar.h"
#include "toolkit/CommandBarsOptions.h"
#include "toolkit/ControlAction.h"
#include "toolkit/ShortcutManager.h"
#include "toolkit/ToolBar.h"

#include "appframe/ControlBar.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// The command the bars' "Customize..." items send to their site; the frame shows the sheet.
inline constexpr UINT XTP_ID_CUSTOMIZE = 0x88B9;

class CXTPImageManager;
class CXTPPaintManager;
class CXTPCommandBarsFrameHook;

namespace Toolkit::Detail
{
class BarsWindows;
struct StoredPlacement;
} // namespace Toolkit::Detail

class CXTPCommandBars : public AppFrame::CommandUpdateSource
{
public:
    CXTPCommandBars();
    virtual ~CXTPCommandBars();
    CXTPCommandBars(const CXTPCommandBars&) = delete;
    CXTPCommandBars& operator=(const CXTPCommandBars&) = delete;

    // The frame that carries the bars: it receives the bars' commands and, when it is a
    // framework frame, asks the bars for their command updates at idle time and places their
    // dock bars in its layout. Bars show in windows only on a framework (wx) frame.
    void SetSite(HWND frame);
    HWND GetSite() const noexcept { return m_site; }

    // The idle update of every control of the visible bars (the frame calls it): each control
    // with an id gets a record (CXTPControl::FromUI finds the control) routed through the target;
    // controls with xtpFlagManualUpdate get none. Then the bar windows show the new states.
    void UpdateCommands(AppFrame::FrameWnd& target, BOOL disableIfNoHandler) override;

    // Bars, in order. Add takes over the caller's reference and appends the bar (a tool bar not
    // yet placed is docked at its position, in a new row).
    int GetCount() const noexcept { return static_cast<int>(m_bars.size()); }
    CXTPCommandBar* GetAt(int index) const noexcept;
    CXTPCommandBar* Add(CXTPCommandBar* bar);
    // A new bar of the class (null: CXTPToolBar) with the title, placed at the position: docked
    // in a new row of that edge, floating, or nowhere (Popup, ListBox, None).
    CXTPCommandBar* Add(const wchar_t* name, XTPBarPosition position, const CXTPBarClass* barClass = nullptr);
    void Remove(CXTPCommandBar* bar);
    void RemoveAll();
    // The first bar that is a menu bar or a ribbon bar, or null.
    CXTPCommandBar* GetMenuBar() const noexcept;
    // The first tool bar (tool bar, menu bar or ribbon) with the id, or null.
    CXTPToolBar* GetToolBar(UINT id) const noexcept;

    // Over every bar in order, hidden bars too unless visibleOnly (see CXTPControls::FindControl).
    CXTPControl* FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept;

    // Docking. The dock bar of an edge (Top, Bottom, Left, Right; null for others). DockCommandBar
    // puts the bar into the dock bar where the rectangle (screen coordinates) falls (see
    // CXTPDockBar::DockBarAt); a bar whose place came from a stored state keeps it.
    CXTPDockBar* GetDockBar(XTPBarPosition position) const noexcept;
    BOOL DockCommandBar(CXTPToolBar* bar, LPCRECT rect, CXTPDockBar* dockBar);
    BOOL DockCommandBar(CXTPToolBar* bar, XTPBarPosition position);
    // Floats the bar at the rectangle (screen coordinates; a width wraps its controls at it).
    BOOL FloatCommandBar(CXTPToolBar* bar, const RECT& rect);
    // Lays the site's bars out now: the site frame's RecalcLayout when it has one, else the dock
    // bars in the site's client area (or a 1024 by 768 area without a site).
    void RecalcFrameLayout();
    // Shows or hides a bar and lays the frame out again.
    void ShowCommandBar(CXTPCommandBar* bar, BOOL show);

    // The switch that lets the user customise the bars (the customise sheet, Alt+drag, the bars'
    // context menu entry).
    void EnableCustomization(BOOL on) noexcept { m_customization = on ? TRUE : FALSE; }
    BOOL IsCustomizationEnabled() const noexcept { return m_customization; }

    // Never null.
    CXTPControlActions* GetActions() noexcept { return &m_actions; }
    CXTPCommandBarsOptions* GetCommandBarsOptions() noexcept { return &m_options; }
    CXTPShortcutManager* GetShortcutManager() noexcept { return &m_shortcuts; }

    // The bars' own managers when set (owned), else the process-wide ones.
    CXTPImageManager* GetImageManager() const noexcept;
    void SetImageManager(CXTPImageManager* manager);
    CXTPPaintManager* GetPaintManager() const noexcept;
    void SetPaintManager(CXTPPaintManager* manager);

    // The profile (AppFrame::WinApp's, under the section) keeps the options, and the bar state:
    // every tool bar with its place, visibility and controls. Loading answers TRUE when a stored
    // state was found and read. A bar state loads the stored bars themselves (their controls made
    // again by class name) while customisation is on; with it off only the stored places and
    // visibility are taken, by bar id, by the bars built afterwards. silent: no message on
    // failure (the kit shows none either way).
    BOOL SaveOptions(const wchar_t* section);
    BOOL LoadOptions(const wchar_t* section);
    BOOL SaveBarState(const wchar_t* section, BOOL silent = FALSE);
    BOOL LoadBarState(const wchar_t* section, BOOL silent = FALSE);

    // Shows a popup menu at the screen point and runs it to the end. The items take the enabled
    // and checked state of their commands' actions and their pictures (popup icon width) from
    // the image manager; with fly-by status on, the owner shows the description of the item's
    // action while it is selected (message 0x362 with the text). The chosen command goes as
    // WM_COMMAND to the owner (null: the site), after the menu has closed; with TPM_RETURNCMD it
    // is only answered. Answers the command, or 0 when nothing was chosen.
    UINT TrackPopupMenu(HMENU popup, UINT flags, int x, int y, HWND owner = nullptr);
    // Shows a popup bar at the screen point (a menu, or a small tool bar in tool-bar mode); the
    // chosen control runs (CXTPControl::OnExecute). Answers the chosen control's id or 0.
    UINT TrackPopupBar(CXTPCommandBar* popup, int x, int y, UINT flags = 0);

    // The themed frame around the site.
    void EnableFrameTheme(BOOL enable);
    BOOL IsFrameThemeEnabled() const noexcept;

    // For the kit's windows: the current placement data and window side.
    Toolkit::Detail::BarsWindows* GetWindows() const noexcept { return m_windows.get(); }
    // The bar has changed in a way its window must show.
    void OnBarChanged(CXTPCommandBar* bar) noexcept;

private:
    void PlaceNewBar(CXTPToolBar* bar, XTPBarPosition position);
    void Unplace(CXTPToolBar* bar) noexcept;
    void ApplyStoredPlacements();
    void LayoutWithoutFrame();

    HWND m_site = nullptr;
    AppFrame::FrameWnd* m_siteFrame = nullptr; // the site's frame object while registered with it
    std::vector<CXTPCommandBar*> m_bars;       // one reference each
    std::unique_ptr<CXTPDockBar> m_dockBars[4];
    CXTPControlActions m_actions;
    CXTPCommandBarsOptions m_options;
    CXTPShortcutManager m_shortcuts;
    BOOL m_customization = TRUE;
    std::unique_ptr<CXTPImageManager> m_imageManager;
    std::unique_ptr<CXTPPaintManager> m_paintManager;
    std::unique_ptr<CXTPCommandBarsFrameHook> m_frameHook;
    std::unique_ptr<Toolkit::Detail::BarsWindows> m_windows;
    // Places and visibility of bars read from a stored state with customisation off, by bar id,
    // until bars with those ids are laid out; and the bars that took one.
    std::map<UINT, std::unique_ptr<Toolkit::Detail::StoredPlacement>> m_storedPlacements;
    std::set<const CXTPCommandBar*> m_placedFromState;
};
