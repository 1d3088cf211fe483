/*
 * Gives the bus tests handlers that record their calls, hidden main windows, and ways to wait for
 * other threads. The worker is started during static initialization, and DrainWorker depends on
 * it. A window made here offers each message to the framework's marshalled calls first and then
 * looks for RunOnGuiThread, by which GuiThread::Run gets a function onto the window's own thread.
 */
#include "BusTestSupport.h"

#include "bus/WorkerThread.h"

#include "thread/MessagePump.h"

#include <gtest/gtest.h>

namespace BusTest
{
namespace
{
constexpr UINT RunOnGuiThread = WM_APP + 1;

// The shell starts the worker once before anything else; so do the tests.
const bool g_workerStarted = Harbor_Base::WorkerThread::Instance().Start();

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (Harbor_Base::HB_Framework::HandleMarshalledCall(message, wParam, lParam, result))
        return result;
    if (message == RunOnGuiThread)
    {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

RecordingHandler::RecordingHandler()
{
    EXPECT_EQ(Fw().RegisterHandler(this, &m_id), HB_OK);
}

RecordingHandler::~RecordingHandler()
{
    Unregister();
}

void RecordingHandler::Unregister()
{
    // The id is zeroed as it is handed over, so the destructor does nothing after an explicit
    // Unregister.
    if (m_id)
        Fw().UnregisterHandler(std::exchange(m_id, 0));
}

HBSTATUS __cdecl RecordingHandler::Call(uint32_t procId, void* argument)
{
    // Copied under the lock but run outside it: a behaviour may block on an event or call back
    // into this handler while other threads record their calls.
    std::function<HBSTATUS(void*)> behaviour;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({procId, argument, GetCurrentThreadId()});
        // No break on a match, so the behaviour added last for a procedure wins.
        for (auto& [proc, body] : m_behaviours)
            if (proc == procId)
                behaviour = body;
    }
    if (!behaviour)
        return HB_OK;
    return behaviour(argument);
}

void RecordingHandler::OnCall(uint32_t procId, std::function<HBSTATUS(void*)> behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_behaviours.emplace_back(procId, std::move(behaviour));
}

std::vector<RecordingHandler::CallRecord> RecordingHandler::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<uint32_t> RecordingHandler::Procs() const
{
    std::vector<uint32_t> procs;
    for (const CallRecord& call : Calls())
        procs.push_back(call.procId);
    return procs;
}

HWND CreateMainWindow()
{
    // Registered once per process, because registering the same class name a second time would
    // fail.
    static const ATOM windowClass = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &MainWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HarborBusTestMainWindow";
        return RegisterClassW(&wc);
    }();
    (void)windowClass;
    return CreateWindowExW(0, L"HarborBusTestMainWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

MainWindowHere::MainWindowHere() : m_window(CreateMainWindow())
{
    m_app.SetMainWindow(m_window);
}

MainWindowHere::~MainWindowHere()
{
    m_app.SetMainWindow(nullptr);
    DestroyWindow(m_window);
}

GuiThread::GuiThread()
{
    Event ready;
    m_thread = std::thread([this, &ready] {
        m_threadId = GetCurrentThreadId();
        HWND window = CreateMainWindow();
        m_app.SetMainWindow(window);
        m_window = window;
        SetEvent(ready.Handle());
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        m_app.SetMainWindow(nullptr);
        DestroyWindow(window);
    });
    // Holds the constructor until the thread has stored its id and window, which the other methods
    // read.
    ready.Wait(INFINITE);
}

GuiThread::~GuiThread()
{
    // WM_QUIT ends the message loop, after which the thread destroys its window itself: Windows
    // lets only the creating thread do so.
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
}

void GuiThread::Run(const std::function<void()>& body)
{
    // Sending returns only after the window procedure has run the body, so passing the address of
    // the caller's function is enough.
    SendMessageW(m_window, RunOnGuiThread, 0, reinterpret_cast<LPARAM>(&body));
}

void RunPumping(const std::function<void()>& body)
{
    Event done;
    std::thread thread([&] {
        body();
        SetEvent(done.Handle());
    });
    HANDLE handle = done.Handle();
    Shared::Primitives::MessagePump pump;
    // The first result means that the body has finished; a result one higher means input for this
    // thread, which is served before waiting again.
    while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        pump.DrainQueue();
    thread.join();
}

void DrainWorker()
{
    // The marker is queued behind all earlier jobs, and the one worker runs them in order.
    // Registering it uses up a handler id, which a test that compares ids has to count.
    RecordingHandler marker;
    Event done;
    HBCompletion completion{nullptr, done.Handle()};
    const HB_HANDLER_INFO address = marker.Address(1);
    Fw().Post(&address, nullptr, &completion);
    done.Wait(INFINITE);
}
} // namespace BusTest
