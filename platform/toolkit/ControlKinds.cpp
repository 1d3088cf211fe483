/*
 * Implements what some control kinds add to their base: the entries of a combo box, and how combo
 * and edit boxes run, copy and store themselves. Each Copy and DoPropExchange calls its base class
 * first and then handles its own fields, with the shared edit part treated as one piece. A new
 * property needs a line in both to survive cloning and storing.
 */
#include "toolkit/ControlKinds.h"

#include "toolkit/PropExchange.h"

XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlButton)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlCheckBox)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlRadioButton)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlLabel)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlComboBox)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlEdit)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlToolbars)
XTP_IMPLEMENT_CONTROL_CLASS(CXTPControlWindowList)

void CXTPEditPart::ExchangeEditPart(CXTPPropExchange* px)
{
    // The raw m_width is exchanged, so 0 goes on meaning DefaultWidth instead of being fixed at
    // 120.
    PX_Int(px, L"Width", m_width);
    PX_Int(px, L"LabelWidth", m_labelWidth);
    PX_String(px, L"EditHint", m_editHint);
    PX_DWord(px, L"EditStyle", m_editStyle);
    PX_DWord(px, L"ShellAutoComplete", m_shellAutoComplete);
    PX_String(px, L"Text", m_text);
}

int CXTPControlComboBox::AddString(const wchar_t* text)
{
    // A null text becomes an empty entry. The result is the new entry's index, so the third string
    // returns 2.
    m_items.emplace_back(text ? text : L"");
    return GetCount() - 1;
}

const wchar_t* CXTPControlComboBox::GetItemText(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].c_str() : nullptr;
}

// Goes past CXTPControlPopup::OnExecute, which sends the command for split button popups only.
void CXTPControlComboBox::OnExecute()
{
    // A chosen entry or a confirmed text is the combo box's command.
    CXTPControl::OnExecute();
}

void CXTPControlComboBox::Copy(const CXTPControl* from, BOOL recursive)
{
    CXTPControlPopup::Copy(from, recursive);
    if (auto* combo = dynamic_cast<const CXTPControlComboBox*>(from); combo && combo != this)
    {
        // The cast assigns just the edit part; the control base has its assignment deleted.
        static_cast<CXTPEditPart&>(*this) = *combo;
        m_dropDownList = combo->m_dropDownList;
        m_thumbWidth = combo->m_thumbWidth;
        m_editIconId = combo->m_editIconId;
        m_dropDownItemCount = combo->m_dropDownItemCount;
        m_autoComplete = combo->m_autoComplete;
        m_items = combo->m_items;
    }
}

void CXTPControlComboBox::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControlPopup::DoPropExchange(px);
    ExchangeEditPart(px);
    PX_Bool(px, L"DropDownList", m_dropDownList, TRUE);
    PX_Int(px, L"ThumbWidth", m_thumbWidth);
    PX_Int(px, L"EditIconId", m_editIconId);
    PX_Int(px, L"DropDownItemCount", m_dropDownItemCount, 12);
    PX_Bool(px, L"AutoComplete", m_autoComplete);
}

void CXTPControlEdit::OnExecute()
{
    // Enter in the box confirms its text: the box's command.
    CXTPControl::OnExecute();
}

void CXTPControlEdit::Copy(const CXTPControl* from, BOOL recursive)
{
    CXTPControl::Copy(from, recursive);
    // A source of another kind leaves the edit box's own fields as they were.
    if (auto* edit = dynamic_cast<const CXTPControlEdit*>(from); edit && edit != this)
    {
        static_cast<CXTPEditPart&>(*this) = *edit;
        m_showLabel = edit->m_showLabel;
        m_readOnly = edit->m_readOnly;
        m_spinButtons = edit->m_spinButtons;
    }
}

void CXTPControlEdit::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControl::DoPropExchange(px);
    ExchangeEditPart(px);
    PX_Bool(px, L"ShowLabel", m_showLabel);
    PX_Bool(px, L"ReadOnly", m_readOnly);
    PX_Bool(px, L"SpinButtons", m_spinButtons);
}
