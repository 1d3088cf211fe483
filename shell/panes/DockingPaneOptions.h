#pragma once
// The settings' docking-pane options handed to the main window's pane manager.
struct HB_DockingPaneOptions;
class CXTPDockingPaneManager;

namespace Harbor_Base
{
// Each option in the order of the settings' DockingPanes element.
void ApplyDockingPaneOptions(const HB_DockingPaneOptions& options, CXTPDockingPaneManager& manager);
} // namespace Harbor_Base
