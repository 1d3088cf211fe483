#pragma once
/* The contract between the shell and a module: everything a module author needs, usable from C
 * and C++.
 *
 * A module is a DLL exporting one function by its plain name:
 *
 *     HBSTATUS __cdecl HB_QueryModule(IHBModule** module);
 *
 * 0 with a non-null module hands the shell one reference, which it releases when it unloads the
 * module. The shell then calls, on one thread: GetInfo, GetVersion (must write
 * HB_MODULE_INTERFACE_VERSION), Attach, Serialize (load, only when the configuration file holds
 * the module's element), GetItemCount and, for every index upwards, GetItem and the item's
 * GetInfo. Start-up runs Initialize of every item of every module, then SetupDependencies of all,
 * then the items' Serialize (load), then PostInitialize of all (modules in load order, items in
 * index order). An item that fails a phase gets no later phase; it is shut down and released at
 * the end of start-up, and a module left without items is released and freed. At shut-down every
 * remaining item gets Shutdown exactly once (newest module first, highest index first), then items
 * and modules are released and the libraries freed.
 *
 * Interfaces are tables of __cdecl functions taking the object first; they have no virtual
 * destructor and let no exception out. Texts are zero-terminated UTF-16; texts passed in are
 * borrowed for the call. The info records belong to the module and must stay valid and unchanged
 * while the object is held. */
#include <windows.h>
#include <stdint.h>

#include "HBBuiltIns.h"
#include "HBDocument.h"
#include "HBDockingPane.h"
#include "HBFramework.h"
#include "HBNotificationSink.h"
#include "HBPropertyGrid.h"
#include "HBSettingsPage.h"
#include "HBStatus.h"
#include "HBStream.h"
#include "HBView.h"

/* {A34F57CF-014B-443F-B675-43AA97C88ADF}: compared in all 16 bytes; any difference rejects. */
static const GUID HB_MODULE_INTERFACE_VERSION = {
    0xA34F57CF, 0x014B, 0x443F, {0xB6, 0x75, 0x43, 0xAA, 0x97, 0xC8, 0x8A, 0xDF}};

/* The export's name, as GetProcAddress looks it up. */
#define HB_QUERY_MODULE_NAME "HB_QueryModule"

typedef struct HBModuleInfo
{
    const wchar_t* name;        /* configuration name: the module's element is named after it */
    const wchar_t* displayName; /* shown as progress text while the shell starts and closes */
} HBModuleInfo;

typedef struct HBModuleItemInfo
{
    const wchar_t* name; /* configuration name of the item's element; nothing else is read */
} HBModuleItemInfo;

#ifdef __cplusplus

struct IHBModuleItem
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    /* Load (start phase three): 0 and 1 keep the item, anything else fails it.
     * Save: 0 keeps the item's element, anything else removes it. */
    virtual HBSTATUS __cdecl Serialize(const HBConfigParam* param) = 0;
    virtual HBSTATUS __cdecl GetInfo(const HBModuleItemInfo** info) = 0; /* non-zero skips the item */
    virtual HBSTATUS __cdecl Initialize(IHBNotificationSink* sink) = 0;        /* phase one */
    virtual HBSTATUS __cdecl SetupDependencies(IHBNotificationSink* sink) = 0; /* phase two */
    virtual HBSTATUS __cdecl PostInitialize(IHBNotificationSink* sink) = 0;    /* phase four */
    virtual HBSTATUS __cdecl Shutdown(IHBNotificationSink* sink) = 0;          /* result ignored */
};

struct IHBModule
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    /* Load: the module's own element, result ignored. Save: a new element; 0 keeps it, anything
     * else removes it unless one of the module's items kept its own element. */
    virtual HBSTATUS __cdecl Serialize(const HBConfigParam* param) = 0;
    virtual HBSTATUS __cdecl GetVersion(GUID* version) = 0;
    virtual HBSTATUS __cdecl GetInfo(const HBModuleInfo** info) = 0;
    /* The framework stays valid for the whole run and is not reference counted. */
    virtual HBSTATUS __cdecl Attach(IHBFramework* framework) = 0;
    virtual HBSTATUS __cdecl GetItemCount(uint32_t* count) = 0;
    /* The reference written is taken over by the shell; non-zero skips the index. */
    virtual HBSTATUS __cdecl GetItem(uint32_t index, IHBModuleItem** item) = 0;
    /* Non-zero: the module offers no settings pages. */
    virtual HBSTATUS __cdecl GetSettingsPageCount(uint32_t* count) = 0;
    virtual HBSTATUS __cdecl GetSettingsPage(uint32_t index, IHBSettingsPage** page) = 0;
};

#else /* C view of the same tables */

typedef struct IHBModuleItem IHBModuleItem;
typedef struct IHBModule IHBModule;

typedef struct IHBModuleItemVtbl
{
    uint32_t (__cdecl *AddRef)(IHBModuleItem* self);
    uint32_t (__cdecl *Release)(IHBModuleItem* self);
    HBSTATUS (__cdecl *Serialize)(IHBModuleItem* self, const HBConfigParam* param);
    HBSTATUS (__cdecl *GetInfo)(IHBModuleItem* self, const HBModuleItemInfo** info);
    HBSTATUS (__cdecl *Initialize)(IHBModuleItem* self, IHBNotificationSink* sink);
    HBSTATUS (__cdecl *SetupDependencies)(IHBModuleItem* self, IHBNotificationSink* sink);
    HBSTATUS (__cdecl *PostInitialize)(IHBModuleItem* self, IHBNotificationSink* sink);
    HBSTATUS (__cdecl *Shutdown)(IHBModuleItem* self, IHBNotificationSink* sink);
} IHBModuleItemVtbl;
struct IHBModuleItem { const IHBModuleItemVtbl* vtbl; };

typedef struct IHBModuleVtbl
{
    uint32_t (__cdecl *AddRef)(IHBModule* self);
    uint32_t (__cdecl *Release)(IHBModule* self);
    HBSTATUS (__cdecl *Serialize)(IHBModule* self, const HBConfigParam* param);
    HBSTATUS (__cdecl *GetVersion)(IHBModule* self, GUID* version);
    HBSTATUS (__cdecl *GetInfo)(IHBModule* self, const HBModuleInfo** info);
    HBSTATUS (__cdecl *Attach)(IHBModule* self, IHBFramework* framework);
    HBSTATUS (__cdecl *GetItemCount)(IHBModule* self, uint32_t* count);
    HBSTATUS (__cdecl *GetItem)(IHBModule* self, uint32_t index, IHBModuleItem** item);
    HBSTATUS (__cdecl *GetSettingsPageCount)(IHBModule* self, uint32_t* count);
    HBSTATUS (__cdecl *GetSettingsPage)(IHBModule* self, uint32_t index, IHBSettingsPage** page);
} IHBModuleVtbl;
struct IHBModule { const IHBModuleVtbl* vtbl; };

#endif

/* The export's type. */
typedef HBSTATUS(__cdecl* HB_QueryModuleProc)(IHBModule** module);
