/*
 * Carries out the bus's operations by checking pointers and passing the work to the registries,
 * the worker thread or the main window. A handler can be called at once or from the worker, and
 * handlers and objects alike can be called through a message that HandleMarshalledCall answers.
 * The queued sends join both ways: the worker calls this object back under its own handler id, and
 * Call then sends to the main window. Sends are refused once the framework is closing.
 */
#include "bus/Framework.h"

#include "bus/Event.h"
#include "bus/EventRegistry.h"
#include "bus/HandlerRegistry.h"
#include "bus/MessageHooks.h"
#include "bus/Service.h"
#include "bus/ServiceRegistry.h"
#include "bus/WorkerThread.h"

#include "appframe/Application.h"
#include "appframe/ModuleState.h"
#include "stdlib/Exception.h"

namespace Harbor_Base
{
namespace
{
// PostToSelf queues under these numbers and Call picks the record type by them, so both ends must
// agree.
enum OwnProcedure : uint32_t
{
    ProcSendHandlerCall = 0,
    ProcSendObjectCallAlt = 1,
    ProcSendObjectCall = 2
};

struct HandlerCallRecord
{
    // A copy, because the caller's address may be gone when the worker runs the job; the argument
    // is only a pointer and must stay valid until then.
    HB_HANDLER_INFO address;
    void* argument;

    static void Discard(void* record) noexcept { delete static_cast<HandlerCallRecord*>(record); }
};

struct ObjectCallRecord
{
    IHBDynamicObject* object; // one reference, or null
    void* argument;

    static void Discard(void* record) noexcept
    {
        auto* call = static_cast<ObjectCallRecord*>(record);
        if (call->object)
            call->object->Release();
        delete call;
    }
};

// Events and services both have, as third table entry, a call that takes the argument and a
// second word that is 0 for a synchronous fire or a call without completion. Which of the two the
// object is, is not known here, so the entry is called through the table as a module would.
HBSTATUS ObjectCall(IHBDynamicObject* object, void* argument)
{
    using Entry = HBSTATUS(__cdecl*)(IHBDynamicObject* self, void* argument, uintptr_t none);
    // The object's first word points to its table, and index 2 is the third entry. For an event
    // that is Fire, which takes the 0 as its `async`.
    const Entry* table = *reinterpret_cast<const Entry* const*>(object);
    return table[2](object, argument, 0);
}

// No exception leaves an operation. Those that run code which may make windows or load resources
// (procedures, window procedures while a wait pumps) switch to the shell's module state; for the
// pure registry operations the switch would change nothing.
template <class Body>
HBSTATUS Guarded(Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        return static_cast<HBSTATUS>(e.Code());
    }
    catch (...)
    {
        return HB_FAIL;
    }
}
} // namespace

HB_Framework::HB_Framework()
{
    m_ownId = HandlerRegistry::Instance().Register(this);
}

HB_Framework::~HB_Framework()
{
    UnregisterHandler(m_ownId);
}

HB_Framework& HB_Framework::Instance()
{
    // Never freed, so that code running in static destructors at exit can still use it.
    static HB_Framework* framework = new HB_Framework;
    return *framework;
}

HBSTATUS __cdecl HB_Framework::CreateService(const wchar_t* name, const HB_HANDLER_INFO* address, IHBService** service)
{
    if (!name || !address || !service)
        return HB_INVALID;
    return Guarded([&]() -> HBSTATUS {
        HB_Service* created = ServiceRegistry::Instance().Create(name, *address);
        if (!created)
            return HB_EXISTS;
        *service = created;
        return HB_OK;
    });
}

HBSTATUS __cdecl HB_Framework::GetService(const wchar_t* name, IHBService** service)
{
    if (!name || !service)
        return HB_INVALID;
    return Guarded([&]() -> HBSTATUS {
        HB_Service* found = ServiceRegistry::Instance().Find(name);
        if (!found)
            return HB_NOTFOUND;
        *service = found;
        return HB_OK;
    });
}

// Unlike GetService this has no not-found answer: a missing event is made, so subscriber and firer
// may come in either order. The event and its subscriptions last only while somebody holds a
// reference.
HBSTATUS __cdecl HB_Framework::GetEvent(const wchar_t* name, IHBEvent** event)
{
    if (!name || !event)
        return HB_INVALID;
    return Guarded([&]() -> HBSTATUS {
        *event = EventRegistry::Instance().FindOrCreate(name);
        return HB_OK;
    });
}

HBSTATUS __cdecl HB_Framework::RegisterHandler(IHBHandler* handler, uint32_t* handlerId)
{
    if (!handler || !handlerId)
        return HB_INVALID;
    return Guarded([&]() -> HBSTATUS {
        *handlerId = HandlerRegistry::Instance().Register(handler);
        return HB_OK;
    });
}

HBSTATUS __cdecl HB_Framework::UnregisterHandler(uint32_t handlerId)
{
    return Guarded([&]() -> HBSTATUS {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        // The order matters. Once the id is out of the handler registry, a snapshot rebuilt during
        // the next steps cannot pick its entry up again. Events and services then let go of it,
        // and Retire comes last, to wait for calls still running.
        auto entry = HandlerRegistry::Instance().Unregister(handlerId);
        if (!entry)
            return HB_NOTFOUND;
        EventRegistry::Instance().DropHandler(handlerId);
        ServiceRegistry::Instance().UnbindHandler(handlerId);
        HandlerEntry::Retire(std::move(entry));
        return HB_OK;
    });
}

HBSTATUS __cdecl HB_Framework::AddMessageHook(IHBMessageHook* hook)
{
    return Guarded([&] { return MessageHookRegistry::Instance().Add(hook); });
}

HBSTATUS __cdecl HB_Framework::RemoveMessageHook(IHBMessageHook* hook)
{
    return Guarded([&] { return MessageHookRegistry::Instance().Remove(hook); });
}

HBSTATUS HB_Framework::PostToSelf(uint32_t procId, void* record, HBCompletion* completion,
                                  void (*discard)(void*) noexcept)
{
    // The completion's two fields are copied into the job, so the structure itself may go once
    // this returns, but what they refer to must last until the job is done.
    return WorkerThread::Instance().Post(HBWorkerJob{{procId, m_ownId}, record,
                                                     completion ? completion->result : nullptr,
                                                     completion ? completion->doneEvent : nullptr, discard});
}

HBSTATUS HB_Framework::PostObject(uint32_t procId, IHBDynamicObject* object, void* argument, HBCompletion* completion)
{
    return Guarded([&] {
        // Allocated before AddRef, so that a failed allocation leaves no reference behind. The
        // reference keeps the object alive until the record is discarded. A null object is queued
        // too and gets HB_NOTFOUND from HandleMarshalledCall.
        auto* record = new ObjectCallRecord{object, argument};
        if (object)
            object->AddRef();
        return PostToSelf(procId, record, completion, &ObjectCallRecord::Discard);
    });
}

// The call goes to the worker as procedure 2, from there through Call and SendObjectCall as
// HB_WM_CALL_OBJECT to the main window, where HandleMarshalledCall enters the object.
HBSTATUS __cdecl HB_Framework::PostObjectCall(IHBDynamicObject* object, void* argument, HBCompletion* completion)
{
    return PostObject(ProcSendObjectCall, object, argument, completion);
}

HBSTATUS __cdecl HB_Framework::PostObjectCallAlt(IHBDynamicObject* object, void* argument, HBCompletion* completion)
{
    return PostObject(ProcSendObjectCallAlt, object, argument, completion);
}

HBSTATUS __cdecl HB_Framework::PostHandlerCall(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion)
{
    if (!address)
        return HB_INVALID;
    return Guarded([&] {
        return PostToSelf(ProcSendHandlerCall, new HandlerCallRecord{*address, argument}, completion,
                          &HandlerCallRecord::Discard);
    });
}

HBSTATUS __cdecl HB_Framework::SendObjectCall(IHBDynamicObject* object, void* argument)
{
    return Guarded([&] {
        return SendToMainWindow(HB_WM_CALL_OBJECT, reinterpret_cast<WPARAM>(object), reinterpret_cast<LPARAM>(argument));
    });
}

HBSTATUS __cdecl HB_Framework::SendObjectCallAlt(IHBDynamicObject* object, void* argument)
{
    return Guarded([&] {
        return SendToMainWindow(HB_WM_CALL_OBJECT_ALT, reinterpret_cast<WPARAM>(object),
                                reinterpret_cast<LPARAM>(argument));
    });
}

HBSTATUS __cdecl HB_Framework::SendHandlerCall(const HB_HANDLER_INFO* address, void* argument)
{
    if (!address)
        return HB_INVALID;
    return Guarded([&] {
        // The address travels as a bare pointer, since SendMessageW waits for the window to handle
        // the message and the caller's structure stays in place meanwhile.
        return SendToMainWindow(HB_WM_CALL_HANDLER, reinterpret_cast<WPARAM>(address),
                                reinterpret_cast<LPARAM>(argument));
    });
}

HBSTATUS HB_Framework::SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    const AppFrame::Application* app = AppFrame::Application::Instance();
    const HWND window = app ? app->MainWindow() : nullptr;
    // Once closing has begun, the GUI thread may be waiting for the modules' threads; a send from
    // one of them would then block both.
    if (IsClosing() || !window)
        return HB_REFUSED;
    if (app->MainWindowThreadId() == GetCurrentThreadId())
    {
        // On the window's own thread the procedure runs inside SendMessageW and may change the
        // last error, so the error test below would prove nothing here. The handle is checked
        // beforehand instead.
        if (!IsWindow(window))
            return HB_REFUSED;
        return static_cast<HBSTATUS>(SendMessageW(window, message, wParam, lParam));
    }
    // Another thread's window that is gone (or goes before it takes the message) answers 0 like a
    // success would; only the error tells them apart. The GUI thread cannot touch our error code.
    SetLastError(ERROR_SUCCESS);
    const LRESULT result = SendMessageW(window, message, wParam, lParam);
    // Both tests are needed: 0 with the error still clear is a real HB_OK, and a nonzero result is
    // passed on as the status.
    if (result == 0 && GetLastError() == ERROR_INVALID_WINDOW_HANDLE)
        return HB_REFUSED;
    return static_cast<HBSTATUS>(result);
}

// The receiving end of SendToMainWindow. False means the message is not one of the three and
// `result` is untouched; true means `result` holds the call's status, even a failed one.
bool HB_Framework::HandleMarshalledCall(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept
{
    auto* argument = reinterpret_cast<void*>(lParam);
    switch (message)
    {
    case HB_WM_CALL_HANDLER:
        result = Instance().CallHandler(reinterpret_cast<const HB_HANDLER_INFO*>(wParam), argument);
        return true;
    case HB_WM_CALL_OBJECT_ALT:
    case HB_WM_CALL_OBJECT:
        // This function is noexcept, so an exception from the object has to become a status here
        // or it would end the process.
        result = Guarded([&]() -> HBSTATUS {
            auto* object = reinterpret_cast<IHBDynamicObject*>(wParam);
            if (!object)
                return HB_NOTFOUND;
            AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
            return ObjectCall(object, argument);
        });
        return true;
    default:
        return false;
    }
}

HBSTATUS __cdecl HB_Framework::Post(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion)
{
    if (!address)
        return HB_INVALID;
    // The null discard leaves the argument with the caller, unlike the records that PostToSelf
    // queues.
    return WorkerThread::Instance().Post(HBWorkerJob{*address, argument, completion ? completion->result : nullptr,
                                                     completion ? completion->doneEvent : nullptr, nullptr});
}

HBSTATUS __cdecl HB_Framework::CallHandler(const HB_HANDLER_INFO* address, void* argument)
{
    if (!address)
        return HB_INVALID;
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    return HandlerRegistry::Instance().Call(*address, argument);
}

namespace
{
std::atomic<const HB_Framework::LongOperationWindows*> g_longOperations{nullptr};
} // namespace

void HB_Framework::SetLongOperationWindows(const LongOperationWindows* windows) noexcept
{
    g_longOperations.store(windows, std::memory_order_release);
}

HBSTATUS __cdecl HB_Framework::CreateLongOperation(IHBLongOperationSink** sink)
{
    if (!sink)
        return HB_INVALID;
    // Pairs with the release store in SetLongOperationWindows, so a thread that sees the pointer
    // also sees the table's entries filled in.
    const LongOperationWindows* windows = g_longOperations.load(std::memory_order_acquire);
    if (!windows || !windows->create)
        return HB_NOTIMPL;
    return Guarded([&]() -> HBSTATUS {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        *sink = windows->create();
        return HB_OK;
    });
}

void HB_Framework::SetClosing() noexcept
{
    m_closing.store(true, std::memory_order_release);
    // No long-operation dialog may outlive this point: its close could not reach the GUI thread
    // any more, and the GUI thread may soon wait for the modules' threads.
    if (const LongOperationWindows* windows = g_longOperations.load(std::memory_order_acquire); windows && windows->closeAll)
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        windows->closeAll();
    }
}

// Makes a separate, nameless event at each call, which the event registry does not hold. Its count
// starts at 1, and that reference is the caller's.
HBSTATUS __cdecl HB_Framework::CreateEvent(IHBEvent** event)
{
    if (!event)
        return HB_INVALID;
    return Guarded([&]() -> HBSTATUS {
        *event = new HB_Event(std::wstring(), false);
        return HB_OK;
    });
}

namespace
{
std::atomic<HB_Framework::MainWindowKindCheck> g_mainWindowKindCheck{nullptr};
} // namespace

void HB_Framework::SetMainWindowKindCheck(MainWindowKindCheck check) noexcept
{
    g_mainWindowKindCheck.store(check, std::memory_order_release);
}

HBSTATUS __cdecl HB_Framework::IsMainWindowVisible()
{
    const HWND window = AppFrame::CurrentThreadMainWindow();
    if (!window || !IsWindow(window) || !IsWindowVisible(window))
        return HB_FAIL;
    const MainWindowKindCheck check = g_mainWindowKindCheck.load(std::memory_order_acquire);
    // Reads as (!check || check(window)): with no check installed a visible window is enough,
    // otherwise the check decides.
    return !check || check(window) ? HB_OK : HB_FAIL;
}

// Runs the jobs PostToSelf queued and takes over their records. A record is discarded only after
// the send has returned, because the window reads the address inside it while handling the
// message.
HBSTATUS __cdecl HB_Framework::Call(uint32_t procId, void* argument)
{
    switch (procId)
    {
    case ProcSendHandlerCall:
    {
        auto* record = static_cast<HandlerCallRecord*>(argument);
        const HBSTATUS status = SendHandlerCall(&record->address, record->argument);
        HandlerCallRecord::Discard(record);
        return status;
    }
    case ProcSendObjectCallAlt:
    case ProcSendObjectCall:
    {
        auto* record = static_cast<ObjectCallRecord*>(argument);
        const HBSTATUS status = procId == ProcSendObjectCall ? SendObjectCall(record->object, record->argument)
                                                             : SendObjectCallAlt(record->object, record->argument);
        ObjectCallRecord::Discard(record);
        return status;
    }
    default:
        return HB_NOTIMPL;
    }
}
} // namespace Harbor_Base
