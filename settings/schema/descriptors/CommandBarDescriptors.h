#pragma once
// Command bars of a layout: tool bars, menu bars, popup bars and ribbons, chosen by `type`.
#include "descriptors/SchemaBase.h"
#include "descriptors/ToolkitEnums.h"

#include <cstdint>
#include <string>
#include <vector>

class CXTPCommandBar;
class CXTPCommandBars;
class CXTPRibbonTab;
class CXTPRibbonGroup;
struct HB_Control_Descriptor;

using HB_ControlList = std::vector<HB_Control_Descriptor*>;

// The class of kit bar that a descriptor builds; each descriptor class sets its own.
enum HB_BarClass : std::int32_t
{
    HB_BarClassCommandBar = 0,
    HB_BarClassToolBar = 1,
    HB_BarClassMenuBar = 2,
    HB_BarClassPopupBar = 3,
    HB_BarClassRibbonBar = 4,
};

namespace Harbor::StdLib::Selectors
{
struct HB_CommandBar_Descriptor_Selector;
struct HB_CommandBar_Descriptor_Factory;
} // namespace Harbor::StdLib::Selectors

// The root of the family; only its derived classes are ever created.
struct HB_CommandBar_Descriptor : Harbor::StdLib::Serializable_<HB_CommandBar_Descriptor>
{
    using FamilySelector = Harbor::StdLib::Selectors::HB_CommandBar_Descriptor_Selector;
    using FamilyFactory = Harbor::StdLib::Selectors::HB_CommandBar_Descriptor_Factory;

    std::uint32_t id = 0;
    std::uint32_t Flags = 0; // the kit's bar flags, handed over unchanged
    std::wstring Title;
    bool TextBelow = false;
    bool Customizable = false;
    bool ShowGripper = false;
    XTPBarPosition Position = xtpBarPositionTop;
    HB_BarClass barClass = HB_BarClassCommandBar;
    CXTPCommandBar* bar = nullptr; // the kit bar while it is built; not owned
    HB_ControlList Controls;

    HB_CommandBar_Descriptor() = default;
    HB_CommandBar_Descriptor(const HB_CommandBar_Descriptor&) = delete;
    HB_CommandBar_Descriptor& operator=(const HB_CommandBar_Descriptor&) = delete;
    ~HB_CommandBar_Descriptor() override;

    // Building the kit's bar (the shell implements these, shell/descriptors): 1 on success, 0 on
    // failure. CreateBar makes the bar of the descriptor's kind; Setup makes it (through
    // CreateBar), keeps it in `bar`, applies the settings and builds the controls; Dock places it
    // and finishes the controls; Destroy takes the controls and the bar away again.
    virtual CXTPCommandBar* CreateBar(CXTPCommandBars* commandBars);
    virtual int Setup(CXTPCommandBars* commandBars);
    virtual int Dock();
    virtual void Destroy();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_CommandBar_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_ToolBar_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ToolBar_Descriptor, HB_CommandBar_Descriptor, HB_CommandBar_Descriptor>
{
    bool Closable = false;
    bool Visible = false;
    bool CustomizeDialogPresent = false;
    bool ShowExpandButton = false;
    std::uint32_t NeighbourID = 0; // 4294967295: docked beside no other bar

    HB_ToolBar_Descriptor() { barClass = HB_BarClassToolBar; }

    int Setup(CXTPCommandBars* commandBars) override;
    int Dock() override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ToolBar_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_MenuBar_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_MenuBar_Descriptor, HB_ToolBar_Descriptor, HB_CommandBar_Descriptor>
{
    HB_MenuBar_Descriptor() { barClass = HB_BarClassMenuBar; }
};

struct HB_PopupBar_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_PopupBar_Descriptor, HB_CommandBar_Descriptor, HB_CommandBar_Descriptor>
{
    bool TearOffPopup = false;
    bool ToolBarMode = false;

    HB_PopupBar_Descriptor() { barClass = HB_BarClassPopupBar; }
    // Releases the popup bar it still holds (the shell's building code, which knows the kit).
    ~HB_PopupBar_Descriptor() override;

    CXTPCommandBar* CreateBar(CXTPCommandBars* commandBars) override;
    int Setup(CXTPCommandBars* commandBars) override;
    void Destroy() override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_PopupBar_Descriptor>
    {
        DefaultLayout();
    };
};

// The small option button in the corner of a ribbon group.
struct HB_RibbonGroupOptionsInfo
{
    bool visible = false;
    std::wstring TooltipText;
    std::wstring DescriptionText;

    // Used wherever a group has no usable Options: button hidden, texts empty.
    static const HB_RibbonGroupOptionsInfo& Default();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_RibbonGroupOptionsInfo>
    {
        DefaultLayout();
    };
};

struct HB_RibbonGroup_Descriptor
{
    std::uint32_t id = 0;
    std::wstring name;
    HB_RibbonGroupOptionsInfo Options;
    CXTPRibbonGroup* group = nullptr; // the kit group while the ribbon is built; not owned
    HB_ControlList Controls;

    HB_RibbonGroup_Descriptor() = default;
    HB_RibbonGroup_Descriptor(const HB_RibbonGroup_Descriptor&) = delete;
    HB_RibbonGroup_Descriptor& operator=(const HB_RibbonGroup_Descriptor&) = delete;
    ~HB_RibbonGroup_Descriptor();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_RibbonGroup_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_RibbonTab_Descriptor
{
    std::uint32_t id = 0;
    std::wstring name;
    std::vector<HB_RibbonGroup_Descriptor*> Groups;
    CXTPRibbonTab* tab = nullptr; // the kit tab while the ribbon is built; not owned

    HB_RibbonTab_Descriptor() = default;
    HB_RibbonTab_Descriptor(const HB_RibbonTab_Descriptor&) = delete;
    HB_RibbonTab_Descriptor& operator=(const HB_RibbonTab_Descriptor&) = delete;
    ~HB_RibbonTab_Descriptor();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_RibbonTab_Descriptor>
    {
        DefaultLayout();
    };
};

struct HB_RibbonBar_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_RibbonBar_Descriptor, HB_MenuBar_Descriptor, HB_CommandBar_Descriptor>
{
    bool FrameTheme = false;
    std::vector<HB_RibbonTab_Descriptor*> Tabs;

    HB_RibbonBar_Descriptor() { barClass = HB_BarClassRibbonBar; }
    ~HB_RibbonBar_Descriptor() override;

    int Setup(CXTPCommandBars* commandBars) override;
    void Destroy() override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_RibbonBar_Descriptor>
    {
        DefaultLayout();
    };
};

namespace Harbor::StdLib::Selectors
{
struct HB_CommandBar_Descriptor_Selector
{
    XTPBarType type = xtpBarTypeNormal;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_CommandBar_Descriptor_Selector>
    {
        DefaultLayout();
    };
};

struct HB_CommandBar_Descriptor_Factory
    : Harbor::StdLib::Factory<HB_CommandBar_Descriptor, HB_CommandBar_Descriptor_Selector>
{
    HB_CommandBar_Descriptor_Factory();
};
} // namespace Harbor::StdLib::Selectors
