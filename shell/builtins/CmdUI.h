#pragma once
// The command-state update lent to the subscribers of "BuiltIn::OnUpdateCmdUI": the framework's
// update record behind the module-facing table. Made on the stack for one update.
#include <harbor/HBBuiltIns.h>

namespace AppFrame
{
class CmdUI;
}

namespace Harbor::StdLib
{
class CmdUI final : public IHBCmdUI
{
public:
    explicit CmdUI(AppFrame::CmdUI* state) noexcept : m_state(state) {}

    uint32_t __cdecl GetID() override;
    HBSTATUS __cdecl ContinueRouting() override;
    HBSTATUS __cdecl Enable(int32_t enable) override;
    HBSTATUS __cdecl SetCheck(int32_t state) override;
    HBSTATUS __cdecl SetRadio(int32_t on) override;
    HBSTATUS __cdecl SetText(const wchar_t* text) override;

    // Whether a subscriber set a state; an update nobody handled is disabled by the main window.
    bool Handled() const noexcept { return m_handled; }

private:
    AppFrame::CmdUI* m_state;
    bool m_handled = false;
};
} // namespace Harbor::StdLib
