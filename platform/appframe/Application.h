#pragma once
// The process's application object and the main window it owns.
#include <windows.h>

#include <atomic>

namespace AppFrame
{
class Application
{
public:
    // The newest application object alive is the process's; there is normally one.
    Application() noexcept;
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Instance() noexcept;

    // Seen from every thread. Setting it also records the thread that owns the window.
    HWND MainWindow() const noexcept { return m_mainWindow.load(std::memory_order_acquire); }
    DWORD MainWindowThreadId() const noexcept { return m_mainThreadId.load(std::memory_order_acquire); }
    void SetMainWindow(HWND window) noexcept;

private:
    Application* m_previous;
    std::atomic<HWND> m_mainWindow{nullptr};
    std::atomic<DWORD> m_mainThreadId{0};
};

// The application's main window as the calling thread's own framework state sees it: only the
// thread that owns the main window (the GUI thread) has one; every other thread gets null.
HWND CurrentThreadMainWindow() noexcept;
} // namespace AppFrame
