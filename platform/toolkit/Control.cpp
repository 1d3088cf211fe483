/*
 * Holds the behaviour shared by bar controls and the popup kind that owns a drop-down bar. Texts
 * fall back to a linked action, while enabled and checked state live in the action as soon as
 * there is one. A chosen command travels from the control through its collection and bar to the
 * command bars' site window. Cloning and storing both start in the base class, and the popup then
 * adds its drop-down, whose lifetime is kept by reference counts.
 */
#include "toolkit/Control.h"

#include "toolkit/CommandBar.h"
#include "toolkit/CommandBars.h"
#include "toolkit/ControlAction.h"
#include "toolkit/ControlCmdUI.h"
#include "toolkit/PropExchange.h"
#include "toolkit/RibbonBar.h"

XTP_IMPLEMENT_CONTROL_CLASS(CXTPControl)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlPopup)

CXTPControl::~CXTPControl()
{
    // The derived parts are already destroyed here, so ControlGone can rely on base class state
    // only.
    if (m_ribbonGroup)
        m_ribbonGroup->ControlGone(this);
}

void CXTPControl::InternalRelease() noexcept
{
    // A control starts with one reference and the count is not atomic, so all holders must be on
    // one thread.
    if (--m_references == 0)
        delete this;
}

const wchar_t* CXTPControl::GetCaption() const noexcept
{
    // The pointer belongs to the control or its action and is good only until that text changes.
    return m_caption.empty() && m_action ? m_action->GetCaption() : m_caption.c_str();
}

const wchar_t* CXTPControl::GetTooltip() const noexcept
{
    return m_tooltip.empty() && m_action ? m_action->GetTooltip() : m_tooltip.c_str();
}

const wchar_t* CXTPControl::GetDescription() const noexcept
{
    return m_description.empty() && m_action ? m_action->GetDescription() : m_description.c_str();
}

BOOL CXTPControl::GetEnabled() const noexcept
{
    // The control's own m_enabled is kept but ignored while an action is linked, and counts again
    // once the action is unlinked.
    return m_action ? m_action->GetEnabled() : m_enabled;
}

int CXTPControl::GetChecked() const noexcept
{
    return m_action ? m_action->GetChecked() : m_checked;
}

void CXTPControl::SetEnabled(BOOL enabled) noexcept
{
    // This changes the state for every control that is linked to the same action.
    if (m_action)
        m_action->SetEnabled(enabled);
    else
        m_enabled = enabled ? TRUE : FALSE;
}

void CXTPControl::SetChecked(int checked) noexcept
{
    if (m_action)
        m_action->SetChecked(checked);
    else
        m_checked = checked;
}

CXTPControl* CXTPControl::FromUI(AppFrame::CmdUI* cmdUI) noexcept
{
    // A null record or another kind of CmdUI gives null.
    auto* record = dynamic_cast<Toolkit::Detail::ControlCmdUI*>(cmdUI);
    return record ? record->Control() : nullptr;
}

CXTPCommandBar* CXTPControl::GetParent() const noexcept
{
    return m_controls ? m_controls->GetParent() : nullptr;
}

CXTPCommandBars* CXTPControl::GetCommandBars() const noexcept
{
    const CXTPCommandBar* bar = GetParent();
    return bar ? bar->GetCommandBars() : nullptr;
}

void CXTPControl::OnExecute()
{
    CXTPCommandBars* bars = GetCommandBars();
    HWND site = bars ? bars->GetSite() : nullptr;
    // WM_COMMAND carries the id in 16 bits, so 0x10001 would arrive as command 1. The call returns
    // only after the site has handled the command.
    if (site && m_id > 0 && m_id <= 0xFFFF && IsWindow(site))
        SendMessageW(site, WM_COMMAND, MAKEWPARAM(m_id, 0), 0);
}

// The action, enabled and checked state, collection, ribbon group and reference count stay the
// target's own.
void CXTPControl::Copy(const CXTPControl* from, BOOL)
{
    if (!from || from == this)
        return;
    m_type = from->m_type;
    m_id = from->m_id;
    m_iconId = from->m_iconId;
    m_helpId = from->m_helpId;
    m_caption = from->m_caption;
    m_tooltip = from->m_tooltip;
    m_description = from->m_description;
    m_category = from->m_category;
    m_style = from->m_style;
    m_flags = from->m_flags;
    m_hideFlags = from->m_hideFlags;
    m_beginGroup = from->m_beginGroup;
    m_wrap = from->m_wrap;
    m_visible = from->m_visible;
}

CXTPControl* CXTPControl::Clone(BOOL recursive) const
{
    // The runtime class makes the copy the same derived kind, and the virtual Copy fills it. The
    // caller owns its first reference.
    CXTPControl* copy = GetRuntimeClass()->create();
    if (copy)
        copy->Copy(this, recursive);
    return copy;
}

void CXTPControl::DoPropExchange(CXTPPropExchange* px)
{
    // The same calls serve loading and storing. The names are keys in stored states, so a renamed
    // one no longer matches older states.
    PX_Enum(px, L"Type", m_type, xtpControlTypeButton);
    PX_Int(px, L"Id", m_id);
    PX_Int(px, L"IconId", m_iconId);
    PX_Int(px, L"HelpId", m_helpId);
    PX_String(px, L"Caption", m_caption);
    PX_String(px, L"Tooltip", m_tooltip);
    PX_String(px, L"Description", m_description);
    PX_String(px, L"Category", m_category);
    PX_Enum(px, L"Style", m_style, xtpButtonStyleAutomatic);
    PX_DWord(px, L"Flags", m_flags);
    PX_DWord(px, L"HideFlags", m_hideFlags);
    PX_Bool(px, L"BeginGroup", m_beginGroup);
    PX_Bool(px, L"Wrap", m_wrap);
    PX_Bool(px, L"Visible", m_visible, TRUE);
}

CXTPControlPopup::~CXTPControlPopup()
{
    // This also clears the bar's link back to this popup, since other holders may keep the bar
    // alive.
    SetCommandBar(nullptr);
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* bar)
{
    if (bar == m_commandBar)
        return;
    if (bar)
    {
        bar->InternalAddRef();
        bar->m_controlPopup = this;
    }
    if (m_commandBar)
    {
        // Another popup may have taken over the bar meanwhile, and its link must not be cleared.
        if (m_commandBar->m_controlPopup == this)
            m_commandBar->m_controlPopup = nullptr;
        m_commandBar->InternalRelease();
    }
    m_commandBar = bar;
    // The parent is told last, when m_commandBar already names the new drop-down.
    if (CXTPCommandBar* parent = GetParent())
        parent->Changed();
}

void CXTPControlPopup::OnExecute()
{
    // A popup and a button popup only open their drop-down (the bar's window does that); the
    // button part of a split button runs its command.
    if (GetType() == xtpControlTypeSplitButtonPopup)
        CXTPControl::OnExecute();
}

void CXTPControlPopup::Copy(const CXTPControl* from, BOOL recursive)
{
    CXTPControl::Copy(from, recursive);
    auto* popup = dynamic_cast<const CXTPControlPopup*>(from);
    if (!popup || popup == this)
        return;
    if (!recursive || !popup->m_commandBar)
    {
        // A flat copy shares the source's bar and adds a reference; a source without one clears
        // this popup's drop-down.
        SetCommandBar(popup->m_commandBar);
        return;
    }
    CXTPCommandBar* copy = popup->m_commandBar->Clone(TRUE);
    SetCommandBar(copy);
    if (copy)
        copy->InternalRelease();
}

void CXTPControlPopup::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControl::DoPropExchange(px);
    if (px->IsStoring())
    {
        if (m_commandBar)
            XTPStoreBar(px->GetSection(L"CommandBar"), *m_commandBar);
        return;
    }
    CXTPPropExchange* section = px->GetSection(L"CommandBar");
    CXTPCommandBar* bar = section ? XTPMakeStoredBar(section) : nullptr;
    if (!bar)
        return;
    // Linked first, so that the drop-down's own popups find their command bars while loading.
    SetCommandBar(bar);
    // The popup's own reference keeps the bar alive through the load that follows.
    bar->InternalRelease();
    bar->DoPropExchange(section);
}
