#pragma once
// The command-state update of one command: offered through the routing chain, its handlers set
// the state, and the source (a bar control, a menu item) applies it.
#include "appframe/CmdTarget.h"

#include <optional>
#include <string>

namespace AppFrame
{
class CmdUI
{
public:
    explicit CmdUI(UINT id = 0, void* other = nullptr) noexcept : m_nID(id), m_pOther(other) {}
    virtual ~CmdUI() = default;

    UINT m_nID;
    void* m_pOther;                    // the control or window being updated, the source's own
    BOOL m_bContinueRouting = FALSE;   // a handler wants the next link of the chain asked too

    // The setters; a source overrides them to apply the state, calling the base to record it.
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const wchar_t* text);
    void ContinueRouting() noexcept { m_bContinueRouting = TRUE; }

    // What the handlers set: any setter at all (the auto-disable rule), and each value when set.
    bool AnySetterCalled() const noexcept { return m_setterCalled; }
    const std::optional<bool>& Enabled() const noexcept { return m_enabled; }
    const std::optional<int>& Check() const noexcept { return m_check; }
    const std::optional<bool>& Radio() const noexcept { return m_radio; }
    const std::optional<std::wstring>& Text() const noexcept { return m_text; }

    // Offers the update to the target (normally the frame, which routes it on); when no handler
    // set anything and disableIfNoHandler is set, disables the command. Answers the target's answer.
    BOOL DoUpdate(CmdTarget& target, BOOL disableIfNoHandler);

private:
    bool m_setterCalled = false;
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    std::optional<bool> m_radio;
    std::optional<std::wstring> m_text;
};
} // namespace AppFrame
