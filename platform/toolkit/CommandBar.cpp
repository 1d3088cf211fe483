/*
 * Keeps a command bar's settings and its ordered list of controls, and reports changes to both.
 * The list owns one reference to each control it holds, and a control stands in one list at a
 * time. Changes to the list reach the parent bar through Touch; the bar then marks itself changed
 * and passes the news to the CXTPCommandBars found by walking up the bars it drops down from.
 * Copying and loading both empty the list and fill it again.
 */
#include "toolkit/CommandBar.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/PropExchange.h"
#include "toolkit/RibbonBar.h"

#include <algorithm>
#include <string>

XTP_IMPLEMENT_BAR_CLASS(CXTPCommandBar)

namespace
{
// The three popup types share one class and unlisted types get the plain base class, so the class
// alone does not tell the type; Add records it with SetType.
CXTPControl* MakeControl(XTPControlType type)
{
    switch (type)
    {
    case xtpControlTypeButton:
        return new CXTPControlButton;
    case xtpControlTypeCheckBox:
        return new CXTPControlCheckBox;
    case xtpControlTypeRadioButton:
        return new CXTPControlRadioButton;
    case xtpControlTypePopup:
    case xtpControlTypeButtonPopup:
    case xtpControlTypeSplitButtonPopup:
        return new CXTPControlPopup;
    case xtpControlTypeComboBox:
        return new CXTPControlComboBox;
    case xtpControlTypeEdit:
        return new CXTPControlEdit;
    case xtpControlTypeLabel:
        return new CXTPControlLabel;
    case xtpControlTypeToolbars:
        return new CXTPControlToolbars;
    case xtpControlTypeWindowsList:
        return new CXTPControlWindowList;
    default:
        return new CXTPControl;
    }
}

void Touch(CXTPCommandBar* bar) noexcept
{
    if (bar)
        bar->NotifyChanged();
}
} // namespace

CXTPControls::~CXTPControls()
{
    RemoveAll();
}

CXTPControl* CXTPControls::Add(XTPControlType type, int id, const wchar_t* parameter, int before, BOOL temporary)
{
    CXTPControl* control = MakeControl(type);
    control->SetType(type);
    return Add(control, id, parameter, before, temporary);
}

// On success the list takes over the caller's reference, adding none, and Remove later releases
// it; a refused control stays with the caller. A position that is negative or past the last
// control appends: with three controls, 1 inserts second, while -1 and 3 both go to the end.
CXTPControl* CXTPControls::Add(CXTPControl* control, int id, const wchar_t*, int before, BOOL)
{
    // A control stands in one collection at a time: one that is in another is refused.
    if (!control || control->m_controls)
        return nullptr;
    control->SetID(id);
    control->m_controls = this;
    auto at = before < 0 || before >= GetCount() ? m_controls.end() : m_controls.begin() + before;
    m_controls.insert(at, control);
    Touch(m_parent);
    return control;
}

CXTPControl* CXTPControls::AddClone(const CXTPControl* control, int before, BOOL recursive)
{
    if (!control)
        return nullptr;
    CXTPControl* copy = control->Clone(recursive);
    return copy ? Add(copy, copy->GetID(), nullptr, before) : nullptr;
}

void CXTPControls::Remove(CXTPControl* control)
{
    auto found = std::find(m_controls.begin(), m_controls.end(), control);
    if (found == m_controls.end())
        return;
    // Out of the list before it is released: its drop-down, released on the way, must not find it.
    m_controls.erase(found);
    // Detached before the release, because a control that someone else still references lives on,
    // and Add would refuse it while its m_controls is set.
    Detach(control);
    control->InternalRelease();
    Touch(m_parent);
}

void CXTPControls::RemoveAll()
{
    // Taken out first: a drop-down bar released on the way must not see a half-emptied list.
    auto controls = std::move(m_controls);
    m_controls.clear();
    for (CXTPControl* control : controls)
    {
        Detach(control);
        control->InternalRelease();
    }
    Touch(m_parent);
}

void CXTPControls::Detach(CXTPControl* control) noexcept
{
    control->m_controls = nullptr;
    if (control->m_ribbonGroup)
        control->m_ribbonGroup->ControlGone(control);
}

void CXTPControls::MoveBefore(CXTPControl* control, int before)
{
    int from = IndexOf(control);
    if (from < 0)
        return;
    m_controls.erase(m_controls.begin() + from);
    // The target counts positions before the move, so taking out an earlier control shifts it down
    // by one. In A, B, C, D, moving A before 3 leaves B, C, D and a target of 2, giving B, C, A,
    // D; moving D before 1 needs no shift and gives A, D, B, C.
    if (before > from)
        --before;
    auto at = before < 0 || before >= GetCount() ? m_controls.end() : m_controls.begin() + before;
    m_controls.insert(at, control);
    Touch(m_parent);
}

CXTPControl* CXTPControls::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_controls[static_cast<size_t>(index)] : nullptr;
}

int CXTPControls::IndexOf(const CXTPControl* control) const noexcept
{
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i] == control)
            return static_cast<int>(i);
    return -1;
}

CXTPControl* CXTPControls::FindControl(int id) const noexcept
{
    for (CXTPControl* control : m_controls)
        if (control->GetID() == id)
            return control;
    return nullptr;
}

CXTPControl* CXTPControls::FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept
{
    return FindControl(type, id, visibleOnly, recursive, 0);
}

// Searches depth first: a control is tested, then everything under its drop-down, before its next
// neighbour. With visibleOnly a hidden control is passed over together with its drop-down, even if
// that bar holds visible matches.
CXTPControl* CXTPControls::FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive,
                                       int depth) const noexcept
{
    for (CXTPControl* control : m_controls)
    {
        if (visibleOnly && !control->IsVisible())
            continue;
        if (control->GetType() == type && control->GetID() == id)
            return control;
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

void CXTPCommandBar::NotifyChanged() noexcept
{
    Changed();
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->OnBarChanged(this);
}

// The bar may be gone on return, so a caller must not use it after giving up its reference.
void CXTPCommandBar::InternalRelease() noexcept
{
    if (--m_references == 0)
        delete this;
}

void CXTPCommandBar::SetTitle(const wchar_t* title)
{
    m_title = title ? title : L"";
    Touch(this);
}

void CXTPCommandBar::SetPosition(XTPBarPosition position) noexcept
{
    m_position = position;
    Touch(this);
}

void CXTPCommandBar::SetVisible(BOOL visible) noexcept
{
    m_visible = visible ? TRUE : FALSE;
    Touch(this);
}

void CXTPCommandBar::SetFlags(DWORD add, DWORD remove) noexcept
{
    // Removal wins over adding: flags 1 with add 6 and remove 2 become 7, then 5.
    m_flags = (m_flags | add) & ~remove;
    Touch(this);
}

void CXTPCommandBar::ShowTextBelowIcons(BOOL on) noexcept
{
    m_textBelowIcons = on ? TRUE : FALSE;
    Touch(this);
}

void CXTPCommandBar::SetShowGripper(BOOL on) noexcept
{
    m_showGripper = on ? TRUE : FALSE;
    Touch(this);
}

CXTPCommandBars* CXTPCommandBar::GetCommandBars() const noexcept
{
    // Up through the bars that this one drops down from; a loop of drop-downs ends the walk.
    const CXTPCommandBar* bar = this;
    for (int depth = 0; bar && depth <= CXTPControls::MaxDropDownDepth; ++depth)
    {
        if (bar->m_commandBars)
            return bar->m_commandBars;
        // A bar without its own m_commandBars asks the bar holding the control it drops down from,
        // so a submenu finds the object its top-level bar belongs to.
        bar = bar->m_controlPopup ? bar->m_controlPopup->GetParent() : nullptr;
    }
    return nullptr;
}

CXTPCommandBar* CXTPCommandBar::Clone(BOOL recursive) const
{
    // The runtime class makes a bar of the same derived class as this one, which new
    // CXTPCommandBar would not.
    CXTPCommandBar* copy = GetRuntimeClass()->create();
    if (copy)
        copy->Copy(this, recursive);
    return copy;
}

// Copying a bar onto itself would empty the list before reading it, hence the early return. Type,
// reference count, m_commandBars and m_controlPopup are left as they are, so the copy does not
// take over the source's place; controls are cloned, not shared.
void CXTPCommandBar::Copy(const CXTPCommandBar* from, BOOL recursive)
{
    if (!from || from == this)
        return;
    m_id = from->m_id;
    m_title = from->m_title;
    m_position = from->m_position;
    m_visible = from->m_visible;
    m_flags = from->m_flags;
    m_textBelowIcons = from->m_textBelowIcons;
    m_customizable = from->m_customizable;
    m_showGripper = from->m_showGripper;
    m_controls.RemoveAll();
    for (int i = 0; i < from->m_controls.GetCount(); ++i)
        m_controls.AddClone(from->m_controls.GetAt(i), -1, recursive);
}

void CXTPCommandBar::DoPropExchange(CXTPPropExchange* px)
{
    PX_UInt(px, L"BarId", m_id);
    PX_String(px, L"Title", m_title);
    PX_Enum(px, L"Position", m_position, m_position);
    PX_Bool(px, L"Visible", m_visible, TRUE);
    PX_DWord(px, L"Flags", m_flags, m_flags);
    PX_Bool(px, L"TextBelowIcons", m_textBelowIcons);
    PX_Bool(px, L"Customizable", m_customizable, TRUE);
    PX_Bool(px, L"ShowGripper", m_showGripper, TRUE);

    CXTPPropExchange* controls = px->GetSection(L"Controls");
    if (px->IsStoring())
    {
        // A ribbon's group controls stand in its controls too; they are stored with their groups.
        std::vector<CXTPControl*> own;
        for (int i = 0; i < m_controls.GetCount(); ++i)
            if (!m_controls.GetAt(i)->GetRibbonGroup())
                own.push_back(m_controls.GetAt(i));
        XTPStoreControls(controls, own);
        return;
    }
    // Loading replaces: without this, controls already in the bar would stay beside the loaded
    // ones.
    m_controls.RemoveAll();
    XTPLoadControls(controls, [this](CXTPControl* control) { return m_controls.Add(control, 0) != nullptr; });
    // The exchange writes the fields directly, past the setters, so the change is reported here.
    Touch(this);
}
