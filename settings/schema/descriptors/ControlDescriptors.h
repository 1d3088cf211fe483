#pragma once
// Controls of command bars and ribbon groups, chosen by `type`.
#include "descriptors/SchemaBase.h"
#include "descriptors/ToolkitEnums.h"

#include <cstdint>
#include <string>

class CXTPCommandBar;
class CXTPControl;
class CXTPRibbonGroup;
struct HB_CommandBar_Descriptor;

namespace Harbor::StdLib::Selectors
{
struct HB_Control_Descriptor_Selector;
struct HB_Control_Descriptor_Factory;
} // namespace Harbor::StdLib::Selectors

// The root of the family; only its derived classes are ever created.
struct HB_Control_Descriptor : Harbor::StdLib::Serializable_<HB_Control_Descriptor>
{
    using FamilySelector = Harbor::StdLib::Selectors::HB_Control_Descriptor_Selector;
    using FamilyFactory = Harbor::StdLib::Selectors::HB_Control_Descriptor_Factory;

    std::int32_t id = 0; // command id: 0 to 0xFFFF, checked when read
    std::int32_t IconId = 0;
    std::int32_t HelpId = 0;
    bool Wrap = false;
    bool BeginGroup = false;
    bool Enabled = false; // kept and written back; building does not apply it
    std::uint32_t HideFlags = 0; // the kit's hide flags, handed over unchanged
    std::uint32_t Flags = 0;     // the kit's control flags, handed over unchanged
    std::wstring Caption;
    std::wstring TooltipText;
    std::wstring DescriptionText;
    std::wstring Category;
    CXTPControl* control = nullptr; // the kit control while it is built; not owned

    HB_Control_Descriptor() = default;
    HB_Control_Descriptor(const HB_Control_Descriptor&) = delete;
    HB_Control_Descriptor& operator=(const HB_Control_Descriptor&) = delete;

    HBSTATUS Serialize(HBConfigParam* param) override;

    // Building the kit's control (the shell implements these, shell/descriptors). AddToGroup and
    // AddToBar add the control of the descriptor's kind (null: none, or the kind cannot stand
    // there); CreateInGroup and CreateInBar add it, keep it in `control` and apply the settings
    // (1 or 0); PostCreate finishes a control in a bar once the bar is built; Destroy removes it.
    virtual CXTPControl* AddToGroup(CXTPRibbonGroup* group);
    virtual CXTPControl* AddToBar(CXTPCommandBar* bar);
    virtual int CreateInGroup(CXTPRibbonGroup* group);
    virtual int CreateInBar(CXTPCommandBar* bar);
    virtual int PostCreate();
    virtual void Destroy();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Control_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_ControlButton_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlButton_Descriptor, HB_Control_Descriptor, HB_Control_Descriptor>
{
    XTPButtonStyle ButtonStyle = xtpButtonStyleAutomatic;

    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
    int CreateInGroup(CXTPRibbonGroup* group) override;
    int CreateInBar(CXTPCommandBar* bar) override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ControlButton_Descriptor>
    {
        DefaultLayout();
    };
};

// The kinds below add no settings: they differ only in the kit control that they build.
struct HB_ControlToolbars_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlToolbars_Descriptor, HB_ControlButton_Descriptor, HB_Control_Descriptor>
{
    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

struct HB_ControlWindowList_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlWindowList_Descriptor, HB_ControlButton_Descriptor,
                                      HB_Control_Descriptor>
{
    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

struct HB_ControlCheckBox_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlCheckBox_Descriptor, HB_ControlButton_Descriptor, HB_Control_Descriptor>
{
    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

struct HB_ControlRadioButton_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlRadioButton_Descriptor, HB_ControlButton_Descriptor,
                                      HB_Control_Descriptor>
{
    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

struct HB_ControlLabel_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlLabel_Descriptor, HB_Control_Descriptor, HB_Control_Descriptor>
{
    // A label stands in bars only: its AddToGroup is the root's, which adds nothing.
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

// The shell's button that shows and hides docking pane `paneID`.
struct HB_ControlPaneSwitch_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlPaneSwitch_Descriptor, HB_ControlButton_Descriptor,
                                      HB_Control_Descriptor>
{
    std::uint32_t paneID = 0;
    bool toggleMode = false;

    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ControlPaneSwitch_Descriptor>
    {
        DefaultLayout();
    };
};

// A control with a drop-down bar, which it owns.
struct HB_ControlPopup_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlPopup_Descriptor, HB_ControlButton_Descriptor,
                                      HB_Control_Descriptor>
{
    HB_CommandBar_Descriptor* CommandBar = nullptr;

    // Drop-down bars nest no deeper than this; a deeper one fails the read with 8.
    static constexpr int MaxNesting = 32;

    ~HB_ControlPopup_Descriptor() override;

    HBSTATUS Serialize(HBConfigParam* param) override;

    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
    int CreateInGroup(CXTPRibbonGroup* group) override;
    int CreateInBar(CXTPCommandBar* bar) override;
    // The drop-down bar's Destroy first, then the control's.
    void Destroy() override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ControlPopup_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_ControlButtonPopup_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlButtonPopup_Descriptor, HB_ControlPopup_Descriptor,
                                      HB_Control_Descriptor>
{
    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

struct HB_ControlSplitButtonPopup_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlSplitButtonPopup_Descriptor, HB_ControlPopup_Descriptor,
                                      HB_Control_Descriptor>
{
    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
};

struct HB_ControlComboBox_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlComboBox_Descriptor, HB_ControlPopup_Descriptor,
                                      HB_Control_Descriptor>
{
    std::int32_t Width = 0; // 0 keeps the kit's width
    std::int32_t LabelWidth = 0;
    std::wstring EditHint;
    bool AutoComplete = false;
    std::uint32_t ShellAutoCompleteFlags = 0; // handed over unchanged
    std::uint32_t EditStyle = 0;              // window style bits, handed over unchanged
    bool DropDown = false;
    std::int32_t ThumbWidth = 0;
    std::int32_t EditIconId = 0;
    std::int32_t DropDownItemCount = 0;

    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
    int CreateInGroup(CXTPRibbonGroup* group) override;
    int CreateInBar(CXTPCommandBar* bar) override;
    int PostCreate() override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ControlComboBox_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_ControlEdit_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ControlEdit_Descriptor, HB_Control_Descriptor, HB_Control_Descriptor>
{
    bool Label = false;
    bool ReadOnly = false;
    std::int32_t LabelWidth = 0;
    std::int32_t Width = 0; // 0 keeps the kit's width
    std::wstring EditHint;
    std::uint32_t ShellAutoCompleteFlags = 0; // handed over unchanged
    std::uint32_t EditStyle = 0;              // window style bits, handed over unchanged
    bool ShowSpinButtons = false;

    CXTPControl* AddToGroup(CXTPRibbonGroup* group) override;
    CXTPControl* AddToBar(CXTPCommandBar* bar) override;
    int CreateInGroup(CXTPRibbonGroup* group) override;
    int CreateInBar(CXTPCommandBar* bar) override;
    int PostCreate() override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ControlEdit_Descriptor>
    {
        DefaultLayout();
    };
};

namespace Harbor::StdLib::Selectors
{
struct HB_Control_Descriptor_Selector
{
    XTPControlType type = xtpControlTypeButton;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Control_Descriptor_Selector>
    {
        DefaultLayout();
    };
};

struct HB_Control_Descriptor_Factory : Harbor::StdLib::Factory<HB_Control_Descriptor, HB_Control_Descriptor_Selector>
{
    HB_Control_Descriptor_Factory();
};
} // namespace Harbor::StdLib::Selectors
