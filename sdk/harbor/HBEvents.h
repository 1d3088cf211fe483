#pragma once
/* Events and services: reference-counted objects obtained through the framework. Usable from C and
 * C++. */
#include "HBHandler.h"
#include "HBStream.h"

#ifdef __cplusplus

/* A set of subscriber addresses; firing calls each of them in (procedure, handler) order. */
struct IHBEvent : IHBDynamicObject
{
    /* async 0: the subscribers run on the calling thread before Fire returns; otherwise they run
     * later on the worker thread, and the argument must stay valid until then. */
    virtual HBSTATUS __cdecl Fire(void* argument, uint32_t async) = 0;
    virtual HBSTATUS __cdecl Subscribe(const HB_HANDLER_INFO* address) = 0;   /* 2: present already */
    virtual HBSTATUS __cdecl Unsubscribe(const HB_HANDLER_INFO* address) = 0; /* 3: not present */
    virtual HBSTATUS __cdecl Reserved() = 0;                                  /* always 1 */
};

/* A name bound to one procedure. */
struct IHBService : IHBDynamicObject
{
    /* Without completion the procedure runs on the calling thread and its status is the answer;
     * with one the call is queued on the worker thread, which fills the completion. 10 when the
     * service's handler has gone. */
    virtual HBSTATUS __cdecl Call(void* argument, HBCompletion* completion) = 0;
};

#else /* C view of the same tables */

typedef struct IHBEvent IHBEvent;
typedef struct IHBService IHBService;

typedef struct IHBEventVtbl
{
    uint32_t (__cdecl *AddRef)(IHBEvent* self);
    uint32_t (__cdecl *Release)(IHBEvent* self);
    HBSTATUS (__cdecl *Fire)(IHBEvent* self, void* argument, uint32_t async);
    HBSTATUS (__cdecl *Subscribe)(IHBEvent* self, const HB_HANDLER_INFO* address);
    HBSTATUS (__cdecl *Unsubscribe)(IHBEvent* self, const HB_HANDLER_INFO* address);
    HBSTATUS (__cdecl *Reserved)(IHBEvent* self);
} IHBEventVtbl;
struct IHBEvent { const IHBEventVtbl* vtbl; };

typedef struct IHBServiceVtbl
{
    uint32_t (__cdecl *AddRef)(IHBService* self);
    uint32_t (__cdecl *Release)(IHBService* self);
    HBSTATUS (__cdecl *Call)(IHBService* self, void* argument, HBCompletion* completion);
} IHBServiceVtbl;
struct IHBService { const IHBServiceVtbl* vtbl; };

#endif
