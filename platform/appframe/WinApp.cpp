/*
 * Carries the application from start to exit and keeps its names, main window and printer
 * settings. RunApplication starts the framework, calls InitInstance, runs the message loop if that
 * succeeded, and takes the exit code from ExitInstance while the framework is still up. Idle
 * handling, message translation and dialogs find the main window through ThreadMainWnd, which
 * answers only on that window's own thread.
 */
#include "appframe/WinApp.h"

#include "appframe/FrameWnd.h"
#include "appframe/Wnd.h"
#include "appframe/WxBridge.h"
#include "appframe/detail/PrintState.h"
#include "appframe/detail/Framework.h"

#include <wx/cmndata.h>
#include <wx/msw/printdlg.h>

#include <commdlg.h>

namespace AppFrame
{
namespace
{
std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A cut path returns the full buffer size, so only a smaller length proves that the path
        // fitted.
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
} // namespace

WinApp::WinApp(const wchar_t* appName)
{
    const std::wstring program = ProgramPath();
    // When no separator is found, npos + 1 wraps to 0 and the name starts at the beginning.
    const size_t nameStart = program.find_last_of(L"\\/") + 1;
    const size_t dot = program.find_last_of(L'.');
    // Only a dot inside the file name starts an extension. "C:\My.Dir\app.exe" gives the stem
    // "C:\My.Dir\app"; without ".exe" the last dot, at 5, lies before the name at 10 and the path
    // stays whole.
    const std::wstring stem =
        program.substr(0, dot != std::wstring::npos && dot > nameStart ? dot : program.size());
    m_appName = appName ? appName : stem.substr(nameStart);
    m_profileName = stem + L".ini";
}

WinApp::~WinApp() = default;

BOOL WinApp::InitInstance()
{
    return TRUE;
}

int WinApp::ExitInstance()
{
    return m_exitResult;
}

int WinApp::Run()
{
    // Without a main window there is nothing to wait for: the loop ends at once.
    if (!m_mainWnd)
        PostQuitMessage(0);
    m_exitResult = Detail::RunMessageLoop(*this);
    return m_exitResult;
}

BOOL WinApp::OnIdle(LONG count)
{
    // Commands are refreshed once per idle period, on its first call; FALSE then asks for no
    // further idle calls.
    if (count == 0)
        if (auto* frame = dynamic_cast<FrameWnd*>(ThreadMainWnd()); frame && frame->m_hWnd)
            frame->OnIdleUpdateCmdUI();
    return FALSE;
}

BOOL WinApp::PreTranslateMessage(MSG* message)
{
    const Wnd* main = ThreadMainWnd();
    const HWND mainWindow = main ? main->m_hWnd : nullptr;
    bool passedMain = false;
    // Asks from the message's window outwards, so a child can take a key before its frame does,
    // and stops after the main window.
    for (HWND window = message->hwnd; window; window = ::GetParent(window))
    {
        if (Wnd* owner = Wnd::FromHandlePermanent(window); owner && owner->PreTranslateMessage(message))
            return TRUE;
        if (window == mainWindow)
        {
            passedMain = true;
            break;
        }
    }
    // A window outside the main window (a modeless popup) still gets its accelerators.
    if (!passedMain && mainWindow && message->hwnd)
        if (Wnd* owner = Wnd::FromHandlePermanent(mainWindow))
            return owner->PreTranslateMessage(message);
    return FALSE;
}

BOOL WinApp::OnCmdMsg(UINT id, int code, void* extra)
{
    return CmdTarget::OnCmdMsg(id, code, extra);
}

void WinApp::SetMainWnd(Wnd* window) noexcept
{
    m_mainWnd = window;
    SetMainWindow(window ? window->m_hWnd : nullptr);
}

void WinApp::SetAppName(const wchar_t* name)
{
    m_appName = name ? name : L"";
}

void WinApp::SetRegistryKey(const wchar_t* key)
{
    m_registryKey = key ? key : L"";
    // Replaces the .ini path with a key name, taken from the current application name. Call
    // SetAppName before this and SetProfileName after it, or their values do not take effect here.
    m_profileName = m_appName;
}

void WinApp::SetProfileName(const wchar_t* name)
{
    m_profileName = name ? name : L"";
}

WinApp::PrintState& WinApp::Printing()
{
    if (!m_printing)
        m_printing = std::make_unique<PrintState>();
    return *m_printing;
}

INT_PTR WinApp::DoPrintSetup()
{
    // The printer set-up form of the print dialog with the application's printer; what it
    // chooses becomes the application's printer.
    wxPrintData& data = Printing().data;
    // Brings the native handles up to date with the portable settings before the dialog reads
    // them.
    data.ConvertToNative();
    auto* native = static_cast<wxWindowsPrintNativeData*>(data.GetNativeData());
    const Wnd* main = ThreadMainWnd();
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = main ? main->m_hWnd : nullptr;
    dialog.hDevMode = static_cast<HGLOBAL>(native->GetDevMode());
    dialog.hDevNames = static_cast<HGLOBAL>(native->GetDevNames());
    dialog.Flags = PD_PRINTSETUP | PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                   PD_NOSELECTION;
    const BOOL chosen = PrintDlgW(&dialog);
    // The dialog may have replaced the handles, whatever it answered.
    native->SetDevMode(dialog.hDevMode);
    native->SetDevNames(dialog.hDevNames);
    if (!chosen)
        return IDCANCEL;
    // Only a confirmed choice is copied back into the portable settings.
    data.ConvertFromNative();
    return IDOK;
}

WinApp* GetApp() noexcept
{
    return dynamic_cast<WinApp*>(Application::Instance());
}

Wnd* ThreadMainWnd() noexcept
{
    WinApp* app = GetApp();
    if (!app || !app->GetMainWnd())
        return nullptr;
    const DWORD thread = app->MainWindowThreadId();
    return thread == GetCurrentThreadId() ? app->GetMainWnd() : nullptr;
}

FrameworkScope::FrameworkScope(HINSTANCE instance) : m_ready(Detail::StartFramework(instance))
{
}

FrameworkScope::~FrameworkScope()
{
    if (m_ready)
        Detail::EndFramework();
}

int RunApplication(WinApp& app, HINSTANCE instance)
{
    FrameworkScope framework(instance);
    if (!framework.IsReady())
        return -1;
    // When InitInstance fails the loop is skipped, but a main window it had already created must
    // still be destroyed before the framework ends.
    if (app.InitInstance())
        app.Run();
    else if (Wnd* main = app.GetMainWnd(); main && main->m_hWnd)
        main->DestroyWindow();
    return app.ExitInstance();
}
} // namespace AppFrame
