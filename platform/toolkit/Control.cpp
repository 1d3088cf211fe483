#include "toolkit/Control.h"

#include "toolkit/CommandBar.h"
#include "toolkit/ControlAction.h"

CXTPControl::~CXTPControl() = default;

const wchar_t* CXTPControl::GetCaption() const noexcept
{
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
    return m_action ? m_action->GetEnabled() : m_enabled;
}

int CXTPControl::GetChecked() const noexcept
{
    return m_action ? m_action->GetChecked() : m_checked;
}

CXTPCommandBar* CXTPControl::GetParent() const noexcept
{
    return m_controls ? m_controls->GetParent() : nullptr;
}

CXTPControlPopup::~CXTPControlPopup()
{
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
        if (m_commandBar->m_controlPopup == this)
            m_commandBar->m_controlPopup = nullptr;
        m_commandBar->InternalRelease();
    }
    m_commandBar = bar;
}
