#include "appframe/Ole.h"

#include <ole2.h>

namespace AppFrame
{
BOOL OleInit()
{
    // S_FALSE (already started on this thread) is success too, and counts like S_OK.
    return SUCCEEDED(OleInitialize(nullptr));
}

void OleUninit()
{
    OleUninitialize();
}
} // namespace AppFrame
