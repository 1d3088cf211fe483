/*
 * Keeps a process-wide pointer to the newest application object, each object remembering the one
 * it replaced, and publishes the main window with its owning thread through atomics that other
 * threads may read.
 */
#include "appframe/Application.h"

namespace AppFrame
{
namespace
{
std::atomic<Application*> g_instance{nullptr};
}

Application::Application() noexcept : m_previous(g_instance.exchange(this)) {}

Application::~Application()
{
    Application* self = this;
    // Puts the previous object back only while this one is still current; destroyed out of order,
    // it leaves the newer one in place.
    g_instance.compare_exchange_strong(self, m_previous);
}

Application* Application::Instance() noexcept
{
    return g_instance.load(std::memory_order_acquire);
}

void Application::SetMainWindow(HWND window) noexcept
{
    const DWORD thread = window ? GetWindowThreadProcessId(window, nullptr) : 0;
    // A reader that sees the window must not see an older thread id: clear, then publish.
    m_mainWindow.store(nullptr, std::memory_order_release);
    m_mainThreadId.store(thread, std::memory_order_release);
    m_mainWindow.store(window, std::memory_order_release);
}

HWND CurrentThreadMainWindow() noexcept
{
    const Application* app = Application::Instance();
    if (!app)
        return nullptr;
    const HWND window = app->MainWindow();
    return window && app->MainWindowThreadId() == GetCurrentThreadId() ? window : nullptr;
}
} // namespace AppFrame
