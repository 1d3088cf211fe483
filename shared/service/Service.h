#pragma once
// Base of one Windows service: its registration data, its status towards the service control
// manager and its overridable reactions to the controls.
//
// The process keeps one map from service name to service object: the host adds to it, the entry
// routine finds its service there and the control handler reaches the service only through it, so
// that a control arriving while the service ends never meets a destroyed object.
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>

namespace Shared::Primitives
{
class Service
{
public:
    enum AccountKind : std::uint32_t
    {
        LocalSystem = 0,
        LocalService = 1,
        NetworkService = 2,
        NamedUser = 3,
    };

    Service() noexcept;
    // Reports the state stopped when the service has a status handle.
    virtual ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // A plain user name becomes ".\name"; one that names its domain ("domain\name", "name@domain")
    // is kept as it is. The built-in kinds replace the account by their own and drop the password.
    void SetAccount(AccountKind kind, const wchar_t* user, const wchar_t* password);

    // Empty names are not dependencies and are left out.
    void AddDependency(const std::wstring& name);
    // The dependencies in their order, each ended by a zero character and the whole list by one more.
    std::wstring DependencyList() const;

    const std::wstring& Name() const { return m_name; }
    const std::wstring& DisplayName() const { return m_displayName; }
    const std::wstring& Description() const { return m_description; }
    std::uint32_t ControlsAccepted() const { return m_controlsAccepted; }
    std::uint32_t StartType() const { return m_startType; }
    bool Interactive() const { return m_interactive; }
    const std::set<std::wstring>& Dependencies() const { return m_dependencies; }
    AccountKind Account() const { return m_accountKind; }
    const std::wstring& AccountName() const { return m_account; }
    const std::wstring& Password() const { return m_password; }
    // The state last set, reported or not.
    DWORD CurrentState() const;

    // Enters the service into the process's map under its name; false when the name is taken.
    static bool AddToProcess(Service* service);
    // Deletes every service still in the map.
    static void DeleteAllInProcess();

    // Entry routine of every service of the process, called by the dispatcher on a thread of its own.
    static void WINAPI ServiceMain(DWORD argumentCount, LPWSTR* arguments);
    // Control handler registered for each service; the context is the service object.
    static DWORD WINAPI ControlHandler(DWORD control, DWORD eventType, void* eventData, void* context);

protected:
    // Copies the accepted controls into the status and reports start pending.
    virtual bool OnStart(DWORD argumentCount, LPWSTR* arguments);
    virtual void Run() {}
    virtual bool OnPause() { return true; }
    virtual bool OnContinue() { return true; }
    virtual void OnStop() {}
    virtual void OnShutdown() {}

    // Sets the state and, with a status handle, reports the whole status record.
    void ReportState(DWORD state);

    std::wstring m_name;
    std::wstring m_displayName;
    std::wstring m_description;
    std::uint32_t m_controlsAccepted = 0;
    std::uint32_t m_startType = SERVICE_DEMAND_START;
    bool m_interactive = false;

private:
    DWORD HandleControl(DWORD control);
    void Report();

    std::set<std::wstring> m_dependencies;
    AccountKind m_accountKind = LocalSystem;
    std::wstring m_account;
    std::wstring m_password;
    SERVICE_STATUS_HANDLE m_statusHandle = nullptr;
    mutable CRITICAL_SECTION m_statusLock;   // the status record: written by the control handler and the service's thread
    SERVICE_STATUS m_status = {};
};
} // namespace Shared::Primitives
