#pragma once
// The command bars of one frame: the bars in order, the command actions, the options, the image
// and paint managers they draw with, popup-menu tracking and the frame theme switch.
#include "toolkit/CommandBar.h"
#include "toolkit/CommandBarsOptions.h"
#include "toolkit/ControlAction.h"

#include <memory>
#include <vector>

class CXTPImageManager;
class CXTPPaintManager;
class CXTPCommandBarsFrameHook;

class CXTPCommandBars
{
public:
    CXTPCommandBars();
    virtual ~CXTPCommandBars();
    CXTPCommandBars(const CXTPCommandBars&) = delete;
    CXTPCommandBars& operator=(const CXTPCommandBars&) = delete;

    // The frame that carries the bars: it receives the bars' commands.
    void SetSite(HWND frame) noexcept { m_site = frame; }
    HWND GetSite() const noexcept { return m_site; }

    // Bars, in order. Add takes over the caller's reference and appends the bar.
    int GetCount() const noexcept { return static_cast<int>(m_bars.size()); }
    CXTPCommandBar* GetAt(int index) const noexcept;
    CXTPCommandBar* Add(CXTPCommandBar* bar);
    void Remove(CXTPCommandBar* bar);
    void RemoveAll();
    // The first bar that is a menu bar or a ribbon bar, or null.
    CXTPCommandBar* GetMenuBar() const noexcept;

    // Over every bar in order, hidden bars too unless visibleOnly (see CXTPControls::FindControl).
    CXTPControl* FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept;

    // Never null.
    CXTPControlActions* GetActions() noexcept { return &m_actions; }
    CXTPCommandBarsOptions* GetCommandBarsOptions() noexcept { return &m_options; }

    // The bars' own managers when set (owned), else the process-wide ones.
    CXTPImageManager* GetImageManager() const noexcept;
    void SetImageManager(CXTPImageManager* manager);
    CXTPPaintManager* GetPaintManager() const noexcept;
    void SetPaintManager(CXTPPaintManager* manager);

    // Shows a popup menu at the screen point and runs it to the end. The items take the enabled
    // and checked state of their commands' actions and their 16-pixel pictures from the image
    // manager. The chosen command goes as WM_COMMAND to the owner (null: the site), after the menu
    // has closed; with TPM_RETURNCMD it is only answered. Answers the command, or 0 when nothing
    // was chosen.
    UINT TrackPopupMenu(HMENU popup, UINT flags, int x, int y, HWND owner = nullptr);

    // The themed frame around the site.
    void EnableFrameTheme(BOOL enable);
    BOOL IsFrameThemeEnabled() const noexcept;

private:
    HWND m_site = nullptr;
    std::vector<CXTPCommandBar*> m_bars; // one reference each
    CXTPControlActions m_actions;
    CXTPCommandBarsOptions m_options;
    std::unique_ptr<CXTPImageManager> m_imageManager;
    std::unique_ptr<CXTPPaintManager> m_paintManager;
    std::unique_ptr<CXTPCommandBarsFrameHook> m_frameHook;
};
