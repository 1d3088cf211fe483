/* The module object shared by the test modules that have one static item and no settings pages:
 * GetInfo, GetVersion, Attach, the item and the constant reference counts; and an item for those
 * whose item is only its info and its steps. */
#pragma once
#include <harbor/HBModule.h>

/* The framework the shell attached the module to; null before Attach. */
extern IHBFramework* g_framework;

/* The module to answer HB_QueryModule with; info and item stay the module's, unchanged. */
IHBModule* OneItemModule(const HBModuleInfo* info, IHBModuleItem* item);

/* The item's start-up and shut-down steps; a null one answers 0. */
typedef HBSTATUS(__cdecl* OneItemPhase)(IHBNotificationSink* sink);
typedef struct OneItemPhases
{
    OneItemPhase initialize;
    OneItemPhase setupDependencies;
    OneItemPhase postInitialize;
    OneItemPhase shutdown;
} OneItemPhases;

/* An item for OneItemModule with the constant reference counts, nothing to serialise, the info
 * and the steps (both stay the module's, unchanged). One per module. */
IHBModuleItem* OneItem(const HBModuleItemInfo* info, const OneItemPhases* phases);
