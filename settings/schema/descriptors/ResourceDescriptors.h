#pragma once
// Resources of a layout: icons, image strips, keyboard accelerators and texts, chosen by `type`.
#include "descriptors/SchemaBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CXTPCommandBars;
class CXTPDockingPaneManager;
struct HB_AppLayout;

// Which of the three icon sizes of the command-bars options an icon or image fills.
enum HB_IconResourceSize : std::int32_t
{
    HB_IconResourceSizeSmall = 0,
    HB_IconResourceSizeLarge = 1,
    HB_IconResourceSizePopup = 2,
};

// The `type` of a Resource element.
enum HB_ResourceType : std::int32_t
{
    HB_ResourceTypeIcon = 0,
    HB_ResourceTypeImage = 1,
    HB_ResourceTypeAccel = 2,
    HB_ResourceTypeString = 3,
};

void DescribeEnum(HB_IconResourceSize*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(HB_ResourceType*, Harbor::StdLib::EnumNameTableBase& table);

namespace Harbor::StdLib::Selectors
{
struct HB_Resource_Descriptor_Selector;
struct HB_Resource_Descriptor_Factory;
} // namespace Harbor::StdLib::Selectors

// The root of the family; only its derived classes are ever created.
struct HB_Resource_Descriptor : Harbor::StdLib::Serializable_<HB_Resource_Descriptor>
{
    using FamilySelector = Harbor::StdLib::Selectors::HB_Resource_Descriptor_Selector;
    using FamilyFactory = Harbor::StdLib::Selectors::HB_Resource_Descriptor_Factory;

    std::uint32_t id = 0; // what it names depends on the class

    // Gives the resource to the layout's command bars (the shell implements it,
    // shell/descriptors): images and icons from the program's resources, or from files of the
    // layouts folder when useFiles; non-zero on success. The root answers 0.
    virtual int Apply(HB_AppLayout& layout, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
                      bool useFiles);

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Resource_Descriptor>
    {
        DefaultLayout();
    };
};

// The icon `id` as the image of command `cmdID`, once per listed size.
struct HB_IconResource_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_IconResource_Descriptor, HB_Resource_Descriptor, HB_Resource_Descriptor>
{
    std::vector<HB_IconResourceSize> sizes;
    std::uint32_t cmdID = 0;

    int Apply(HB_AppLayout& layout, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
              bool useFiles) override;

    HBSTATUS Serialize(HBConfigParam* param) override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_IconResource_Descriptor>
    {
        DefaultLayout();
    };
};

// The image strip `id` as the images of the listed commands, in order (0 leaves a slot unused).
struct HB_ImageResource_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_ImageResource_Descriptor, HB_Resource_Descriptor, HB_Resource_Descriptor>
{
    HB_IconResourceSize size = HB_IconResourceSizeSmall;
    std::vector<std::uint32_t> Commands;

    int Apply(HB_AppLayout& layout, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
              bool useFiles) override;

    HBSTATUS Serialize(HBConfigParam* param) override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_ImageResource_Descriptor>
    {
        DefaultLayout();
    };
};

// The key combination `shortcut` (kit notation, passed on unparsed) for command `id`.
struct HB_AccelResource_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_AccelResource_Descriptor, HB_Resource_Descriptor, HB_Resource_Descriptor>
{
    std::wstring shortcut;

    int Apply(HB_AppLayout& layout, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
              bool useFiles) override;

    HBSTATUS Serialize(HBConfigParam* param) override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_AccelResource_Descriptor>
    {
        DefaultLayout();
    };
};

// A text kept by `id` with the layout.
struct HB_StirngResource_Descriptor
    : Harbor::StdLib::SerializableEx_<HB_StirngResource_Descriptor, HB_Resource_Descriptor, HB_Resource_Descriptor>
{
    std::wstring text;

    int Apply(HB_AppLayout& layout, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
              bool useFiles) override;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_StirngResource_Descriptor>
    {
        DefaultLayout();
    };
};

namespace Harbor::StdLib::Selectors
{
struct HB_Resource_Descriptor_Selector
{
    HB_ResourceType type = HB_ResourceTypeIcon;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Resource_Descriptor_Selector>
    {
        DefaultLayout();
    };
};

struct HB_Resource_Descriptor_Factory : Harbor::StdLib::Factory<HB_Resource_Descriptor, HB_Resource_Descriptor_Selector>
{
    HB_Resource_Descriptor_Factory();
};
} // namespace Harbor::StdLib::Selectors
