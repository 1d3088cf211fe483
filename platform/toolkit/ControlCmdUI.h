#pragma once
// The command-state update of one command-bar control: the record the kit's bars send through
// their frame's routing, so that whoever handles it can tell which control it is for.
#include "appframe/CmdUI.h"

class CXTPControl;

class CXTPControlCmdUI : public AppFrame::CmdUI
{
public:
    CXTPControlCmdUI(UINT id, CXTPControl* control) noexcept : AppFrame::CmdUI(id, control), m_control(control) {}

    CXTPControl* GetControl() const noexcept { return m_control; }

    // The control behind an update record, or null when the record is not a control's.
    static CXTPControl* FromUI(AppFrame::CmdUI* cmdUI) noexcept
    {
        auto* record = dynamic_cast<CXTPControlCmdUI*>(cmdUI);
        return record ? record->m_control : nullptr;
    }

private:
    CXTPControl* m_control;
};
