/* What the C test modules share beside their module object (one_item_module.h): a log file named
 * by HBT_LOG, the environment that steers them, service calls and kept event subscriptions. Each
 * module links its own copy. */
#pragma once
#include <harbor/HBModule.h>

/* Every line the module logs starts with this (empty unless set); one line a call, at once. */
void SetLogPrefix(const char* prefix);
void Log(const char* format, ...);

/* The variable as a number (0 when unset), and whether its value holds the digit. */
int EnvNumber(const char* name);
int EnvHasDigit(const char* name, int digit);

/* Through the framework the module was attached to (g_framework of one_item_module.h). */
HBSTATUS CallService(const wchar_t* name, void* argument);
/* A named event lives while someone holds it: subscribed events are kept until released. */
void Subscribe(const wchar_t* name, uint32_t handlerId, uint32_t procId);
void ReleaseEvents(void);
