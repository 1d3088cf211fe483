/*
 * Recognises a pane-switch button by its run-time type and forwards updates to it; other controls
 * are left untouched.
 */
#include "frames/SwitchButton.h"

#include "building/SwitchButton.h"

namespace Harbor_Base
{
bool IsPaneSwitchButton(const CXTPControl& control) noexcept
{
    return dynamic_cast<const HB_SwitchButton*>(&control) != nullptr;
}

BOOL UpdatePaneSwitchButton(CXTPControl& control, AppFrame::CmdUI& cmdUI)
{
    auto* button = dynamic_cast<HB_SwitchButton*>(&control);
    return button ? button->UpdateCmdUI(cmdUI) : FALSE;
}
} // namespace Harbor_Base
