#pragma once
/* Reference-counted objects and the XML element stream handed across the module boundary.
 *
 * Every operation is a table entry called with the object first, the caller removing the
 * arguments (__cdecl). There is no virtual destructor: an object is freed by its last Release.
 * Strings passed in are borrowed for the call; a buffer or stream handed out through an "out"
 * argument carries one reference, which the receiver releases. Out arguments are written only
 * when the status is 0. Usable from C and C++. */
#include <stdint.h>
#include <wchar.h>

#include "HBStatus.h"

/* HBConfigParam::mode */
enum HBConfigMode
{
    HB_CONFIG_WRITE = 1, /* save into the element */
    HB_CONFIG_READ  = 2  /* load from the element */
};

#ifdef __cplusplus

struct IHBDynamicObject
{
    virtual uint32_t __cdecl AddRef() = 0;  /* the new count */
    virtual uint32_t __cdecl Release() = 0; /* the remaining count; at 0 the object is gone */
};

/* A wide text owned by the shell; valid until the buffer is released. */
struct IHBStreamBuffer : IHBDynamicObject
{
    virtual HBSTATUS __cdecl GetBuffer(const wchar_t** text, uint32_t* length /* may be null */) = 0;
};

/* One element of an XML document. GetValue and OpenChild share one cursor per name: the n-th
 * read of a name gets the n-th child element of that name, and a read after the last (which
 * answers 3) starts again with the first. */
struct IHBStream : IHBDynamicObject
{
    virtual HBSTATUS __cdecl GetAttribute(const wchar_t* name, IHBStreamBuffer** value) = 0;
    virtual HBSTATUS __cdecl SetAttribute(const wchar_t* name, const wchar_t* text) = 0;
    virtual HBSTATUS __cdecl GetValue(const wchar_t* name, IHBStreamBuffer** value) = 0;
    virtual HBSTATUS __cdecl AddValue(const wchar_t* name, const wchar_t* text) = 0;
    virtual HBSTATUS __cdecl OpenChild(const wchar_t* name, IHBStream** child) = 0;
    virtual HBSTATUS __cdecl CreateChild(const wchar_t* name, IHBStream** child) = 0;
    /* Removes the element and everything below it; on success the caller's reference is consumed. */
    virtual HBSTATUS __cdecl Delete() = 0;
};

#else /* C view of the same tables */

typedef struct IHBDynamicObject IHBDynamicObject;
typedef struct IHBStreamBuffer IHBStreamBuffer;
typedef struct IHBStream IHBStream;

typedef struct IHBDynamicObjectVtbl
{
    uint32_t (__cdecl *AddRef)(IHBDynamicObject* self);
    uint32_t (__cdecl *Release)(IHBDynamicObject* self);
} IHBDynamicObjectVtbl;
struct IHBDynamicObject { const IHBDynamicObjectVtbl* vtbl; };

typedef struct IHBStreamBufferVtbl
{
    uint32_t (__cdecl *AddRef)(IHBStreamBuffer* self);
    uint32_t (__cdecl *Release)(IHBStreamBuffer* self);
    HBSTATUS (__cdecl *GetBuffer)(IHBStreamBuffer* self, const wchar_t** text, uint32_t* length);
} IHBStreamBufferVtbl;
struct IHBStreamBuffer { const IHBStreamBufferVtbl* vtbl; };

typedef struct IHBStreamVtbl
{
    uint32_t (__cdecl *AddRef)(IHBStream* self);
    uint32_t (__cdecl *Release)(IHBStream* self);
    HBSTATUS (__cdecl *GetAttribute)(IHBStream* self, const wchar_t* name, IHBStreamBuffer** value);
    HBSTATUS (__cdecl *SetAttribute)(IHBStream* self, const wchar_t* name, const wchar_t* text);
    HBSTATUS (__cdecl *GetValue)(IHBStream* self, const wchar_t* name, IHBStreamBuffer** value);
    HBSTATUS (__cdecl *AddValue)(IHBStream* self, const wchar_t* name, const wchar_t* text);
    HBSTATUS (__cdecl *OpenChild)(IHBStream* self, const wchar_t* name, IHBStream** child);
    HBSTATUS (__cdecl *CreateChild)(IHBStream* self, const wchar_t* name, IHBStream** child);
    HBSTATUS (__cdecl *Delete)(IHBStream* self);
} IHBStreamVtbl;
struct IHBStream { const IHBStreamVtbl* vtbl; };

#endif

/* The argument of every Serialize: what to do and the element, borrowed for the call. */
typedef struct HBConfigParam
{
    uint32_t mode; /* HB_CONFIG_WRITE or HB_CONFIG_READ */
    IHBStream* element;
} HBConfigParam;
