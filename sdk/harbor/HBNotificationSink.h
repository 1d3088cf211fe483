#pragma once
/* The progress sink that start-up and shut-down lend to module items for the duration of one call:
 * a stage text and an action text. No reference count; may be null. Usable from C and C++. */
#include "HBStatus.h"

#include <wchar.h>

#ifdef __cplusplus

struct IHBNotificationSink
{
    virtual HBSTATUS __cdecl SetStage(const wchar_t* text) = 0;
    virtual HBSTATUS __cdecl SetAction(const wchar_t* text) = 0;
};

#else /* C view of the same table */

typedef struct IHBNotificationSink IHBNotificationSink;
typedef struct IHBNotificationSinkVtbl
{
    HBSTATUS (__cdecl *SetStage)(IHBNotificationSink* self, const wchar_t* text);
    HBSTATUS (__cdecl *SetAction)(IHBNotificationSink* self, const wchar_t* text);
} IHBNotificationSinkVtbl;
struct IHBNotificationSink { const IHBNotificationSinkVtbl* vtbl; };

#endif
