#pragma once
// The shell's pane-switch button among the kit's controls.
#include <windows.h>

class CXTPControl;

namespace AppFrame
{
class CmdUI;
}

namespace Harbor_Base
{
// Whether the control is a pane-switch button, whose own update decides its state.
bool IsPaneSwitchButton(const CXTPControl& control) noexcept;
// The button's own update (see HB_SwitchButton::UpdateCmdUI); FALSE for another control.
BOOL UpdatePaneSwitchButton(CXTPControl& control, AppFrame::CmdUI& cmdUI);
} // namespace Harbor_Base
