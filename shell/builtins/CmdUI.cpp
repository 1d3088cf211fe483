/*
 * Passes each call on to the framework's update record when there is one. Without a record the
 * setters change nothing, yet still answer HB_OK and count as handled.
 */
#include "builtins/CmdUI.h"

#include "appframe/CmdUI.h"

namespace Harbor::StdLib
{
uint32_t __cdecl CmdUI::GetID()
{
    return m_state ? m_state->m_nID : 0xFFFFFFFFu;
}

// Leaves m_handled alone, so an update that was merely passed on still counts as not handled.
HBSTATUS __cdecl CmdUI::ContinueRouting()
{
    if (m_state)
        m_state->ContinueRouting();
    return HB_OK;
}

HBSTATUS __cdecl CmdUI::Enable(int32_t enable)
{
    if (m_state)
        m_state->Enable(enable != 0);
    m_handled = true;
    return HB_OK;
}

HBSTATUS __cdecl CmdUI::SetCheck(int32_t state)
{
    if (m_state)
        m_state->SetCheck(state);
    m_handled = true;
    return HB_OK;
}

HBSTATUS __cdecl CmdUI::SetRadio(int32_t on)
{
    if (m_state)
        m_state->SetRadio(on != 0);
    m_handled = true;
    return HB_OK;
}

HBSTATUS __cdecl CmdUI::SetText(const wchar_t* text)
{
    if (m_state)
        m_state->SetText(text ? text : L"");
    m_handled = true;
    return HB_OK;
}
} // namespace Harbor::StdLib
