/* A module written in C against the plain tables: proves the slot order and calling convention of
 * the module contract. One item; every call is logged through the host's HB_RecorderLog. */
#include <harbor/HBModule.h>

/* Must match the signature and calling convention of the host's export. */
typedef void(__cdecl* LogProc)(const wchar_t*);

static LogProc g_log;

/* Looks the export up on first use and in the host program, which is what GetModuleHandleW(NULL)
   returns. Without the export the pointer stays null, and logging does nothing. */
static void Log(const wchar_t* line)
{
    if (!g_log)
        g_log = (LogProc)(void*)GetProcAddress(GetModuleHandleW(NULL), "HB_RecorderLog");
    if (g_log)
        g_log(line);
}

/* The base must stay the first member: the host holds a pointer to it, and the functions cast that
   pointer back to CItem. */
typedef struct CItem
{
    IHBModuleItem base;
    uint32_t refs;
} CItem;

typedef struct CModule
{
    IHBModule base;
    uint32_t refs;
} CModule;

/* Static storage keeps both infos valid for as long as the library is loaded, so GetInfo can hand
   out plain pointers that no one frees. */
static const HBModuleInfo g_moduleInfo = {L"C Module", L"Module in C"};
static const HBModuleItemInfo g_itemInfo = {L"C Item"};

static uint32_t __cdecl ItemAddRef(IHBModuleItem* self) { return ++((CItem*)self)->refs; }
/* Logs before counting down, so the line appears for each call and not just the last. After
   HeapFree the item must not be touched, hence the literal 0. */
static uint32_t __cdecl ItemRelease(IHBModuleItem* self)
{
    CItem* item = (CItem*)self;
    Log(L"C[0].Release");
    if (--item->refs == 0)
    {
        HeapFree(GetProcessHeap(), 0, item);
        return 0;
    }
    return item->refs;
}
/* Saving writes one value through the element's own table, with the element passed explicitly as
   the first argument, and returns that call's status. Loading does not look at the element. */
static HBSTATUS __cdecl ItemSerialize(IHBModuleItem* self, const HBConfigParam* param)
{
    (void)self;
    if (param->mode == HB_CONFIG_WRITE)
    {
        Log(L"C[0].Serialize save");
        return param->element->vtbl->AddValue(param->element, L"Value", L"from C");
    }
    Log(L"C[0].Serialize load");
    return HB_OK;
}
static HBSTATUS __cdecl ItemGetInfo(IHBModuleItem* self, const HBModuleItemInfo** info)
{
    (void)self;
    Log(L"C[0].GetInfo");
    *info = &g_itemInfo;
    return HB_OK;
}
/* This and the next three calls ignore the sink and succeed; their log lines are what shows which
   slot the host called. */
static HBSTATUS __cdecl ItemInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    Log(L"C[0].Initialize");
    return HB_OK;
}
static HBSTATUS __cdecl ItemSetup(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    Log(L"C[0].SetupDependencies");
    return HB_OK;
}
static HBSTATUS __cdecl ItemPost(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    Log(L"C[0].PostInitialize");
    return HB_OK;
}
static HBSTATUS __cdecl ItemShutdown(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    (void)sink;
    Log(L"C[0].Shutdown");
    return HB_OK;
}

/* The entries are positional. The last four functions have the same signature, so swapping two of
   them would still compile and would show only as a wrong order in the log. */
static const IHBModuleItemVtbl g_itemTable = {ItemAddRef,     ItemRelease, ItemSerialize, ItemGetInfo,
                                              ItemInitialize, ItemSetup,   ItemPost,      ItemShutdown};

static uint32_t __cdecl ModuleAddRef(IHBModule* self) { return ++((CModule*)self)->refs; }
/* Same scheme as ItemRelease. The module's and the item's counts are independent, so releasing one
   never frees the other. */
static uint32_t __cdecl ModuleRelease(IHBModule* self)
{
    CModule* module = (CModule*)self;
    Log(L"C.Release");
    if (--module->refs == 0)
    {
        HeapFree(GetProcessHeap(), 0, module);
        return 0;
    }
    return module->refs;
}
static HBSTATUS __cdecl ModuleSerialize(IHBModule* self, const HBConfigParam* param)
{
    (void)self;
    Log(param->mode == HB_CONFIG_WRITE ? L"C.Serialize save" : L"C.Serialize load");
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetVersion(IHBModule* self, GUID* version)
{
    (void)self;
    /* Answers with the identifier from the header this module was compiled with. */
    Log(L"C.GetVersion");
    *version = HB_MODULE_INTERFACE_VERSION;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetInfo(IHBModule* self, const HBModuleInfo** info)
{
    (void)self;
    Log(L"C.GetInfo");
    *info = &g_moduleInfo;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleAttach(IHBModule* self, IHBFramework* framework)
{
    (void)self;
    Log(framework ? L"C.Attach framework" : L"C.Attach noframework");
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetItemCount(IHBModule* self, uint32_t* count)
{
    (void)self;
    Log(L"C.GetItemCount");
    *count = 1;
    return HB_OK;
}
/* Each successful call creates a new item that belongs to the caller. An index other than 0, or a
   failed allocation, leaves *item unset, so the status has to be checked first. */
static HBSTATUS __cdecl ModuleGetItem(IHBModule* self, uint32_t index, IHBModuleItem** item)
{
    CItem* created;
    (void)self;
    Log(L"C.GetItem");
    if (index != 0)
        return HB_NOTFOUND;
    created = (CItem*)HeapAlloc(GetProcessHeap(), 0, sizeof(CItem));
    if (!created)
        return HB_FAIL;
    /* HeapAlloc does not clear the memory, so the table and the count must be set before the
       pointer leaves this function. The count of 1 is the caller's reference. */
    created->base.vtbl = &g_itemTable;
    created->refs = 1;
    *item = &created->base;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetSettingsPageCount(IHBModule* self, uint32_t* count)
{
    (void)self;
    *count = 0;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetSettingsPage(IHBModule* self, uint32_t index, IHBSettingsPage** page)
{
    (void)self;
    (void)index;
    (void)page;
    return HB_NOTFOUND;
}

/* Positional as well; the two count functions share a signature and could be swapped unnoticed by
   the compiler. */
static const IHBModuleVtbl g_moduleTable = {ModuleAddRef,       ModuleRelease, ModuleSerialize,
                                            ModuleGetVersion,   ModuleGetInfo, ModuleAttach,
                                            ModuleGetItemCount, ModuleGetItem, ModuleGetSettingsPageCount,
                                            ModuleGetSettingsPage};

/* The entry point the host looks up by name. It logs before checking the allocation, so the query
   is visible even if it fails, and on success it hands the caller the single reference. */
__declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    CModule* created = (CModule*)HeapAlloc(GetProcessHeap(), 0, sizeof(CModule));
    Log(L"C.Query");
    if (!created)
        return HB_FAIL;
    created->base.vtbl = &g_moduleTable;
    created->refs = 1;
    *module = &created->base;
    return HB_OK;
}
