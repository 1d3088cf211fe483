/* What the C test modules share: a log file named by HBT_LOG, the environment that steers them,
 * service calls and kept event subscriptions, and a module object with one item. Each module
 * links its own copy, so the state below is per module. */
#ifndef HB_TEST_MODULE_H
#define HB_TEST_MODULE_H

#include <harbor/HBModule.h>

/* Every line the module logs starts with this (may be empty); one line per call, flushed. */
void TM_SetLogPrefix(const char* prefix);
void TM_Log(const char* format, ...);

/* The variable as a number (0 when unset), and whether its value holds the digit. */
int TM_EnvNumber(const char* name);
int TM_EnvHasDigit(const char* name, int digit);

/* The framework the module was attached to, and the module's handler id once registered. */
IHBFramework* TM_Framework(void);
uint32_t TM_HandlerId(void);
HBSTATUS TM_RegisterHandler(IHBHandler* handler);
void TM_UnregisterHandler(void);

HBSTATUS TM_CallService(const wchar_t* name, void* argument);
/* A named event lives while someone holds it: subscribed events are kept until released. */
void TM_Subscribe(const wchar_t* name, uint32_t procId);
void TM_ReleaseEvents(void);

/* The phases of the module's one item; a null phase succeeds doing nothing. */
typedef HBSTATUS (*TM_Phase)(IHBNotificationSink* sink);
typedef struct TM_ItemPhases
{
    TM_Phase initialize;
    TM_Phase setupDependencies;
    TM_Phase postInitialize;
    TM_Phase shutdown;
} TM_ItemPhases;

/* A module object with one item of these phases. */
IHBModule* TM_Module(const HBModuleInfo* info, const HBModuleItemInfo* itemInfo, const TM_ItemPhases* phases);

#endif
