#pragma once
// The shell's pane switch button: a kit button that shows, or in toggle mode shows and closes, a
// docking pane through the built-in pane services.
#include "toolkit/ControlKinds.h"

#include <cstdint>

namespace AppFrame
{
class CmdUI;
}

namespace Harbor_Base
{
class HB_SwitchButton : public CXTPControlButton
{
    XTP_DECLARE_CONTROL_CLASS(HB_SwitchButton)
public:
    // A button made by class name (a stored bar state) starts with pane 0 and toggle mode off
    // until its properties are loaded.
    HB_SwitchButton() { SetType(xtpControlTypePaneSwitch); }
    HB_SwitchButton(std::uint32_t paneId, bool toggleMode) : HB_SwitchButton()
    {
        m_paneId = paneId;
        m_toggleMode = toggleMode;
    }

    std::uint32_t GetPaneId() const noexcept { return m_paneId; }
    bool IsToggleMode() const noexcept { return m_toggleMode; }

    // The button's command first (through the main window's routing), then the pane: shown, or
    // in toggle mode closed when it is open and shown when it is closed.
    void OnExecute() override;
    // The button's own command update. Toggle mode: the check mark follows the pane (set while it
    // is open), TRUE. Otherwise the button shows the pane whatever it was: it stays enabled, and
    // the answer (FALSE) lets the routing go on.
    BOOL UpdateCmdUI(AppFrame::CmdUI& cmdUI);

    void Copy(const CXTPControl* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    // Registers the class by name with the kit (done once when the program starts).
    static void Register();

private:
    bool IsPaneClosed() const;

    std::uint32_t m_paneId = 0;
    bool m_toggleMode = false;
};
} // namespace Harbor_Base
