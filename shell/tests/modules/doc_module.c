/* A module in C that tests drive harbor.exe with. It opens documents with raw Win32 views,
 * answers CanClose, fills the tab menu, prints, subscribes to the command, update, activation and
 * quit events, vetoes "BuiltIn::CanQuitNow" on request and writes every call it gets to the log
 * file named by HBT_LOG, one line each, flushed at once.
 *
 * Environment:
 *   HBT_LOG     log file (nothing is logged without it)
 *   HBT_DOCS    documents opened after start-up (PostInitialize), 0 to 16
 *   HBT_REFUSE  documents whose CanClose refuses, as a list of digits ("13": 1 and 3)
 *   HBT_NOWIN   documents whose CreateWindow fails ('1'-'9' fails with 1, '0'... see below)
 *   HBT_NULLWIN documents whose CreateWindow answers 0 without a window
 *   HBT_VETO    "1": every "BuiltIn::CanQuitNow" is vetoed
 *   HBT_CHANGED changed documents reported when the shell asks, 0 to 9
 *   HBT_SAVEFAIL    changed documents whose Save fails, as a list of digits
 *   HBT_NULLTEXTS   changed documents whose texts are all null, as a list of digits
 *   HBT_CHANGEDICON changed documents that have an icon, as a list of digits
 *   HBT_CHANGEDCAPS "1": captions by index (0, 1 "Maps", 2 empty, the others "Journal")
 *   HBT_PRINTNO "1": print phase 0 answers 1 (cancel)
 *
 * Commands (WM_COMMAND to the main window reaches the module through "BuiltIn::OnCommand"):
 *   0x7000+k open document k       0x7020+k select document k     0x7040+k destroy its window
 *   0x7060+k rename its window     0x7080+k ask whether it is active
 *   0x70A0+k toggle its refusal    0x70C0 toggle the veto
 *   0x70C1 ask the settings directory with sizes 0, exact and exact + 1
 *   0x70C2 query strings           0x70C3 open document 0 twice
 *   0x70C4 ask whether the main window is visible
 *   0x70C5 take the handlers registered before this module's off the bus (the shell's built-ins)
 *   0x70E0+k print preview of document k
 * The module enables every command from 0x7000 to 0x70FF in "BuiltIn::OnUpdateCmdUI". */
#include "module_support.h"
#include "one_item_module.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define MAX_DOCS 16

/* Given out by RegisterHandler in Initialize. The subscriptions carry it, and Shutdown hands it
   back. */
static uint32_t g_handlerId;
static HINSTANCE g_instance;
/* Starts from HBT_VETO, is flipped by command 0x70C0 and is read each time CanQuitNow is fired. */
static int g_veto;

/* --- documents ------------------------------------------------------------------------------ */

typedef struct Doc
{
    /* Must stay the first member: DocOf casts the interface pointer straight to Doc. */
    IHBView view;
    /* Starts at 0 because the module counts no reference of its own, so the number shows what
       others hold. The storage is static and is not freed at 0. */
    LONG refs;
    int index;
    int refuse;
    /* Set by DocCreateWindow and cleared by DocOnWindowDestroyed; null means that there is no
       window to rename or destroy. */
    HWND window;
} Doc;

static Doc g_docs[MAX_DOCS];

static Doc* DocOf(IHBView* view)
{
    return (Doc*)view;
}

/* Finds the view by address and answers -1 for null or for a view that is not in the table, so
   callers must check before they index g_docs. */
static int IndexOfView(IHBView* view)
{
    int i;
    for (i = 0; i < MAX_DOCS; ++i)
        if (&g_docs[i].view == view)
            return i;
    return -1;
}

/* Logs the end of a document window. The number comes from the window's user data, which
   DocCreateWindow fills in once the window exists. */
static LRESULT CALLBACK DocWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        Log("window destroyed %d", (int)GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefWindowProcW(window, message, wParam, lParam);
}

static uint32_t __cdecl DocAddRef(IHBView* self)
{
    return (uint32_t)InterlockedIncrement(&DocOf(self)->refs);
}

/* Logs when the count returns to 0, which lets a test see that every reference taken was given
   back. The document can be opened again afterwards, since nothing is destroyed. */
static uint32_t __cdecl DocRelease(IHBView* self)
{
    LONG refs = InterlockedDecrement(&DocOf(self)->refs);
    if (refs == 0)
        Log("released %d", DocOf(self)->index);
    return (uint32_t)refs;
}

static HBSTATUS __cdecl DocCreateWindow(IHBView* self, HWND parent, HWND* window)
{
    Doc* doc = DocOf(self);
    wchar_t title[32];
    /* The lookup is for the single character '0' + index, so document 3 matches "13", while
       document 10 would be looked up as ':'. */
    if (EnvHasDigit("HBT_NOWIN", doc->index))
    {
        Log("createwindow %d refused", doc->index);
        return 1;
    }
    if (EnvHasDigit("HBT_NULLWIN", doc->index))
    {
        Log("createwindow %d null", doc->index);
        *window = NULL;
        return HB_OK;
    }
    swprintf(title, 32, L"Doc %d", doc->index);
    doc->window = CreateWindowExW(0, L"HBTestDocument", title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100,
                                  100, parent, NULL, g_instance, NULL);
    /* DocWindowProc reads the index back from here when the window is destroyed. */
    SetWindowLongPtrW(doc->window, GWLP_USERDATA, doc->index);
    *window = doc->window;
    Log("createwindow %d %s", doc->index, doc->window ? "ok" : "failed");
    return doc->window ? HB_OK : HB_FAIL;
}

/* Answers 1, a status other than HB_OK, to refuse. The flag comes from HBT_REFUSE at load time and
   can be flipped later with 0x70A0+k. */
static HBSTATUS __cdecl DocCanClose(IHBView* self)
{
    Doc* doc = DocOf(self);
    Log("canclose %d %s", doc->index, doc->refuse ? "no" : "yes");
    return doc->refuse ? 1 : HB_OK;
}

/* Forgets the handle, so that a later rename or destroy command skips the document instead of
   using a window that is gone. */
static HBSTATUS __cdecl DocOnWindowDestroyed(IHBView* self)
{
    Log("windowgone %d", DocOf(self)->index);
    DocOf(self)->window = NULL;
    return HB_OK;
}

/* Probes the edges of the menu interface: the numbers 0, 1024 and 1025, a null caption and a
   separator. The five answers are logged in the order of the calls, and the method reports HB_OK
   whatever they were. */
static HBSTATUS __cdecl DocFillContextMenu(IHBView* self, IHBWindowMenu* menu)
{
    HBSTATUS first = menu->vtbl->AddItem(menu, L"Module item", 0, NULL, L"desc", L"tip", 0, 1);
    HBSTATUS last = menu->vtbl->AddItem(menu, L"Last item", 1024, NULL, NULL, NULL, 1, 0);
    HBSTATUS beyond = menu->vtbl->AddItem(menu, L"Beyond", 1025, NULL, NULL, NULL, 0, 0);
    HBSTATUS nocaption = menu->vtbl->AddItem(menu, NULL, 3, NULL, NULL, NULL, 0, 0);
    HBSTATUS separator = menu->vtbl->AddSeparator(menu);
    Log("fillmenu %d 0x%x 0x%x 0x%x 0x%x 0x%x", DocOf(self)->index, first, last, beyond, nocaption, separator);
    return HB_OK;
}

static HBSTATUS __cdecl DocOnContextCommand(IHBView* self, uint32_t index)
{
    Log("contextcommand %d %u", DocOf(self)->index, index);
    return HB_OK;
}

/* Called once for each phase. The info object may be null, in which case the page is logged as 0
   and neither the page range nor any text is set. */
static HBSTATUS __cdecl DocPrint(IHBView* self, HDC dc, HDC attributeDc, uint32_t phase, IHBPrintInfo* info)
{
    Doc* doc = DocOf(self);
    uint32_t page = info ? info->vtbl->GetCurrentPage(info) : 0;
    /* The last value is 1 only when both device contexts were given. */
    Log("print %d phase %u page %u dc %d", doc->index, phase, page, dc != NULL && attributeDc != NULL);
    if (phase == HB_PRINT_PREPARE && info)
    {
        /* Announces pages 1 to 2. The range is set before the cancel answer is decided, so it is
           there in both cases. */
        info->vtbl->SetMinPage(info, 1);
        info->vtbl->SetMaxPage(info, 2);
        return EnvNumber("HBT_PRINTNO") ? 1 : HB_OK;
    }
    if (phase == HB_PRINT_PAGE && info && dc)
    {
        /* The text is placed relative to the drawing area, not to the sheet; 16 is the number of
           characters in it. */
        RECT* area = info->vtbl->GetDrawRect(info);
        TextOutW(dc, area->left + 100, area->top + 100, L"Harbor test page", 16);
    }
    return HB_OK;
}

/* The entries are positional, so their order must match the slots of IHBViewVtbl. */
static const IHBViewVtbl g_docVtbl = {DocAddRef,  DocRelease,         DocCreateWindow,     DocCanClose,
                                      DocOnWindowDestroyed, DocFillContextMenu, DocOnContextCommand, DocPrint};

/* Asks the shell to open g_docs[index], so index must be within 0 to MAX_DOCS - 1. The caption
   lives on the stack and is valid only during the call. The logged count, read after the call,
   shows how many references the shell kept. */
static void OpenDocument(int index)
{
    DocumentCreate_Param param;
    wchar_t caption[32];
    HBSTATUS status;
    Doc* doc = &g_docs[index];
    swprintf(caption, 32, L"Select %d", index);
    param.document = &doc->view;
    param.reserved = 0;
    param.selectCaption = caption;
    status = CallService(L"BuiltIn::DocumentCreate", &param);
    Log("open %d 0x%x refs %ld", index, status, doc->refs);
}

/* --- changed documents ---------------------------------------------------------------------- */

typedef struct Changed
{
    /* Must stay the first member, because the methods below cast IHBDocument to Changed. */
    IHBDocument base;
    LONG refs;
    int index;
} Changed;

/* Ten entries, one for each decimal digit, so that each index can be named in the digit lists of
   the environment. */
static Changed g_changed[10];

static uint32_t __cdecl ChangedAddRef(IHBDocument* self) { return (uint32_t)InterlockedIncrement(&((Changed*)self)->refs); }
/* Like DocRelease, it only logs at 0; the entry is static and is used again the next time the
   shell asks. */
static uint32_t __cdecl ChangedRelease(IHBDocument* self)
{
    LONG refs = InterlockedDecrement(&((Changed*)self)->refs);
    if (refs == 0)
        Log("changed released %d", ((Changed*)self)->index);
    return (uint32_t)refs;
}
static int ChangedIndex(IHBDocument* self) { return ((Changed*)self)->index; }
static int NullTexts(IHBDocument* self) { return EnvHasDigit("HBT_NULLTEXTS", ChangedIndex(self)); }
static const wchar_t* __cdecl ChangedCaption(IHBDocument* self)
{
    int index = ChangedIndex(self);
    if (NullTexts(self))
        return NULL;
    if (!EnvNumber("HBT_CHANGEDCAPS"))
        return L"Test documents";
    return index < 2 ? L"Maps" : index == 2 ? L"" : L"Journal";
}
static const wchar_t* __cdecl ChangedDescription(IHBDocument* self)
{
    /* One static buffer for each index: the returned pointer outlives the call, and the text of
       one document does not overwrite that of another. */
    static wchar_t texts[10][32];
    int index = ChangedIndex(self);
    if (NullTexts(self))
        return NULL;
    swprintf(texts[index], 32, L"Changed %d", index);
    return texts[index];
}
static HICON __cdecl ChangedIcon(IHBDocument* self)
{
    /* LoadIconW gives a shared system icon, which must not be destroyed. The copy is a separate
       icon that the receiver can own. */
    return EnvHasDigit("HBT_CHANGEDICON", ChangedIndex(self)) ? CopyIcon(LoadIconW(NULL, (LPCWSTR)IDI_WARNING)) : NULL;
}
static const wchar_t* __cdecl ChangedGroup(IHBDocument* self) { return NullTexts(self) ? NULL : L"group"; }
/* The digit list is read at each call and a failure changes nothing else, so a repeated save of
   the same document fails again. */
static HBSTATUS __cdecl ChangedSave(IHBDocument* self)
{
    if (EnvHasDigit("HBT_SAVEFAIL", ChangedIndex(self)))
    {
        Log("changed savefailed %d", ChangedIndex(self));
        return HB_FAIL;
    }
    Log("changed saved %d", ChangedIndex(self));
    return HB_OK;
}
static const IHBDocumentVtbl g_changedVtbl = {ChangedAddRef, ChangedRelease, ChangedCaption, ChangedDescription,
                                              ChangedIcon,   ChangedGroup,   ChangedSave};

/* --- the module's handler ------------------------------------------------------------------- */

enum
{
    /* These numbers go out with each subscription and come back as procId in HandlerCall, where
       they decide how the argument is cast. */
    PROC_COMMAND = 1,
    PROC_UPDATE,
    PROC_CANQUIT,
    PROC_ACTIVATE,
    PROC_CHANGED,
    PROC_SIGNAL
};

/* Fires the query for one id that should be known and one that should not, and logs the status and
   whether a text came back. */
static void QueryStrings(void)
{
    static const wchar_t* const ids[] = {L"System.Product.Name", L"No.Such.String"};
    int i;
    for (i = 0; i < 2; ++i)
    {
        QueryString_Param query;
        IHBEvent* event = NULL;
        /* Stays HB_FAIL in the log when the event itself cannot be obtained. */
        HBSTATUS status = HB_FAIL;
        query.id = ids[i];
        query.text = NULL;
        if (g_framework->vtbl->GetEvent(g_framework, L"BuiltIn::QueryString", &event) == HB_OK)
        {
            status = event->vtbl->Fire(event, &query, 0);
            event->vtbl->Release(event);
        }
        Log("querystring %d 0x%x %s", i, status, query.text ? "text" : "null");
        /* A text that was handed back carries a reference, which is given up here. */
        if (query.text)
            query.text->vtbl->Release(query.text);
    }
}

/* Tries the buffer size limits. The size field is both input and output, so it is set again before
   each call. If the first call reports 21 as needed, the second offers 20 and the third 21. */
static void AskSettingsDirectory(void)
{
    wchar_t buffer[MAX_PATH];
    SettingsDirectory_Param query;
    HBSTATUS first, exact, enough;
    uint32_t needed, length;
    query.buffer = buffer;
    query.size = 0;
    first = CallService(L"BuiltIn::GetSettingsDirectory", &query);
    needed = query.size;
    query.size = needed - 1;
    exact = CallService(L"BuiltIn::GetSettingsDirectory", &query);
    query.size = needed;
    enough = CallService(L"BuiltIn::GetSettingsDirectory", &query);
    length = query.size;
    /* The buffer is looked at only after the last call succeeded; otherwise its content is not
       defined. */
    Log("settingsdir 0x%x 0x%x 0x%x needed %u length %u terminated %d", first, exact, enough, needed, length,
        enough == HB_OK && buffer[length] == 0);
}

static void OnCommand(uint32_t id)
{
    /* The command families start at multiples of 0x20, so the low five bits are the document
       index: 0x7043 gives 3. They can reach 31, which is why each branch also checks against
       MAX_DOCS before k is used. */
    int k = (int)(id & 0x1F);
    Log("command 0x%x", id);
    if (id >= 0x7000 && id < 0x7000 + MAX_DOCS)
        OpenDocument(k);
    else if (id >= 0x7020 && id < 0x7020 + MAX_DOCS)
    {
        Document_Param param;
        param.document = &g_docs[k].view;
        Log("select %d 0x%x", k, CallService(L"BuiltIn::DocumentSelect", &param));
    }
    else if (id >= 0x7040 && id < 0x7040 + MAX_DOCS)
    {
        if (g_docs[k].window)
            DestroyWindow(g_docs[k].window);
    }
    else if (id >= 0x7060 && id < 0x7060 + MAX_DOCS)
    {
        wchar_t title[32];
        swprintf(title, 32, L"Renamed %d", k);
        if (g_docs[k].window)
            SetWindowTextW(g_docs[k].window, title);
    }
    else if (id >= 0x7080 && id < 0x7080 + MAX_DOCS)
    {
        DocumentIsActive_Param param;
        param.document = &g_docs[k].view;
        param.reserved = 0;
        HBSTATUS status;
        /* Neither 0 nor 1, so the log shows whether the service wrote an answer at all. */
        param.isActive = 7;
        status = CallService(L"BuiltIn::DocumentIsActive", &param);
        Log("isactive %d 0x%x %u", k, status, param.isActive);
    }
    else if (id >= 0x70A0 && id < 0x70A0 + MAX_DOCS)
        g_docs[k].refuse = !g_docs[k].refuse;
    else if (id == 0x70C0)
        g_veto = !g_veto;
    else if (id == 0x70C1)
        AskSettingsDirectory();
    else if (id == 0x70C2)
        QueryStrings();
    else if (id == 0x70C5)
    {
        /* Handler ids count upwards: the shell's came before this module's. */
        uint32_t other;
        /* Covers the 16 ids just before this module's own and stops short of it: own id 20 gives 4
           to 19. The arithmetic is unsigned, so for id 5 the loop starts at 4294967285 and wraps
           through 0 to 4. That is why the condition is != and not <. */
        for (other = g_handlerId - 16; other != g_handlerId; ++other)
            g_framework->vtbl->UnregisterHandler(g_framework, other);
        Log("unregistered others");
    }
    else if (id == 0x70C4)
        Log("visible 0x%x", g_framework->vtbl->IsMainWindowVisible(g_framework));
    else if (id == 0x70C3)
    {
        /* The second call passes the same view again; each call logs its own status and reference
           count. */
        OpenDocument(0);
        OpenDocument(0);
    }
    else if (id >= 0x70E0 && id < 0x70E0 + MAX_DOCS)
    {
        Document_Param param;
        param.document = &g_docs[k].view;
        Log("preview %d 0x%x", k, CallService(L"BuiltIn::Print::Preview", &param));
    }
}

/* Single entry point for all subscribed events. The type behind argument depends on procId alone,
   so the pairs of event name and number in Initialize must agree with the casts here. */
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
        /* Other commands are left as they are, since enabling them here would override what their
           owners decided. */
        if (update->commandId >= 0x7000 && update->commandId < 0x7100)
            update->cmdUI->vtbl->Enable(update->cmdUI, 1);
        return HB_OK;
    }
    case PROC_CANQUIT:
        Log("canquit %s", g_veto ? "veto" : "agree");
        /* Only a veto writes to the flag. Agreeing leaves it alone, so that a veto from another
           handler is not undone. */
        if (g_veto)
            *(int32_t*)argument = 0;
        return HB_OK;
    case PROC_ACTIVATE:
    {
        DocumentOnActivate_Param* activated = (DocumentOnActivate_Param*)argument;
        int index = IndexOfView(activated->document);
        /* The check of index comes first, so -1 never reaches the table; such an activation is
           logged with window 0. */
        Log("activate %d window %d", index, index >= 0 && activated->window == g_docs[index].window);
        return HB_OK;
    }
    case PROC_CHANGED:
    {
        IHBDocumentList* list = (IHBDocumentList*)argument;
        int count = EnvNumber("HBT_CHANGED");
        int i;
        /* Passing null is part of the test, and the status the list answers goes into the log. */
        Log("changedlist %d null 0x%x", count, list->vtbl->Add(list, NULL));
        for (i = 0; i < count && i < 10; ++i)
        {
            /* This one reference is handed over with Add. The module keeps none, so the release is
               logged as soon as the list lets go. */
            g_changed[i].refs = 1;
            list->vtbl->Add(list, &g_changed[i].base);
        }
        if (count > 0)
        {
            /* The same document handed over twice: the list keeps one and gives one back. */
            ChangedAddRef(&g_changed[0].base);
            list->vtbl->Add(list, &g_changed[0].base);
        }
        return HB_OK;
    }
    case PROC_SIGNAL:
        Log("signal %u", *(uint32_t*)argument);
        return HB_OK;
    default:
        return HB_NOTIMPL;
    }
}

static const IHBHandlerVtbl g_handlerVtbl = {HandlerCall};
static IHBHandler g_handler = {&g_handlerVtbl};

/* --- the item and the module ---------------------------------------------------------------- */

static const HBModuleInfo g_moduleInfo = {L"DocModule", L"Test documents"};
static const HBModuleItemInfo g_itemInfo = {L"Documents"};

/* The handler is registered first because the subscriptions need its id. If that fails, the module
   reports HB_FAIL and nothing is subscribed. */
static HBSTATUS __cdecl Initialize(IHBNotificationSink* sink)
{
    Log("initialize sink %d", sink != NULL);
    if (sink)
        sink->vtbl->SetAction(sink, L"Test documents");
    if (g_framework->vtbl->RegisterHandler(g_framework, &g_handler, &g_handlerId) != HB_OK)
        return HB_FAIL;
    Subscribe(L"BuiltIn::OnCommand", g_handlerId, PROC_COMMAND);
    Subscribe(L"BuiltIn::OnUpdateCmdUI", g_handlerId, PROC_UPDATE);
    Subscribe(L"BuiltIn::CanQuitNow", g_handlerId, PROC_CANQUIT);
    Subscribe(L"BuiltIn::DocumentOnActivate", g_handlerId, PROC_ACTIVATE);
    Subscribe(L"BuiltIn::GetChangedDocumentList", g_handlerId, PROC_CHANGED);
    Subscribe(L"BuiltIn::OnSignal", g_handlerId, PROC_SIGNAL);
    return HB_OK;
}
/* Logs the visibility of the main window before it opens anything. The count from HBT_DOCS is
   capped at MAX_DOCS, so 20 opens 16 documents. */
static HBSTATUS __cdecl PostInitialize(IHBNotificationSink* sink)
{
    int count = EnvNumber("HBT_DOCS");
    int i;
    Log("postinitialize sink %d visible 0x%x", sink != NULL, g_framework->vtbl->IsMainWindowVisible(g_framework));
    for (i = 0; i < count && i < MAX_DOCS; ++i)
        OpenDocument(i);
    return HB_OK;
}
/* Takes the handler off before letting go of the events, which were held since Initialize. */
static HBSTATUS __cdecl Shutdown(IHBNotificationSink* sink)
{
    Log("shutdown sink %d", sink != NULL);
    g_framework->vtbl->UnregisterHandler(g_framework, g_handlerId);
    ReleaseEvents();
    return HB_OK;
}
/* The null entry is the dependency phase, which then counts as HB_OK. */
static const OneItemPhases g_phases = {Initialize, NULL, PostInitialize, Shutdown};

/* Prepares all that the callbacks rely on, namely the window class, the method tables, the indexes
   and the switches, before it hands out the module. HBT_REFUSE and HBT_VETO are read only here;
   the commands change their copies later. */
__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    WNDCLASSW wc;
    int i;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = DocWindowProc;
    wc.hInstance = g_instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    /* Win32 expects a system colour used as a class brush to be given as its index plus 1. */
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = L"HBTestDocument";
    RegisterClassW(&wc);
    for (i = 0; i < MAX_DOCS; ++i)
    {
        g_docs[i].view.vtbl = &g_docVtbl;
        g_docs[i].index = i;
        g_docs[i].refuse = EnvHasDigit("HBT_REFUSE", i);
    }
    for (i = 0; i < 10; ++i)
    {
        g_changed[i].base.vtbl = &g_changedVtbl;
        g_changed[i].index = i;
    }
    g_veto = EnvNumber("HBT_VETO");
    *module = OneItemModule(&g_moduleInfo, OneItem(&g_itemInfo, &g_phases));
    return HB_OK;
}

/* Keeps the handle of this DLL, not that of the program, because the window class and the document
   windows are created with it. */
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}
