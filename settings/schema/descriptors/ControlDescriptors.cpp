/*
 * Names the stored settings of each control kind, maps the `type` values to descriptor classes,
 * and refuses ids and drop-down nesting that go out of range. A read reaches the root's Serialize,
 * which checks the command id; the popup's Serialize runs around it. Since a drop-down bar holds
 * controls that may be popups again, that Serialize can re-enter itself, and two thread-local
 * variables carry the depth and the failure between its levels.
 */
#include "descriptors/ControlDescriptors.h"

#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/IdLimits.h"

namespace
{
// Drop-down bars being read on this thread, outermost first, and whether one of them went
// past the limit. A failing drop-down bar only leaves its popup without a bar, so the popups
// on the way out must learn that the failure was the limit and pass it on.
thread_local int t_popupDepth = 0;
thread_local bool t_nestingExceeded = false;

// Counts one level of popup reading for as long as the object lives, so that each way out of
// Serialize, early returns included, lowers the depth again.
class PopupNesting
{
public:
    PopupNesting() { ++t_popupDepth; }
    ~PopupNesting()
    {
        // Only the outermost popup clears the flag; clearing it at an inner level would hide the
        // failure from the popups further out, and leaving it set would fail the next read on this
        // thread.
        if (--t_popupDepth == 0)
            t_nestingExceeded = false;
    }
    // A copy would lower the depth a second time without having raised it.
    PopupNesting(const PopupNesting&) = delete;
    PopupNesting& operator=(const PopupNesting&) = delete;

    // The popup being read is already counted: with MaxNesting at 32, depth 32 passes and depth 33
    // is refused.
    bool TooDeep() const { return t_popupDepth > HB_ControlPopup_Descriptor::MaxNesting; }
};
} // namespace

// A default given here can differ from the member's initial value: Wrap and Enabled default to
// true in the layout but start as false in a descriptor made in code.
HB_Control_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_Control_Descriptor;
    AddField(L"id", Attribute, &D::id);
    AddFieldEx(L"IconId", Element, &D::IconId, 0);
    AddFieldEx(L"HelpId", Element, &D::HelpId, 0);
    AddFieldEx(L"Wrap", Element, &D::Wrap, true);
    AddFieldEx(L"BeginGroup", Element, &D::BeginGroup, false);
    AddFieldEx(L"Enabled", Element, &D::Enabled, true);
    AddFieldEx(L"HideFlags", Element, &D::HideFlags, 0u);
    AddFieldEx(L"Flags", Element, &D::Flags, 0u);
    AddFieldEx(L"Caption", Element, &D::Caption, L"");
    AddFieldEx(L"TooltipText", Element, &D::TooltipText, L"");
    AddFieldEx(L"DescriptionText", Element, &D::DescriptionText, L"");
    AddField(L"Category", Element, &D::Category);
}

// The id is the command id that WM_COMMAND carries in 16 bits.
HBSTATUS HB_Control_Descriptor::Serialize(HBConfigParam* param)
{
    const HBSTATUS status = Serializable_::Serialize(param);
    // The id has its value only after the base has read it, so the check comes second. When
    // reading, 65535 passes, while 65536 and -1 turn a successful status into HB_INVALID; writing
    // is not checked.
    return Harbor::Schema::RefuseUnfitIds(status, param, Harbor::Schema::IsWin32Id(id));
}

HB_ControlButton_Descriptor::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"ButtonStyle", Element, &HB_ControlButton_Descriptor::ButtonStyle, xtpButtonStyleAutomatic);
}

HB_ControlPaneSwitch_Descriptor::DefaultLayout::DefaultLayout()
{
    AddField(L"paneID", Attribute, &HB_ControlPaneSwitch_Descriptor::paneID);
    AddFieldEx(L"toggleMode", Attribute, &HB_ControlPaneSwitch_Descriptor::toggleMode, false);
}

HB_ControlPopup_Descriptor::~HB_ControlPopup_Descriptor()
{
    // Needs the full type from CommandBarDescriptors.h, so that the virtual destructor of the
    // actual bar class runs; a null pointer is harmless.
    delete CommandBar;
}

HB_ControlPopup_Descriptor::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"CommandBar", Element, &HB_ControlPopup_Descriptor::CommandBar, nullptr);
}

// Reading recurses through the drop-down bar; a settings file must not nest it without end.
HBSTATUS HB_ControlPopup_Descriptor::Serialize(HBConfigParam* param)
{
    // Only reading is counted and limited; any other call goes straight to the base.
    if (!param || param->mode != HB_CONFIG_READ)
        return SerializableEx_::Serialize(param);
    const PopupNesting nesting;
    if (nesting.TooDeep())
    {
        // Set before returning, because the status alone does not reach the outer popups.
        t_nestingExceeded = true;
        return HB_INVALID;
    }
    const HBSTATUS status = SerializableEx_::Serialize(param);
    // Here the popup's own read succeeded but a deeper one hit the limit. If level 33 is refused,
    // levels 32 to 1 each fail here in turn, and the flag is cleared only after level 1 has chosen
    // its result.
    if (status == HB_OK && t_nestingExceeded)
        return HB_INVALID;
    return status;
}

HB_ControlComboBox_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_ControlComboBox_Descriptor;
    AddFieldEx(L"Width", Element, &D::Width, 0);
    AddFieldEx(L"LabelWidth", Element, &D::LabelWidth, 0);
    AddFieldEx(L"EditHint", Element, &D::EditHint, L"");
    AddFieldEx(L"AutoComplete", Element, &D::AutoComplete, false);
    AddFieldEx(L"ShellAutoCompleteFlags", Element, &D::ShellAutoCompleteFlags, 0u);
    AddFieldEx(L"EditStyle", Element, &D::EditStyle, 0u);
    AddFieldEx(L"DropDown", Element, &D::DropDown, false);
    AddFieldEx(L"ThumbWidth", Element, &D::ThumbWidth, 0);
    AddFieldEx(L"EditIconId", Element, &D::EditIconId, 0);
    AddFieldEx(L"DropDownItemCount", Element, &D::DropDownItemCount, 0);
}

// Shares several setting names with the combo box but derives from the root control, not from the
// popup, so a change to a common setting has to be made in both lists.
HB_ControlEdit_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_ControlEdit_Descriptor;
    AddFieldEx(L"Label", Element, &D::Label, false);
    AddFieldEx(L"ReadOnly", Element, &D::ReadOnly, false);
    AddFieldEx(L"Width", Element, &D::Width, 0);
    AddFieldEx(L"LabelWidth", Element, &D::LabelWidth, 0);
    AddFieldEx(L"EditHint", Element, &D::EditHint, L"");
    AddFieldEx(L"ShellAutoCompleteFlags", Element, &D::ShellAutoCompleteFlags, 0u);
    AddFieldEx(L"EditStyle", Element, &D::EditStyle, 0u);
    AddFieldEx(L"ShowSpinButtons", Element, &D::ShowSpinButtons, false);
}

namespace Harbor::StdLib::Selectors
{
HB_Control_Descriptor_Selector::DefaultLayout::DefaultLayout()
{
    AddField(L"type", Attribute, &HB_Control_Descriptor_Selector::type);
}

// Gallery has a name but no class: reading one fails with 8.
HB_Control_Descriptor_Factory::HB_Control_Descriptor_Factory()
{
    Register<HB_ControlButton_Descriptor>(xtpControlTypeButton);
    Register<HB_ControlPopup_Descriptor>(xtpControlTypePopup);
    Register<HB_ControlButtonPopup_Descriptor>(xtpControlTypeButtonPopup);
    Register<HB_ControlSplitButtonPopup_Descriptor>(xtpControlTypeSplitButtonPopup);
    Register<HB_ControlEdit_Descriptor>(xtpControlTypeEdit);
    // The combo box derives from the popup, as the two button popups do, so it owns a drop-down
    // bar and counts towards the nesting limit too.
    Register<HB_ControlComboBox_Descriptor>(xtpControlTypeComboBox);
    Register<HB_ControlLabel_Descriptor>(xtpControlTypeLabel);
    Register<HB_ControlCheckBox_Descriptor>(xtpControlTypeCheckBox);
    Register<HB_ControlRadioButton_Descriptor>(xtpControlTypeRadioButton);
    Register<HB_ControlToolbars_Descriptor>(xtpControlTypeToolbars);
    Register<HB_ControlWindowList_Descriptor>(xtpControlTypeWindowsList);
    Register<HB_ControlPaneSwitch_Descriptor>(xtpControlTypePaneSwitch);
}
} // namespace Harbor::StdLib::Selectors
