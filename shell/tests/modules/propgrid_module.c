/* A module in C that drives the shell's property grid (see test_properties.h for the rows). It
 * does nothing unless HBT_PROPGRID is set, so that every other run of harbor.exe may load it.
 *
 * Environment:
 *   HBT_LOG      log file (nothing is logged without it)
 *   HBT_PROPGRID "1": hand the grid the list of every row kind after start-up and answer the
 *                commands below
 *
 * Commands (WM_COMMAND to the main window):
 *   0x7100 the list of every row kind, from the GUI thread
 *   0x7101 from a thread of the module's own: lists, refreshes and a clear (logged when done)
 *   0x7102 ClearObject of the list shown
 *   0x7103 the wrong calls: SetObject(NULL), ClearObject of a list not shown
 *   0x7104 a list whose first property is not a category
 *
 * When the shell frees the module it tries the grid once more (the shell has detached it by then)
 * and logs how many lists and properties are still alive. */
#include <harbor/HBModule.h>

#include "one_item_module.h"
#include "test_properties.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    CMD_SHOW = 0x7100,
    CMD_FROM_THREAD,
    CMD_CLEAR,
    CMD_WRONG,
    CMD_NOT_CATEGORY
};

static uint32_t g_handlerId;
static IHBEvent* g_commandEvent;
static IHBPropertyGrid* g_grid;
static IHBPropertyEnum* g_shown; /* the module's own reference to the list it handed over last */

static void Log(const char* format, ...)
{
    char path[MAX_PATH];
    char line[600];
    DWORD length = GetEnvironmentVariableA("HBT_LOG", path, MAX_PATH);
    va_list args;
    HANDLE file;
    DWORD written;
    if (length == 0 || length >= MAX_PATH)
        return;
    va_start(args, format);
    vsnprintf(line, sizeof(line) - 2, format, args);
    va_end(args);
    strcat(line, "\n");
    file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
}

static void __cdecl LogProperty(const char* line)
{
    Log("property %s", line);
}

static int Active(void)
{
    char value[8];
    DWORD length = GetEnvironmentVariableA("HBT_PROPGRID", value, sizeof(value));
    return length > 0 && length < sizeof(value) && value[0] == '1';
}

/* Hands the grid a new list of the kind; the module keeps a reference to it. */
static HBSTATUS Show(int kind)
{
    IHBPropertyEnum* list = HBT_CreatePropertyList(kind);
    HBSTATUS status = g_grid->vtbl->SetObject(g_grid, list);
    if (g_shown)
        g_shown->vtbl->Release(g_shown);
    g_shown = list;
    return status;
}

static DWORD WINAPI FromThread(LPVOID unused)
{
    HBSTATUS first, refresh = HB_OK, second, clear;
    int i;
    (void)unused;
    first = Show(HBT_LIST_ATTACH_FAILS);
    for (i = 0; i < 50 && refresh == HB_OK; ++i)
        refresh = g_grid->vtbl->Refresh(g_grid);
    second = Show(HBT_LIST_ALL_KINDS);
    clear = g_grid->vtbl->ClearObject(g_grid, g_shown);
    Show(HBT_LIST_ALL_KINDS);
    Log("propgrid thread set 0x%x refresh 0x%x set 0x%x clear 0x%x", first, refresh, second, clear);
    return 0;
}

static void OnCommand(uint32_t id)
{
    switch (id)
    {
    case CMD_SHOW:
        Log("propgrid show 0x%x", Show(HBT_LIST_ALL_KINDS));
        break;
    case CMD_FROM_THREAD:
    {
        /* The GUI thread must not wait for it: the thread's calls are carried over to it. */
        HANDLE thread = CreateThread(NULL, 0, FromThread, NULL, 0, NULL);
        if (thread)
            CloseHandle(thread);
        break;
    }
    case CMD_CLEAR:
        Log("propgrid clear 0x%x", g_grid->vtbl->ClearObject(g_grid, g_shown));
        break;
    case CMD_WRONG:
    {
        IHBPropertyEnum* other = HBT_CreatePropertyList(HBT_LIST_ATTACH_FAILS);
        Log("propgrid null 0x%x other 0x%x", g_grid->vtbl->SetObject(g_grid, NULL),
            g_grid->vtbl->ClearObject(g_grid, other));
        other->vtbl->Release(other);
        break;
    }
    case CMD_NOT_CATEGORY:
        Log("propgrid notcategory 0x%x", Show(HBT_LIST_NOT_CATEGORY));
        break;
    default:
        break;
    }
}

static HBSTATUS __cdecl HandlerCall(IHBHandler* self, uint32_t procId, void* argument)
{
    (void)self;
    if (procId == 1 && argument)
        OnCommand(((Command_Param*)argument)->commandId);
    return HB_OK;
}

static const IHBHandlerVtbl g_handlerVtbl = {HandlerCall};
static IHBHandler g_handler = {&g_handlerVtbl};

/* --- the item and the module ---------------------------------------------------------------- */

static const HBModuleInfo g_moduleInfo = {L"PropGridModule", L"Test properties"};
static const HBModuleItemInfo g_itemInfo = {L"Properties"};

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
    *info = &g_itemInfo;
    return HB_OK;
}
static HBSTATUS __cdecl ItemInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    HB_HANDLER_INFO address;
    QueryPropertyGrid_Param query;
    IHBService* service = NULL;
    (void)self;
    (void)sink;
    if (!Active())
        return HB_OK;
    HBT_SetPropertyLog(LogProperty);
    query.grid = NULL;
    if (g_framework->vtbl->GetService(g_framework, L"BuiltIn::QueryPropertyGrid", &service) == HB_OK)
    {
        Log("propgrid query 0x%x", service->vtbl->Call(service, &query, NULL));
        service->vtbl->Release(service);
    }
    g_grid = query.grid;
    if (!g_grid || g_framework->vtbl->RegisterHandler(g_framework, &g_handler, &g_handlerId) != HB_OK)
        return HB_FAIL;
    address.procId = 1;
    address.handlerId = g_handlerId;
    if (g_framework->vtbl->GetEvent(g_framework, L"BuiltIn::OnCommand", &g_commandEvent) == HB_OK)
        g_commandEvent->vtbl->Subscribe(g_commandEvent, &address);
    return HB_OK;
}
static HBSTATUS __cdecl ItemSetupDependencies(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    return HB_OK;
}
static HBSTATUS __cdecl ItemPostInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    if (g_grid)
        Log("propgrid start 0x%x", Show(HBT_LIST_ALL_KINDS));
    return HB_OK;
}
static HBSTATUS __cdecl ItemShutdown(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    if (!g_grid)
        return HB_OK;
    g_framework->vtbl->UnregisterHandler(g_framework, g_handlerId);
    if (g_commandEvent)
        g_commandEvent->vtbl->Release(g_commandEvent);
    g_commandEvent = NULL;
    return HB_OK;
}
static const IHBModuleItemVtbl g_itemVtbl = {ItemAddRef,         ItemRelease,  ItemSerialize,
                                             ItemGetInfo,        ItemInitialize, ItemSetupDependencies,
                                             ItemPostInitialize, ItemShutdown};
static IHBModuleItem g_item = {&g_itemVtbl};

__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    *module = OneItemModule(&g_moduleInfo, &g_item);
    return HB_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    /* Freed by the shell (not at the process's end, when the shell's objects are gone): the shell
     * has detached its grid before it lets go of the modules. */
    if (reason == DLL_PROCESS_DETACH && reserved == NULL && g_grid)
    {
        Log("propgrid after detach 0x%x", g_grid->vtbl->SetObject(g_grid, g_shown));
        if (g_shown)
            g_shown->vtbl->Release(g_shown);
        g_shown = NULL;
        Log("propgrid live %ld", HBT_LiveProperties());
    }
    return TRUE;
}
