/*
 * Carries a command handler's answers to one bar control: each override lets CmdUI note the call,
 * then writes the state to the control, which passes enabled and checked state on to a linked
 * action. The control is not counted here and must outlive the record.
 */
#pragma once
// The command-update record of one bar control: what the handlers set goes to the control.
#include "toolkit/Control.h"

#include "appframe/CmdUI.h"

namespace Toolkit::Detail
{
class ControlCmdUI final : public AppFrame::CmdUI
{
public:
    explicit ControlCmdUI(CXTPControl& control) noexcept
        : CmdUI(static_cast<UINT>(control.GetID()), &control), m_control(&control)
    {
    }

    CXTPControl* Control() const noexcept { return m_control; }

    void Enable(BOOL on) override
    {
        CmdUI::Enable(on);
        m_control->SetEnabled(on);
    }
    void SetCheck(int check) override
    {
        CmdUI::SetCheck(check);
        m_control->SetChecked(check);
    }
    void SetRadio(BOOL on) override
    {
        CmdUI::SetRadio(on);
        m_control->SetChecked(on ? 1 : 0);
    }
    // The text goes to this control alone, even when an action is linked.
    void SetText(const wchar_t* text) override
    {
        CmdUI::SetText(text);
        m_control->SetCaption(text);
    }

private:
    CXTPControl* m_control;
};
} // namespace Toolkit::Detail
