/* A module written in C against the plain tables of the public headers: it registers a handler,
 * publishes a service, subscribes to an event, calls the host's service, fires the host's event,
 * queues a call on the worker and watches messages, to prove the tables' order and convention. */
#include <harbor/HBBuiltIns.h>
#include <harbor/HBFramework.h>

#include "BusProbe.h"

#define PROBE_MESSAGE (WM_APP + 9)

typedef struct ProbeHandler
{
    IHBHandler base;
    ProbeReport* report;
} ProbeHandler;

typedef struct ProbeHook
{
    IHBMessageHook base;
    ProbeReport* report;
} ProbeHook;

static ProbeReport* g_report;
static IHBFramework* g_framework;
static IHBService* g_echo;
static IHBEvent* g_event;

static HBSTATUS __cdecl HandlerCall(IHBHandler* self, uint32_t procId, void* argument)
{
    ProbeReport* report = ((ProbeHandler*)self)->report;
    if (report->callCount < PROBE_MAX)
        report->calls[report->callCount++] = procId;
    if (procId == 1 && argument) /* the echo service doubles a number */
        *(int32_t*)argument *= 2;
    return procId == 1 ? 21 : HB_OK;
}

static HBSTATUS __cdecl HookMessage(IHBMessageHook* self, const MSG* message)
{
    if (message->message == PROBE_MESSAGE)
        ((ProbeHook*)self)->report->hookMessages++;
    return HB_OK;
}

static const IHBHandlerVtbl g_handlerTable = {HandlerCall};
static const IHBMessageHookVtbl g_hookTable = {HookMessage};
static ProbeHandler g_handler = {{&g_handlerTable}, 0};
static ProbeHook g_hook = {{&g_hookTable}, 0};

static void Record(HBSTATUS status)
{
    if (g_report->statusCount < PROBE_MAX)
        g_report->statuses[g_report->statusCount++] = status;
}

/* Sets everything up and exercises the framework; the handler, service and subscription stay. */
__declspec(dllexport) HBSTATUS __cdecl BusProbe_Start(IHBFramework* framework, ProbeReport* report, HWND window)
{
    IHBFrameworkVtbl const* fw = framework->vtbl;
    HB_HANDLER_INFO echo, first, second, queued;
    IHBService* found = 0;
    IHBService* host = 0;
    IHBEvent* hostEvent = 0;
    HBCompletion completion;
    uint32_t queuedResult = 0xABCD;
    int32_t number = 5;
    MSG message;

    g_report = report;
    g_framework = framework;
    g_handler.report = report;
    g_hook.report = report;

    Record(fw->Reserved(framework));                                             /* 0: 1 */
    Record(fw->RegisterHandler(framework, &g_handler.base, &report->handlerId)); /* 1 */
    echo.procId = 1;
    echo.handlerId = report->handlerId;
    Record(fw->CreateService(framework, L"Probe::Echo", &echo, &g_echo));       /* 2 */
    Record(fw->CreateService(framework, L"Probe::Echo", &echo, &found));        /* 3: 2 */
    Record(fw->GetService(framework, L"Probe::Echo", &found));                  /* 4 */
    Record(found->vtbl->Call(found, &number, 0));                               /* 5: 21, number 10 */
    Record(found->vtbl->Release(found));                                        /* 6: count 1 */

    /* Subscribed out of order: the fire still runs procedure 2 before 3. */
    Record(fw->GetEvent(framework, L"Probe::Event", &g_event)); /* 7 */
    first.procId = 3;
    first.handlerId = report->handlerId;
    second.procId = 2;
    second.handlerId = report->handlerId;
    Record(g_event->vtbl->Subscribe(g_event, &first));  /* 8 */
    Record(g_event->vtbl->Subscribe(g_event, &second)); /* 9 */
    Record(g_event->vtbl->Subscribe(g_event, &second)); /* 10: 2 */
    Record(g_event->vtbl->Fire(g_event, 0, 0));         /* 11 */
    Record(g_event->vtbl->Reserved(g_event));           /* 12: 1 */

    /* The host's service and event. */
    Record(fw->GetService(framework, L"Host::Add", &host)); /* 13 */
    report->sum = number;
    Record(host->vtbl->Call(host, &report->sum, 0));        /* 14: the host's status */
    host->vtbl->Release(host);
    Record(fw->GetEvent(framework, L"Host::Event", &hostEvent)); /* 15 */
    Record(hostEvent->vtbl->Fire(hostEvent, report, 0));         /* 16 */
    hostEvent->vtbl->Release(hostEvent);

    /* A call through the worker, waited for. */
    queued.procId = 4;
    queued.handlerId = report->handlerId;
    completion.result = &queuedResult;
    completion.doneEvent = CreateEventW(0, TRUE, FALSE, 0);
    Record(fw->Post(framework, &queued, 0, &completion));                  /* 17 */
    Record(WaitForSingleObject(completion.doneEvent, 5000));              /* 18: WAIT_OBJECT_0 */
    Record(queuedResult);                                                  /* 19: 0 */
    CloseHandle(completion.doneEvent);

    /* A message hook sees a posted message as it is removed. */
    Record(fw->AddMessageHook(framework, &g_hook.base)); /* 20 */
    PostMessageW(window, PROBE_MESSAGE, 0, 0);
    while (PeekMessageW(&message, 0, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    Record(fw->RemoveMessageHook(framework, &g_hook.base)); /* 21 */
    Record(fw->RemoveMessageHook(framework, &g_hook.base)); /* 22: 3 */
    return HB_OK;
}

/* Releases what Start kept; afterwards the host's calls to the probe answer 10. */
__declspec(dllexport) HBSTATUS __cdecl BusProbe_Stop(void)
{
    HBSTATUS status = g_framework->vtbl->UnregisterHandler(g_framework, g_report->handlerId);
    g_event->vtbl->Release(g_event);
    g_echo->vtbl->Release(g_echo);
    return status;
}
