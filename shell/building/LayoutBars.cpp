/*
 * Walks the layout's bar descriptors in list order and destroys each one, skipping null entries.
 */
#include "building/LayoutBars.h"

#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"

namespace Harbor_Base
{
void DestroyLayoutBars(HB_AppLayout& layout) noexcept
{
    for (HB_CommandBar_Descriptor* bar : layout.CommandBars)
        if (bar)
            bar->Destroy();
}
} // namespace Harbor_Base
