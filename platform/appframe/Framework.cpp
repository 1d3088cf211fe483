// wx under the framework: a private wx application object that never runs wx's own main loop,
// wx's diagnostics kept away from the user, and the message loop of WinApp::Run.
#include "appframe/detail/Framework.h"

#include "appframe/WinApp.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <atomic>
#include <cstdio>

namespace AppFrame::Detail
{
namespace
{
std::atomic<int> g_failedChecks{0};
int g_starts = 0;

void Report(const wxString& text)
{
    const wxString line = text + L"\n";
    OutputDebugStringW(line.wc_str());
    std::fputws(line.wc_str(), stderr);
}

// wx's messages go to the debugger's output and standard error, never to a message box.
class QuietLog final : public wxLog
{
protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { Report(L"wx: " + text); }
};

void OnFailedCheck(const wxString& file, int line, const wxString& function, const wxString& condition,
                   const wxString& message)
{
    ++g_failedChecks;
    Report(wxString::Format(L"wx check failed: %s:%d %s: %s %s", file, line, function, condition, message));
}

class FrameworkApp final : public wxApp
{
public:
    FrameworkApp() { SetExitOnFrameDelete(false); }
    // wx's own initialisation parses the command line; the program has its own.
    bool OnInit() override { return true; }
    // An exception out of an event handler is the handler's failure, not the loop's end.
    bool OnExceptionInMainLoop() override { return true; }
};

// Idle messages do not start another idle pass: what repeats by itself (paint, the caret's
// timer, a mouse that did not move) and wx's own wake-ups.
bool StartsIdle(const MSG& message, POINT& lastMouse, UINT& lastMouseMessage)
{
    switch (message.message)
    {
    case WM_PAINT:
    case 0x0118: // the system timer of the caret
        return false;
    case WM_NULL:
        return message.hwnd != nullptr;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    {
        const bool same = message.pt.x == lastMouse.x && message.pt.y == lastMouse.y &&
                          message.message == lastMouseMessage;
        lastMouse = message.pt;
        lastMouseMessage = message.message;
        return !same;
    }
    default:
        return true;
    }
}

class FrameworkLoop final : public wxGUIEventLoop
{
public:
    explicit FrameworkLoop(WinApp& app) : m_app(app) {}

    int QuitCode() const noexcept { return m_quitCode; }

    bool Dispatch() override
    {
        MSG message;
        if (!GetNextMessage(&message))
        {
            // WM_QUIT: the loop ends with its code.
            m_quitCode = static_cast<int>(message.wParam);
            ScheduleExit(m_quitCode);
            return false;
        }
        ProcessMessage(&message);
        if (StartsIdle(message, m_lastMouse, m_lastMouseMessage))
            m_idleCount = 0;
        return true;
    }

    void ProcessMessage(WXMSG* message) override
    {
        if (m_app.PreTranslateMessage(message))
            return;
        wxGUIEventLoop::ProcessMessage(message);
    }

    bool ProcessIdle() override
    {
        bool more = wxGUIEventLoop::ProcessIdle();
        if (m_app.OnIdle(m_idleCount++))
            more = true;
        return more;
    }

private:
    WinApp& m_app;
    LONG m_idleCount = 0;
    int m_quitCode = 0;
    POINT m_lastMouse{-1, -1};
    UINT m_lastMouseMessage = 0;
};
} // namespace

bool StartFramework(HINSTANCE instance) noexcept
{
    if (g_starts > 0)
    {
        ++g_starts;
        return true;
    }
    try
    {
        if (!wxTheApp)
            wxApp::SetInstance(new FrameworkApp);
        if (!wxEntryStart(instance ? instance : GetModuleHandleW(nullptr)))
            return false;
        delete wxLog::SetActiveTarget(new QuietLog);
        wxSetAssertHandler(&OnFailedCheck);
        ++g_starts;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void EndFramework() noexcept
{
    if (g_starts == 0 || --g_starts > 0)
        return;
    try
    {
        wxEntryCleanup();
    }
    catch (...)
    {
    }
}

int RunMessageLoop(WinApp& app)
{
    if (!wxTheApp)
    {
        // Without the framework (it failed to start): the plain loop.
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            if (!app.PreTranslateMessage(&message))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        return static_cast<int>(message.wParam);
    }
    FrameworkLoop loop(app);
    loop.Run();
    return loop.QuitCode();
}

int FailedChecks() noexcept
{
    return g_failedChecks.load();
}
} // namespace AppFrame::Detail
