/*
 * Supplies the default functions that make, end and query a frame's command bars, and the holder
 * that applies such a set for one frame. The holder keeps a pointer to the set that made its bars
 * and ends them through the same one, so a set passed in must live until Release has run.
 */
#include "toolkit/XTPFrameWnd.h"

#include "toolkit/BarsWindows.h"
#include "toolkit/CommandBars.h"

const CXTPCommandBarsClass* XTPDefaultCommandBarsClass() noexcept
{
    static const CXTPCommandBarsClass kit{
        [](HWND site) -> CXTPCommandBars* {
            auto* bars = new CXTPCommandBars;
            bars->SetSite(site);
            return bars;
        },
        [](CXTPCommandBars* bars) { delete bars; },
        // The menu bar's mnemonics, then the keyboard shortcuts (they go to the site as commands).
        [](CXTPCommandBars* bars, MSG* message) -> BOOL {
            if (Toolkit::Detail::BarsWindows* windows = bars->GetWindows())
                if (windows->PreTranslateMessage(message))
                    return TRUE;
            return bars->GetShortcutManager()->TranslateAccelerator(bars->GetSite(), message);
        },
    };
    return &kit;
}

namespace XTPDetail
{
FrameCommandBars::~FrameCommandBars()
{
    Release();
}

BOOL FrameCommandBars::Init(HWND site, const CXTPCommandBarsClass* cls)
{
    if (m_bars)
        return TRUE;
    if (!site || !cls || !cls->create || !cls->destroy)
        return FALSE;
    m_bars = cls->create(site);
    m_class = m_bars ? cls : nullptr;
    return m_bars != nullptr;
}

void FrameCommandBars::Release()
{
    if (!m_bars)
        return;
    CXTPCommandBars* bars = m_bars;
    // Cleared before destroy runs, so that code called from within it gets null from Get, and a
    // nested Release returns at once.
    m_bars = nullptr;
    m_class->destroy(bars);
    m_class = nullptr;
}

BOOL FrameCommandBars::PreTranslate(MSG* message) const
{
    return m_bars && m_class->preTranslateMessage && m_class->preTranslateMessage(m_bars, message);
}
} // namespace XTPDetail
