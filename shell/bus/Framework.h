#pragma once
// The framework interface of the process: handed to every module, and used by the shell's own
// classes to reach the bus.
#include <harbor/HBFramework.h>

#include <atomic>

namespace Harbor_Base
{
class HB_Framework final : public IHBFramework, public IHBHandler
{
public:
    HB_Framework();
    ~HB_Framework();
    HB_Framework(const HB_Framework&) = delete;
    HB_Framework& operator=(const HB_Framework&) = delete;

    // The process's framework, made on first use and kept until the process ends.
    static HB_Framework& Instance();

    HBSTATUS __cdecl CreateService(const wchar_t* name, const HB_HANDLER_INFO* address, IHBService** service) override;
    HBSTATUS __cdecl GetService(const wchar_t* name, IHBService** service) override;
    HBSTATUS __cdecl Reserved() override { return HB_NOTIMPL; }
    HBSTATUS __cdecl GetEvent(const wchar_t* name, IHBEvent** event) override;
    HBSTATUS __cdecl RegisterHandler(IHBHandler* handler, uint32_t* handlerId) override;
    HBSTATUS __cdecl UnregisterHandler(uint32_t handlerId) override;
    HBSTATUS __cdecl AddMessageHook(IHBMessageHook* hook) override;
    HBSTATUS __cdecl RemoveMessageHook(IHBMessageHook* hook) override;
    HBSTATUS __cdecl PostObjectCall(IHBDynamicObject* object, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl PostObjectCallAlt(IHBDynamicObject* object, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl PostHandlerCall(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl SendObjectCall(IHBDynamicObject* object, void* argument) override;
    HBSTATUS __cdecl SendObjectCallAlt(IHBDynamicObject* object, void* argument) override;
    HBSTATUS __cdecl SendHandlerCall(const HB_HANDLER_INFO* address, void* argument) override;
    HBSTATUS __cdecl Post(const HB_HANDLER_INFO* address, void* argument, HBCompletion* completion) override;
    HBSTATUS __cdecl CallHandler(const HB_HANDLER_INFO* address, void* argument) override;
    HBSTATUS __cdecl CreateLongOperation(IHBLongOperationSink** sink) override;
    HBSTATUS __cdecl CreateEvent(IHBEvent** event) override;
    HBSTATUS __cdecl IsMainWindowVisible() override;

    // The framework's own procedures, which the worker runs for the queued GUI-thread calls.
    HBSTATUS __cdecl Call(uint32_t procId, void* argument) override;

    // Set once the main window has begun to close (on the GUI thread); calls to the GUI thread
    // are refused from then, and the long-operation windows still shown are closed.
    void SetClosing() noexcept;
    bool IsClosing() const noexcept { return m_closing.load(std::memory_order_acquire); }

    // Whether a window is a main window of the kind the settings expect; installed by the shell's
    // start-up, so that IsMainWindowVisible answers only for that kind.
    using MainWindowKindCheck = bool (*)(HWND window) noexcept;
    static void SetMainWindowKindCheck(MainWindowKindCheck check) noexcept;

    // The shell's long-operation windows, installed by its start-up: `create` makes one (one
    // reference for the caller; throws on failure); `closeAll` closes, on the GUI thread, those
    // still shown when the framework begins to close. Without them CreateLongOperation answers 1.
    struct LongOperationWindows
    {
        IHBLongOperationSink* (*create)();
        void (*closeAll)() noexcept;
    };
    static void SetLongOperationWindows(const LongOperationWindows* windows) noexcept;

    // The main window's answer to the messages that carry marshalled calls: true, with the call's
    // status in result, when the message is one of them.
    static bool HandleMarshalledCall(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept;

private:
    HBSTATUS SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    HBSTATUS PostObject(uint32_t procId, IHBDynamicObject* object, void* argument, HBCompletion* completion);
    HBSTATUS PostToSelf(uint32_t procId, void* record, HBCompletion* completion, void (*discard)(void*) noexcept);

    std::atomic<bool> m_closing{false};
    uint32_t m_ownId = 0;
};

// The process's framework as the shell's own classes reach it.
inline IHBFramework& Framework()
{
    return HB_Framework::Instance();
}
} // namespace Harbor_Base
