/* The smallest module: exports the entry point by its plain name and offers no module object. */
#include <harbor/HBStatus.h>

__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(void** module)
{
    if (module)
        *module = 0;
    return HB_NOTIMPL;
}
