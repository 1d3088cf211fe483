#pragma once
// Small fixtures of the bus tests: a recording handler, hidden main windows and a GUI thread.
#include "bus/Framework.h"
#include "bus/ObjectPtr.h"

#include "appframe/Application.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace BusTest
{
using Harbor_Base::ObjectPtr;

inline IHBFramework& Fw()
{
    return Harbor_Base::Framework();
}

// A handler registered for the test's duration. Each call is recorded; its answer comes from the
// procedure's behaviour (a plain status by default).
class RecordingHandler : public IHBHandler
{
public:
    struct CallRecord
    {
        uint32_t procId;
        void* argument;
        DWORD thread;
    };

    RecordingHandler();
    ~RecordingHandler();
    RecordingHandler(const RecordingHandler&) = delete;
    RecordingHandler& operator=(const RecordingHandler&) = delete;

    HBSTATUS __cdecl Call(uint32_t procId, void* argument) override;

    uint32_t Id() const { return m_id; }
    HB_HANDLER_INFO Address(uint32_t procId) const { return {procId, m_id}; }
    void Unregister();
    // What procedure procId does when called; the default answers 0.
    void OnCall(uint32_t procId, std::function<HBSTATUS(void*)> behaviour);
    std::vector<CallRecord> Calls() const;
    std::vector<uint32_t> Procs() const;

private:
    uint32_t m_id = 0;
    mutable std::mutex m_mutex;
    std::vector<CallRecord> m_calls;
    std::vector<std::pair<uint32_t, std::function<HBSTATUS(void*)>>> m_behaviours;
};

// A hidden window that answers the marshalled-call messages as the main window does.
HWND CreateMainWindow();

// The calling thread's own hidden window registered as the application's main window.
class MainWindowHere
{
public:
    MainWindowHere();
    ~MainWindowHere();
    HWND Window() const { return m_window; }

private:
    AppFrame::Application m_app;
    HWND m_window;
};

// A thread of its own with a message loop, owning the application's main window.
class GuiThread
{
public:
    GuiThread();
    ~GuiThread();
    HWND Window() const { return m_window; }
    DWORD ThreadId() const { return m_threadId; }
    // Runs the function on the GUI thread and waits for it.
    void Run(const std::function<void()>& body);

private:
    AppFrame::Application m_app;
    std::thread m_thread;
    std::atomic<HWND> m_window{nullptr};
    DWORD m_threadId = 0;
};

// Runs body on a thread of its own while the calling thread keeps serving its windows.
void RunPumping(const std::function<void()>& body);

// Waits for the worker to have run everything queued before this call.
void DrainWorker();

// A manual-reset event, closed with the scope.
class Event
{
public:
    Event() : m_handle(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { CloseHandle(m_handle); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    HANDLE Handle() const { return m_handle; }
    bool Wait(DWORD ms = 5000) const { return WaitForSingleObject(m_handle, ms) == WAIT_OBJECT_0; }
    bool IsSet() const { return Wait(0); }

private:
    HANDLE m_handle;
};
} // namespace BusTest
