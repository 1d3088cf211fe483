/* A module in C that logs the start and shut-down phases it runs, with the mode the shell says it
 * is in, and on request fails fatally in one of the ways the run-time library reports, or takes
 * its time to shut down. It serves tests of harbor.exe as a service, where the test's
 * environment does not reach the process: each parameter is read from the environment first and
 * otherwise from the settings' string "PhaseModule.<name>" (a layout file's string set).
 *
 * Parameters:
 *   Log         file the phases are written to, one line each, flushed at once (none: no log)
 *   Crash       access, purecall, alloc, invalid, abort, sigabrt, sigint, sigterm
 *   CrashIn     the phase that fails: initialize (default), setup, configure, postinitialize, shutdown
 *   ShutdownMs  milliseconds that Shutdown takes
 * The environment variables are HBT_LOG, HBT_CRASH, HBT_CRASH_IN and HBT_SHUTDOWN_MS. */
#include "one_item_module.h"

#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static wchar_t g_log[MAX_PATH];
static wchar_t g_crash[32];
static wchar_t g_crashIn[32];
static int g_shutdownMs;

/* --- parameters and log --------------------------------------------------------------------- */

static int QueryString(const wchar_t* id, wchar_t* out, size_t size)
{
    QueryString_Param query;
    IHBEvent* event = NULL;
    const wchar_t* text = NULL;
    uint32_t length = 0;
    int found = 0;
    query.id = id;
    query.text = NULL;
    if (!g_framework || g_framework->vtbl->GetEvent(g_framework, L"BuiltIn::QueryString", &event) != HB_OK)
        return 0;
    event->vtbl->Fire(event, &query, 0);
    event->vtbl->Release(event);
    if (query.text)
    {
        if (query.text->vtbl->GetBuffer(query.text, &text, &length) == HB_OK && text && length < size)
        {
            wmemcpy(out, text, length);
            out[length] = 0;
            found = 1;
        }
        query.text->vtbl->Release(query.text);
    }
    return found;
}

static void Parameter(const wchar_t* variable, const wchar_t* stringId, wchar_t* out, size_t size)
{
    DWORD length = GetEnvironmentVariableW(variable, out, (DWORD)size);
    if (length > 0 && length < size)
        return;
    if (!QueryString(stringId, out, size))
        out[0] = 0;
}

static void ReadParameters(void)
{
    wchar_t number[16];
    Parameter(L"HBT_LOG", L"PhaseModule.Log", g_log, MAX_PATH);
    Parameter(L"HBT_CRASH", L"PhaseModule.Crash", g_crash, 32);
    Parameter(L"HBT_CRASH_IN", L"PhaseModule.CrashIn", g_crashIn, 32);
    if (!g_crashIn[0])
        wcscpy(g_crashIn, L"initialize");
    Parameter(L"HBT_SHUTDOWN_MS", L"PhaseModule.ShutdownMs", number, 16);
    g_shutdownMs = _wtoi(number);
}

static void Log(const char* format, ...)
{
    char line[512];
    va_list args;
    HANDLE file;
    DWORD written;
    if (!g_log[0])
        return;
    va_start(args, format);
    vsnprintf(line, sizeof(line) - 2, format, args);
    va_end(args);
    strcat(line, "\n");
    file = CreateFileW(g_log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
}

static int IsServiceMode(void)
{
    IsServiceMode_Param param;
    IHBService* service = NULL;
    HBSTATUS status;
    param.isService = 0xFF;
    if (g_framework->vtbl->GetService(g_framework, L"BuiltIn::IsServiceMode", &service) != HB_OK)
        return -1;
    status = service->vtbl->Call(service, &param, NULL);
    service->vtbl->Release(service);
    return status == HB_OK ? (int)param.isService : -1;
}

/* --- fatal errors --------------------------------------------------------------------------- */

/* The run-time library every module shares with the shell; reached through its exports, so that
 * the failure happens where the shell's handlers are registered, not in static copies. */
static void* Runtime(const char* name)
{
    HMODULE runtime = GetModuleHandleW(L"msvcrt.dll");
    return runtime ? (void*)GetProcAddress(runtime, name) : NULL;
}

typedef void(__cdecl* PureCallProc)(void);
typedef void*(__cdecl* OperatorNewProc)(size_t);
typedef int(__cdecl* WcscpySProc)(wchar_t*, size_t, const wchar_t*);

/* What g++ puts into the slot of a pure virtual function (from its static support library, as
 * every module built with this tool chain has its own copy). */
void __cxa_pure_virtual(void);

/* An object whose table still holds the entry for a pure virtual slot, as a C++ object has while
 * its abstract base is being constructed or destroyed. */
typedef struct AbstractVtbl
{
    PureCallProc Method;
} AbstractVtbl;
typedef struct Abstract
{
    const AbstractVtbl* vtbl;
} Abstract;

static void Fail(void)
{
    Log("crash %ls", g_crash);
    if (wcscmp(g_crash, L"access") == 0)
    {
        *(volatile int*)0 = 1;
    }
    else if (wcscmp(g_crash, L"purecall") == 0)
    {
        AbstractVtbl vtbl;
        Abstract object;
        volatile Abstract* call = &object;
        vtbl.Method = __cxa_pure_virtual;
        object.vtbl = &vtbl;
        call->vtbl->Method();
    }
    else if (wcscmp(g_crash, L"alloc") == 0)
    {
        OperatorNewProc operatorNew = (OperatorNewProc)Runtime("??2@YAPAXI@Z");
        if (operatorNew)
            Log("allocated %p", operatorNew((size_t)0xFFFFFF00u));
    }
    else if (wcscmp(g_crash, L"invalid") == 0)
    {
        WcscpySProc copy = (WcscpySProc)Runtime("wcscpy_s");
        if (copy)
            Log("copied %d", copy(NULL, 0, L"text"));
    }
    else if (wcscmp(g_crash, L"abort") == 0)
        abort();
    else if (wcscmp(g_crash, L"sigabrt") == 0)
        raise(SIGABRT);
    else if (wcscmp(g_crash, L"sigint") == 0)
        raise(SIGINT);
    else if (wcscmp(g_crash, L"sigterm") == 0)
        raise(SIGTERM);
    Log("after %ls", g_crash);
}

static void Phase(const wchar_t* phase, const char* line, IHBNotificationSink* sink)
{
    Log("%s sink %d service %d", line, sink != NULL, IsServiceMode());
    if (g_crash[0] && wcscmp(g_crashIn, phase) == 0)
        Fail();
}

/* --- the item and the module ---------------------------------------------------------------- */

static const HBModuleInfo g_moduleInfo = {L"PhaseModule", L"Phase test module"};
static const HBModuleItemInfo g_itemInfo = {L"Phases"};

static uint32_t __cdecl ItemAddRef(IHBModuleItem* self) { (void)self; return 2; }
static uint32_t __cdecl ItemRelease(IHBModuleItem* self) { (void)self; return 1; }
static HBSTATUS __cdecl ItemSerialize(IHBModuleItem* self, const HBConfigParam* param)
{
    (void)self;
    if (param->mode == HB_CONFIG_READ)
        Phase(L"configure", "configure", NULL);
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
    (void)self;
    ReadParameters();
    Log("process %lu thread %lu", GetCurrentProcessId(), GetCurrentThreadId());
    Phase(L"initialize", "initialize", sink);
    return HB_OK;
}
static HBSTATUS __cdecl ItemSetupDependencies(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    Phase(L"setup", "setup", sink);
    return HB_OK;
}
static HBSTATUS __cdecl ItemPostInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    Phase(L"postinitialize", "postinitialize", sink);
    return HB_OK;
}
static HBSTATUS __cdecl ItemShutdown(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    Phase(L"shutdown", "shutdown", sink);
    if (g_shutdownMs > 0)
        Sleep((DWORD)g_shutdownMs);
    Log("shutdown done thread %lu", GetCurrentThreadId());
    return HB_OK;
}
static const IHBModuleItemVtbl g_itemVtbl = {ItemAddRef,     ItemRelease,           ItemSerialize,
                                             ItemGetInfo,    ItemInitialize,        ItemSetupDependencies,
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
    /* Freed by the shell (not at process exit): the module was unloaded. */
    if (reason == DLL_PROCESS_DETACH && reserved == NULL)
        Log("unloaded thread %lu", GetCurrentThreadId());
    return TRUE;
}
