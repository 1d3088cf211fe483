#pragma once
/* One page of the shell's settings dialog, offered by a module. Usable from C and C++. */
#include <windows.h>
#include <stdint.h>

#include "HBStatus.h"

/* Owned by the page. Pages with an equal caption share one group; an empty description shows the
 * page on the group itself. */
typedef struct HBSettingsPageInfo
{
    const wchar_t* caption;
    const wchar_t* description;
} HBSettingsPageInfo;

#ifdef __cplusplus

struct IHBSettingsPage
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    virtual HBSTATUS __cdecl GetInfo(const HBSettingsPageInfo** info) = 0;
    /* The page's window, a child of the given parent. */
    virtual HBSTATUS __cdecl Create(HWND parent, HWND* window) = 0;
    virtual HBSTATUS __cdecl Apply() = 0;
};

#else /* C view of the same table */

typedef struct IHBSettingsPage IHBSettingsPage;
typedef struct IHBSettingsPageVtbl
{
    uint32_t (__cdecl *AddRef)(IHBSettingsPage* self);
    uint32_t (__cdecl *Release)(IHBSettingsPage* self);
    HBSTATUS (__cdecl *GetInfo)(IHBSettingsPage* self, const HBSettingsPageInfo** info);
    HBSTATUS (__cdecl *Create)(IHBSettingsPage* self, HWND parent, HWND* window);
    HBSTATUS (__cdecl *Apply)(IHBSettingsPage* self);
} IHBSettingsPageVtbl;
struct IHBSettingsPage { const IHBSettingsPageVtbl* vtbl; };

#endif
