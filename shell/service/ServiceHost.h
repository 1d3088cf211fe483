#pragma once
// The short-lived host of service mode: reads the service verbs from the command line, keeps the
// services to serve, and then carries out the verbs (install, start, stop, uninstall) or hands
// the services to the service control manager's dispatcher.
#include "service/Service.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Harbor_Base
{
class ServiceHost
{
public:
    enum Verb : std::uint32_t
    {
        Install = 0x1,
        Start = 0x2,
        Stop = 0x4,
        Uninstall = 0x8,
        Silent = 0x10,
        Wait = 0x20,
        Force = 0x40,
    };
    static constexpr DWORD kDefaultTimeoutMs = 5000;

    // WaitForState's answers.
    static constexpr std::uint32_t kStateReached = 0;
    static constexpr std::uint32_t kStateTimedOut = 1;
    static constexpr std::uint32_t kStateQueryFailed = 255;

    // A message of a verb: text, caption, icon (MB_ICONINFORMATION or MB_ICONERROR).
    using MessageSink = std::function<void(const std::wstring& text, const wchar_t* caption, UINT icon)>;

    // Verbs from the process's command line; the services run the running program followed by a
    // blank and `extraArguments` (none when null).
    explicit ServiceHost(const wchar_t* extraArguments);
    // The same with the command line to read the verbs from and the program to register.
    ServiceHost(const wchar_t* extraArguments, const wchar_t* commandLine, std::wstring programPath);
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Enters the service into the process's map; false (and nothing changed) when its name is
    // already there. The map owns the service from then on.
    bool AddService(Shared::Primitives::Service* service);

    // Carries out the verbs, or without any runs the dispatcher, which returns when every service
    // of the process has stopped (at once when the process was not started as a service). Then
    // deletes every service still in the process's map. Called once.
    void Run();

    // Where the messages of the verbs go; by default a message box without owner. Silent
    // suppresses them before they get here.
    void SetMessageSink(MessageSink sink) { m_messages = std::move(sink); }

    std::uint32_t Verbs() const { return m_verbs; }
    DWORD Timeout() const { return m_timeoutMs; }
    // What the service control manager runs: the program in double quotes and the extra arguments.
    std::wstring ServiceCommandLine() const;

    // Polls the service's state every 100 ms until it is `state` or the time-out has passed.
    std::uint32_t WaitForState(SC_HANDLE service, DWORD state) const;

private:
    void Tell(const wchar_t* text, const Shared::Primitives::Service& service, bool success) const;
    void Tell(const wchar_t* text, const wchar_t* caption) const;
    void InstallAll(SC_HANDLE manager) const;
    void StartAll(SC_HANDLE manager) const;
    void StopAll(SC_HANDLE manager) const;
    void UninstallAll(SC_HANDLE manager) const;
    // With wait: waits for the state stopped and, with force, ends the service's process when
    // the wait fails. True when the service stopped (or its process was ended).
    bool WaitForStopped(SC_HANDLE service) const;
    bool Has(std::uint32_t verbs) const { return (m_verbs & verbs) == verbs; }

    std::vector<std::pair<std::wstring, LPSERVICE_MAIN_FUNCTIONW>> m_table;
    std::vector<Shared::Primitives::Service*> m_services;   // in the order of adding; owned by the map
    std::uint32_t m_verbs = 0;
    DWORD m_timeoutMs = kDefaultTimeoutMs;
    std::wstring m_programPath;
    std::wstring m_extraArguments;
    MessageSink m_messages;
};
} // namespace Harbor_Base
