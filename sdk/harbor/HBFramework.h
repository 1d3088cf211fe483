#pragma once
/* The framework interface handed to every module, and the message hooks that modules add to it.
 * Usable from C and C++.
 *
 * Strings passed in are borrowed for the call; objects handed out carry one reference for the
 * caller. Every operation answers a status. Note that <windows.h> maps the name CreateEvent to
 * CreateEventW; the member is renamed alike wherever this header is seen, so callers simply write
 * framework->CreateEvent(&event). */
#include "HBEvents.h"
#include "HBLongOperation.h"

/* Private messages of the main window that carry calls marshalled to the GUI thread. */
enum HBMarshalMessage
{
    HB_WM_CALL_HANDLER    = 0x1400, /* wParam: const HB_HANDLER_INFO*, lParam: argument */
    HB_WM_CALL_OBJECT_ALT = 0x1401, /* wParam: IHBEvent* or IHBService*, lParam: argument */
    HB_WM_CALL_OBJECT     = 0x1402  /* as HB_WM_CALL_OBJECT_ALT */
};

#ifdef __cplusplus

/* A module's observer of the GUI thread's messages; the framework keeps only the pointer. */
struct IHBMessageHook
{
    virtual HBSTATUS __cdecl OnMessage(const MSG* message) = 0; /* the answer is ignored */
};

struct IHBFramework
{
    virtual HBSTATUS __cdecl CreateService(const wchar_t* name, const HB_HANDLER_INFO* address,
                                           IHBService** service) = 0; /* 2: the name exists */
    virtual HBSTATUS __cdecl GetService(const wchar_t* name, IHBService** service) = 0; /* 3: none */
    virtual HBSTATUS __cdecl Reserved() = 0;                                            /* always 1 */
    virtual HBSTATUS __cdecl GetEvent(const wchar_t* name, IHBEvent** event) = 0;      /* made when missing */
    virtual HBSTATUS __cdecl RegisterHandler(IHBHandler* handler, uint32_t* handlerId) = 0;
    /* 3 when not registered. Returns only once no other thread runs a call into the handler. */
    virtual HBSTATUS __cdecl UnregisterHandler(uint32_t handlerId) = 0;
    virtual HBSTATUS __cdecl AddMessageHook(IHBMessageHook* hook) = 0;    /* 2: added already */
    virtual HBSTATUS __cdecl RemoveMessageHook(IHBMessageHook* hook) = 0; /* 3: not added */
    /* Queue a call to run on the GUI thread; the completion receives that call's status. */
    virtual HBSTATUS __cdecl PostObjectCall(IHBDynamicObject* object, void* argument, HBCompletion* completion) = 0;
    virtual HBSTATUS __cdecl PostObjectCallAlt(IHBDynamicObject* object, void* argument, HBCompletion* completion) = 0;
    virtual HBSTATUS __cdecl PostHandlerCall(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion) = 0;
    /* Run a call on the GUI thread and wait for it; 6 when closing or without a main window. */
    virtual HBSTATUS __cdecl SendObjectCall(IHBDynamicObject* object, void* argument) = 0;
    virtual HBSTATUS __cdecl SendObjectCallAlt(IHBDynamicObject* object, void* argument) = 0;
    virtual HBSTATUS __cdecl SendHandlerCall(const HB_HANDLER_INFO* address, void* argument) = 0;
    /* Queue a call on the worker thread. */
    virtual HBSTATUS __cdecl Post(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion) = 0;
    /* Run a call on the calling thread; 10 when the handler is not registered. */
    virtual HBSTATUS __cdecl CallHandler(const HB_HANDLER_INFO* address, void* argument) = 0;
    virtual HBSTATUS __cdecl CreateLongOperation(IHBLongOperationSink** sink) = 0;
    virtual HBSTATUS __cdecl CreateEvent(IHBEvent** event) = 0; /* an anonymous event */
    virtual HBSTATUS __cdecl IsMainWindowVisible() = 0;          /* 0 visible, else 0xFFFF */
};

#else /* C view of the same tables */

typedef struct IHBMessageHook IHBMessageHook;
typedef struct IHBFramework IHBFramework;

typedef struct IHBMessageHookVtbl
{
    HBSTATUS (__cdecl *OnMessage)(IHBMessageHook* self, const MSG* message);
} IHBMessageHookVtbl;
struct IHBMessageHook { const IHBMessageHookVtbl* vtbl; };

typedef struct IHBFrameworkVtbl
{
    HBSTATUS (__cdecl *CreateService)(IHBFramework* self, const wchar_t* name, const HB_HANDLER_INFO* address,
                                      IHBService** service);
    HBSTATUS (__cdecl *GetService)(IHBFramework* self, const wchar_t* name, IHBService** service);
    HBSTATUS (__cdecl *Reserved)(IHBFramework* self);
    HBSTATUS (__cdecl *GetEvent)(IHBFramework* self, const wchar_t* name, IHBEvent** event);
    HBSTATUS (__cdecl *RegisterHandler)(IHBFramework* self, IHBHandler* handler, uint32_t* handlerId);
    HBSTATUS (__cdecl *UnregisterHandler)(IHBFramework* self, uint32_t handlerId);
    HBSTATUS (__cdecl *AddMessageHook)(IHBFramework* self, IHBMessageHook* hook);
    HBSTATUS (__cdecl *RemoveMessageHook)(IHBFramework* self, IHBMessageHook* hook);
    HBSTATUS (__cdecl *PostObjectCall)(IHBFramework* self, IHBDynamicObject* object, void* argument,
                                       HBCompletion* completion);
    HBSTATUS (__cdecl *PostObjectCallAlt)(IHBFramework* self, IHBDynamicObject* object, void* argument,
                                          HBCompletion* completion);
    HBSTATUS (__cdecl *PostHandlerCall)(IHBFramework* self, const HB_HANDLER_INFO* address, void* argument,
                                        HBCompletion* completion);
    HBSTATUS (__cdecl *SendObjectCall)(IHBFramework* self, IHBDynamicObject* object, void* argument);
    HBSTATUS (__cdecl *SendObjectCallAlt)(IHBFramework* self, IHBDynamicObject* object, void* argument);
    HBSTATUS (__cdecl *SendHandlerCall)(IHBFramework* self, const HB_HANDLER_INFO* address, void* argument);
    HBSTATUS (__cdecl *Post)(IHBFramework* self, const HB_HANDLER_INFO* address, void* argument,
                             HBCompletion* completion);
    HBSTATUS (__cdecl *CallHandler)(IHBFramework* self, const HB_HANDLER_INFO* address, void* argument);
    HBSTATUS (__cdecl *CreateLongOperation)(IHBFramework* self, IHBLongOperationSink** sink);
    HBSTATUS (__cdecl *CreateEvent)(IHBFramework* self, IHBEvent** event);
    HBSTATUS (__cdecl *IsMainWindowVisible)(IHBFramework* self);
} IHBFrameworkVtbl;
struct IHBFramework { const IHBFrameworkVtbl* vtbl; };

#endif
