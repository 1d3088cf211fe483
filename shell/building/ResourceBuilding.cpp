// The resource descriptors' Apply: image strips and icons for the command bars (and the docking
// panes), keyboard shortcuts, and texts kept by id with the layout.
#include "descriptors/AppLayout.h"
#include "descriptors/ResourceDescriptors.h"

#include "building/LayoutFiles.h"

#include "toolkit/CommandBars.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/ImageManager.h"

#include <vector>

namespace
{
// The options are read on every call, so the sizes in force when a picture is applied are the ones
// that count.
SIZE IconSizeOf(CXTPCommandBars& bars, HB_IconResourceSize size)
{
    const CXTPCommandBarsOptions& options = *bars.GetCommandBarsOptions();
    switch (size)
    {
    case HB_IconResourceSizeSmall:
        return options.szIcons;
    case HB_IconResourceSizeLarge:
        return options.szLargeIcons;
    case HB_IconResourceSizePopup:
        return options.szPopupIcons;
    default:
        // A value outside the three sizes gives 0 by 0, which the callers pass on to the image
        // manager unchanged.
        return {0, 0};
    }
}

// The image managers that take a layout's pictures, in order: the command bars', then the pane
// manager's when there is one.
std::vector<CXTPImageManager*> Targets(CXTPCommandBars& bars, CXTPDockingPaneManager* panes)
{
    std::vector<CXTPImageManager*> targets{bars.GetImageManager()};
    if (panes)
        targets.push_back(panes->GetImageManager());
    return targets;
}

// A loaded strip, deleted on every way out.
class OwnedBitmap
{
public:
    // Takes over the handle; null is allowed and stands for a strip that could not be loaded.
    explicit OwnedBitmap(HBITMAP bitmap) noexcept : m_bitmap(bitmap) {}
    ~OwnedBitmap()
    {
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    // A copy would make two owners call DeleteObject on the same handle.
    OwnedBitmap(const OwnedBitmap&) = delete;
    OwnedBitmap& operator=(const OwnedBitmap&) = delete;
    HBITMAP Get() const noexcept { return m_bitmap; }

private:
    HBITMAP m_bitmap;
};
} // namespace

// A resource kind without its own Apply counts as failed.
int HB_Resource_Descriptor::Apply(HB_AppLayout&, CXTPCommandBars*, CXTPDockingPaneManager*, bool)
{
    return 0;
}

// The same id names either a png in the layouts folder or a picture resource of the program,
// depending on useFiles. The first manager that refuses ends the work with 0, and managers served
// before it keep their pictures.
int HB_ImageResource_Descriptor::Apply(HB_AppLayout&, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
                                       bool useFiles)
{
    if (!commandBars)
        return 0;
    const SIZE iconSize = IconSizeOf(*commandBars, size);
    // The command ids are read as a plain UINT array, so the elements of Commands must have the
    // size of a UINT.
    const auto* commands = reinterpret_cast<const UINT*>(Commands.data());
    const int count = static_cast<int>(Commands.size());
    if (useFiles)
    {
        wchar_t path[MAX_PATH];
        if (!Harbor_Base::LayoutFilePath(id, L"png", path))
            return 0;
        BOOL alpha = FALSE;
        OwnedBitmap strip(CXTPImageManagerIcon::LoadBitmapFromFile(path, &alpha));
        if (!strip.Get())
            return 0;
        // One loaded strip serves every manager; it is deleted only when the method returns.
        for (CXTPImageManager* target : Targets(*commandBars, panes))
            if (!target->SetIcons(strip.Get(), commands, count, iconSize, xtpImageNormal, alpha))
                return 0;
        return 1;
    }
    for (CXTPImageManager* target : Targets(*commandBars, panes))
        if (!target->SetIcons(id, commands, count, iconSize, xtpImageNormal))
            return 0;
    return 1;
}

int HB_IconResource_Descriptor::Apply(HB_AppLayout&, CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes,
                                      bool useFiles)
{
    if (!commandBars)
        return 0;
    wchar_t path[MAX_PATH] = L"";
    // The path is the same for all sizes, so it is looked up once. With no sizes the lookup is
    // skipped and the result is 1, even if the file is missing.
    if (useFiles && !sizes.empty() && !Harbor_Base::LayoutFilePath(id, L"ico", path))
        return 0;
    const std::vector<CXTPImageManager*> targets = Targets(*commandBars, panes);
    for (HB_IconResourceSize entry : sizes)
    {
        const SIZE iconSize = IconSizeOf(*commandBars, entry);
        // Two sizes and two managers make four calls. If the third fails, the first size is
        // already set in both managers and stays there.
        for (CXTPImageManager* target : targets)
        {
            const BOOL set = useFiles ? target->SetIconFromIcoFile(path, cmdID, iconSize, xtpImageNormal)
                                      : target->SetIcon(static_cast<UINT>(id), cmdID, iconSize, xtpImageNormal);
            if (!set)
                return 0;
        }
    }
    return 1;
}

// The id is the command the shortcut belongs to. Missing command bars are no failure here, unlike
// for the two picture kinds.
int HB_AccelResource_Descriptor::Apply(HB_AppLayout&, CXTPCommandBars* commandBars, CXTPDockingPaneManager*, bool)
{
    // A text the kit does not understand adds nothing; that is no failure of the layout.
    if (commandBars)
        commandBars->GetShortcutManager()->AddShortcut(static_cast<long>(id), shortcut.c_str());
    return 1;
}

// The first descriptor with an id wins: emplace leaves its entry alone and a second one with the
// same id answers 0. The entry is made from this descriptor's address, so the descriptor must
// outlive its use.
int HB_StirngResource_Descriptor::Apply(HB_AppLayout& layout, CXTPCommandBars*, CXTPDockingPaneManager*, bool)
{
    return layout.StringsById.emplace(id, this).second ? 1 : 0;
}
