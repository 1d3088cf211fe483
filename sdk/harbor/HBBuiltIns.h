#pragma once
/* Parameter records of the shell's built-in services and events, and the command-state update
 * handed with "BuiltIn::OnUpdateCmdUI". Every pointer and unsigned value is 32 bits wide; fields
 * marked out are written by the service, the others are read. Events are fired synchronously and
 * their records belong to the firing party.
 *
 * The shell's own commands are 0x8001 to 0x800A; modules' commands lie below 0x8000. */
#include <windows.h>
#include <stdint.h>
#include <wchar.h>

#include "HBDockingPane.h"
#include "HBStatus.h"
#include "HBStream.h"
#include "HBView.h"

/* The shell's commands. */
enum HBShellCommand
{
    HB_CMD_EXIT                 = 0x8001,
    HB_CMD_CLOSE_DOCUMENT       = 0x8002,
    HB_CMD_CLOSE_ALL_DOCUMENTS  = 0x8003,
    HB_CMD_SETTINGS             = 0x8004,
    HB_CMD_FULL_SCREEN          = 0x8005,
    HB_CMD_CLOSE_TAB            = 0x8006, /* MDI tab menu */
    HB_CMD_CLOSE_OTHER_TABS     = 0x8007, /* MDI tab menu */
    HB_CMD_ABOUT                = 0x8008,
    HB_CMD_SAVE_CONFIGURATION   = 0x8009,
    HB_CMD_PROPERTIES_PANE      = 0x800A,
    HB_CMD_TAB_MENU_ITEM_FIRST  = 0x9000  /* + the item's index, 0 to 1024 */
};

/* The built-in property-grid pane's id. */
#define HB_PROPERTY_GRID_PANE_ID 0x800Au

#ifdef __cplusplus

struct IHBPropertyGrid;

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
typedef struct IHBPropertyGrid IHBPropertyGrid;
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

/* "BuiltIn::GetCommandInfo". The caption is borrowed from the control (valid while it keeps that
 * caption); the image, written only when the control has one, is a new 32-bit bitmap with
 * straight alpha that the caller deletes. */
HB_RECORD(GetCommandInfo_Param)
{
    uint32_t commandId;
    const wchar_t* caption; /* out */
    HBITMAP image;          /* out */
};

/* "BuiltIn::DocumentCreate" */
HB_RECORD(DocumentCreate_Param)
{
    IHBView* document;
    uint32_t reserved;            /* not read */
    const wchar_t* selectCaption; /* the document's caption in the window-select list */
};

/* "BuiltIn::DocumentSelect", "BuiltIn::Print::Preview" */
HB_RECORD(Document_Param)
{
    IHBView* document;
};

/* "BuiltIn::DocumentIsActive" */
HB_RECORD(DocumentIsActive_Param)
{
    IHBView* document;
    uint32_t reserved;  /* not read */
    uint32_t isActive;  /* out: 0 or 1 */
};

/* "BuiltIn::SwitchLayout"; also the record of "BuiltIn::OnUnloadLayout" and "BuiltIn::OnLoadLayout". */
HB_RECORD(SwitchLayout_Param)
{
    uint32_t layoutId;
    uint32_t previousLayoutId; /* out */
};

/* "BuiltIn::CurrentLayout" */
HB_RECORD(CurrentLayout_Param)
{
    uint32_t id;          /* out */
    const wchar_t* name;  /* out, borrowed from the settings */
    int32_t version;      /* out */
};

/* "BuiltIn::GetSettingsDirectory": size is the buffer's capacity in characters on the way in. */
HB_RECORD(SettingsDirectory_Param)
{
    wchar_t* buffer;
    uint32_t size;
};

/* "BuiltIn::QueryPropertyGrid": no reference is added; valid while the shell runs. */
HB_RECORD(QueryPropertyGrid_Param)
{
    IHBPropertyGrid* grid; /* out */
};

/* "BuiltIn::DockingPaneShow", "BuiltIn::DockingPaneClose", "BuiltIn::DockingPaneSelect" */
HB_RECORD(DockingPaneID_Param)
{
    uint32_t paneId;
};

/* "BuiltIn::DockingPaneIsClosed" */
HB_RECORD(DockingPaneState_Param)
{
    uint32_t paneId;
    uint32_t isClosed; /* out: non-zero when closed */
};

/* "BuiltIn::IsServiceMode" */
HB_RECORD(IsServiceMode_Param)
{
    uint32_t isService; /* out: 0 or 1 */
};

/* "BuiltIn::SetStatusBarPaneText" */
HB_RECORD(SetStatusBarPaneText_Param)
{
    uint32_t paneId;
    const wchar_t* text;
};

/* "BuiltIn::SetControlParams": what 1 sets the caption, 2 the icon id. */
HB_RECORD(SetControlParams_Param)
{
    uint32_t what;
    uint32_t controlId;
    const wchar_t* caption;
    uint32_t iconId;
};

/* "BuiltIn::DockingPaneCreate": the pane asks its module for its window (IHBDockingPane::SetWindow). */
HB_RECORD(DockingPaneCreate_Param)
{
    uint32_t paneId;
    IHBDockingPane* pane; /* lent for the fire */
};

/* "BuiltIn::DocumentOnActivate" */
HB_RECORD(DocumentOnActivate_Param)
{
    IHBView* document;
    HWND window; /* the document's view window */
};

/* "BuiltIn::ApplicationThemeChanged": the settings' paint themes. */
HB_RECORD(ApplicationThemeChanged_Param)
{
    uint32_t commandBarsTheme;
    uint32_t dockingPaneTheme;
};

/* "BuiltIn::QueryString": the first subscriber that fills text answers; the firing party releases
 * it. text must be null when fired. */
HB_RECORD(QueryString_Param)
{
    const wchar_t* id;
    IHBStreamBuffer* text; /* out */
};

/* Other events: "BuiltIn::CanQuitNow" takes a pointer to a 32-bit boolean preset to 1 (clear it to
 * veto); "BuiltIn::GetChangedDocumentList" an IHBDocumentList pointer; "BuiltIn::OnSignal" a
 * pointer to a 32-bit signal code (0: the modules' shut-down begins). "BuiltIn::SetFullscreenMode"
 * takes a pointer to a signed 32-bit integer (1 on, anything else off); "BuiltIn::ReloadModules"
 * and "BuiltIn::Print::PageSetup" take nothing. */

#undef HB_RECORD
#ifdef __cplusplus
} // namespace Harbor
#endif
