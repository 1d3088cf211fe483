#pragma once
// The window side of a CXTPCommandBars on a framework (wx) frame: the four dock bar windows, the
// bar windows in them, floating bar frames, the ribbon and popup bars. Private to the kit; the
// model calls it, wx stays behind it.
#include "toolkit/CommandBars.h"

#include <memory>

namespace Toolkit::Detail
{
class BarsWindows
{
public:
    // Null when the site has no wx window.
    static std::unique_ptr<BarsWindows> Make(CXTPCommandBars& bars, HWND site);
    virtual ~BarsWindows() = default;

    // A bar changed: its window is brought up to date soon (once for many changes).
    virtual void Invalidate(CXTPCommandBar* bar) = 0;
    // A bar leaves the command bars: its window goes now.
    virtual void BarRemoved(CXTPCommandBar* bar) = 0;
    // Windows for every bar as the model now stands; the frame's layout follows when asked.
    virtual void Sync(bool layout) = 0;
    // After the command updates: the windows show the controls' new states.
    virtual void ShowStates() = 0;
    // The height a ribbon needs (its window's), or 0 when it has none yet.
    virtual int RibbonHeight(const CXTPCommandBar& ribbon) = 0;
    virtual UINT TrackPopupBar(CXTPCommandBar* popup, int x, int y, UINT flags) = 0;
    // The site's keyboard: menu mnemonics (Alt+letter) of the menu bar. TRUE when used up.
    virtual BOOL PreTranslateMessage(MSG* message) = 0;
};
} // namespace Toolkit::Detail
