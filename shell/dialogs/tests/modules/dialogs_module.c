/* A module in C that tests drive the shell's dialogs with: it offers settings pages and runs
 * long operations from the GUI thread and from threads of its own, and writes every call it gets
 * to the log file named by HBT_LOG, one line each.
 *
 * Environment:
 *   HBT_LOG     log file (nothing is logged without it)
 *   HBT_PAGES   the settings pages, "caption|description" separated by ';'. An entry starting
 *               with "!info" fails GetInfo, one starting with "!create" fails Create (after
 *               making a window and handing it back anyway).
 *   HBT_CANCEL_RELEASE  slots (digits) whose cancel procedure releases the slot's sink
 *
 * Commands (WM_COMMAND to the main window reaches the module through "BuiltIn::OnCommand"),
 * s is a slot 0 to 3:
 *   0x7100+s start a long operation on the GUI thread (marquee, delay 0, cancel "Stop")
 *   0x7110+s release it                0x7120+s its text becomes "Working s"
 *   0x7130+s percentage mode at 50%    0x7140+s marquee mode again
 *   0x7150+s log the refused calls (101%, mode 3, a second start)
 *   0x7160   start one and release it 400 ms later without serving the GUI thread meanwhile
 *   0x7170+s a thread of the module starts one (percentage mode, delay 0, caption "Thread s")
 *            and updates it every 10 ms until told to stop; then it releases it
 *   0x7180+s tell that thread to stop
 *   0x7190   a thread starts one with the default delay and releases it after one second
 * Shutdown releases what the GUI slots still hold, then stops the threads and waits for them
 * without serving the GUI thread. */
#include "one_item_module.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* The commands carry the slot in their lowest hex digit and HBT_CANCEL_RELEASE names it by one
   decimal digit, so more than ten slots would need other encodings. */
#define SLOTS 4
/* Entries of HBT_PAGES beyond this number are ignored. */
#define MAX_PAGES 16

/* Ids the module puts into the addresses it hands out; the shell passes them back to HandlerCall,
   which chooses the action by them. */
enum
{
    PROC_COMMAND = 1,
    PROC_UPDATE = 2,
    PROC_CANCEL = 3
};

/* Filled by RegisterHandler in Initialize. Every address given to an event or a long operation
   contains it, so registration has to come first. */
static uint32_t g_handlerId;
static HINSTANCE g_instance;

/* --- log ------------------------------------------------------------------------------------ */

static void Log(const char* format, ...)
{
    char path[MAX_PATH];
    char line[512];
    DWORD length = GetEnvironmentVariableA("HBT_LOG", path, MAX_PATH);
    va_list args;
    HANDLE file;
    DWORD written;
    /* For a buffer that is too small, GetEnvironmentVariable returns the size it needs, so a
       length of MAX_PATH or more means that path holds nothing usable. */
    if (length == 0 || length >= MAX_PATH)
        return;
    va_start(args, format);
    /* Two bytes are held back: a long line is cut to 509 characters and its terminator, which
       leaves room for the newline that strcat adds. */
    vsnprintf(line, sizeof(line) - 2, format, args);
    va_end(args);
    strcat(line, "\n");
    /* Opened and closed for each line, in append mode, so that lines from several threads go to
       the end instead of over each other. The share flags let other threads write and the test
       read at the same time. */
    file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
}

static int EnvHasDigit(const char* name, int digit)
{
    char value[64];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    /* Looks for the digit anywhere in the value, so "13" names slots 1 and 3. A value of 64
       characters or more counts as not set. */
    return length > 0 && length < sizeof(value) && strchr(value, '0' + digit) != NULL;
}

/* --- bus helpers ---------------------------------------------------------------------------- */

static IHBEvent* g_events[4];
static int g_eventCount;

/* Keeps the event's reference in g_events, where Shutdown releases it. An event that cannot be
   had, or one beyond the array's four places, is passed over without an error. */
static void Subscribe(const wchar_t* name, uint32_t procId)
{
    IHBEvent* event = NULL;
    HB_HANDLER_INFO address;
    address.procId = procId;
    address.handlerId = g_handlerId;
    if (g_eventCount == 4 || g_framework->vtbl->GetEvent(g_framework, name, &event) != HB_OK)
        return;
    event->vtbl->Subscribe(event, &address);
    g_events[g_eventCount++] = event;
}

/* --- settings pages ------------------------------------------------------------------------- */

typedef struct Page
{
    /* Must stay the first member: the page methods cast the interface pointer they get straight to
       Page. */
    IHBSettingsPage base;
    /* Starts at 0 and is raised for each page handed out. It drives only the log, since the pages
       are static and are not freed at 0. */
    LONG refs;
    int index;
    int failInfo;
    int failCreate;
    /* Filled with at most 63 characters; the last element keeps the zero of static storage and
       ends a text that was cut. */
    wchar_t caption[64];
    wchar_t description[64];
    HBSettingsPageInfo info;
    /* NULL unless the page has a window; PageRelease logs this, which lets the tests see whether
       the window went before the reference. */
    HWND window;
} Page;

static Page g_pages[MAX_PAGES];
static int g_pageCount;
static const wchar_t kPageClass[] = L"HBTestSettingsPage";
#define PAGE_CHANGED (WM_USER + 0x50)
#define CHANGE_BUTTON 100

static LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    /* Still NULL for messages that arrive while the window is being created, because PageCreate
       stores the pointer only afterwards. The cases below therefore check it. */
    Page* page = (Page*)GetWindowLongPtrW(window, GWLP_USERDATA);
    switch (message)
    {
    case WM_COMMAND:
        if (LOWORD(wParam) == CHANGE_BUTTON && HIWORD(wParam) == BN_CLICKED && page)
        {
            Log("page %d changed", page->index);
            /* Sent, not posted, so the dialog has reacted to the change before the button click
               returns. */
            SendMessageW(GetParent(window), PAGE_CHANGED, 0, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        if (page)
        {
            /* Logs the count at the moment of destruction: "refs 1" shows that the dialog destroys
               the window while it still holds the page. */
            Log("page %d window destroyed refs %ld", page->index, page->refs);
            page->window = NULL;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static uint32_t __cdecl PageAddRef(IHBSettingsPage* self)
{
    return (uint32_t)InterlockedIncrement(&((Page*)self)->refs);
}

/* Only counts and logs. The same Page is handed out again the next time the dialog opens, so
   reaching 0 must leave its caption, description and index intact. */
static uint32_t __cdecl PageRelease(IHBSettingsPage* self)
{
    Page* page = (Page*)self;
    LONG refs = InterlockedDecrement(&page->refs);
    Log("page %d released %ld window %d", page->index, refs, page->window != NULL);
    return (uint32_t)refs;
}

/* Hands out a pointer into the page itself, which stays valid because g_pages is static. On
   failure the caller's pointer is left untouched. */
static HBSTATUS __cdecl PageGetInfo(IHBSettingsPage* self, const HBSettingsPageInfo** info)
{
    Page* page = (Page*)self;
    Log("page %d info", page->index);
    if (page->failInfo)
        return HB_FAIL;
    *info = &page->info;
    return HB_OK;
}

/* Makes the page's window as a child of the dialog and hands it back even when it then reports
   failure. That gives the caller a window to clean up after a failed call. */
static HBSTATUS __cdecl PageCreate(IHBSettingsPage* self, HWND parent, HWND* window)
{
    Page* page = (Page*)self;
    wchar_t title[32];
    HWND created;
    swprintf(title, 32, L"page %d", page->index);
    /* Visible from the start: the dialog decides when a page shows. */
    created = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, title, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 300,
                              200, parent, NULL, g_instance, NULL);
    if (!created)
        return HB_FAIL;
    /* From here on the window procedure can find its page. The children are created later, so
       their notifications already reach a window that knows its page. */
    SetWindowLongPtrW(created, GWLP_USERDATA, (LONG_PTR)page);
    page->window = created;
    /* A page without description shows its caption instead. */
    CreateWindowExW(0, L"STATIC", page->description[0] ? page->description : page->caption,
                    WS_CHILD | WS_VISIBLE, 10, 10, 280, 20, created, NULL, g_instance, NULL);
    CreateWindowExW(0, L"BUTTON", L"Change", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 40, 100, 26,
                    created, (HMENU)(INT_PTR)CHANGE_BUTTON, g_instance, NULL);
    *window = created;
    Log("page %d create", page->index);
    return page->failCreate ? HB_FAIL : HB_OK;
}

static HBSTATUS __cdecl PageApply(IHBSettingsPage* self)
{
    Log("page %d apply", ((Page*)self)->index);
    return HB_OK;
}

/* The initialiser goes by position, so the functions must stand in the order the interface
   declares its methods. */
static const IHBSettingsPageVtbl g_pageVtbl = {PageAddRef, PageRelease, PageGetInfo, PageCreate, PageApply};

/* Cuts the list apart in place by writing zeros over the separators. "!createBroken|y" becomes a
   page with failCreate set, caption "Broken" and description "y". Without a list no window class
   is registered and the page count stays 0. */
static void ReadPages(void)
{
    wchar_t list[1024];
    wchar_t* entry;
    wchar_t* next;
    WNDCLASSW wc;
    DWORD length = GetEnvironmentVariableW(L"HBT_PAGES", list, 1024);
    if (length == 0 || length >= 1024)
        return;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = PageWindowProc;
    wc.hInstance = g_instance;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPageClass;
    RegisterClassW(&wc);
    /* Ends when no further ';' was found. An empty entry, such as the one after a trailing ';',
       still becomes a page with empty texts. */
    for (entry = list; entry && g_pageCount < MAX_PAGES; entry = next)
    {
        Page* page = &g_pages[g_pageCount];
        wchar_t* bar;
        /* Found before the entry is looked at, so that the '|' search below stops at the end of
           this entry and does not run into the next one. */
        next = wcschr(entry, L';');
        if (next)
            *next++ = 0;
        page->base.vtbl = &g_pageVtbl;
        page->index = g_pageCount++;
        if (wcsncmp(entry, L"!info", 5) == 0)
        {
            page->failInfo = 1;
            entry += 5;
        }
        else if (wcsncmp(entry, L"!create", 7) == 0)
        {
            page->failCreate = 1;
            entry += 7;
        }
        bar = wcschr(entry, L'|');
        if (bar)
            *bar = 0;
        /* Copied out of the local buffer, because the info handed to the dialog points at these
           arrays long after this function has returned. */
        wcsncpy(page->caption, entry, 63);
        wcsncpy(page->description, bar ? bar + 1 : L"", 63);
        page->info.caption = page->caption;
        page->info.description = page->description;
    }
}

/* --- long operations ------------------------------------------------------------------------ */

static IHBLongOperationSink* g_slots[SLOTS];

/* Belongs to one worker thread and is passed to it by address, so it lives in static storage. A
   thread handle that is set marks the slot as used until Shutdown closes it, so each slot can run
   one thread per session. */
typedef struct Worker
{
    HANDLE thread;
    HANDLE stop;
    int slot;
} Worker;

static Worker g_workers[SLOTS];
static HANDLE g_earlyThread;

/* The caller owns the one reference that comes with the sink and has to release it. NULL after a
   failure, which is logged here. */
static IHBLongOperationSink* Make(void)
{
    IHBLongOperationSink* sink = NULL;
    HBSTATUS status = g_framework->vtbl->CreateLongOperation(g_framework, &sink);
    if (status != HB_OK)
        Log("create failed 0x%x", status);
    return sink;
}

static HBSTATUS StartSink(IHBLongOperationSink* sink, uint32_t mode, uint32_t delay, const wchar_t* caption, int slot)
{
    HBLongOperationParams params;
    params.mode = mode;
    params.caption = caption;
    params.cancelText = L"Stop";
    params.cancelAddress.procId = PROC_CANCEL;
    params.cancelAddress.handlerId = g_handlerId;
    /* Slot 0 travels as 1, and HandlerCall takes the 1 off again. A null argument would thus
       become slot -1, which the range check there refuses. */
    params.cancelArgument = (void*)(INT_PTR)(slot + 1);
    params.showDelay = delay;
    return sink->vtbl->Start(sink, &params);
}

static void ReleaseSlot(int slot, const char* why)
{
    IHBLongOperationSink* sink = g_slots[slot];
    if (!sink)
        return;
    /* Emptied before the release, so that anything that looks at the slot during Release finds
       nothing to release a second time. */
    g_slots[slot] = NULL;
    Log("%s %d %u", why, slot, sink->vtbl->Release(sink));
}

static DWORD WINAPI WorkerMain(void* argument)
{
    Worker* worker = (Worker*)argument;
    wchar_t caption[32], text[32];
    IHBLongOperationSink* sink = Make();
    uint32_t step = 0;
    if (!sink)
        return 1;
    swprintf(caption, 32, L"Thread %d", worker->slot);
    /* Start runs while the arguments are being evaluated, so the line is written after it has
       returned and shows its result. */
    Log("thread %d start 0x%x", worker->slot, StartSink(sink, HB_LONGOP_PERCENT, 0, caption, worker->slot));
    /* One wait serves as both the pause and the stop signal: a timeout after 10 ms means another
       step, and a set event ends the loop at once. */
    while (WaitForSingleObject(worker->stop, 10) == WAIT_TIMEOUT)
    {
        ++step;
        swprintf(text, 32, L"Step %u", step);
        sink->vtbl->SetText(sink, text);
        /* Runs from 0 to 100 and begins again: step 100 gives 100 and step 101 gives 0, so the
           refused value 101 does not occur. */
        sink->vtbl->SetPercent(sink, step % 101);
    }
    Log("thread %d released %u", worker->slot, sink->vtbl->Release(sink));
    return 0;
}

static DWORD WINAPI EarlyMain(void* argument)
{
    IHBLongOperationSink* sink = Make();
    (void)argument;
    if (!sink)
        return 1;
    /* The window is due after 2000 ms, but the sink is released after 1000, so it should never
       show. */
    Log("early start 0x%x", StartSink(sink, HB_LONGOP_MARQUEE, 2000, L"Early", 0));
    Sleep(1000);
    Log("early released %u", sink->vtbl->Release(sink));
    return 0;
}

static void OnCommand(uint32_t id)
{
    /* The lowest hex digit: 0x7132 gives slot 2. It can be as high as 15, so each branch checks
       the id's range before it indexes an array, and the order of the conditions matters. */
    int slot = (int)(id & 0xF);
    if (id >= 0x7100 && id < 0x7100 + SLOTS)
    {
        wchar_t caption[32];
        /* A slot in use is left alone; overwriting it would lose the reference to the running
           operation. */
        if (g_slots[slot])
            return;
        g_slots[slot] = Make();
        swprintf(caption, 32, L"Test operation %d", slot);
        if (g_slots[slot])
            Log("lop %d start 0x%x", slot, StartSink(g_slots[slot], HB_LONGOP_MARQUEE, 0, caption, slot));
    }
    else if (id >= 0x7110 && id < 0x7110 + SLOTS)
    {
        ReleaseSlot(slot, "lop released");
    }
    else if (id >= 0x7120 && id < 0x7120 + SLOTS && g_slots[slot])
    {
        wchar_t text[32];
        swprintf(text, 32, L"Working %d", slot);
        Log("lop %d text 0x%x", slot, g_slots[slot]->vtbl->SetText(g_slots[slot], text));
    }
    else if (id >= 0x7130 && id < 0x7130 + SLOTS && g_slots[slot])
    {
        IHBLongOperationSink* sink = g_slots[slot];
        /* The mode is set first, so the percentage arrives when the window is already in
           percentage mode. */
        HBSTATUS mode = sink->vtbl->SetMode(sink, HB_LONGOP_PERCENT);
        HBSTATUS percent = sink->vtbl->SetPercent(sink, 50);
        Log("lop %d percent mode 0x%x 0x%x", slot, mode, percent);
    }
    else if (id >= 0x7140 && id < 0x7140 + SLOTS && g_slots[slot])
    {
        Log("lop %d marquee mode 0x%x", slot, g_slots[slot]->vtbl->SetMode(g_slots[slot], HB_LONGOP_MARQUEE));
    }
    else if (id >= 0x7150 && id < 0x7150 + SLOTS && g_slots[slot])
    {
        IHBLongOperationSink* sink = g_slots[slot];
        /* Three calls that have to fail: one step above 100, an unknown mode, and Start on a sink
           that is already running. Their results are logged together in this order. */
        HBSTATUS percent = sink->vtbl->SetPercent(sink, 101);
        HBSTATUS mode = sink->vtbl->SetMode(sink, 3);
        HBSTATUS start = StartSink(sink, HB_LONGOP_MARQUEE, 0, L"Again", slot);
        Log("lop %d refused 0x%x 0x%x 0x%x", slot, percent, mode, start);
    }
    else if (id == 0x7160)
    {
        IHBLongOperationSink* sink = Make();
        if (!sink)
            return;
        Log("gui early start 0x%x", StartSink(sink, HB_LONGOP_MARQUEE, 0, L"Quick", 0));
        /* Blocks the GUI thread on purpose while the window, due at once, tries to show. The
           release that follows has to succeed although no message was served in between. */
        Sleep(400);
        Log("gui early released %u", sink->vtbl->Release(sink));
    }
    else if (id >= 0x7170 && id < 0x7170 + SLOTS && !g_workers[slot].thread)
    {
        /* slot and stop are set before the thread is created, since WorkerMain may read them
           straight away. */
        g_workers[slot].slot = slot;
        g_workers[slot].stop = CreateEventW(NULL, TRUE, FALSE, NULL);
        g_workers[slot].thread = CreateThread(NULL, 0, WorkerMain, &g_workers[slot], 0, NULL);
    }
    else if (id >= 0x7180 && id < 0x7180 + SLOTS && g_workers[slot].thread)
    {
        Log("thread %d stop", slot);
        /* Does not wait for the thread. Its handles stay open until Shutdown joins it. */
        SetEvent(g_workers[slot].stop);
    }
    else if (id == 0x7190 && !g_earlyThread)
    {
        g_earlyThread = CreateThread(NULL, 0, EarlyMain, NULL, 0, NULL);
    }
}

/* The one entry point for events and cancels. What argument points to depends on procId: a
   command, an update request, or for a cancel the slot number itself, so each case must cast it
   its own way. */
static HBSTATUS __cdecl HandlerCall(IHBHandler* self, uint32_t procId, void* argument)
{
    (void)self;
    switch (procId)
    {
    case PROC_COMMAND:
        OnCommand(((Command_Param*)argument)->commandId);
        return HB_OK;
    case PROC_UPDATE:
    {
        UpdateCmdUI_Param* update = (UpdateCmdUI_Param*)argument;
        /* Enables the whole block 0x7100 to 0x71FF, which includes every test command up to
           0x7190, and leaves other ids as they are. */
        if (update->commandId >= 0x7100 && update->commandId < 0x7200)
            update->cmdUI->vtbl->Enable(update->cmdUI, 1);
        return HB_OK;
    }
    case PROC_CANCEL:
    {
        int slot = (int)(INT_PTR)argument - 1;
        Log("cancel %d", slot);
        /* The environment is read anew for each cancel. ReleaseSlot runs here inside the
           operation's own cancel call, so the sink must survive losing the module's reference at
           this point. */
        if (slot >= 0 && slot < SLOTS && EnvHasDigit("HBT_CANCEL_RELEASE", slot))
            ReleaseSlot(slot, "cancel released");
        return HB_OK;
    }
    default:
        return HB_NOTIMPL;
    }
}

static const IHBHandlerVtbl g_handlerVtbl = {HandlerCall};
static IHBHandler g_handler = {&g_handlerVtbl};

/* --- the item and the module ---------------------------------------------------------------- */

static const HBModuleInfo g_moduleInfo = {L"DialogsModule", L"Test dialogs"};
static const HBModuleItemInfo g_itemInfo = {L"Dialogs"};

static HBSTATUS __cdecl Initialize(IHBNotificationSink* sink)
{
    (void)sink;
    /* Comes first because it supplies g_handlerId, which Subscribe writes into the addresses. */
    if (g_framework->vtbl->RegisterHandler(g_framework, &g_handler, &g_handlerId) != HB_OK)
        return HB_FAIL;
    Subscribe(L"BuiltIn::OnCommand", PROC_COMMAND);
    Subscribe(L"BuiltIn::OnUpdateCmdUI", PROC_UPDATE);
    ReadPages();
    /* Written last: the tests take this line as the sign that commands and pages are ready. */
    Log("initialize");
    return HB_OK;
}
static HBSTATUS __cdecl Shutdown(IHBNotificationSink* sink)
{
    int slot;
    (void)sink;
    /* By now the shell has closed every long-operation window that was still shown. */
    Log("shutdown sees dialogs %d", FindWindowW(L"#32770", L"Test operation 2") != NULL ||
                                        FindWindowW(L"#32770", L"Thread 1") != NULL);
    /* Goes through all slots; empty ones log nothing, so the log names just those still held. */
    for (slot = 0; slot < SLOTS; ++slot)
        ReleaseSlot(slot, "shutdown released");
    /* The threads release their windows now; nothing here serves the GUI thread meanwhile. */
    for (slot = 0; slot < SLOTS; ++slot)
        if (g_workers[slot].thread)
        {
            /* Signal, join, then close: the worker waits on the stop event and would lose it if
               the handles were closed before the thread had ended. As the wait has no limit, the
               worker's Release must not depend on this thread. */
            SetEvent(g_workers[slot].stop);
            WaitForSingleObject(g_workers[slot].thread, INFINITE);
            Log("shutdown joined %d", slot);
            CloseHandle(g_workers[slot].thread);
            CloseHandle(g_workers[slot].stop);
            g_workers[slot].thread = NULL;
        }
    if (g_earlyThread)
    {
        /* This thread has no stop signal; it ends by itself after its sleep of one second and its
           release. */
        WaitForSingleObject(g_earlyThread, INFINITE);
        CloseHandle(g_earlyThread);
        g_earlyThread = NULL;
    }
    /* Done once all operations are released, because each of them names this handler in its cancel
       address. */
    g_framework->vtbl->UnregisterHandler(g_framework, g_handlerId);
    while (g_eventCount > 0)
    {
        IHBEvent* event = g_events[--g_eventCount];
        event->vtbl->Release(event);
    }
    Log("shutdown");
    return HB_OK;
}
static const OneItemPhases g_phases = {Initialize, NULL, NULL, Shutdown};

static HBSTATUS __cdecl ModuleGetSettingsPageCount(IHBModule* self, uint32_t* count)
{
    (void)self;
    /* A module without pages reports that it does not offer the call, and count is left unwritten. */
    if (g_pageCount == 0)
        return HB_NOTIMPL;
    *count = (uint32_t)g_pageCount;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetSettingsPage(IHBModule* self, uint32_t index, IHBSettingsPage** page)
{
    (void)self;
    if (index >= (uint32_t)g_pageCount)
        return HB_NOTFOUND;
    /* Raised on the caller's behalf; the dialog gives this reference back through PageRelease. As
       the count returns to 0 after each closing, the next opening logs "handed out 1" again. */
    InterlockedIncrement(&g_pages[index].refs);
    Log("page %d handed out %ld", (int)index, g_pages[index].refs);
    *page = &g_pages[index].base;
    return HB_OK;
}
/* The shared one-item module, with the settings pages of this one in its two page slots. */
static IHBModuleVtbl g_moduleVtbl;
/* Points at a table that is still empty here; HB_QueryModule fills it before it hands the module
   out. */
static IHBModule g_module = {&g_moduleVtbl};

__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    const IHBModule* shared = OneItemModule(&g_moduleInfo, OneItem(&g_itemInfo, &g_phases));
    /* Copies the shared table and changes the copy, so the two page functions replace the shared
       ones only for this module and all other calls go on as before. */
    g_moduleVtbl = *shared->vtbl;
    g_moduleVtbl.GetSettingsPageCount = ModuleGetSettingsPageCount;
    g_moduleVtbl.GetSettingsPage = ModuleGetSettingsPage;
    *module = &g_module;
    return HB_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}
