/*
 * Names the stored settings of a layout's resources, gives their enums text names and maps each
 * `type` value to its class. Icon, image and accelerator resources let the base read first and
 * then check the ids that were filled in; one id beyond 16 bits refuses the whole resource.
 */
#include "descriptors/ResourceDescriptors.h"

#include <algorithm>

#include "descriptors/IdLimits.h"

using Harbor::Schema::IsWin32Id;
using Harbor::Schema::RefuseUnfitIds;

// The unnamed pointer carries no data: its type only selects the overload for the enum.
void DescribeEnum(HB_IconResourceSize*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Small", HB_IconResourceSizeSmall);
    table.AddNames(L"Large", HB_IconResourceSizeLarge);
    table.AddNames(L"Popup", HB_IconResourceSizePopup);
}

void DescribeEnum(HB_ResourceType*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Icon", HB_ResourceTypeIcon);
    table.AddNames(L"Image", HB_ResourceTypeImage);
    table.AddNames(L"Accel", HB_ResourceTypeAccel);
    table.AddNames(L"String", HB_ResourceTypeString);
}

HB_Resource_Descriptor::DefaultLayout::DefaultLayout()
{
    AddField(L"id", Attribute, &HB_Resource_Descriptor::id);
}

HB_IconResource_Descriptor::DefaultLayout::DefaultLayout()
{
    AddField(L"cmdID", Attribute, &HB_IconResource_Descriptor::cmdID);
    AddList(L"", &HB_IconResource_Descriptor::sizes, L"Size");
}

HB_ImageResource_Descriptor::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"size", Attribute, &HB_ImageResource_Descriptor::size, HB_IconResourceSizeSmall);
    AddList(L"Commands", &HB_ImageResource_Descriptor::Commands, L"ID");
}

HB_AccelResource_Descriptor::DefaultLayout::DefaultLayout()
{
    AddField(L"shortcut", Attribute, &HB_AccelResource_Descriptor::shortcut);
}

// Text resources have no Serialize of their own, so their id is not held to 16 bits.
HB_StirngResource_Descriptor::DefaultLayout::DefaultLayout()
{
    AddField(L"text", Attribute, &HB_StirngResource_Descriptor::text);
}

// The resource ids and command ids below are handed to Win32 calls that take 16 bits.
HBSTATUS HB_IconResource_Descriptor::Serialize(HBConfigParam* param)
{
    const HBSTATUS status = SerializableEx_::Serialize(param);
    return RefuseUnfitIds(status, param, IsWin32Id(id) && IsWin32Id(cmdID));
}

HBSTATUS HB_ImageResource_Descriptor::Serialize(HBConfigParam* param)
{
    const HBSTATUS status = SerializableEx_::Serialize(param);
    // An empty list passes, and so does 0, which marks an unused slot; a single 65536 fails the
    // resource. The lambda is there because IsWin32Id is overloaded and cannot be passed by name
    // alone.
    const bool commandsFit = std::all_of(Commands.begin(), Commands.end(), [](std::uint32_t c) { return IsWin32Id(c); });
    return RefuseUnfitIds(status, param, IsWin32Id(id) && commandsFit);
}

HBSTATUS HB_AccelResource_Descriptor::Serialize(HBConfigParam* param)
{
    const HBSTATUS status = SerializableEx_::Serialize(param);
    // For an accelerator, `id` is the command that the keys trigger.
    return RefuseUnfitIds(status, param, IsWin32Id(id));
}

namespace Harbor::StdLib::Selectors
{
HB_Resource_Descriptor_Selector::DefaultLayout::DefaultLayout()
{
    AddField(L"type", Attribute, &HB_Resource_Descriptor_Selector::type);
}

// A new resource type needs its enum value, a name in DescribeEnum and a registration here.
HB_Resource_Descriptor_Factory::HB_Resource_Descriptor_Factory()
{
    Register<HB_IconResource_Descriptor>(HB_ResourceTypeIcon);
    Register<HB_ImageResource_Descriptor>(HB_ResourceTypeImage);
    Register<HB_AccelResource_Descriptor>(HB_ResourceTypeAccel);
    Register<HB_StirngResource_Descriptor>(HB_ResourceTypeString);
}
} // namespace Harbor::StdLib::Selectors
