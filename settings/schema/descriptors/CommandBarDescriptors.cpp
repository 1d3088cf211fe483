/*
 * Describes how command bars and their contents are stored, and destroys what they own. Ownership
 * runs down a tree: a ribbon bar owns its tabs, a tab its groups, and a group or a bar its
 * controls, so deleting the top frees everything below. The selector holds a bar's type attribute,
 * and the factory links each type to the descriptor class that represents it.
 */
#include "descriptors/CommandBarDescriptors.h"

#include "descriptors/ControlDescriptors.h"

namespace
{
// Each pointer must have a single owner, since an object listed twice would be deleted twice. Null
// entries are harmless, and T must be complete where this is used.
template <class T>
void DeleteAll(std::vector<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

const HB_RibbonGroupOptionsInfo g_defaultGroupOptions;
} // namespace

HB_CommandBar_Descriptor::~HB_CommandBar_Descriptor()
{
    DeleteAll(Controls);
}

HB_CommandBar_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_CommandBar_Descriptor;
    AddField(L"id", Attribute, &D::id);
    // 63 sets the six lowest bits.
    AddFieldEx(L"Flags", Element, &D::Flags, 63u);
    AddFieldEx(L"Title", Element, &D::Title, L"");
    AddFieldEx(L"TextBelow", Element, &D::TextBelow, false);
    AddFieldEx(L"Customizable", Element, &D::Customizable, true);
    AddFieldEx(L"ShowGripper", Element, &D::ShowGripper, true);
    AddFieldEx(L"Position", Element, &D::Position, xtpBarPositionTop);
    AddList(L"Controls", &D::Controls, L"Control");
}

HB_ToolBar_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_ToolBar_Descriptor;
    AddFieldEx(L"Closable", Element, &D::Closable, true);
    AddFieldEx(L"Visible", Element, &D::Visible, true);
    AddFieldEx(L"CustomizeDialogPresent", Element, &D::CustomizeDialogPresent, true);
    AddFieldEx(L"ShowExpandButton", Element, &D::ShowExpandButton, true);
    // All 32 bits set is the default, so 0 remains distinct from an absent element.
    AddFieldEx(L"NeighbourID", Element, &D::NeighbourID, 0xFFFFFFFFu);
}

HB_PopupBar_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_PopupBar_Descriptor;
    AddFieldEx(L"TearOffPopup", Element, &D::TearOffPopup, false);
    AddFieldEx(L"ToolBarMode", Element, &D::ToolBarMode, true);
}

// Returns one shared object, so callers get the same reference each time.
const HB_RibbonGroupOptionsInfo& HB_RibbonGroupOptionsInfo::Default()
{
    return g_defaultGroupOptions;
}

HB_RibbonGroupOptionsInfo::DefaultLayout::DefaultLayout()
{
    using D = HB_RibbonGroupOptionsInfo;
    AddField(L"visible", Attribute, &D::visible);
    AddFieldEx(L"TooltipText", Element, &D::TooltipText, L"");
    AddFieldEx(L"DescriptionText", Element, &D::DescriptionText, L"");
}

HB_RibbonGroup_Descriptor::~HB_RibbonGroup_Descriptor()
{
    DeleteAll(Controls);
}

HB_RibbonGroup_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_RibbonGroup_Descriptor;
    AddField(L"id", Attribute, &D::id);
    AddField(L"name", Attribute, &D::name);
    AddFieldEx(L"Options", Element, &D::Options, HB_RibbonGroupOptionsInfo::Default());
    AddList(L"Controls", &D::Controls, L"Control");
}

// Deleting a group runs its destructor, which deletes the group's controls.
HB_RibbonTab_Descriptor::~HB_RibbonTab_Descriptor()
{
    DeleteAll(Groups);
}

HB_RibbonTab_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_RibbonTab_Descriptor;
    AddField(L"id", Attribute, &D::id);
    AddField(L"name", Attribute, &D::name);
    AddList(L"Groups", &D::Groups, L"Group");
}

HB_RibbonBar_Descriptor::~HB_RibbonBar_Descriptor()
{
    DeleteAll(Tabs);
}

HB_RibbonBar_Descriptor::DefaultLayout::DefaultLayout()
{
    using D = HB_RibbonBar_Descriptor;
    AddFieldEx(L"FrameTheme", Element, &D::FrameTheme, true);
    AddList(L"Tabs", &D::Tabs, L"Tab");
}

namespace Harbor::StdLib::Selectors
{
HB_CommandBar_Descriptor_Selector::DefaultLayout::DefaultLayout()
{
    // The type has no default here, unlike most bar options.
    AddField(L"type", Attribute, &HB_CommandBar_Descriptor_Selector::type);
}

// A further kind of bar needs its own registration here to be linked to a descriptor class.
HB_CommandBar_Descriptor_Factory::HB_CommandBar_Descriptor_Factory()
{
    Register<HB_ToolBar_Descriptor>(xtpBarTypeNormal);
    Register<HB_PopupBar_Descriptor>(xtpBarTypePopup);
    Register<HB_MenuBar_Descriptor>(xtpBarTypeMenuBar);
    Register<HB_RibbonBar_Descriptor>(xtpBarTypeRibbon);
}
} // namespace Harbor::StdLib::Selectors
