#pragma once
// OLE on the GUI thread: counted, so that nested users pair their calls.
#include <windows.h>

namespace AppFrame
{
// FALSE when OLE could not be started on this thread.
BOOL OleInit();
void OleUninit();
} // namespace AppFrame
