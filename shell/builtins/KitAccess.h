#pragma once
// What the built-ins ask of the kit's objects of the main window.
#include <harbor/HBStatus.h>

#include <windows.h>

#include <cstdint>

class CXTPCommandBars;
class CXTPStatusBar;
class CXTPDockingPaneManager;

namespace Harbor_Base
{
// The button with the id in any bar, hidden ones and nested popups included: its caption
// (borrowed) and, when the image manager has a 16-pixel image for it, a new straight-alpha copy.
bool FindCommandInfo(CXTPCommandBars& bars, std::uint32_t commandId, const wchar_t*& caption, HBITMAP& image);

// False when the status bar has no pane with the id.
bool SetStatusPaneText(CXTPStatusBar& bar, std::uint32_t paneId, const wchar_t* text);

// The docking-pane services: 3 for a pane that does not exist.
HBSTATUS ShowPane(CXTPDockingPaneManager& manager, std::uint32_t paneId);
HBSTATUS ClosePane(CXTPDockingPaneManager& manager, std::uint32_t paneId);
HBSTATUS SelectPane(CXTPDockingPaneManager& manager, std::uint32_t paneId); // 6 for a closed pane
HBSTATUS IsPaneClosed(CXTPDockingPaneManager& manager, std::uint32_t paneId, std::uint32_t& isClosed);
} // namespace Harbor_Base
