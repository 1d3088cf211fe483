#pragma once
// One docking pane of a layout; also the pane as modules see it (IHBDockingPane).
#include "descriptors/SchemaBase.h"
#include "descriptors/ToolkitEnums.h"

#include <harbor/HBDockingPane.h>

#include <windows.h>

#include <cstdint>
#include <string>

class CXTPDockingPane;
class CXTPDockingPaneManager;

namespace Harbor_Base
{
class HB_DockingPaneFrameWindow;
}

// The building operations and SetWindow are the shell's (shell/panes); the schema links them.
struct HB_DockingPane_Descriptor final : IHBDockingPane
{
    std::uint32_t id = 0;
    std::uint32_t NeighbourID = 0; // 0: no neighbour
    bool DockOnTab = false;
    std::uint32_t Options = 0; // the kit's pane options, handed over unchanged
    std::wstring Title;
    std::wstring Description; // the pane's entry in the window-select popup
    XTPDockingPaneDirection DockDirection = xtpDockingPaneDirectionTop;
    SIZE Dimensions{0, 0}; // initial size in pixels
    bool Visible = false;
    bool AutoHide = false;
    bool Selected = false;
    std::uint32_t IconId = 0;
    std::uint32_t HelpId = 0;
    CXTPDockingPane* pane = nullptr; // the kit pane while the layout is active; not owned
    IHBView* view = nullptr;         // the module's window object shown in the pane; one reference
    Harbor_Base::HB_DockingPaneFrameWindow* frameWindow = nullptr; // subclasses the view's window

    HB_DockingPane_Descriptor() = default;
    HB_DockingPane_Descriptor(const HB_DockingPane_Descriptor&) = delete;
    HB_DockingPane_Descriptor& operator=(const HB_DockingPane_Descriptor&) = delete;
    // Releases a view still held; the kit pane is the layout's deactivation's.
    ~HB_DockingPane_Descriptor();

    // IHBDockingPane: the view's window in the pane, or (null) out of it. 6 while the descriptor
    // has no kit pane (a view still held is let go then all the same).
    HBSTATUS __cdecl SetWindow(IHBView* view) override;

    // Building (layout activation and deactivation). 1 or 0.
    int Create(CXTPDockingPaneManager& manager);
    // Beside or onto its neighbour, then auto-hidden or closed as the settings say.
    void Place(CXTPDockingPaneManager& manager);
    void Select();
    // The kit pane of the id again (a stored pane layout replaced the panes).
    void LookUp(CXTPDockingPaneManager& manager);
    // The window out as SetWindow(null) takes it, then the kit pane closed and destroyed.
    void CloseAndDestroy();
    // The kit pane is gone (its manager was deleted): forget it.
    void ForgetPane() noexcept { pane = nullptr; }
    // 1 when the pane may close: a view is held and agrees.
    int CanClose();
    // The window out of the pane: the frame window object goes (the module's window stays), the
    // view hears OnWindowDestroyed when told so and loses its reference. Nothing held: nothing.
    void DetachWindow(bool tellView) noexcept;
    // The module destroyed its window (the frame window object's WM_DESTROY).
    void WindowDestroyed() noexcept;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_DockingPane_Descriptor>
    {
        DefaultLayout();
    };
};
