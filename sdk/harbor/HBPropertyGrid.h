#pragma once
/* The shell's property grid and the properties a module shows in it. Usable from C and C++.
 *
 * A module gets the grid with "BuiltIn::QueryPropertyGrid" and hands it a list of properties
 * (IHBPropertyEnum). The grid shows one row per property: the top level holds categories, every
 * category and every row may have children. Values are read and written as text.
 *
 * The grid holds one reference to the list it shows; each row holds the reference that Next gave
 * it and releases it when the row goes. The rows are made on the shell's GUI thread: a list handed
 * over on another thread is shown once the GUI thread has rebuilt the grid, and the property's
 * operations are called on the GUI thread only. */
#include <windows.h>
#include <stdint.h>

#include "HBStatus.h"

/* HBPropertyInfo.flags */
enum HBPropertyFlags
{
    HB_PROPERTY_EDIT          = 0x01, /* the value can be edited as text */
    HB_PROPERTY_EXPAND_BUTTON = 0x02, /* the row has a "..." button */
    HB_PROPERTY_COMBO_BUTTON  = 0x04, /* the row has a drop-down of the choices added with AddConstraint */
    HB_PROPERTY_READONLY      = 0x08,
    HB_PROPERTY_CATEGORY      = 0x10  /* a category: caption only, no value */
};

/* The button ids handed to IHBProperty::OnButton. */
enum HBPropertyButton
{
    HB_PROPERTY_BUTTON_EXPAND = 0x02,
    HB_PROPERTY_BUTTON_COMBO  = 0x04
};

/* Owned by the property; read while the row is made. Null texts show as empty. */
typedef struct HBPropertyInfo
{
    const wchar_t* caption;     /* the row's name */
    const wchar_t* description; /* shown in the grid's description area */
    uint32_t flags;             /* HBPropertyFlags */
} HBPropertyInfo;

#ifdef __cplusplus

struct IHBProperty;

/* One row of the grid as its property sees it; handed over with Attach and valid while the row
 * exists (until the property's last Release by the grid). No reference count. Rows belong to the
 * GUI thread: GetValueRect, AddConstraint and SetValue called on another thread answer 6. */
struct IHBPropertySink
{
    virtual HWND __cdecl GetGridWindow() = 0;               /* null while the grid has no window */
    virtual HBSTATUS __cdecl GetValueRect(RECT* rect) = 0;  /* 6 when the grid's window is gone */
    virtual HBSTATUS __cdecl AddConstraint(const wchar_t* text) = 0; /* a choice of the drop-down */
    virtual HBSTATUS __cdecl SetValue(const wchar_t* text) = 0;      /* as if the user had entered it */
};

struct IHBPropertyEnum
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    virtual HBSTATUS __cdecl Reset() = 0;
    /* 0 with the next property (one reference for the caller); anything else ends the list. */
    virtual HBSTATUS __cdecl Next(IHBProperty** property) = 0;
};

struct IHBProperty
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    virtual HBSTATUS __cdecl Attach(IHBPropertySink* sink) = 0;          /* 0, or the row is dropped */
    virtual HBSTATUS __cdecl Reserved1() = 0;                            /* not called by the shell */
    virtual HBSTATUS __cdecl GetChildren(IHBPropertyEnum** children) = 0; /* 0: the property has children */
    virtual HBSTATUS __cdecl Reserved2() = 0;                            /* not called by the shell */
    virtual HBSTATUS __cdecl GetInfo(HBPropertyInfo** info) = 0;
    /* size: the buffer's capacity in characters. 5 with the capacity needed in size (terminator
     * included) when the text does not fit. */
    virtual HBSTATUS __cdecl GetValueText(wchar_t* buffer, uint32_t* size) = 0;
    virtual HBSTATUS __cdecl SetValueText(const wchar_t* text) = 0;      /* the answer is not looked at */
    virtual HBSTATUS __cdecl DrawValue(HDC dc, RECT* rect) = 0;          /* 0: drawn, the grid draws nothing */
    virtual HBSTATUS __cdecl AdjustValueRect(RECT* rect) = 0;            /* may change the value's rectangle */
    virtual HBSTATUS __cdecl OnSelect() = 0;
    virtual HBSTATUS __cdecl OnDeselect() = 0;
    virtual HBSTATUS __cdecl OnButton(uint32_t buttonId) = 0;            /* HBPropertyButton */
};

/* The shell's grid; no reference count, valid while the shell runs. */
struct IHBPropertyGrid
{
    /* 8 for a null list, 6 once the shell is closing; the grid keeps a reference to the list. */
    virtual HBSTATUS __cdecl SetObject(IHBPropertyEnum* list) = 0;
    /* 17 when another list is shown; 6 once the shell is closing. */
    virtual HBSTATUS __cdecl ClearObject(IHBPropertyEnum* list) = 0;
    /* Draws the rows again (DrawValue is asked again). */
    virtual HBSTATUS __cdecl Refresh() = 0;
};

#else /* C view of the same tables */

typedef struct IHBProperty IHBProperty;
typedef struct IHBPropertySink IHBPropertySink;
typedef struct IHBPropertyEnum IHBPropertyEnum;
typedef struct IHBPropertyGrid IHBPropertyGrid;

typedef struct IHBPropertySinkVtbl
{
    HWND (__cdecl *GetGridWindow)(IHBPropertySink* self);
    HBSTATUS (__cdecl *GetValueRect)(IHBPropertySink* self, RECT* rect);
    HBSTATUS (__cdecl *AddConstraint)(IHBPropertySink* self, const wchar_t* text);
    HBSTATUS (__cdecl *SetValue)(IHBPropertySink* self, const wchar_t* text);
} IHBPropertySinkVtbl;
struct IHBPropertySink { const IHBPropertySinkVtbl* vtbl; };

typedef struct IHBPropertyEnumVtbl
{
    uint32_t (__cdecl *AddRef)(IHBPropertyEnum* self);
    uint32_t (__cdecl *Release)(IHBPropertyEnum* self);
    HBSTATUS (__cdecl *Reset)(IHBPropertyEnum* self);
    HBSTATUS (__cdecl *Next)(IHBPropertyEnum* self, IHBProperty** property);
} IHBPropertyEnumVtbl;
struct IHBPropertyEnum { const IHBPropertyEnumVtbl* vtbl; };

typedef struct IHBPropertyVtbl
{
    uint32_t (__cdecl *AddRef)(IHBProperty* self);
    uint32_t (__cdecl *Release)(IHBProperty* self);
    HBSTATUS (__cdecl *Attach)(IHBProperty* self, IHBPropertySink* sink);
    HBSTATUS (__cdecl *Reserved1)(IHBProperty* self);
    HBSTATUS (__cdecl *GetChildren)(IHBProperty* self, IHBPropertyEnum** children);
    HBSTATUS (__cdecl *Reserved2)(IHBProperty* self);
    HBSTATUS (__cdecl *GetInfo)(IHBProperty* self, HBPropertyInfo** info);
    HBSTATUS (__cdecl *GetValueText)(IHBProperty* self, wchar_t* buffer, uint32_t* size);
    HBSTATUS (__cdecl *SetValueText)(IHBProperty* self, const wchar_t* text);
    HBSTATUS (__cdecl *DrawValue)(IHBProperty* self, HDC dc, RECT* rect);
    HBSTATUS (__cdecl *AdjustValueRect)(IHBProperty* self, RECT* rect);
    HBSTATUS (__cdecl *OnSelect)(IHBProperty* self);
    HBSTATUS (__cdecl *OnDeselect)(IHBProperty* self);
    HBSTATUS (__cdecl *OnButton)(IHBProperty* self, uint32_t buttonId);
} IHBPropertyVtbl;
struct IHBProperty { const IHBPropertyVtbl* vtbl; };

typedef struct IHBPropertyGridVtbl
{
    HBSTATUS (__cdecl *SetObject)(IHBPropertyGrid* self, IHBPropertyEnum* list);
    HBSTATUS (__cdecl *ClearObject)(IHBPropertyGrid* self, IHBPropertyEnum* list);
    HBSTATUS (__cdecl *Refresh)(IHBPropertyGrid* self);
} IHBPropertyGridVtbl;
struct IHBPropertyGrid { const IHBPropertyGridVtbl* vtbl; };

#endif
