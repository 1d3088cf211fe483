/*
 * Keeps at most one window themed: on a change of site the old window loses its theme before the
 * new one gets it, and destruction switches the theme off.
 */
#include "toolkit/FrameHook.h"

#include "toolkit/CommandBars.h"
#include "toolkit/FrameTheme.h"

CXTPCommandBarsFrameHook::~CXTPCommandBarsFrameHook()
{
    // The cast picks the HWND overload; a bare nullptr would fit both overloads and not compile.
    EnableOffice2007Frame(static_cast<HWND>(nullptr));
}

void CXTPCommandBarsFrameHook::EnableOffice2007Frame(CXTPCommandBars* commandBars)
{
    EnableOffice2007Frame(commandBars ? commandBars->GetSite() : nullptr);
}

void CXTPCommandBarsFrameHook::EnableOffice2007Frame(HWND site)
{
    if (site == m_site)
        return;
    if (m_site)
        Toolkit::Detail::UnthemeFrame(m_site);
    m_site = site;
    if (m_site)
        Toolkit::Detail::ThemeFrame(m_site);
}
