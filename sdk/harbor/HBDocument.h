#pragma once
/* Documents with unsaved changes that a module reports when the shell is about to quit, and the
 * list the shell lends with "BuiltIn::GetChangedDocumentList". Usable from C and C++. */
#include <windows.h>
#include <stdint.h>

#include "HBStatus.h"

#ifdef __cplusplus

struct IHBDocument
{
    virtual uint32_t __cdecl AddRef() = 0;
    virtual uint32_t __cdecl Release() = 0;
    virtual const wchar_t* __cdecl GetCaption() = 0;     /* borrowed: the row's group heading */
    virtual const wchar_t* __cdecl GetDescription() = 0; /* borrowed: the row's text */
    virtual HICON __cdecl GetIcon() = 0;                 /* or null; the shell destroys it */
    virtual const wchar_t* __cdecl GetGroup() = 0;       /* borrowed: the row's tooltip */
    virtual HBSTATUS __cdecl Save() = 0;
};

/* Owned by the shell and lent for the event; no reference count. */
struct IHBDocumentList
{
    /* Takes over the caller's reference (none is added); 8 for a null document. A document
     * added twice stays once, and the extra reference is released. */
    virtual HBSTATUS __cdecl Add(IHBDocument* document) = 0;
};

#else /* C view of the same tables */

typedef struct IHBDocument IHBDocument;
typedef struct IHBDocumentList IHBDocumentList;

typedef struct IHBDocumentVtbl
{
    uint32_t (__cdecl *AddRef)(IHBDocument* self);
    uint32_t (__cdecl *Release)(IHBDocument* self);
    const wchar_t* (__cdecl *GetCaption)(IHBDocument* self);
    const wchar_t* (__cdecl *GetDescription)(IHBDocument* self);
    HICON (__cdecl *GetIcon)(IHBDocument* self);
    const wchar_t* (__cdecl *GetGroup)(IHBDocument* self);
    HBSTATUS (__cdecl *Save)(IHBDocument* self);
} IHBDocumentVtbl;
struct IHBDocument { const IHBDocumentVtbl* vtbl; };

typedef struct IHBDocumentListVtbl
{
    HBSTATUS (__cdecl *Add)(IHBDocumentList* self, IHBDocument* document);
} IHBDocumentListVtbl;
struct IHBDocumentList { const IHBDocumentListVtbl* vtbl; };

#endif
