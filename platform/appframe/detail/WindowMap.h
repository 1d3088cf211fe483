#pragma once
// The permanent map from window handles to the objects that own them, process-wide; and the
// procedures that windows we no longer own still have to be handed on to.
#include <windows.h>

namespace AppFrame
{
class Wnd;
}

namespace AppFrame::Detail
{
// False when the handle has another owner.
bool MapInsert(HWND handle, Wnd* window) noexcept;
void MapErase(HWND handle, const Wnd* window) noexcept;
Wnd* MapFind(HWND handle) noexcept;

// A window whose procedure chain still runs through ours after its owner let go (someone
// subclassed it after us): its messages go on to the procedure it had before us.
void PassThroughInsert(HWND handle, WNDPROC previous) noexcept;
WNDPROC PassThroughFind(HWND handle) noexcept;
void PassThroughErase(HWND handle) noexcept;
} // namespace AppFrame::Detail
