#pragma once
/* A module's document window object, the tab-menu builder lent to it and the print record lent
 * to its print phases. Usable from C and C++.
 *
 * IHBView and IHBWindowMenu are tables of __cdecl functions taking the object first. IHBPrintInfo
 * is different: its operations are ordinary member calls (thiscall: the record in ECX, the callee
 * removing its arguments) and answer the value read or set. */
#include <windows.h>
#include <stdint.h>

#include "HBStatus.h"

/* Print phases handed to IHBView::Print. */
enum HBPrintPhase
{
    HB_PRINT_PREPARE   = 0, /* both device contexts null: 0 prints, anything else cancels */
    HB_PRINT_BEGIN     = 1,
    HB_PRINT_PREPAREDC = 2, /* once per page */
    HB_PRINT_PAGE      = 3, /* once per page */
    HB_PRINT_END       = 4
};

#ifdef __cplusplus

/* Valid only during the IHBView::Print call that received it; no reference count. */
struct IHBPrintInfo
{
    virtual RECT* GetDrawRect() = 0;                                /* the current page's drawing area */
    virtual uint32_t GetCurrentPage() = 0;
    virtual uint32_t SetMinPage(uint32_t page) = 0;                 /* 16 bits are kept */
    virtual uint32_t SetMaxPage(uint32_t page) = 0;                 /* 16 bits are kept */
    virtual const wchar_t* SetPageDescription(const wchar_t* text) = 0;
    virtual uint32_t StopPrinting() = 0;                            /* ends after the current page */
};

/* Lent for the duration of IHBView::FillContextMenu; no reference count. */
struct IHBWindowMenu
{
    /* The item's command reaches the view as OnContextCommand(index); index 0 to 1024.
     * Answers 1 when the item was added, 0xFFFF on failure. */
    virtual HBSTATUS __cdecl AddItem(const wchar_t* caption, uint32_t index, HICON icon, const wchar_t* description,
                                     const wchar_t* tooltip, int32_t disabled, int32_t checked) = 0;
    virtual HBSTATUS __cdecl AddSeparator() = 0; /* 0, or 0xFFFF without a menu */
};

struct IHBView
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    /* 0 and a window that is a child of the parent; anything else means no window. The name is
     * parenthesised because <windows.h> defines CreateWindow as a function-like macro; call it as
     * (view->CreateWindow)(parent, &window). */
    virtual HBSTATUS __cdecl (CreateWindow)(HWND parent, HWND* window) = 0;
    /* 0: the document may close now; anything else keeps it open. */
    virtual HBSTATUS __cdecl CanClose() = 0;
    /* Once, when the shell lets go of the window (it is being destroyed). */
    virtual HBSTATUS __cdecl OnWindowDestroyed() = 0;
    virtual HBSTATUS __cdecl FillContextMenu(IHBWindowMenu* menu) = 0;
    virtual HBSTATUS __cdecl OnContextCommand(uint32_t index) = 0;
    virtual HBSTATUS __cdecl Print(HDC dc, HDC attributeDc, uint32_t phase, IHBPrintInfo* info) = 0;
};

#else /* C view of the same tables */

typedef struct IHBPrintInfo IHBPrintInfo;
typedef struct IHBWindowMenu IHBWindowMenu;
typedef struct IHBView IHBView;

typedef struct IHBPrintInfoVtbl
{
    RECT* (__thiscall *GetDrawRect)(IHBPrintInfo* self);
    uint32_t (__thiscall *GetCurrentPage)(IHBPrintInfo* self);
    uint32_t (__thiscall *SetMinPage)(IHBPrintInfo* self, uint32_t page);
    uint32_t (__thiscall *SetMaxPage)(IHBPrintInfo* self, uint32_t page);
    const wchar_t* (__thiscall *SetPageDescription)(IHBPrintInfo* self, const wchar_t* text);
    uint32_t (__thiscall *StopPrinting)(IHBPrintInfo* self);
} IHBPrintInfoVtbl;
struct IHBPrintInfo { const IHBPrintInfoVtbl* vtbl; };

typedef struct IHBWindowMenuVtbl
{
    HBSTATUS (__cdecl *AddItem)(IHBWindowMenu* self, const wchar_t* caption, uint32_t index, HICON icon,
                                const wchar_t* description, const wchar_t* tooltip, int32_t disabled, int32_t checked);
    HBSTATUS (__cdecl *AddSeparator)(IHBWindowMenu* self);
} IHBWindowMenuVtbl;
struct IHBWindowMenu { const IHBWindowMenuVtbl* vtbl; };

/* <windows.h> defines CreateWindow as a function-like macro: call the member as
 * (view->vtbl->CreateWindow)(view, parent, &window). */
typedef struct IHBViewVtbl
{
    uint32_t (__cdecl *AddRef)(IHBView* self);
    uint32_t (__cdecl *Release)(IHBView* self);
    HBSTATUS (__cdecl *CreateWindow)(IHBView* self, HWND parent, HWND* window);
    HBSTATUS (__cdecl *CanClose)(IHBView* self);
    HBSTATUS (__cdecl *OnWindowDestroyed)(IHBView* self);
    HBSTATUS (__cdecl *FillContextMenu)(IHBView* self, IHBWindowMenu* menu);
    HBSTATUS (__cdecl *OnContextCommand)(IHBView* self, uint32_t index);
    HBSTATUS (__cdecl *Print)(IHBView* self, HDC dc, HDC attributeDc, uint32_t phase, IHBPrintInfo* info);
} IHBViewVtbl;
struct IHBView { const IHBViewVtbl* vtbl; };

#endif
