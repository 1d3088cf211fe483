/*
 * Provides a complete module object with exactly one item, so that a test module only has to write
 * its phase functions. OneItem stores the item's description and phases, and OneItemModule stores
 * the module's description and that item. The shell then attaches the framework, fetches item 0
 * and calls its phases, which are passed on through Run. All state is static, so there is one
 * module and one item for each DLL that links this code.
 */
#include "one_item_module.h"

/* Null until the shell calls Attach; the helpers that use it must not run earlier. */
IHBFramework* g_framework;

static const HBModuleInfo* g_info;
static IHBModuleItem* g_item;

/* The object is static, so nothing is counted. The fixed answers never reach 0, which would mean
   that it is gone. */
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
    /* The only valid index is 0, in line with the count of 1. */
    if (index != 0)
        return HB_NOTFOUND;
    *item = g_item;
    return HB_OK;
}
static HBSTATUS __cdecl ModuleGetSettingsPageCount(IHBModule* self, uint32_t* count)
{
    (void)self;
    (void)count;
    return HB_NOTIMPL;
}
static HBSTATUS __cdecl ModuleGetSettingsPage(IHBModule* self, uint32_t index, IHBSettingsPage** page)
{
    (void)self;
    (void)index;
    (void)page;
    return HB_NOTIMPL;
}
/* The entries are positional and must follow the slot order of IHBModuleVtbl. */
static const IHBModuleVtbl g_moduleVtbl = {ModuleAddRef,       ModuleRelease, ModuleSerialize,
                                           ModuleGetVersion,   ModuleGetInfo, ModuleAttach,
                                           ModuleGetItemCount, ModuleGetItem, ModuleGetSettingsPageCount,
                                           ModuleGetSettingsPage};
static IHBModule g_module = {&g_moduleVtbl};

/* Only the pointers are kept, so info and item must live as long as the module. A second call
   replaces them. */
IHBModule* OneItemModule(const HBModuleInfo* info, IHBModuleItem* item)
{
    g_info = info;
    g_item = item;
    return &g_module;
}

static const HBModuleItemInfo* g_itemInfo;
static const OneItemPhases* g_phases;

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
/* A phase left null counts as done, so a module fills in only those it needs. */
static HBSTATUS Run(OneItemPhase phase, IHBNotificationSink* sink)
{
    return phase ? phase(sink) : HB_OK;
}
static HBSTATUS __cdecl ItemInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return Run(g_phases->initialize, sink);
}
static HBSTATUS __cdecl ItemSetupDependencies(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return Run(g_phases->setupDependencies, sink);
}
static HBSTATUS __cdecl ItemPostInitialize(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return Run(g_phases->postInitialize, sink);
}
static HBSTATUS __cdecl ItemShutdown(IHBModuleItem* self, IHBNotificationSink* sink)
{
    (void)self;
    return Run(g_phases->shutdown, sink);
}
static const IHBModuleItemVtbl g_itemVtbl = {ItemAddRef,         ItemRelease,  ItemSerialize,
                                             ItemGetInfo,        ItemInitialize, ItemSetupDependencies,
                                             ItemPostInitialize, ItemShutdown};
static IHBModuleItem g_oneItem = {&g_itemVtbl};

/* Must run before the shell calls a phase, since the item reads g_phases without a check. Both
   pointers are kept, not copied, so they have to stay valid. */
IHBModuleItem* OneItem(const HBModuleItemInfo* info, const OneItemPhases* phases)
{
    g_itemInfo = info;
    g_phases = phases;
    return &g_oneItem;
}
