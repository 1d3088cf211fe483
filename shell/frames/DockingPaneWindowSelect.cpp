/*
 * Gives the docking-pane window-select list its captions. Registration at static initialisation
 * makes the class available by name, and GetItemCaption looks a pane up in the active layout or a
 * document window up as a child frame. What neither finds gets an empty caption.
 */
#include "frames/DockingPaneWindowSelect.h"

#include "AppSettings.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "frames/ChildFrame.h"

#include "toolkit/DockingPane.h"

namespace Harbor_Base
{
namespace
{
const bool g_registered =
    (CXTPDockingPaneWindowSelect::RegisterSelectClass(L"DockingPaneWindowSelect", &DockingPaneWindowSelect::Create),
     true);
} // namespace

CXTPDockingPaneWindowSelect* DockingPaneWindowSelect::Create()
{
    return new DockingPaneWindowSelect;
}

std::wstring DockingPaneWindowSelect::GetItemCaption(const Item& item) const
{
    (void)g_registered;
    if (item.pane)
    {
        // The first descriptor of the active layout with the pane's id that holds this pane.
        const HB_AppLayout* layout = HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout;
        if (!layout)
            return {};
        // Several descriptors can share one id, so the pane pointer decides, not the id.
        const auto [first, last] = layout->PanesById.equal_range(item.pane->GetID());
        for (auto it = first; it != last; ++it)
            if (it->second && it->second->pane == item.pane)
                return it->second->Description;
        return {};
    }
    // The cast gives null for a window that is not a child frame.
    if (auto* child = dynamic_cast<HB_ChildFrame*>(AppFrame::Wnd::FromHandlePermanent(item.window)))
        return child->SelectCaption();
    return {};
}
} // namespace Harbor_Base
