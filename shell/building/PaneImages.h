#pragma once
// The docking-pane manager's image manager, where the layouts' pictures also go.
class CXTPDockingPaneManager;
class CXTPImageManager;

namespace Harbor_Base
{
// Null without a manager.
CXTPImageManager* PaneImageManager(CXTPDockingPaneManager* panes) noexcept;
} // namespace Harbor_Base
