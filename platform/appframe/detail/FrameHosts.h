#pragma once
// Making the wx windows behind frames (defined with the wx side). Each makes the wx object, the
// window exactly as the record says, and ties the two to the owner; FALSE when no window came
// out (the wx object is gone then too).
#include <windows.h>

namespace AppFrame
{
class FrameWnd;
class MDIFrameWnd;
class MDIChildWnd;
} // namespace AppFrame

namespace AppFrame::Detail
{
bool CreateFrameWindow(FrameWnd& owner, CREATESTRUCTW& cs);
bool CreateMDIFrameWindow(MDIFrameWnd& owner, CREATESTRUCTW& cs);
bool CreateMDIChildWindow(MDIChildWnd& owner, CREATESTRUCTW& cs, MDIFrameWnd& frame);
// The MDI frame's client window (no window menu), or null.
HWND CreateMDIClientWindow(MDIFrameWnd& owner);
} // namespace AppFrame::Detail
