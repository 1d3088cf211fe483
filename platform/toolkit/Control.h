#pragma once
// One control of a command bar: plain state; the bar's window shows it.
#include "toolkit/XTPEnums.h"

#include <windows.h>

#include <string>

class CXTPCommandBar;
class CXTPControls;
class CXTPControlAction;

class CXTPControl
{
public:
    CXTPControl() = default;
    virtual ~CXTPControl();
    CXTPControl(const CXTPControl&) = delete;
    CXTPControl& operator=(const CXTPControl&) = delete;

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
    DWORD GetFlags() const noexcept { return m_flags; }
    void SetFlags(DWORD flags) noexcept { m_flags = flags; }
    BOOL GetBeginGroup() const noexcept { return m_beginGroup; }
    void SetBeginGroup(BOOL on) noexcept { m_beginGroup = on ? TRUE : FALSE; }
    BOOL GetWrap() const noexcept { return m_wrap; }
    void SetWrap(BOOL on) noexcept { m_wrap = on ? TRUE : FALSE; }

    // Visible unless hidden by the visible switch or by any hide flag.
    BOOL IsVisible() const noexcept { return m_visible && m_hideFlags == 0; }
    void SetVisible(BOOL visible) noexcept { m_visible = visible ? TRUE : FALSE; }
    DWORD GetHideFlags() const noexcept { return m_hideFlags; }
    void SetHideFlags(DWORD flags) noexcept { m_hideFlags = flags; }

    // The command-update state; an action linked to the control decides instead.
    BOOL GetEnabled() const noexcept;
    void SetEnabled(BOOL enabled) noexcept { m_enabled = enabled ? TRUE : FALSE; }
    int GetChecked() const noexcept;
    void SetChecked(int checked) noexcept { m_checked = checked; }

    CXTPControlAction* GetAction() const noexcept { return m_action; }
    void SetAction(CXTPControlAction* action) noexcept { m_action = action; }

    // The collection that holds the control and that collection's bar (null while outside one).
    CXTPControls* GetControls() const noexcept { return m_controls; }
    CXTPCommandBar* GetParent() const noexcept;

    // The bar that drops down from the control: only popup kinds have one.
    virtual CXTPCommandBar* GetCommandBar() const noexcept { return nullptr; }

private:
    friend class CXTPControls;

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
};

// A control with a drop-down bar (popup, button popup, split button popup, combo box).
class CXTPControlPopup : public CXTPControl
{
public:
    CXTPControlPopup() = default;
    ~CXTPControlPopup() override;

    CXTPCommandBar* GetCommandBar() const noexcept override { return m_commandBar; }
    // Holds one reference of the bar; the previous bar's reference is released.
    void SetCommandBar(CXTPCommandBar* bar);

private:
    CXTPCommandBar* m_commandBar = nullptr;
};
