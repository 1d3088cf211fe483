/*
 * Records what handlers set on a command's update and sends that update through a target.
 */
#include "appframe/CmdUI.h"

#include "appframe/Ids.h"

namespace AppFrame
{
void CmdUI::Enable(BOOL on)
{
    m_setterCalled = true;
    m_enabled = on != FALSE;
}

void CmdUI::SetCheck(int check)
{
    m_setterCalled = true;
    m_check = check;
}

void CmdUI::SetRadio(BOOL on)
{
    m_setterCalled = true;
    m_radio = on != FALSE;
}

void CmdUI::SetText(const wchar_t* text)
{
    m_setterCalled = true;
    m_text = text ? text : L"";
}

BOOL CmdUI::DoUpdate(CmdTarget& target, BOOL disableIfNoHandler)
{
    m_setterCalled = false;
    m_bContinueRouting = FALSE;
    const BOOL handled = target.OnCmdMsg(m_nID, kUpdateCommandUI, this);
    // A handler that sets only a text or a check mark counts too, so its command is not disabled
    // here.
    if (disableIfNoHandler && !m_setterCalled)
        Enable(FALSE);
    return handled;
}
} // namespace AppFrame
