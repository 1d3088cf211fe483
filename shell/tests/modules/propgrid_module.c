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
 *   0x7105 closes the property-grid pane through the pane service
 *   0x7106 logs whether the property-grid pane is closed
 *
 * When the shell frees the module it tries the grid once more (the shell has detached it by then)
 * and logs how many lists and properties are still alive. */
#include <harbor/HBModule.h>

#include "module_support.h"
#include "one_item_module.h"
#include "test_properties.h"


enum
{
    CMD_SHOW = 0x7100,
    CMD_FROM_THREAD,
    CMD_CLEAR,
    CMD_WRONG,
    CMD_NOT_CATEGORY,
    CMD_CLOSE_PANE,
    CMD_PANE_STATE
};

static uint32_t g_handlerId;
static IHBPropertyGrid* g_grid;
static IHBPropertyEnum* g_shown; /* the module's own reference to the list it handed over last */

static void __cdecl LogProperty(const char* line)
{
    Log("property %s", line);
}

static int Active(void)
{
    return EnvNumber("HBT_PROPGRID") == 1;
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
    case CMD_CLOSE_PANE:
    {
        DockingPaneID_Param pane;
        pane.paneId = HB_PROPERTY_GRID_PANE_ID;
        Log("propgrid pane close 0x%x", CallService(L"BuiltIn::DockingPaneClose", &pane));
        break;
    }
    case CMD_PANE_STATE:
    {
        DockingPaneState_Param state;
        HBSTATUS status;
        state.paneId = HB_PROPERTY_GRID_PANE_ID;
        state.isClosed = 2;
        status = CallService(L"BuiltIn::DockingPaneIsClosed", &state);
        Log("propgrid pane closed 0x%x %u", status, state.isClosed);
        break;
    }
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

static HBSTATUS __cdecl Initialize(IHBNotificationSink* sink)
{
    QueryPropertyGrid_Param query;
    (void)sink;
    if (!Active())
        return HB_OK;
    HBT_SetPropertyLog(LogProperty);
    query.grid = NULL;
    Log("propgrid query 0x%x", CallService(L"BuiltIn::QueryPropertyGrid", &query));
    g_grid = query.grid;
    if (!g_grid || g_framework->vtbl->RegisterHandler(g_framework, &g_handler, &g_handlerId) != HB_OK)
        return HB_FAIL;
    Subscribe(L"BuiltIn::OnCommand", g_handlerId, 1);
    return HB_OK;
}
static HBSTATUS __cdecl PostInitialize(IHBNotificationSink* sink)
{
    (void)sink;
    if (g_grid)
        Log("propgrid start 0x%x", Show(HBT_LIST_ALL_KINDS));
    return HB_OK;
}
static HBSTATUS __cdecl Shutdown(IHBNotificationSink* sink)
{
    (void)sink;
    if (!g_grid)
        return HB_OK;
    g_framework->vtbl->UnregisterHandler(g_framework, g_handlerId);
    ReleaseEvents();
    return HB_OK;
}
static const OneItemPhases g_phases = {Initialize, NULL, PostInitialize, Shutdown};

__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    *module = OneItemModule(&g_moduleInfo, OneItem(&g_itemInfo, &g_phases));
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
