#pragma once
// The shell's pane-switch button among the kit's controls.
class CXTPControl;

namespace Harbor_Base
{
// Whether the control is a pane-switch button, whose own update decides its state.
bool IsPaneSwitchButton(const CXTPControl& control) noexcept;
} // namespace Harbor_Base
