/*
 * Reads back, watches and removes services through the Win32 service API, for tests that install
 * real ones. Service handles come from Open or Manager and close themselves. ServiceNames ties the
 * rest together: Next hands out and remembers names, the destructor passes them to Remove, and the
 * first object of a process also sweeps up services whose names begin with its prefix. Remove asks
 * for a stop, waits for the service's process, ends it if need be and then deletes the service.
 */
#include "ScmSupport.h"

#include "ChildProcess.h"

#include <filesystem>

#include <memory>

namespace ServiceTesting
{
namespace
{
struct CloseService
{
    void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, CloseService>;

Handle Manager()
{
    return Handle(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

// The manager's handle closes on return; the service's handle stays valid without it. Null when
// either open fails.
Handle Open(const std::wstring& name, DWORD access)
{
    const Handle manager = Manager();
    return Handle(manager ? OpenServiceW(manager.get(), name.c_str(), access) : nullptr);
}

std::wstring Text(const wchar_t* text)
{
    return text ? text : L"";
}

// Wine's service control manager keeps the dependencies in the registry but leaves them out of
// QueryServiceConfig's answer.
std::vector<std::wstring> RegisteredDependencies(const std::wstring& name)
{
    std::vector<std::wstring> dependencies;
    const std::wstring key = L"SYSTEM\\CurrentControlSet\\Services\\" + name;
    DWORD size = 0;
    // Without a buffer the call only answers the size in bytes; a service without the value ends
    // here with an empty list.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"DependOnService", RRF_RT_REG_MULTI_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS)
        return dependencies;
    // Two zero characters more than the value needs, so the walk below ends at an empty string.
    // For "a", "b" and the final zero, 10 bytes give 5 + 2 characters.
    std::vector<wchar_t> list(size / sizeof(wchar_t) + 2, L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"DependOnService", RRF_RT_REG_MULTI_SZ, nullptr, list.data(),
                     &size) != ERROR_SUCCESS)
        return dependencies;
    for (const wchar_t* entry = list.data(); *entry; entry += wcslen(entry) + 1)
        dependencies.push_back(entry);
    return dependencies;
}

void RemoveLeftovers(const std::wstring& prefix)
{
    const Handle manager = Manager();
    if (!manager)
        return;
    DWORD needed = 0;
    DWORD count = 0;
    DWORD resume = 0;
    // This call has no buffer and is expected to fail; it only fills in the size. The extra 1024
    // bytes leave room for services added before the second call, and resume goes back to 0 so
    // that the list is read from its start.
    EnumServicesStatusExW(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_STATE_ALL, nullptr, 0, &needed,
                          &count, &resume, nullptr);
    std::vector<BYTE> buffer(needed + 1024);
    resume = 0;
    if (!EnumServicesStatusExW(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_STATE_ALL, buffer.data(),
                               static_cast<DWORD>(buffer.size()), &needed, &count, &resume, nullptr))
        return;
    const auto* services = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
    std::vector<std::wstring> stale;
    // rfind with position 0 tests for a leading prefix: "HBHostTest_4711_0" matches "HBHostTest_",
    // a name with it further in does not.
    for (DWORD i = 0; i < count; ++i)
        if (std::wstring(services[i].lpServiceName).rfind(prefix, 0) == 0)
            stale.push_back(services[i].lpServiceName);
    for (const std::wstring& name : stale)
        Remove(name);
}
} // namespace

std::optional<RegisteredService> ReadRegistration(const std::wstring& name)
{
    const Handle service = Open(name, SERVICE_QUERY_CONFIG);
    if (!service)
        return std::nullopt;
    DWORD needed = 0;
    QueryServiceConfigW(service.get(), nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service.get(), config, needed, &needed))
        return std::nullopt;
    RegisteredService registered;
    registered.commandLine = Text(config->lpBinaryPathName);
    registered.displayName = Text(config->lpDisplayName);
    registered.account = Text(config->lpServiceStartName);
    registered.type = config->dwServiceType;
    registered.startType = config->dwStartType;
    // This name hides the parameter inside the loop only; the registry lookup after it uses the
    // service's name again.
    for (const wchar_t* name = config->lpDependencies; name && *name; name += wcslen(name) + 1)
        registered.dependencies.push_back(name);
    if (registered.dependencies.empty())
        registered.dependencies = RegisteredDependencies(name);

    needed = 0;
    QueryServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, nullptr, 0, &needed);
    // The added structure size keeps the buffer large enough for the structure even when the size
    // query left needed at 0.
    std::vector<BYTE> description(needed + sizeof(SERVICE_DESCRIPTIONW));
    if (QueryServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, description.data(),
                             static_cast<DWORD>(description.size()), &needed))
        registered.description = Text(reinterpret_cast<SERVICE_DESCRIPTIONW*>(description.data())->lpDescription);
    return registered;
}

DWORD CurrentState(const std::wstring& name)
{
    const Handle service = Open(name, SERVICE_QUERY_STATUS);
    SERVICE_STATUS status;
    // 0 is not one of the service states, which begin with SERVICE_STOPPED as 1, so it cannot be
    // mistaken for one.
    return service && QueryServiceStatus(service.get(), &status) ? status.dwCurrentState : 0;
}

bool WaitForState(const std::wstring& name, DWORD state, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        if (CurrentState(name) == state)
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 0x20, or 32 ms. The state is read before the clock, so even a time-out of 0 gets one
        // look.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
}

bool Remove(const std::wstring& name)
{
    const Handle service = Open(name, DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS);
    if (!service)
        return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST;
    SERVICE_STATUS status;
    // The result is not needed: a service that is already stopped refuses the control, and the
    // process id read next decides whether there is anything to wait for.
    ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    // Waits for the service's process rather than the state: a process ended by force stays
    // "stop pending" in Wine's service control manager.
    SERVICE_STATUS_PROCESS process;
    DWORD needed = 0;
    if (QueryServiceStatusEx(service.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&process), sizeof process,
                             &needed) &&
        process.dwProcessId != 0)
        if (const HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process.dwProcessId))
        {
            // Ten seconds to end by itself, then termination and up to five more for that to take
            // effect.
            if (WaitForSingleObject(handle, 10000) != WAIT_OBJECT_0)
            {
                TerminateProcess(handle, 1);
                WaitForSingleObject(handle, 5000);
            }
            CloseHandle(handle);
            WaitForState(name, SERVICE_STOPPED, 2000);
        }
    // A service already marked for deletion counts as removed, as does one that does not exist.
    return DeleteService(service.get()) || GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE;
}

std::wstring ProbeFolder(const wchar_t* area)
{
    const std::wstring folder = HarborTesting::FreshTestFolder(area);
    std::filesystem::create_directories(folder + L"\\layouts");
    // copy_file throws when the target exists, so this relies on the folder being fresh.
    std::filesystem::copy_file(HarborTesting::ProgramFolder() + L"\\service_probe.exe", folder + L"\\service_probe.exe");
    return folder;
}

ServiceNames::ServiceNames(std::wstring prefix) : m_prefix(std::move(prefix))
{
    // One sweep per process: a later sweep could delete services that an object still alive here
    // has handed out.
    static bool swept = false;
    if (!swept)
    {
        swept = true;
        RemoveLeftovers(m_prefix);
    }
}

ServiceNames::~ServiceNames()
{
    // Names that were never installed do no harm, since Remove answers true for a missing service.
    for (const std::wstring& name : m_names)
        Remove(name);
}

std::wstring ServiceNames::Next()
{
    static unsigned counter = 0;   // across the objects of a process: a removed name may linger a while
    // With the prefix "HBHostTest_" and process 4711 the first names are "HBHostTest_4711_0" and
    // "HBHostTest_4711_1".
    m_names.push_back(m_prefix + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter++));
    return m_names.back();
}
} // namespace ServiceTesting
