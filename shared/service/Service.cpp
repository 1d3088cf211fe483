/*
 * Runs the process's services under the service control manager. Objects enter through
 * AddToProcess; ServiceMain finds its object by name, attaches a status handle, calls OnStart and
 * then Run, and finally unlinks and deletes it. Controls come in through ControlHandler, which
 * passes them to HandleControl. The map's mutex guards an object's presence and each object's
 * critical section guards its status record; where both are held, the mutex is taken first.
 */
#include "service/Service.h"

#include <shellapi.h>

#include <map>
#include <mutex>

namespace Shared::Primitives
{
namespace
{
constexpr DWORD kServiceType = SERVICE_WIN32;   // own or shared process (0x30)

// The process's services by name. Its lock is held while a control is handled, so that the
// service's thread cannot take the object out and destroy it in the middle of one.
struct ProcessServices
{
    // Not recursive: a reaction such as OnStop runs with it held and must not call AddToProcess or
    // DeleteAllInProcess.
    std::mutex lock;
    std::map<std::wstring, Service*> byName;

    static ProcessServices& Instance()
    {
        static ProcessServices services;
        return services;
    }

    // Compares addresses without following them, so the pointer may belong to an object already
    // deleted. The caller holds the lock.
    bool Contains(const void* service) const
    {
        for (const auto& entry : byName)
            if (entry.second == service)
                return true;
        return false;
    }
};

// The process's command line split into words by the system; freed with LocalFree.
class CommandLineWords
{
public:
    CommandLineWords() : m_words(CommandLineToArgvW(GetCommandLineW(), &m_count))
    {
        if (!m_words)
            m_count = 0;
    }
    ~CommandLineWords() { LocalFree(m_words); }
    CommandLineWords(const CommandLineWords&) = delete;
    CommandLineWords& operator=(const CommandLineWords&) = delete;

    DWORD Count() const { return static_cast<DWORD>(m_count); }
    LPWSTR* Words() const { return m_words; }

private:
    // Declared before m_words so that its zero is stored first; in the other order it would wipe
    // out the count that CommandLineToArgvW writes.
    int m_count = 0;
    LPWSTR* m_words;
};
} // namespace

Service::Service() noexcept
{
    InitializeCriticalSection(&m_statusLock);
    // The rest of the record stays zero, so CurrentState answers 0 until the first ReportState.
    m_status.dwServiceType = kServiceType;
}

Service::~Service()
{
    // Runs after the subclass's destructor, so its clean-up is over when the stopped state goes
    // out. ReportState needs the lock, which is therefore deleted last.
    ReportState(SERVICE_STOPPED);
    DeleteCriticalSection(&m_statusLock);
}

void Service::SetAccount(AccountKind kind, const wchar_t* user, const wchar_t* password)
{
    m_accountKind = kind;
    // A null user or password leaves the stored value as it was; an empty user becomes ".\" alone.
    if (user)
    {
        const std::wstring name = user;
        // ".\" names an account of this computer; a name with its own domain must stay whole.
        m_account = name.find_first_of(L"\\@") == std::wstring::npos ? L".\\" + name : name;
    }
    if (password)
        m_password = password;
    switch (kind)
    {
    case LocalSystem:
        m_account.clear();
        m_password.clear();
        break;
    case LocalService:
        m_account = L"NT AUTHORITY\\LocalService";
        m_password.clear();
        break;
    case NetworkService:
        m_account = L"NT AUTHORITY\\NetworkService";
        m_password.clear();
        break;
    case NamedUser:
        break;
    }
}

void Service::AddDependency(const std::wstring& name)
{
    if (!name.empty())
        m_dependencies.insert(name);
}

std::wstring Service::DependencyList() const
{
    std::wstring list;
    for (const std::wstring& name : m_dependencies)
    {
        list += name;
        list += L'\0';
    }
    // Names a and b give a, zero, b, zero, zero: five characters. Without names this zero is the
    // whole list.
    list += L'\0';
    return list;
}

DWORD Service::CurrentState() const
{
    EnterCriticalSection(&m_statusLock);
    const DWORD state = m_status.dwCurrentState;
    LeaveCriticalSection(&m_statusLock);
    return state;
}

bool Service::AddToProcess(Service* service)
{
    ProcessServices& services = ProcessServices::Instance();
    std::lock_guard<std::mutex> guard(services.lock);
    // When the name is taken, the map keeps the earlier object and the rejected one stays with the
    // caller.
    return services.byName.emplace(service->m_name, service).second;
}

void Service::DeleteAllInProcess()
{
    ProcessServices& services = ProcessServices::Instance();
    std::map<std::wstring, Service*> left;
    {
        std::lock_guard<std::mutex> guard(services.lock);
        // The map is emptied under the lock but the objects are deleted after its release, so no
        // destructor runs while it is held.
        left.swap(services.byName);
    }
    for (const auto& entry : left)
        delete entry.second;
}

void WINAPI Service::ServiceMain(DWORD argumentCount, LPWSTR* arguments)
{
    const wchar_t* name = argumentCount > 0 && arguments && arguments[0] ? arguments[0] : L"";
    ProcessServices& services = ProcessServices::Instance();
    Service* service = nullptr;
    {
        std::lock_guard<std::mutex> guard(services.lock);
        const auto found = services.byName.find(name);
        if (found != services.byName.end())
            service = found->second;
    }
    if (!service)
    {
        // Not ours: tell the service control manager that it has stopped.
        if (const SERVICE_STATUS_HANDLE handle = RegisterServiceCtrlHandlerExW(name, &Service::ControlHandler, nullptr))
        {
            SERVICE_STATUS stopped = {kServiceType, SERVICE_STOPPED, 0, 0, 0, 0, 0};
            SetServiceStatus(handle, &stopped);
        }
        return;
    }

    const SERVICE_STATUS_HANDLE handle = RegisterServiceCtrlHandlerExW(name, &Service::ControlHandler, service);
    // The service stays in the map here, where DeleteAllInProcess can still delete it.
    if (!handle)
        return;
    EnterCriticalSection(&service->m_statusLock);
    service->m_statusHandle = handle;
    LeaveCriticalSection(&service->m_statusLock);

    try
    {
        // OnStart receives the words of the process's command line, not the arguments of
        // ServiceMain. They stay valid until Run has returned.
        const CommandLineWords words;
        if (service->OnStart(words.Count(), words.Words()))
        {
            service->ReportState(SERVICE_RUNNING);
            service->Run();
        }
    }
    catch (...)
    {
        // The service ends; its destruction below still reports it stopped.
    }

    {
        std::lock_guard<std::mutex> guard(services.lock);
        services.byName.erase(service->m_name);
    }
    // The lock is free again by now, so the destructor's stopped report does not hold up controls
    // for other services.
    delete service;
}

DWORD WINAPI Service::ControlHandler(DWORD control, DWORD, void*, void* context)
{
    // ServiceMain registers a null context for a name it does not know.
    if (!context)
        return ERROR_CALL_NOT_IMPLEMENTED;
    ProcessServices& services = ProcessServices::Instance();
    std::lock_guard<std::mutex> guard(services.lock);
    if (!services.Contains(context))
        return ERROR_CALL_NOT_IMPLEMENTED;   // already ending
    return static_cast<Service*>(context)->HandleControl(control);
}

DWORD Service::HandleControl(DWORD control)
{
    switch (control)
    {
    case SERVICE_CONTROL_STOP:
        // Pending is reported before OnStop so that the manager sees progress even if the reaction
        // takes long. The stopped state follows from the destructor.
        ReportState(SERVICE_STOP_PENDING);
        OnStop();
        return NO_ERROR;
    case SERVICE_CONTROL_PAUSE:
        // A refusal leaves the state alone and reports it once more; the control itself still
        // counts as handled.
        if (OnPause())
            ReportState(SERVICE_PAUSED);
        else
            Report();
        return NO_ERROR;
    case SERVICE_CONTROL_CONTINUE:
        if (OnContinue())
            ReportState(SERVICE_RUNNING);
        else
            Report();
        return NO_ERROR;
    case SERVICE_CONTROL_SHUTDOWN:
        ReportState(SERVICE_STOP_PENDING);
        OnShutdown();
        return NO_ERROR;
    default:   // interrogate included
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

bool Service::OnStart(DWORD, LPWSTR*)
{
    EnterCriticalSection(&m_statusLock);
    // Copied before the report so that the manager learns the accepted controls with it. The
    // record is private: an override that does not call this base version leaves them at zero, and
    // the manager then sends no stop or pause.
    m_status.dwControlsAccepted = m_controlsAccepted;
    LeaveCriticalSection(&m_statusLock);
    ReportState(SERVICE_START_PENDING);
    return true;
}

void Service::ReportState(DWORD state)
{
    // Changing and reporting under one hold of the lock keeps two threads from reporting their
    // states in the wrong order.
    EnterCriticalSection(&m_statusLock);
    m_status.dwCurrentState = state;
    if (m_statusHandle)
        SetServiceStatus(m_statusHandle, &m_status);
    LeaveCriticalSection(&m_statusLock);
}

void Service::Report()
{
    EnterCriticalSection(&m_statusLock);
    if (m_statusHandle)
        SetServiceStatus(m_statusHandle, &m_status);
    LeaveCriticalSection(&m_statusLock);
}
} // namespace Shared::Primitives
