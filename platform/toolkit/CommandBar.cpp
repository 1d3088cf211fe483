#include "toolkit/CommandBar.h"

#include <algorithm>

namespace
{
bool IsPopupKind(XTPControlType type) noexcept
{
    return type == xtpControlTypePopup || type == xtpControlTypeButtonPopup ||
           type == xtpControlTypeSplitButtonPopup || type == xtpControlTypeComboBox;
}
} // namespace

CXTPControls::~CXTPControls()
{
    RemoveAll();
}

CXTPControl* CXTPControls::Add(XTPControlType type, int id, const wchar_t* parameter, int before, BOOL temporary)
{
    CXTPControl* control = IsPopupKind(type) ? new CXTPControlPopup : new CXTPControl;
    control->SetType(type);
    return Add(control, id, parameter, before, temporary);
}

CXTPControl* CXTPControls::Add(CXTPControl* control, int id, const wchar_t*, int before, BOOL)
{
    if (!control)
        return nullptr;
    std::unique_ptr<CXTPControl> owned(control);
    control->SetID(id);
    control->m_controls = this;
    auto at = before < 0 || before >= GetCount() ? m_controls.end() : m_controls.begin() + before;
    m_controls.insert(at, std::move(owned));
    return control;
}

void CXTPControls::Remove(CXTPControl* control)
{
    auto found = std::find_if(m_controls.begin(), m_controls.end(), [&](const auto& c) { return c.get() == control; });
    if (found != m_controls.end())
        m_controls.erase(found);
}

void CXTPControls::RemoveAll()
{
    // Taken out first: a drop-down bar released on the way must not see a half-emptied list.
    auto controls = std::move(m_controls);
    m_controls.clear();
}

CXTPControl* CXTPControls::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_controls[index].get() : nullptr;
}

CXTPControl* CXTPControls::FindControl(int id) const noexcept
{
    for (const auto& control : m_controls)
        if (control->GetID() == id)
            return control.get();
    return nullptr;
}

CXTPControl* CXTPControls::FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept
{
    return FindControl(type, id, visibleOnly, recursive, 0);
}

CXTPControl* CXTPControls::FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive,
                                       int depth) const noexcept
{
    for (const auto& control : m_controls)
    {
        if (visibleOnly && !control->IsVisible())
            continue;
        if (control->GetType() == type && control->GetID() == id)
            return control.get();
        // Drop-down bars nest a few levels; a bar that drops down from itself must not loop.
        const CXTPCommandBar* dropDown = recursive && depth < MaxDropDownDepth ? control->GetCommandBar() : nullptr;
        if (dropDown && !(visibleOnly && !dropDown->IsVisible()))
            if (CXTPControl* found = dropDown->GetControls()->FindControl(type, id, visibleOnly, recursive, depth + 1))
                return found;
    }
    return nullptr;
}

CXTPCommandBar::CXTPCommandBar(XTPBarType type) : m_type(type)
{
    if (type == xtpBarTypePopup)
        m_position = xtpBarPositionPopup;
}

CXTPCommandBar::~CXTPCommandBar() = default;

void CXTPCommandBar::InternalRelease() noexcept
{
    if (--m_references == 0)
        delete this;
}

CXTPCommandBars* CXTPCommandBar::GetCommandBars() const noexcept
{
    // Up through the bars that this one drops down from; a loop of drop-downs ends the walk.
    const CXTPCommandBar* bar = this;
    for (int depth = 0; bar && depth <= CXTPControls::MaxDropDownDepth; ++depth)
    {
        if (bar->m_commandBars)
            return bar->m_commandBars;
        bar = bar->m_controlPopup ? bar->m_controlPopup->GetParent() : nullptr;
    }
    return nullptr;
}
