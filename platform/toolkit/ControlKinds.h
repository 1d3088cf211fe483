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

// What the edit part of a combo box and an edit box share.
struct CXTPEditSettings
{
    int width = 0;      // 0: the kit's width
    int labelWidth = 0; // 0: the caption's own width
    std::wstring editHint;
    DWORD editStyle = 0;
    DWORD shellAutoComplete = 0; // SHACF_* flags of the system's completion
    std::wstring text;
};

class CXTPControlComboBox : public CXTPControlPopup
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlComboBox)
public:
    static constexpr int DefaultWidth = 120;

    CXTPControlComboBox() { SetType(xtpControlTypeComboBox); }

    int GetWidth() const noexcept { return m_edit.width ? m_edit.width : DefaultWidth; }
    void SetWidth(int width) noexcept { m_edit.width = width; }
    int GetLabelWidth() const noexcept { return m_edit.labelWidth; }
    void SetLabelWidth(int width) noexcept { m_edit.labelWidth = width; }
    const wchar_t* GetEditHint() const noexcept { return m_edit.editHint.c_str(); }
    void SetEditHint(const wchar_t* hint) { m_edit.editHint = hint ? hint : L""; }
    DWORD GetEditStyle() const noexcept { return m_edit.editStyle; }
    void SetEditStyle(DWORD style) noexcept { m_edit.editStyle = style; }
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
    DWORD GetShellAutoComplete() const noexcept { return m_edit.shellAutoComplete; }
    void EnableShellAutoComplete(DWORD flags) noexcept { m_edit.shellAutoComplete = flags; }

    // The list's entries and the text shown.
    int AddString(const wchar_t* text);
    int GetCount() const noexcept { return static_cast<int>(m_items.size()); }
    const wchar_t* GetItemText(int index) const noexcept;
    void ResetContent() noexcept { m_items.clear(); }
    const wchar_t* GetEditText() const noexcept { return m_edit.text.c_str(); }
    void SetEditText(const wchar_t* text) { m_edit.text = text ? text : L""; }

    void OnExecute() override;
    void Copy(const CXTPControl* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    CXTPEditSettings m_edit;
    BOOL m_dropDownList = TRUE;
    int m_thumbWidth = 0;
    int m_editIconId = 0;
    int m_dropDownItemCount = 12;
    BOOL m_autoComplete = FALSE;
    std::vector<std::wstring> m_items;
};

class CXTPControlEdit : public CXTPControl
{
    XTP_DECLARE_CONTROL_CLASS(CXTPControlEdit)
public:
    static constexpr int DefaultWidth = 120;

    CXTPControlEdit() { SetType(xtpControlTypeEdit); }

    int GetWidth() const noexcept { return m_edit.width ? m_edit.width : DefaultWidth; }
    void SetWidth(int width) noexcept { m_edit.width = width; }
    int GetLabelWidth() const noexcept { return m_edit.labelWidth; }
    void SetLabelWidth(int width) noexcept { m_edit.labelWidth = width; }
    const wchar_t* GetEditHint() const noexcept { return m_edit.editHint.c_str(); }
    void SetEditHint(const wchar_t* hint) { m_edit.editHint = hint ? hint : L""; }
    DWORD GetEditStyle() const noexcept { return m_edit.editStyle; }
    void SetEditStyle(DWORD style) noexcept { m_edit.editStyle = style; }
    // The caption stands before the box as its label.
    BOOL IsLabelShown() const noexcept { return m_showLabel; }
    void ShowLabel(BOOL on) noexcept { m_showLabel = on ? TRUE : FALSE; }
    BOOL GetReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(BOOL on) noexcept { m_readOnly = on ? TRUE : FALSE; }
    BOOL IsSpinButtonsShown() const noexcept { return m_spinButtons; }
    void ShowSpinButtons(BOOL on) noexcept { m_spinButtons = on ? TRUE : FALSE; }
    DWORD GetShellAutoComplete() const noexcept { return m_edit.shellAutoComplete; }
    void EnableShellAutoComplete(DWORD flags) noexcept { m_edit.shellAutoComplete = flags; }
    const wchar_t* GetEditText() const noexcept { return m_edit.text.c_str(); }
    void SetEditText(const wchar_t* text) { m_edit.text = text ? text : L""; }

    void OnExecute() override;
    void Copy(const CXTPControl* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    CXTPEditSettings m_edit;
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
