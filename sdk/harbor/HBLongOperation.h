#pragma once
/* The long-operation window a module drives while it works: IHBFramework::CreateLongOperation
 * hands out its sink. Usable from C and C++.
 *
 * Start it once with a caption, a cancel button text, an optional cancel procedure and a show
 * delay; then report a text and, in percentage mode, a percentage; release it when the work is
 * done. The window shows only when the work lasts longer than the delay, and the main window is
 * disabled while it shows. The sink may be driven from any thread; its operations never block on
 * the GUI thread, except the last Release, which waits until the window has gone. */
#include <windows.h>
#include <stdint.h>

#include "HBHandler.h"
#include "HBStatus.h"

enum HBLongOperationMode
{
    HB_LONGOP_MARQUEE = 1, /* a moving marquee: the work's length is unknown */
    HB_LONGOP_PERCENT = 2  /* a bar at the percentage, which follows the text as " (n%)" */
};

/* Owned by the module, read during Start. */
typedef struct HBLongOperationParams
{
    uint32_t mode;                 /* 1 or 2; anything else is refused (8) */
    const wchar_t* caption;        /* null or empty: the string "System.GUI.LOPWnd.Caption" */
    const wchar_t* cancelText;     /* null or empty: the button keeps its own caption */
    HB_HANDLER_INFO cancelAddress; /* called on the GUI thread when the user cancels; {0, 0}: no cancel */
    void* cancelArgument;
    uint32_t showDelay;            /* milliseconds after Start before the window shows */
} HBLongOperationParams;

#ifdef __cplusplus

struct IHBLongOperationSink
{
    virtual uint32_t __cdecl AddRef() = 0;  /* the new count */
    virtual uint32_t __cdecl Release() = 0; /* the new count; at 0 the window goes */
    /* 6 when started already, 8 for a bad record or mode, 0xFFFF when its thread cannot start
     * (it may be started again then). */
    virtual HBSTATUS __cdecl Start(const HBLongOperationParams* params) = 0;
    virtual HBSTATUS __cdecl SetText(const wchar_t* text) = 0;   /* null: empty */
    virtual HBSTATUS __cdecl SetPercent(uint32_t percent) = 0;   /* 6 in mode 1, 8 above 100 */
    virtual HBSTATUS __cdecl SetMode(uint32_t mode) = 0;         /* 8 for other than 1 and 2 */
};

#else /* C view of the same table */

typedef struct IHBLongOperationSink IHBLongOperationSink;
typedef struct IHBLongOperationSinkVtbl
{
    uint32_t (__cdecl *AddRef)(IHBLongOperationSink* self);
    uint32_t (__cdecl *Release)(IHBLongOperationSink* self);
    HBSTATUS (__cdecl *Start)(IHBLongOperationSink* self, const HBLongOperationParams* params);
    HBSTATUS (__cdecl *SetText)(IHBLongOperationSink* self, const wchar_t* text);
    HBSTATUS (__cdecl *SetPercent)(IHBLongOperationSink* self, uint32_t percent);
    HBSTATUS (__cdecl *SetMode)(IHBLongOperationSink* self, uint32_t mode);
} IHBLongOperationSinkVtbl;
struct IHBLongOperationSink { const IHBLongOperationSinkVtbl* vtbl; };

#endif
