#pragma once
// Test support over Wine's service control manager: unique service names, reading back what was
// registered, and removing every service a test installed, also when it failed.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ServiceTesting
{
struct RegisteredService
{
    std::wstring commandLine;
    std::wstring displayName;
    std::wstring account;
    std::wstring description;
    std::vector<std::wstring> dependencies;
    DWORD type = 0;
    DWORD startType = 0;
};

// Through the service API; the dependencies from the registry when the API gives none.
std::optional<RegisteredService> ReadRegistration(const std::wstring& name);
// 0 when the service cannot be opened or queried.
DWORD CurrentState(const std::wstring& name);
bool WaitForState(const std::wstring& name, DWORD state, DWORD timeoutMs);
// Stops the service (ending its process when it will not stop) and deletes it; true when it is gone.
bool Remove(const std::wstring& name);

// A fresh folder for the test (see HarborTesting::FreshTestFolder) holding a copy of the probe
// program and an empty "layouts" folder beside it; answers the folder.
std::wstring ProbeFolder(const wchar_t* area);

// Hands out names "<prefix><process id>_<n>" and removes every service of those names when it is
// destroyed. The first object of a process also removes what earlier runs left behind.
class ServiceNames
{
public:
    explicit ServiceNames(std::wstring prefix);
    ~ServiceNames();
    ServiceNames(const ServiceNames&) = delete;
    ServiceNames& operator=(const ServiceNames&) = delete;

    std::wstring Next();

private:
    std::wstring m_prefix;
    std::vector<std::wstring> m_names;
};
} // namespace ServiceTesting
