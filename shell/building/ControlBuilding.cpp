// The control descriptors' building operations: every kind of control added to a bar or a
// ribbon group, given its settings, finished and removed again.
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"

#include "building/HeldReference.h"
#include "building/SwitchButton.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ControlKinds.h"
#include "toolkit/RibbonBar.h"

using Harbor_Base::HB_SwitchButton;

namespace
{
// The control is made by the kit from its type. A null bar gives null, which CreateInBar turns
// into its failure result 0, so callers need no check of their own.
CXTPControl* AddKind(CXTPCommandBar* bar, XTPControlType type, int id)
{
    return bar ? bar->GetControls()->Add(type, id, nullptr, -1, FALSE) : nullptr;
}

CXTPControl* AddKind(CXTPRibbonGroup* group, XTPControlType type, int id)
{
    return group ? group->Add(type, id, nullptr, -1, FALSE) : nullptr;
}

// The shell's own control objects go to the overload that takes an object; a missing target
// leaves nobody holding the object.
CXTPControl* AddObject(CXTPCommandBar* bar, CXTPControl* control, int id)
{
    // The caller ran `new` before this call, so the object exists even when there is no bar.
    // Releasing it here is what keeps it from leaking.
    if (!bar)
    {
        control->InternalRelease();
        return nullptr;
    }
    return bar->GetControls()->Add(control, id, nullptr, -1, FALSE);
}

// Same contract as the bar overload: the group's Add takes the object, or the object is released
// here and null comes back.
CXTPControl* AddObject(CXTPRibbonGroup* group, CXTPControl* control, int id)
{
    if (!group)
    {
        control->InternalRelease();
        return nullptr;
    }
    return group->Add(control, id, nullptr, -1, FALSE);
}

// Copies the settings shared by all kinds. CreateInGroup and CreateInBar run it right after the
// control is made, so the settings of a particular kind (style, width, edit hint) are applied
// after these.
void ApplyCommon(const HB_Control_Descriptor& d, CXTPControl& control)
{
    control.SetIconId(d.IconId);
    control.SetHelpId(d.HelpId);
    control.SetWrap(d.Wrap);
    control.SetBeginGroup(d.BeginGroup);
    control.SetHideFlags(d.HideFlags);
    control.SetFlags(d.Flags);
    control.SetCaption(d.Caption.c_str());
    control.SetTooltip(d.TooltipText.c_str());
    control.SetDescription(d.DescriptionText.c_str());
    control.SetCategory(d.Category.c_str());
}

// The drop-down bar of a popup kind: the nested bar built in the command bars, then given to the
// control.
int SetUpDropDown(HB_CommandBar_Descriptor* nested, CXTPControl* control, CXTPCommandBars* commandBars)
{
    // A popup without a nested bar is valid and counts as success.
    if (!nested)
        return 1;
    // On failure the control has already been made and is held by its descriptor, so the
    // descriptor's Destroy can still take it away.
    if (!nested->Setup(commandBars))
        return 0;
    // The nested bar is handed over only after its Setup succeeded, because nested->bar is read
    // here. A control that is no popup is left alone and the result is still 1.
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(control))
        popup->SetCommandBar(nested->bar);
    return 1;
}

CXTPCommandBars* CommandBarsOf(const CXTPControl* control)
{
    return control ? control->GetCommandBars() : nullptr;
}

// Runs after the common settings and the drop-down set-up. The cast gives null both for a null
// control and for one of another kind, and then nothing is applied.
void ApplyComboSettings(const HB_ControlComboBox_Descriptor& d, CXTPControl* control)
{
    auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
    if (!combo)
        return;
    // Width 0 means "not set": the control keeps the width the kit gave it. LabelWidth has no such
    // rule, so a 0 there is passed on.
    if (d.Width != 0)
        combo->SetWidth(d.Width);
    combo->SetLabelWidth(d.LabelWidth);
    combo->SetEditHint(d.EditHint.c_str());
    combo->SetEditStyle(d.EditStyle);
    // The setting is the reverse of the kit's switch: DropDown true turns the list style off,
    // DropDown false turns it on.
    combo->SetDropDownListStyle(!d.DropDown);
    combo->SetThumbWidth(d.ThumbWidth);
    combo->SetEditIconId(d.EditIconId);
    combo->SetDropDownItemCount(d.DropDownItemCount);
}

void ApplyEditSettings(const HB_ControlEdit_Descriptor& d, CXTPControl* control)
{
    auto* edit = dynamic_cast<CXTPControlEdit*>(control);
    if (!edit)
        return;
    edit->SetEditHint(d.EditHint.c_str());
    edit->SetEditStyle(d.EditStyle);
    // As with the combo box, 0 leaves the kit's own width in place.
    if (d.Width != 0)
        edit->SetWidth(d.Width);
    edit->ShowLabel(d.Label);
    edit->SetLabelWidth(d.LabelWidth);
    edit->SetReadOnly(d.ReadOnly);
    edit->ShowSpinButtons(d.ShowSpinButtons);
}
} // namespace

// --- the root: what every kind shares ---------------------------------------------------------

CXTPControl* HB_Control_Descriptor::AddToGroup(CXTPRibbonGroup*)
{
    return nullptr;
}

CXTPControl* HB_Control_Descriptor::AddToBar(CXTPCommandBar*)
{
    return nullptr;
}

// The shared sequence for ribbon groups: the virtual AddToGroup makes the control of the right
// kind, the descriptor takes its reference, then the common settings go on. Overrides call this
// first and continue only on 1, since `control` is set from then on.
int HB_Control_Descriptor::CreateInGroup(CXTPRibbonGroup* group)
{
    CXTPControl* made = AddToGroup(group);
    if (!made)
        return 0;
    Harbor_Base::Hold(control, made);
    ApplyCommon(*this, *control);
    return 1;
}

// The same sequence as CreateInGroup, with AddToBar as the step that differs by kind.
int HB_Control_Descriptor::CreateInBar(CXTPCommandBar* bar)
{
    CXTPControl* made = AddToBar(bar);
    if (!made)
        return 0;
    // If `control` still holds an object from an earlier build, Hold releases that one, so
    // building again does not leak a reference.
    Harbor_Base::Hold(control, made);
    ApplyCommon(*this, *control);
    return 1;
}

// The step for settings applied once the control has been created; kinds without any succeed by
// default.
int HB_Control_Descriptor::PostCreate()
{
    return 1;
}

void HB_Control_Descriptor::Destroy()
{
    // The member is cleared before the kit is called, so a second Destroy finds null and does
    // nothing.
    CXTPControl* built = control;
    control = nullptr;
    if (!built)
        return;
    // A control the user removed while customising is outside every collection already.
    if (CXTPControls* controls = built->GetControls())
        controls->Remove(built);
    // The descriptor's reference goes last: it keeps the object valid through GetControls and
    // Remove, even if the collection drops its own reference there.
    built->InternalRelease();
}

// --- buttons and the kinds made from the button -------------------------------------------------

CXTPControl* HB_ControlButton_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeButton, id);
}

CXTPControl* HB_ControlButton_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeButton, id);
}

// The base call reaches this class's AddToGroup, or that of a derived kind, through virtual
// dispatch. One body therefore sets the style for every kind that builds through it.
int HB_ControlButton_Descriptor::CreateInGroup(CXTPRibbonGroup* group)
{
    if (!HB_Control_Descriptor::CreateInGroup(group))
        return 0;
    control->SetStyle(ButtonStyle);
    return 1;
}

int HB_ControlButton_Descriptor::CreateInBar(CXTPCommandBar* bar)
{
    if (!HB_Control_Descriptor::CreateInBar(bar))
        return 0;
    control->SetStyle(ButtonStyle);
    return 1;
}

CXTPControl* HB_ControlCheckBox_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeCheckBox, id);
}

CXTPControl* HB_ControlCheckBox_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeCheckBox, id);
}

CXTPControl* HB_ControlRadioButton_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeRadioButton, id);
}

CXTPControl* HB_ControlRadioButton_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeRadioButton, id);
}

CXTPControl* HB_ControlToolbars_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddObject(group, new CXTPControlToolbars, id);
}

CXTPControl* HB_ControlToolbars_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    // No type is passed for an object: its class already determines it. The same holds for the
    // window list and the pane switch.
    return AddObject(bar, new CXTPControlToolbars, id);
}

CXTPControl* HB_ControlWindowList_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddObject(group, new CXTPControlWindowList, id);
}

CXTPControl* HB_ControlWindowList_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddObject(bar, new CXTPControlWindowList, id);
}

CXTPControl* HB_ControlPaneSwitch_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    // The pane id and the toggle mode are fixed in the button at construction, so a later change
    // to the descriptor does not reach a button already built.
    return AddObject(group, new HB_SwitchButton(paneID, toggleMode), id);
}

CXTPControl* HB_ControlPaneSwitch_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddObject(bar, new HB_SwitchButton(paneID, toggleMode), id);
}

// --- label -------------------------------------------------------------------------------------

CXTPControl* HB_ControlLabel_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeLabel, id);
}

// --- popups ------------------------------------------------------------------------------------

CXTPControl* HB_ControlPopup_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypePopup, id);
}

CXTPControl* HB_ControlPopup_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypePopup, id);
}

// Builds the control as a button first, then its drop-down. The command bars are asked from the
// finished control, as no bar is at hand here.
int HB_ControlPopup_Descriptor::CreateInGroup(CXTPRibbonGroup* group)
{
    if (!HB_ControlButton_Descriptor::CreateInGroup(group))
        return 0;
    return SetUpDropDown(CommandBar, control, CommandBarsOf(control));
}

int HB_ControlPopup_Descriptor::CreateInBar(CXTPCommandBar* bar)
{
    if (!HB_ControlButton_Descriptor::CreateInBar(bar))
        return 0;
    // The bar cannot be null at this point: without one AddToBar makes nothing and the method has
    // already returned 0.
    return SetUpDropDown(CommandBar, control, bar->GetCommandBars());
}

// The nested bar is destroyed before the control that shows it, while the descriptor still holds
// that control.
void HB_ControlPopup_Descriptor::Destroy()
{
    if (CommandBar)
        CommandBar->Destroy();
    HB_Control_Descriptor::Destroy();
}

CXTPControl* HB_ControlButtonPopup_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeButtonPopup, id);
}

CXTPControl* HB_ControlButtonPopup_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeButtonPopup, id);
}

CXTPControl* HB_ControlSplitButtonPopup_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeSplitButtonPopup, id);
}

CXTPControl* HB_ControlSplitButtonPopup_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeSplitButtonPopup, id);
}

// --- combo box ---------------------------------------------------------------------------------

CXTPControl* HB_ControlComboBox_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeComboBox, id);
}

CXTPControl* HB_ControlComboBox_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeComboBox, id);
}

// A combo box goes through the popup's creation, so a nested bar in its settings is set up too.
// Its own settings follow only when all of that succeeded.
int HB_ControlComboBox_Descriptor::CreateInGroup(CXTPRibbonGroup* group)
{
    if (!HB_ControlPopup_Descriptor::CreateInGroup(group))
        return 0;
    ApplyComboSettings(*this, control);
    return 1;
}

int HB_ControlComboBox_Descriptor::CreateInBar(CXTPCommandBar* bar)
{
    if (!HB_ControlPopup_Descriptor::CreateInBar(bar))
        return 0;
    ApplyComboSettings(*this, control);
    return 1;
}

int HB_ControlComboBox_Descriptor::PostCreate()
{
    // A control that was never built or is of another kind is skipped without being reported as a
    // failure.
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control))
    {
        combo->EnableAutoComplete(AutoComplete);
        combo->EnableShellAutoComplete(ShellAutoCompleteFlags);
    }
    return 1;
}

// --- edit box ----------------------------------------------------------------------------------

CXTPControl* HB_ControlEdit_Descriptor::AddToGroup(CXTPRibbonGroup* group)
{
    return AddKind(group, xtpControlTypeEdit, id);
}

CXTPControl* HB_ControlEdit_Descriptor::AddToBar(CXTPCommandBar* bar)
{
    return AddKind(bar, xtpControlTypeEdit, id);
}

// The edit box builds on the root directly, so neither a button style nor a drop-down is involved.
int HB_ControlEdit_Descriptor::CreateInGroup(CXTPRibbonGroup* group)
{
    if (!HB_Control_Descriptor::CreateInGroup(group))
        return 0;
    ApplyEditSettings(*this, control);
    return 1;
}

int HB_ControlEdit_Descriptor::CreateInBar(CXTPCommandBar* bar)
{
    if (!HB_Control_Descriptor::CreateInBar(bar))
        return 0;
    ApplyEditSettings(*this, control);
    return 1;
}

// Like the combo box's version, but with the shell completion flags only; it also answers 1 when
// there is no edit control.
int HB_ControlEdit_Descriptor::PostCreate()
{
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(control))
        edit->EnableShellAutoComplete(ShellAutoCompleteFlags);
    return 1;
}
