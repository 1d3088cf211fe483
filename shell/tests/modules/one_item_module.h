/* The module object shared by the test modules that have one static item and no settings pages:
 * GetInfo, GetVersion, Attach, the item and the constant reference counts. */
#pragma once
#include <harbor/HBModule.h>

/* The framework the shell attached the module to; null before Attach. */
extern IHBFramework* g_framework;

/* The module to answer HB_QueryModule with; info and item stay the module's, unchanged. */
IHBModule* OneItemModule(const HBModuleInfo* info, IHBModuleItem* item);
