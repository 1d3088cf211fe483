#pragma once
// The application object of a windowed program: initialisation and exit hooks, the message loop
// with idle-time command updates, the main window, the application's profile (a registry key
// under vendor and product, or a private profile file) and the printer settings that print jobs
// share. RunApplication is the program's whole life from wWinMain.
#include "appframe/Application.h"
#include "appframe/CmdTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace AppFrame
{
class Wnd;

class WinApp : public Application, public CmdTarget
{
public:
    explicit WinApp(const wchar_t* appName = nullptr);
    ~WinApp() override;

    // TRUE runs the message loop; FALSE ends the program (ExitInstance still runs). The base
    // answers TRUE.
    virtual BOOL InitInstance();
    // Its answer is the process's exit code. The base answers the exit result: the code of the
    // WM_QUIT that ended the loop, 0 when none did.
    virtual int ExitInstance();
    // The message loop, until WM_QUIT; at once when there is no main window. Answers the exit
    // result. Messages go through PreTranslateMessage, idle time through OnIdle.
    virtual int Run();
    // Idle time, count 0 after each message that counts: updates the main frame's commands.
    // TRUE asks for more idle calls.
    virtual BOOL OnIdle(LONG count);
    // The windows from the message's own up to the main window get PreTranslateMessage.
    virtual BOOL PreTranslateMessage(MSG* message);
    int GetExitResult() const noexcept { return m_exitResult; }

    // The last stop of the command routing. The base asks the application's own handlers.
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;

    // The main window object; setting it also publishes its window to every thread
    // (Application::MainWindow). Its destruction clears it and ends the message loop.
    Wnd* GetMainWnd() const noexcept { return m_mainWnd; }
    void SetMainWnd(Wnd* window) noexcept;

    // Names and profile. Without a registry key the profile is the private profile file
    // (a name without a folder is looked up by the system, in the Windows folder); with one it is
    // HKEY_CURRENT_USER\Software\<registry key>\<profile name>, the profile name then being the
    // application name. The defaults: the program file's name, and "<program>.ini" beside it.
    void SetAppName(const wchar_t* name);
    const std::wstring& GetAppName() const noexcept { return m_appName; }
    void SetRegistryKey(const wchar_t* key);
    const std::wstring& GetRegistryKey() const noexcept { return m_registryKey; }
    void SetProfileName(const wchar_t* name);
    const std::wstring& GetProfileName() const noexcept { return m_profileName; }
    bool UsesRegistry() const noexcept { return !m_registryKey.empty(); }

    int GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue) const;
    BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) const;
    std::wstring GetProfileString(const wchar_t* section, const wchar_t* entry,
                                  const wchar_t* defaultValue = L"") const;
    // A null value removes the entry; a null entry removes the section.
    BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const;
    BOOL GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) const;
    BOOL WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const void* data, UINT bytes) const;
    // The profile's keys, made when missing; the caller closes them. Null with a profile file.
    HKEY GetAppRegistryKey() const;
    HKEY GetSectionKey(const wchar_t* section) const;

    // The printer set-up form of the print dialog, modal over the main window; the chosen
    // printer becomes the application's. Answers IDOK or IDCANCEL.
    INT_PTR DoPrintSetup();

    struct PrintState; // the application's printer settings (framework side)
    PrintState& Printing();

private:
    std::wstring m_appName;
    std::wstring m_registryKey;
    std::wstring m_profileName;
    Wnd* m_mainWnd = nullptr;
    int m_exitResult = 0;
    std::unique_ptr<PrintState> m_printing;
};

// The process's application object when it is a WinApp.
WinApp* GetApp() noexcept;
// The main window object as the calling thread sees it: only the thread that owns the main
// window (the GUI thread) has one.
Wnd* ThreadMainWnd() noexcept;

// Starts the framework on the calling thread, which becomes the GUI thread, and ends it again.
// Every window and dialog needs it; tests hold one for the whole process.
class FrameworkScope
{
public:
    explicit FrameworkScope(HINSTANCE instance = nullptr);
    ~FrameworkScope();
    FrameworkScope(const FrameworkScope&) = delete;
    FrameworkScope& operator=(const FrameworkScope&) = delete;
    bool IsReady() const noexcept { return m_ready; }

private:
    bool m_ready;
};

// The program's life, called by wWinMain: starts the framework, InitInstance, Run when it
// answered TRUE (else the main window is destroyed), ExitInstance always, then ends the
// framework. The exit code is ExitInstance's answer.
int RunApplication(WinApp& app, HINSTANCE instance = nullptr);
} // namespace AppFrame
