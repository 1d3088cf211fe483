/* A module in C that owns docking panes: it answers "BuiltIn::DockingPaneCreate" with raw Win32
 * views, refuses closes on request, destroys its own pane windows, replaces and takes out its
 * views, calls the pane services and switches layouts, and writes every call it gets to the log
 * named by HBT_LOG (lines start with "pane "). It does nothing unless HBT_PANES is set.
 *
 * Environment:
 *   HBT_LOG          log file
 *   HBT_PANES        the pane ids it owns, as digits ("123": panes 1, 2 and 3); unset: inert
 *   HBT_PANE_REFUSE  panes whose views refuse to close, as digits
 *
 * Commands (WM_COMMAND to the main window, through "BuiltIn::OnCommand"), k a pane id 1..9:
 *   0x7100+k show     0x7110+k close      0x7120+k select    0x7130+k is it closed
 *   0x7140+k destroy the module's window of pane k          0x7150+k give pane k a second view
 *   0x7160+k take the view out (SetWindow null)              0x7170+k toggle the refusal
 *   0x7180+n switch to layout n * 1000                         0x7190 the current layout
 *   0x7191 SetWindow through every pane pointer it was ever lent (after a switch: stale ones) */
#include "module_support.h"
#include "one_item_module.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define MAX_PANES 10
#define VIEWS_PER_PANE 2

static uint32_t g_handlerId;
static HINSTANCE g_instance;
static int g_active;

/* --- views ---------------------------------------------------------------------------------- */

typedef struct PaneView
{
    IHBView view;
    LONG refs;
    int pane;
    int copy; /* 0 the first view of the pane, 1 the second */
    HWND window;
} PaneView;

static PaneView g_views[MAX_PANES][VIEWS_PER_PANE];
static IHBDockingPane* g_lent[MAX_PANES]; /* the last IHBDockingPane each pane was lent with */
static IHBDockingPane* g_everLent[32];
static int g_everLentCount;
static int g_refuse[MAX_PANES];

static PaneView* ViewOf(IHBView* view)
{
    return (PaneView*)view;
}

static LRESULT CALLBACK PaneWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        PAINTSTRUCT paint;
        RECT client;
        wchar_t text[64];
        HDC dc = BeginPaint(window, &paint);
        GetClientRect(window, &client);
        FillRect(dc, &client, (HBRUSH)(COLOR_WINDOW + 1));
        GetWindowTextW(window, text, 64);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY)
        Log("window destroyed %d", (int)GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefWindowProcW(window, message, wParam, lParam);
}

static uint32_t __cdecl ViewAddRef(IHBView* self)
{
    return (uint32_t)InterlockedIncrement(&ViewOf(self)->refs);
}

static uint32_t __cdecl ViewRelease(IHBView* self)
{
    LONG refs = InterlockedDecrement(&ViewOf(self)->refs);
    if (refs == 0)
        Log("released %d.%d", ViewOf(self)->pane, ViewOf(self)->copy);
    return (uint32_t)refs;
}

static HBSTATUS __cdecl ViewCreateWindow(IHBView* self, HWND parent, HWND* window)
{
    PaneView* view = ViewOf(self);
    wchar_t title[32];
    swprintf(title, 32, L"Pane %d", view->pane);
    view->window = CreateWindowExW(0, L"HBTestPaneView", title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 50,
                                   50, parent, NULL, g_instance, NULL);
    SetWindowLongPtrW(view->window, GWLP_USERDATA, view->pane);
    *window = view->window;
    Log("createwindow %d.%d %s", view->pane, view->copy, view->window ? "ok" : "failed");
    return view->window ? HB_OK : HB_FAIL;
}

static HBSTATUS __cdecl ViewCanClose(IHBView* self)
{
    PaneView* view = ViewOf(self);
    Log("canclose %d %s", view->pane, g_refuse[view->pane] ? "no" : "yes");
    return g_refuse[view->pane] ? 1 : HB_OK;
}

static HBSTATUS __cdecl ViewOnWindowDestroyed(IHBView* self)
{
    Log("windowgone %d.%d", ViewOf(self)->pane, ViewOf(self)->copy);
    ViewOf(self)->window = NULL;
    return HB_OK;
}

static HBSTATUS __cdecl ViewFillContextMenu(IHBView* self, IHBWindowMenu* menu)
{
    (void)self;
    (void)menu;
    return HB_OK;
}

static HBSTATUS __cdecl ViewOnContextCommand(IHBView* self, uint32_t index)
{
    (void)self;
    (void)index;
    return HB_OK;
}

static HBSTATUS __cdecl ViewPrint(IHBView* self, HDC dc, HDC attributeDc, uint32_t phase, IHBPrintInfo* info)
{
    (void)self;
    (void)dc;
    (void)attributeDc;
    (void)phase;
    (void)info;
    return HB_OK;
}

static const IHBViewVtbl g_viewVtbl = {ViewAddRef,  ViewRelease,         ViewCreateWindow,     ViewCanClose,
                                       ViewOnWindowDestroyed, ViewFillContextMenu, ViewOnContextCommand, ViewPrint};

/* Hands pane k's view (first or second) to the pane; the module keeps its own reference. */
static void GiveView(int k, int copy)
{
    PaneView* view = &g_views[k][copy];
    HBSTATUS status;
    if (!g_lent[k])
    {
        Log("setwindow %d.%d no pane", k, copy);
        return;
    }
    status = g_lent[k]->vtbl->SetWindow(g_lent[k], &view->view);
    Log("setwindow %d.%d 0x%x refs %ld", k, copy, status, view->refs);
}

/* --- the module's handler ------------------------------------------------------------------- */

enum
{
    PROC_PANECREATE = 1,
    PROC_COMMAND,
    PROC_UPDATE
};

static void PaneService(const wchar_t* name, const char* what, int k)
{
    DockingPaneID_Param param;
    param.paneId = (uint32_t)k;
    Log("%s %d 0x%x", what, k, CallService(name, &param));
}

static void OnCommand(uint32_t id)
{
    int k = (int)(id & 0xF);
    if (id < 0x7100 || id > 0x71FF)
        return;
    if (id < 0x7110)
        PaneService(L"BuiltIn::DockingPaneShow", "show", k);
    else if (id < 0x7120)
        PaneService(L"BuiltIn::DockingPaneClose", "close", k);
    else if (id < 0x7130)
        PaneService(L"BuiltIn::DockingPaneSelect", "select", k);
    else if (id < 0x7140)
    {
        DockingPaneState_Param param;
        HBSTATUS status;
        param.paneId = (uint32_t)k;
        param.isClosed = 7;
        status = CallService(L"BuiltIn::DockingPaneIsClosed", &param);
        Log("isclosed %d 0x%x %u", k, status, param.isClosed);
    }
    else if (id < 0x7150)
    {
        int copy;
        for (copy = 0; copy < VIEWS_PER_PANE; ++copy)
            if (g_views[k][copy].window)
            {
                Log("destroying %d.%d", k, copy);
                DestroyWindow(g_views[k][copy].window);
                g_views[k][copy].window = NULL;
                Log("destroyed %d.%d refs %ld", k, copy, g_views[k][copy].refs);
            }
    }
    else if (id < 0x7160)
        GiveView(k, 1);
    else if (id < 0x7170)
    {
        if (g_lent[k])
            Log("setwindow %d null 0x%x", k, g_lent[k]->vtbl->SetWindow(g_lent[k], NULL));
    }
    else if (id < 0x7180)
        g_refuse[k] = !g_refuse[k];
    else if (id < 0x7190)
    {
        SwitchLayout_Param param;
        HBSTATUS status;
        param.layoutId = (uint32_t)k * 1000;
        param.previousLayoutId = 7;
        status = CallService(L"BuiltIn::SwitchLayout", &param);
        Log("switch %u 0x%x previous %u", param.layoutId, status, param.previousLayoutId);
    }
    else if (id == 0x7190)
    {
        CurrentLayout_Param param;
        HBSTATUS status = CallService(L"BuiltIn::CurrentLayout", &param);
        Log("current 0x%x %u", status, status == HB_OK ? param.id : 0);
    }
    else if (id == 0x7191)
    {
        int i;
        for (i = 0; i < g_everLentCount; ++i)
        {
            HBSTATUS status = g_everLent[i]->vtbl->SetWindow(g_everLent[i], &g_views[0][0].view);
            Log("lent %d 0x%x", i, status);
        }
    }
}

static HBSTATUS __cdecl HandlerCall(IHBHandler* self, uint32_t procId, void* argument)
{
    (void)self;
    switch (procId)
    {
    case PROC_PANECREATE:
    {
        DockingPaneCreate_Param* param = (DockingPaneCreate_Param*)argument;
        int k = (int)param->paneId;
        int i, known = 0;
        Log("panecreate %u", param->paneId);
        if (k <= 0 || k >= MAX_PANES || !EnvHasDigit("HBT_PANES", k))
            return HB_OK;
        g_lent[k] = param->pane;
        for (i = 0; i < g_everLentCount; ++i)
            known = known || g_everLent[i] == param->pane;
        if (!known && g_everLentCount < 32)
            g_everLent[g_everLentCount++] = param->pane;
        GiveView(k, 0);
        return HB_OK;
    }
    case PROC_COMMAND:
        OnCommand(((Command_Param*)argument)->commandId);
        return HB_OK;
    case PROC_UPDATE:
    {
        UpdateCmdUI_Param* update = (UpdateCmdUI_Param*)argument;
        if (update->commandId >= 0x7100 && update->commandId < 0x7200)
            update->cmdUI->vtbl->Enable(update->cmdUI, 1);
        return HB_OK;
    }
    default:
        return HB_NOTIMPL;
    }
}

static const IHBHandlerVtbl g_handlerVtbl = {HandlerCall};
static IHBHandler g_handler = {&g_handlerVtbl};

/* --- the item and the module ---------------------------------------------------------------- */

static const HBModuleInfo g_moduleInfo = {L"PaneModule", L"Test panes"};
static const HBModuleItemInfo g_itemInfo = {L"Panes"};

static HBSTATUS __cdecl Initialize(IHBNotificationSink* sink)
{
    (void)sink;
    if (!g_active)
        return HB_OK;
    if (g_framework->vtbl->RegisterHandler(g_framework, &g_handler, &g_handlerId) != HB_OK)
        return HB_FAIL;
    Subscribe(L"BuiltIn::DockingPaneCreate", g_handlerId, PROC_PANECREATE);
    Subscribe(L"BuiltIn::OnCommand", g_handlerId, PROC_COMMAND);
    Subscribe(L"BuiltIn::OnUpdateCmdUI", g_handlerId, PROC_UPDATE);
    Log("initialize");
    return HB_OK;
}
static HBSTATUS __cdecl Shutdown(IHBNotificationSink* sink)
{
    (void)sink;
    if (!g_active)
        return HB_OK;
    Log("shutdown");
    g_framework->vtbl->UnregisterHandler(g_framework, g_handlerId);
    ReleaseEvents();
    return HB_OK;
}
static const OneItemPhases g_phases = {Initialize, NULL, NULL, Shutdown};

__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    WNDCLASSW wc;
    int k, copy;
    char value[16];
    g_active = GetEnvironmentVariableA("HBT_PANES", value, sizeof(value)) > 0;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = PaneWindowProc;
    wc.hInstance = g_instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = L"HBTestPaneView";
    RegisterClassW(&wc);
    for (k = 0; k < MAX_PANES; ++k)
    {
        for (copy = 0; copy < VIEWS_PER_PANE; ++copy)
        {
            g_views[k][copy].view.vtbl = &g_viewVtbl;
            g_views[k][copy].refs = 1;
            g_views[k][copy].pane = k;
            g_views[k][copy].copy = copy;
        }
        g_refuse[k] = EnvHasDigit("HBT_PANE_REFUSE", k);
    }
    SetLogPrefix("pane ");
    *module = OneItemModule(&g_moduleInfo, OneItem(&g_itemInfo, &g_phases));
    return HB_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    else if (reason == DLL_PROCESS_DETACH && g_active)
    {
        int k, copy;
        /* Whatever the shell still holds now would be released into code that is gone. */
        for (k = 0; k < MAX_PANES; ++k)
            for (copy = 0; copy < VIEWS_PER_PANE; ++copy)
                if (g_views[k][copy].refs != 1)
                    Log("held at unload %d.%d refs %ld", k, copy, g_views[k][copy].refs);
        Log("unloaded");
    }
    return TRUE;
}
