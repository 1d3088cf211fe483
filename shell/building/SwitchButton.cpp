#include "building/SwitchButton.h"

#include "bus/Client.h"

#include "appframe/CmdUI.h"
#include "toolkit/PropExchange.h"

#include <harbor/HBBuiltIns.h>

namespace Harbor_Base
{
XTP_IMPLEMENT_CONTROL_CLASS(HB_SwitchButton)

namespace
{
// A stored bar state may be loaded before any switch button was built from the settings.
const bool g_registered = (HB_SwitchButton::Register(), true);
} // namespace

void HB_SwitchButton::Register()
{
    XTPRegisterControlClass(GetThisClass());
}

bool HB_SwitchButton::IsPaneClosed() const
{
    // A failed query leaves the flag at 0: the pane counts as open.
    Harbor::DockingPaneState_Param state{m_paneId, 0};
    IsDockingPaneClosed(&state);
    return state.isClosed != 0;
}

void HB_SwitchButton::OnExecute()
{
    CXTPControlButton::OnExecute();
    Harbor::DockingPaneID_Param pane{m_paneId};
    if (m_toggleMode && !IsPaneClosed())
        CallServiceByName(L"BuiltIn::DockingPaneClose", &pane);
    else
        CallServiceByName(L"BuiltIn::DockingPaneShow", &pane);
}

BOOL HB_SwitchButton::UpdateCmdUI(AppFrame::CmdUI& cmdUI)
{
    if (!m_toggleMode)
    {
        // Nothing decides this button's state but the pane services, which always accept a show:
        // an update that nobody answers must not leave it disabled.
        cmdUI.Enable(TRUE);
        return FALSE;
    }
    cmdUI.SetCheck(IsPaneClosed() ? 0 : 1);
    return TRUE;
}

void HB_SwitchButton::Copy(const CXTPControl* from, BOOL recursive)
{
    if (auto* button = dynamic_cast<const HB_SwitchButton*>(from); button && button != this)
    {
        m_toggleMode = button->m_toggleMode;
        m_paneId = button->m_paneId;
    }
    CXTPControlButton::Copy(from, recursive);
}

void HB_SwitchButton::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControlButton::DoPropExchange(px);
    DWORD pane = m_paneId;
    PX_DWord(px, L"PaneID", pane);
    m_paneId = pane;
    PX_Bool(px, L"ToggleMode", m_toggleMode);
}
} // namespace Harbor_Base
