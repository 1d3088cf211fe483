#include "toolkit/XTPFrameWnd.h"

const CXTPCommandBarsClass* XTPDefaultCommandBarsClass() noexcept
{
    // The kit's command bars join here once their class is part of this library.
    return nullptr;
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
    m_bars = nullptr;
    m_class->destroy(bars);
    m_class = nullptr;
}

BOOL FrameCommandBars::PreTranslate(MSG* message) const
{
    return m_bars && m_class->preTranslateMessage && m_class->preTranslateMessage(m_bars, message);
}
} // namespace XTPDetail
