#pragma once
// One control of a command bar: plain state; the bar's window shows it.
#include "toolkit/RuntimeClass.h"
#include "toolkit/XTPEnums.h"

#include <windows.h>

#include <string>

class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControls;
class CXTPControlAction;
class CXTPPropExchange;
class CXTPRibbonGroup;

namespace AppFrame
{
class CmdUI;
}

// Counted like bars: the controls collection that holds a control keeps one reference; whoever
// keeps a control beyond that (the shell's descriptors do) holds one more, so that a control the
// user removed stays a valid object (outside any collection) until its last holder lets go.
class CXTPControl
{
public:
    CXTPControl() = default;
    virtual ~CXTPControl();
    CXTPControl(const CXTPControl&) = delete;
    CXTPControl& operator=(const CXTPControl&) = delete;

    void InternalAddRef() noexcept { ++m_references; }
    void InternalRelease() noexcept;

    // The class the control was made from; stored with a bar state.
    static const CXTPControlClass* GetThisClass() noexcept;
    virtual const CXTPControlClass* GetRuntimeClass() const noexcept { return GetThisClass(); }

    XTPControlType GetType() const noexcept { return m_type; }
    void SetType(XTPControlType type) noexcept { m_type = type; }
    int GetID() const noexcept { return m_id; }
    void SetID(int id) noexcept { m_id = id; }

    // Texts; an action linked to the control answers for an empty one.
    const wchar_t* GetCaption() const noexcept;
    void SetCaption(const wchar_t* caption) { m_caption = caption ? caption : L""; }
    const wchar_t* GetTooltip() const noexcept;
    void SetTooltip(const wchar_t* tooltip) { m_tooltip = tooltip ? tooltip : L""; }
    const wchar_t* GetDescription() const noexcept;
    void SetDescription(const wchar_t* description) { m_description = description ? description : L""; }
    const wchar_t* GetCategory() const noexcept { return m_category.c_str(); }
    void SetCategory(const wchar_t* category) { m_category = category ? category : L""; }

    // The image manager's command whose picture the control shows: the control's id unless set.
    int GetIconId() const noexcept { return m_iconId ? m_iconId : m_id; }
    void SetIconId(int id) noexcept { m_iconId = id; }
    int GetHelpId() const noexcept { return m_helpId; }
    void SetHelpId(int id) noexcept { m_helpId = id; }

    XTPButtonStyle GetStyle() const noexcept { return m_style; }
    void SetStyle(XTPButtonStyle style) noexcept { m_style = style; }
    // XTPControlFlags.
    DWORD GetFlags() const noexcept { return m_flags; }
    void SetFlags(DWORD flags) noexcept { m_flags = flags; }
    BOOL GetBeginGroup() const noexcept { return m_beginGroup; }
    void SetBeginGroup(BOOL on) noexcept { m_beginGroup = on ? TRUE : FALSE; }
    BOOL GetWrap() const noexcept { return m_wrap; }
    void SetWrap(BOOL on) noexcept { m_wrap = on ? TRUE : FALSE; }

    // Visible unless hidden by the visible switch or by any hide flag (XTPControlHideFlags).
    BOOL IsVisible() const noexcept { return m_visible && m_hideFlags == 0; }
    void SetVisible(BOOL visible) noexcept { m_visible = visible ? TRUE : FALSE; }
    DWORD GetHideFlags() const noexcept { return m_hideFlags; }
    void SetHideFlags(DWORD flags) noexcept { m_hideFlags = flags; }

    // The command-update state; with an action linked to the control it is the action's.
    BOOL GetEnabled() const noexcept;
    void SetEnabled(BOOL enabled) noexcept;
    int GetChecked() const noexcept;
    void SetChecked(int checked) noexcept;

    // The control behind a command-update record that the command bars sent, or null.
    static CXTPControl* FromUI(AppFrame::CmdUI* cmdUI) noexcept;

    CXTPControlAction* GetAction() const noexcept { return m_action; }
    void SetAction(CXTPControlAction* action) noexcept { m_action = action; }

    // The collection that holds the control and that collection's bar (null while outside one:
    // removed, not yet added).
    CXTPControls* GetControls() const noexcept { return m_controls; }
    CXTPCommandBar* GetParent() const noexcept;
    // The command bars of the bar that holds the control, or null.
    CXTPCommandBars* GetCommandBars() const noexcept;
    // The ribbon group the control stands in, or null.
    CXTPRibbonGroup* GetRibbonGroup() const noexcept { return m_ribbonGroup; }

    // The bar that drops down from the control: only popup kinds have one.
    virtual CXTPCommandBar* GetCommandBar() const noexcept { return nullptr; }

    // The user chose the control: its command goes to the command bars' site as WM_COMMAND.
    virtual void OnExecute();

    // Takes over the properties of another control (its drop-down too when recursive); the id,
    // kind, texts, styles and flags, not the place.
    virtual void Copy(const CXTPControl* from, BOOL recursive);
    // A new control of the same class with the same properties (see Copy).
    CXTPControl* Clone(BOOL recursive) const;
    // The control's properties in a stored bar state.
    virtual void DoPropExchange(CXTPPropExchange* px);

private:
    friend class CXTPControls;
    friend class CXTPRibbonGroup;

    XTPControlType m_type = xtpControlTypeButton;
    int m_id = 0;
    int m_iconId = 0;
    int m_helpId = 0;
    std::wstring m_caption;
    std::wstring m_tooltip;
    std::wstring m_description;
    std::wstring m_category;
    XTPButtonStyle m_style = xtpButtonStyleAutomatic;
    DWORD m_flags = 0;
    DWORD m_hideFlags = 0;
    BOOL m_beginGroup = FALSE;
    BOOL m_wrap = FALSE;
    BOOL m_visible = TRUE;
    BOOL m_enabled = TRUE;
    int m_checked = 0;
    CXTPControlAction* m_action = nullptr; // belongs to the command bars' action list
    CXTPControls* m_controls = nullptr;
    CXTPRibbonGroup* m_ribbonGroup = nullptr;
    long m_references = 1;
};

// A control with a drop-down bar (popup, button popup, split button popup, combo box).
class CXTPControlPopup : public CXTPControl
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlPopup)
public:
    CXTPControlPopup() = default;
    ~CXTPControlPopup() override;

    CXTPCommandBar* GetCommandBar() const noexcept override { return m_commandBar; }
    // Holds one reference of the bar; the previous bar's reference is released.
    void SetCommandBar(CXTPCommandBar* bar);

    // A popup opens its drop-down; a split button popup's button part runs the command.
    void OnExecute() override;
    void Copy(const CXTPControl* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    CXTPCommandBar* m_commandBar = nullptr;
};
