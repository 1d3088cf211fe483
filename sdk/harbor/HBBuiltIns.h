#pragma once
/* Parameter records of the shell's built-in services and events, and the command-state update
 * handed with "BuiltIn::OnUpdateCmdUI". Every pointer and unsigned value is 32 bits wide. */
#include <stdint.h>
#include <wchar.h>

#include "HBStatus.h"

#ifdef __cplusplus

/* One command-state update, lent for the fire. GetID answers a value (all bits set when there is
 * no state); the four setters mark the update handled. */
struct IHBCmdUI
{
    virtual uint32_t __cdecl GetID() = 0;
    virtual HBSTATUS __cdecl ContinueRouting() = 0;
    virtual HBSTATUS __cdecl Enable(int32_t enable) = 0;
    virtual HBSTATUS __cdecl SetCheck(int32_t state) = 0;
    virtual HBSTATUS __cdecl SetRadio(int32_t on) = 0;
    virtual HBSTATUS __cdecl SetText(const wchar_t* text) = 0;
};

namespace Harbor
{
#define HB_RECORD(name) struct name
#else
typedef struct IHBCmdUI IHBCmdUI;
typedef struct IHBCmdUIVtbl
{
    uint32_t (__cdecl *GetID)(IHBCmdUI* self);
    HBSTATUS (__cdecl *ContinueRouting)(IHBCmdUI* self);
    HBSTATUS (__cdecl *Enable)(IHBCmdUI* self, int32_t enable);
    HBSTATUS (__cdecl *SetCheck)(IHBCmdUI* self, int32_t state);
    HBSTATUS (__cdecl *SetRadio)(IHBCmdUI* self, int32_t on);
    HBSTATUS (__cdecl *SetText)(IHBCmdUI* self, const wchar_t* text);
} IHBCmdUIVtbl;
struct IHBCmdUI { const IHBCmdUIVtbl* vtbl; };
#define HB_RECORD(name) typedef struct name name; struct name
#endif

/* "BuiltIn::OnCommand" */
HB_RECORD(Command_Param)
{
    uint32_t commandId;
};

/* "BuiltIn::OnUpdateCmdUI" */
HB_RECORD(UpdateCmdUI_Param)
{
    uint32_t commandId;
    IHBCmdUI* cmdUI;
};

/* "BuiltIn::GetSettingsDirectory": size is the buffer's capacity in characters on the way in. */
HB_RECORD(SettingsDirectory_Param)
{
    wchar_t* buffer;
    uint32_t size;
};

/* "BuiltIn::DockingPaneIsClosed" */
HB_RECORD(DockingPaneState_Param)
{
    uint32_t paneId;
    uint32_t isClosed; /* out: non-zero when closed */
};

#undef HB_RECORD
#ifdef __cplusplus
} // namespace Harbor
#endif
