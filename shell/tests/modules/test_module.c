/*
 * Gives a test module its module object, its single item and helpers for logging, environment
 * switches, services, handlers and events. TM_Module records the descriptions and steps,
 * ModuleAttach records the framework, and the item's phase methods then forward to the recorded
 * steps. The service, handler and event helpers use the framework pointer unchecked, so they may
 * run only after Attach, and TM_RegisterHandler must come before TM_Subscribe, which puts the
 * stored handler id into the address. All of this state is static, so one copy of the code serves
 * one module.
 */
#include "test_module.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_EVENTS 8

static const char* g_prefix = "";
static IHBFramework* g_framework;
static uint32_t g_handlerId;
/* Holds the reference GetEvent gave for each subscribed event until TM_ReleaseEvents drops it. */
static IHBEvent* g_events[MAX_EVENTS];
static int g_eventCount;
static const HBModuleInfo* g_info;
static const HBModuleItemInfo* g_itemInfo;
static const TM_ItemPhases* g_phases;

/* Keeps the pointer, not a copy, so the string must outlive all later logging; null means no
   prefix. */
void TM_SetLogPrefix(const char* prefix)
{
    g_prefix = prefix ? prefix : "";
}

void TM_Log(const char* format, ...)
{
    char path[MAX_PATH];
    char line[512];
    size_t prefix = strlen(g_prefix);
    DWORD length = GetEnvironmentVariableA("HBT_LOG", path, MAX_PATH);
    va_list args;
    HANDLE file;
    DWORD written;
    /* A result of MAX_PATH or more means the path did not fit and the buffer is unusable. The
       prefix limit leaves room for the message in line. */
    if (length == 0 || length >= MAX_PATH || prefix > 64)
        return;
    strcpy(line, g_prefix);
    va_start(args, format);
    /* The 2 bytes held back leave room for the newline: a 5-character prefix gives a size of 505,
       so at most 504 characters and the terminator, and strcat then ends at 510 characters. */
    vsnprintf(line + prefix, sizeof(line) - prefix - 2, format, args);
    va_end(args);
    strcat(line, "\n");
    /* With FILE_APPEND_DATA as the only write right, each write lands at the end of the file, so
       several writers can share one log. */
    file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
}

int TM_EnvNumber(const char* name)
{
    char value[16];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    /* Unset, empty, non-numeric and 16 or more characters all give 0, so callers cannot tell these
       from a real 0. */
    return length > 0 && length < sizeof(value) ? atoi(value) : 0;
}

int TM_EnvHasDigit(const char* name, int digit)
{
    char value[64];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    /* Looks for one character, so digit must be 0 to 9: for "123", digit 2 searches for '2' and
       gives 1. */
    return length > 0 && length < sizeof(value) && strchr(value, '0' + digit) != NULL;
}

IHBFramework* TM_Framework(void)
{
    return g_framework;
}

uint32_t TM_HandlerId(void)
{
    return g_handlerId;
}

HBSTATUS TM_RegisterHandler(IHBHandler* handler)
{
    /* There is one id slot: registering a second handler overwrites the id that
       TM_UnregisterHandler needs for the first. */
    return g_framework->vtbl->RegisterHandler(g_framework, handler, &g_handlerId);
}

void TM_UnregisterHandler(void)
{
    g_framework->vtbl->UnregisterHandler(g_framework, g_handlerId);
}

HBSTATUS TM_CallService(const wchar_t* name, void* argument)
{
    IHBService* service = NULL;
    HBSTATUS status = g_framework->vtbl->GetService(g_framework, name, &service);
    if (status != HB_OK)
        return status;
    status = service->vtbl->Call(service, argument, NULL);
    service->vtbl->Release(service);
    return status;
}

void TM_Subscribe(const wchar_t* name, uint32_t procId)
{
    IHBEvent* event = NULL;
    HB_HANDLER_INFO address;
    address.procId = procId;
    address.handlerId = g_handlerId;
    /* The count is tested first, so a ninth event takes no reference that could not be stored; it
       is dropped silently, as is an unknown name. */
    if (g_eventCount == MAX_EVENTS || g_framework->vtbl->GetEvent(g_framework, name, &event) != HB_OK)
        return;
    event->vtbl->Subscribe(event, &address);
    g_events[g_eventCount++] = event;
}

void TM_ReleaseEvents(void)
{
    /* Counts down to 0, so a second call does nothing and the slots can be used again. */
    while (g_eventCount > 0)
    {
        IHBEvent* event = g_events[--g_eventCount];
        event->vtbl->Release(event);
    }
}

/* --- the item ------------------------------------------------------------------------------ */

static HBSTATUS RunPhase(TM_Phase phase, IHBNotificationSink* sink)
{
    return phase ? phase(sink) : HB_OK;
}

/* The item is static and never freed, so the counts are constants that never reach 0. */
static uint32_t __cdecl ItemAddRef(IHBModuleItem* self) { (void)self; return 2; }
static uint32_t __cdecl ItemRelease(IHBModuleItem* self) { (void)self; return 1; }
static HBSTATUS __cdecl ItemSerialize(IHBModuleItem* self, const HBConfigParam* param)
{
    (void)self;
    (void)param;
    return HB_OK;
}
static HBSTATUS __cdecl ItemGetInfo(IHBModuleItem* self, const HBModuleItemInfo** info)
{
    (void)self;
    *info = g_itemInfo;
    return HB_OK;
}
static HBSTATUS __cdecl ItemInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return RunPhase(g_phases->initialize, sink);
}
static HBSTATUS __cdecl ItemSetupDependencies(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return RunPhase(g_phases->setupDependencies, sink);
}
static HBSTATUS __cdecl ItemPostInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return RunPhase(g_phases->postInitialize, sink);
}
static HBSTATUS __cdecl ItemShutdown(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return RunPhase(g_phases->shutdown, sink);
}
static const IHBModuleItemVtbl g_itemVtbl = {ItemAddRef,     ItemRelease,           ItemSerialize,
                                             ItemGetInfo,    ItemInitialize,        ItemSetupDependencies,
                                             ItemPostInitialize, ItemShutdown};
static IHBModuleItem g_item = {&g_itemVtbl};

/* --- the module object ---------------------------------------------------------------------- */

static uint32_t __cdecl ModuleAddRef(IHBModule* self) { (void)self; return 2; }
static uint32_t __cdecl ModuleRelease(IHBModule* self) { (void)self; return 1; }
static HBSTATUS __cdecl ModuleSerialize(IHBModule* self, const HBConfigParam* param)
{
    (void)self;
    (void)param;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetVersion(IHBModule* self, GUID* version)
{
    (void)self;
    *version = HB_MODULE_INTERFACE_VERSION;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetInfo(IHBModule* self, const HBModuleInfo** info)
{
    (void)self;
    *info = g_info;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleAttach(IHBModule* self, IHBFramework* framework)
{
    (void)self;
    /* Stored without AddRef, so the pointer is only borrowed. */
    g_framework = framework;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetItemCount(IHBModule* self, uint32_t* count)
{
    (void)self;
    *count = 1;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetItem(IHBModule* self, uint32_t index, IHBModuleItem** item)
{
    (void)self;
    /* Must agree with the count of 1 that ModuleGetItemCount reports. */
    if (index != 0)
        return HB_NOTFOUND;
    *item = &g_item;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetSettingsPageCount(IHBModule* self, uint32_t* count)
{
    (void)self;
    (void)count;
    /* count stays unwritten, so the caller has to go by the status. */
    return HB_NOTIMPL;
}
static HBSTATUS __cdecl ModuleGetSettingsPage(IHBModule* self, uint32_t index, IHBSettingsPage** page)
{
    (void)self;
    (void)index;
    (void)page;
    return HB_NOTIMPL;
}
static const IHBModuleVtbl g_moduleVtbl = {ModuleAddRef,       ModuleRelease, ModuleSerialize,
                                           ModuleGetVersion,   ModuleGetInfo, ModuleAttach,
                                           ModuleGetItemCount, ModuleGetItem, ModuleGetSettingsPageCount,
                                           ModuleGetSettingsPage};
static IHBModule g_module = {&g_moduleVtbl};

/* Keeps all three pointers, so their targets must outlive the module object. phases itself must
   not be null, because the item's methods read through it; only its single steps may be. */
IHBModule* TM_Module(const HBModuleInfo* info, const HBModuleItemInfo* itemInfo, const TM_ItemPhases* phases)
{
    g_info = info;
    g_itemInfo = itemInfo;
    g_phases = phases;
    return &g_module;
}
