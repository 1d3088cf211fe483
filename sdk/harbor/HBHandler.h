#pragma once
/* The address of a procedure on the bus, the handler interface behind it and the completion of an
 * asynchronous call. Usable from C and C++. */
#include <windows.h>
#include <stdint.h>

#include "HBStatus.h"

/* One procedure of one registered handler. Addresses are ordered by procedure, then handler. */
typedef struct HB_HANDLER_INFO
{
    uint32_t procId;    /* the procedure's number within its handler */
    uint32_t handlerId; /* the handler's registration number; 0 never names a handler */
} HB_HANDLER_INFO;

/* Optional completion of an asynchronous call, owned by the caller. Either member may be null;
 * the done event is set after the status has been written. */
typedef struct HBCompletion
{
    uint32_t* result;
    HANDLE doneEvent;
} HBCompletion;

#ifdef __cplusplus

/* An object whose procedures are called by number; the argument's type is agreed between the
 * caller and the procedure. */
struct IHBHandler
{
    virtual HBSTATUS __cdecl Call(uint32_t procId, void* argument) = 0;
};

#else /* C view of the same table */

typedef struct IHBHandler IHBHandler;
typedef struct IHBHandlerVtbl
{
    HBSTATUS (__cdecl *Call)(IHBHandler* self, uint32_t procId, void* argument);
} IHBHandlerVtbl;
struct IHBHandler { const IHBHandlerVtbl* vtbl; };

#endif
