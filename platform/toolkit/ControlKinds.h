#pragma once
// The kinds of control beyond the base and the popup: buttons, check boxes, radio buttons, combo
// boxes, edit boxes, labels, the list of tool bars and the list of windows.
#include "toolkit/Control.h"

#include <string>
#include <vector>

class CXTPControlButton : public CXTPControl
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlButton)
public:
    CXTPControlButton() { SetType(xtpControlTypeButton); }
};

class CXTPControlCheckBox : public CXTPControlButton
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlCheckBox)
public:
    CXTPControlCheckBox() { SetType(xtpControlTypeCheckBox); }
};

class CXTPControlRadioButton : public CXTPControlButton
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlRadioButton)
public:
    CXTPControlRadioButton() { SetType(xtpControlTypeRadioButton); }
};

class CXTPControlLabel : public CXTPControl
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlLabel)
public:
    CXTPControlLabel() { SetType(xtpControlTypeLabel); }
    // A label is never a command.
    void OnExecute() override {}
};

// The edit part that a combo box and an edit box share: its width, label width, hint, window
// style, the system's completion and the text.
class CXTPEditPart
{
public:
    static constexpr int DefaultWidth = 120;

    int GetWidth() const noexcept { return m_width ? m_width : DefaultWidth; }
    void SetWidth(int width) noexcept { m_width = width; }
    int GetLabelWidth() const noexcept { return m_labelWidth; }
    void SetLabelWidth(int width) noexcept { m_labelWidth = width; }
    const wchar_t* GetEditHint() const noexcept { return m_editHint.c_str(); }
    void SetEditHint(const wchar_t* hint) { m_editHint = hint ? hint : L""; }
    DWORD GetEditStyle() const noexcept { return m_editStyle; }
    void SetEditStyle(DWORD style) noexcept { m_editStyle = style; }
    // SHACF_* flags of the system's completion.
    DWORD GetShellAutoComplete() const noexcept { return m_shellAutoComplete; }
    void EnableShellAutoComplete(DWORD flags) noexcept { m_shellAutoComplete = flags; }
    const wchar_t* GetEditText() const noexcept { return m_text.c_str(); }
    void SetEditText(const wchar_t* text) { m_text = text ? text : L""; }

protected:
    void ExchangeEditPart(CXTPPropExchange* px);

private:
    int m_width = 0;      // 0: the kit's width
    int m_labelWidth = 0; // 0: the caption's own width
    std::wstring m_editHint;
    DWORD m_editStyle = 0;
    DWORD m_shellAutoComplete = 0;
    std::wstring m_text;
};

class CXTPControlComboBox : public CXTPControlPopup, public CXTPEditPart
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlComboBox)
public:
    CXTPControlComboBox() { SetType(xtpControlTypeComboBox); }

    // TRUE: a drop-down list without an edit field; FALSE: the text can be edited.
    BOOL GetDropDownListStyle() const noexcept { return m_dropDownList; }
    void SetDropDownListStyle(BOOL on) noexcept { m_dropDownList = on ? TRUE : FALSE; }
    int GetThumbWidth() const noexcept { return m_thumbWidth; }
    void SetThumbWidth(int width) noexcept { m_thumbWidth = width; }
    int GetEditIconId() const noexcept { return m_editIconId; }
    void SetEditIconId(int id) noexcept { m_editIconId = id; }
    int GetDropDownItemCount() const noexcept { return m_dropDownItemCount; }
    void SetDropDownItemCount(int count) noexcept { m_dropDownItemCount = count; }
    BOOL IsAutoCompleteEnabled() const noexcept { return m_autoComplete; }
    void EnableAutoComplete(BOOL on) noexcept { m_autoComplete = on ? TRUE : FALSE; }

    // The list's entries.
    int AddString(const wchar_t* text);
    int GetCount() const noexcept { return static_cast<int>(m_items.size()); }
    const wchar_t* GetItemText(int index) const noexcept;
    void ResetContent() noexcept { m_items.clear(); }

    void OnExecute() override;
    void Copy(const CXTPControl* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    BOOL m_dropDownList = TRUE;
    int m_thumbWidth = 0;
    int m_editIconId = 0;
    int m_dropDownItemCount = 12;
    BOOL m_autoComplete = FALSE;
    std::vector<std::wstring> m_items;
};

class CXTPControlEdit : public CXTPControl, public CXTPEditPart
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlEdit)
public:
    CXTPControlEdit() { SetType(xtpControlTypeEdit); }

    // The caption stands before the box as its label.
    BOOL IsLabelShown() const noexcept { return m_showLabel; }
    void ShowLabel(BOOL on) noexcept { m_showLabel = on ? TRUE : FALSE; }
    BOOL GetReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(BOOL on) noexcept { m_readOnly = on ? TRUE : FALSE; }
    BOOL IsSpinButtonsShown() const noexcept { return m_spinButtons; }
    void ShowSpinButtons(BOOL on) noexcept { m_spinButtons = on ? TRUE : FALSE; }

    void OnExecute() override;
    void Copy(const CXTPControl* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    BOOL m_showLabel = FALSE;
    BOOL m_readOnly = FALSE;
    BOOL m_spinButtons = FALSE;
};

// In a popup: one item per tool bar of the command bars, checked while the bar is visible;
// choosing one shows or hides that bar.
class CXTPControlToolbars : public CXTPControlButton
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlToolbars)
public:
    CXTPControlToolbars() { SetType(xtpControlTypeToolbars); }
};

// In a popup: one item per document window of the site (an MDI frame's children); choosing one
// activates it.
class CXTPControlWindowList : public CXTPControlButton
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlWindowList)
public:
    CXTPControlWindowList() { SetType(xtpControlTypeWindowsList); }
};
