/*
 * Serves two uses of the same program: without verbs on the command line it hands the added
 * services to the service dispatcher, with verbs it installs, starts, stops or uninstalls them
 * through the service control manager. The constructor reads the verbs into bits, AddService fills
 * the service list and the dispatcher's table, and Run acts on both, so the services must be added
 * before it. Run also deletes the process's services at its end, so it can serve only once.
 * Results are told through m_messages unless the silent bit is set.
 */
#include "service/ServiceHost.h"

#include "cmdline/ShellOptions.h"
#include "programfiles/ProgramFiles.h"

#include <algorithm>
#include <limits>

namespace Harbor_Base
{
namespace
{
using Shared::Primitives::Service;

// Tell puts the display name in place of %s itself, without a printf call; each of these service
// messages holds it once.
const wchar_t kInstalled[] = L"Service \"%s\" was successfully installed.";
const wchar_t kAlreadyInstalled[] = L"Service \"%s\" is already installed.";
const wchar_t kInstallFailed[] = L"Service \"%s\" failed to install.";
const wchar_t kStarted[] = L"Service \"%s\" was successfully started.";
const wchar_t kStartFailed[] = L"Service \"%s\" failed to start.";
const wchar_t kStopped[] = L"Service \"%s\" was successfully stopped.";
const wchar_t kStopFailed[] = L"Service \"%s\" failed to stop.";
const wchar_t kUninstalled[] = L"Service \"%s\" was successfully uninstalled.";
const wchar_t kMarkedForUninstall[] = L"Service \"%s\" marked for uninstall.";
const wchar_t kUninstallFailed[] = L"Service \"%s\" failed to uninstall";
const wchar_t kConflictCaption[] = L"Keys conflict";
const wchar_t kInstallConflict[] = L"Confilcting keys: --install and --uninstall.\n\nThey're ignored.";
const wchar_t kStartConflict[] = L"Confilcting keys: --start and --stop.\n\nThey're ignored.";

constexpr DWORD kPollMs = 100;

// The leading decimal digits; none give 0, too many the largest value.
DWORD ReadMilliseconds(const std::wstring& text)
{
    unsigned long long value = 0;
    for (wchar_t c : text)
    {
        if (c < L'0' || c > L'9')
            break;
        // Capped at every digit, so value stays at most 4294967295 and the multiplication cannot
        // overflow 64 bits. "5000ms" gives 5000, "abc" gives 0.
        value = std::min<unsigned long long>(value * 10 + static_cast<unsigned>(c - L'0'),
                                             std::numeric_limits<DWORD>::max());
    }
    return static_cast<DWORD>(value);
}

// Owns one service manager handle and closes it at the end of the scope. A null handle is allowed
// and means that opening failed; copying is off because two owners would close the same handle
// twice.
class Handle
{
public:
    explicit Handle(SC_HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

Handle OpenService(SC_HANDLE manager, const Service& service, DWORD access)
{
    // A null manager gives an empty handle, so a failed OpenSCManagerW ends in a failure message
    // for each service.
    return Handle(manager ? OpenServiceW(manager, service.Name().c_str(), access) : nullptr);
}

void DefaultMessage(const std::wstring& text, const wchar_t* caption, UINT icon)
{
    MessageBoxW(nullptr, text.c_str(), caption, MB_OK | icon);
}
} // namespace

ServiceHost::ServiceHost(const wchar_t* extraArguments)
    : ServiceHost(extraArguments, GetCommandLineW(), Shared::Utils::ProgramPath())
{
}

ServiceHost::ServiceHost(const wchar_t* extraArguments, const wchar_t* commandLine, std::wstring programPath)
    : m_programPath(std::move(programPath)), m_messages(&DefaultMessage)
{
    namespace Verb = Shared::Utils::ServiceVerb;
    const Shared::Utils::ArgumentList verbs = Shared::Utils::ParseServiceVerbs(commandLine);
    const std::pair<const wchar_t*, std::uint32_t> bits[] = {
        {Verb::Install, Install}, {Verb::Uninstall, Uninstall}, {Verb::Start, Start}, {Verb::Stop, Stop},
        {Verb::Silent, Silent},   {Verb::Force, Force},         {Verb::Wait, Wait},
    };
    for (const auto& [name, bit] : bits)
        if (verbs.HasName(name))
            m_verbs |= bit;
    if (verbs.HasName(Verb::Timeout))
        m_timeoutMs = ReadMilliseconds(verbs.GetValue(Verb::Timeout));
    // The blank comes first because this text is set straight after the quoted program path.
    if (extraArguments)
        m_extraArguments = std::wstring(L" ") + extraArguments;
}

bool ServiceHost::AddService(Service* service)
{
    if (!Service::AddToProcess(service))
        return false;
    m_table.emplace_back(service->Name(), &Service::ServiceMain);
    m_services.push_back(service);
    return true;
}

std::wstring ServiceHost::ServiceCommandLine() const
{
    // The path is quoted because it may contain blanks; the arguments have to come quoted already.
    return L"\"" + m_programPath + L"\"" + m_extraArguments;
}

void ServiceHost::Run()
{
    // The two verbs cancel each other and the other ones still run. When nothing is left, m_verbs
    // is 0 and the run goes on to the dispatcher.
    if (Has(Install | Uninstall))
    {
        Tell(kInstallConflict, kConflictCaption);
        m_verbs &= ~(Install | Uninstall);
    }
    if (Has(Start | Stop))
    {
        Tell(kStartConflict, kConflictCaption);
        m_verbs &= ~(Start | Stop);
    }

    if (m_verbs == 0)
    {
        std::vector<SERVICE_TABLE_ENTRYW> table;
        // The entries point into m_table's own strings, so m_table must not change until the
        // dispatcher returns. The null entry added below marks the end of the table.
        for (auto& [name, entry] : m_table)
            table.push_back({name.data(), entry});
        table.push_back({nullptr, nullptr});
        StartServiceCtrlDispatcherW(table.data());
    }
    else
    {
        const Handle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        // The order lets one call do two things: --install --start installs first, --stop
        // --uninstall stops first.
        if (Has(Install))
            InstallAll(manager.get());
        if (Has(Start))
            StartAll(manager.get());
        if (Has(Stop))
            StopAll(manager.get());
        if (Has(Uninstall))
            UninstallAll(manager.get());
    }
    // The raw pointers are dropped before the objects they point to are deleted.
    m_services.clear();
    Service::DeleteAllInProcess();
}

void ServiceHost::InstallAll(SC_HANDLE manager) const
{
    const std::wstring commandLine = ServiceCommandLine();
    for (const Service* service : m_services)
    {
        const std::wstring dependencies = service->DependencyList();
        // A null account name makes the service control manager use the local system account.
        const bool hasAccount = !service->AccountName().empty();
        const DWORD type = SERVICE_WIN32_OWN_PROCESS | (service->Interactive() ? SERVICE_INTERACTIVE_PROCESS : 0);
        const Handle created(manager ? CreateServiceW(manager, service->Name().c_str(), service->DisplayName().c_str(),
                                                      SERVICE_ALL_ACCESS, type, service->StartType(),
                                                      SERVICE_ERROR_NORMAL, commandLine.c_str(), nullptr, nullptr,
                                                      dependencies.c_str(),
                                                      hasAccount ? service->AccountName().c_str() : nullptr,
                                                      hasAccount ? service->Password().c_str() : nullptr)
                                       : nullptr);
        if (created)
        {
            // The record takes a pointer to writable text, hence the copy.
            std::wstring description = service->Description();
            SERVICE_DESCRIPTIONW record = {description.data()};
            ChangeServiceConfig2W(created.get(), SERVICE_CONFIG_DESCRIPTION, &record);
            Tell(kInstalled, *service, true);
        }
        else
        {
            Tell(GetLastError() == ERROR_SERVICE_EXISTS ? kAlreadyInstalled : kInstallFailed, *service, false);
        }
    }
}

void ServiceHost::StartAll(SC_HANDLE manager) const
{
    for (const Service* service : m_services)
    {
        const Handle handle = OpenService(manager, *service, SERVICE_START | SERVICE_QUERY_STATUS);
        bool started = handle && StartServiceW(handle.get(), 0, nullptr);
        // Asked to wait, success means running: a wait that ends otherwise is a failure.
        if (started && Has(Wait))
            started = WaitForState(handle.get(), SERVICE_RUNNING) == kStateReached;
        Tell(started ? kStarted : kStartFailed, *service, started);
    }
}

void ServiceHost::StopAll(SC_HANDLE manager) const
{
    for (const Service* service : m_services)
    {
        const Handle handle = OpenService(manager, *service, SERVICE_STOP | SERVICE_QUERY_STATUS);
        SERVICE_STATUS status;
        // ControlService returns once the request is delivered, so without --wait a stop still
        // under way counts as stopped.
        bool stopped = handle && ControlService(handle.get(), SERVICE_CONTROL_STOP, &status);
        if (stopped && Has(Wait))
            stopped = WaitForStopped(handle.get());
        Tell(stopped ? kStopped : kStopFailed, *service, stopped);
    }
}

void ServiceHost::UninstallAll(SC_HANDLE manager) const
{
    for (const Service* service : m_services)
    {
        const Handle handle = OpenService(manager, *service, DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS);
        bool deleted = false;
        if (handle)
        {
            SERVICE_STATUS status;
            // The answer is ignored, as a service that is not running refuses the stop and can
            // still be deleted.
            ControlService(handle.get(), SERVICE_CONTROL_STOP, &status);
            if (Has(Wait))
                WaitForStopped(handle.get());
            deleted = DeleteService(handle.get());
        }
        // The handle stays open until the end of the loop body, so closing it cannot change the
        // last error read below.
        if (deleted)
            Tell(kUninstalled, *service, true);
        else
            Tell(GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE ? kMarkedForUninstall : kUninstallFailed, *service,
                 false);
    }
}

// Waits for the stopped state first and ends the process only with --force. Each of the two waits
// has the full timeout, so together they can take about twice as long.
bool ServiceHost::WaitForStopped(SC_HANDLE service) const
{
    if (WaitForState(service, SERVICE_STOPPED) == kStateReached)
        return true;
    if (!Has(Force))
        return false;
    SERVICE_STATUS_PROCESS status;
    DWORD needed = 0;
    // A process id of 0 means there is no process to end, and this host must not end itself.
    if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                              &needed) ||
        status.dwProcessId == 0 || status.dwProcessId == GetCurrentProcessId())
        return false;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, status.dwProcessId);
    if (!process)
        return false;
    // TerminateProcess only begins the end, so success also needs the process to be gone within
    // the timeout.
    const bool ended = TerminateProcess(process, 0xFFFFFFFF) && WaitForSingleObject(process, m_timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

std::uint32_t ServiceHost::WaitForState(SC_HANDLE service, DWORD state) const
{
    SERVICE_STATUS status;
    if (!QueryServiceStatus(service, &status))
        return kStateQueryFailed;
    const DWORD first = GetTickCount();
    while (status.dwCurrentState != state)
    {
        Sleep(kPollMs);
        if (!QueryServiceStatus(service, &status))
            return kStateQueryFailed;
        // Checked after the query, so a state reached in the last interval still counts. With a
        // timeout of 250 the polls come at about 100, 200 and 300 ms, and the third gives up. The
        // unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x64 is
        // 356 ms.
        if (GetTickCount() - first > m_timeoutMs)
            return status.dwCurrentState == state ? kStateReached : kStateTimedOut;
    }
    return kStateReached;
}

void ServiceHost::Tell(const wchar_t* text, const Service& service, bool success) const
{
    if (Has(Silent))
        return;
    std::wstring message = text;
    // The text must hold %s: without it at would be npos and replace would throw.
    const std::size_t at = message.find(L"%s");
    message.replace(at, 2, service.DisplayName());
    m_messages(message, success ? L"Information" : L"Error", success ? MB_ICONINFORMATION : MB_ICONERROR);
}

// For messages about the run as a whole, where no service name is filled in.
void ServiceHost::Tell(const wchar_t* text, const wchar_t* caption) const
{
    if (!Has(Silent))
        m_messages(text, caption, MB_ICONINFORMATION);
}
} // namespace Harbor_Base
