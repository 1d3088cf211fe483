/*
 * Turns the shell's parsed options into a service run: the arguments to register, the account and
 * the service object. RunServiceBranch ties them together, setting the account before the host can
 * install the service and calling host.Run last, since that blocks and then deletes the registered
 * services. Quoting matters because the layout value goes into a command line that is split again
 * later.
 */
#include "service/ServiceBranch.h"

#include "service/ServiceHost.h"

#include "cmdline/ShellOptions.h"

#include <memory>

namespace Harbor_Base
{
namespace
{
bool IsSimpleArgument(const std::wstring& value)
{
    return !value.empty() && value.find_first_of(L" \t\n\v\f\r\"'\\") == std::wstring::npos;
}

bool EqualsIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}
} // namespace

std::wstring QuoteArgument(const std::wstring& value)
{
    if (IsSimpleArgument(value))
        return value;
    // Inside double quotes the splitter takes every character as it is but the closing quote;
    // a double quote itself goes in single quotes between two quoted runs.
    std::wstring quoted = L"\"";
    // a"b becomes "a"'"'"b": the run is closed, the quote put in single quotes, and a new run
    // opened.
    for (wchar_t c : value)
        quoted += c == L'"' ? std::wstring(L"\"'\"'\"") : std::wstring(1, c);
    quoted += L'"';
    return quoted;
}

std::wstring ServiceCommandLine(const Shared::Utils::ArgumentList& options)
{
    std::wstring commandLine = L"--service";
    if (options.HasLetter(Shared::Utils::Option::Layout))
        commandLine += L" -l " + QuoteArgument(options.GetValue(Shared::Utils::Option::Layout));
    return commandLine;
}

ServiceAccountOptions ServiceAccountFromOptions(const Shared::Utils::ArgumentList& options)
{
    using Shared::Primitives::Service;
    namespace Option = Shared::Utils::Option;
    ServiceAccountOptions account;
    // Without --user a password is not looked at and the defaults stay.
    if (!options.HasName(Option::User))
        return account;
    account.given = true;
    account.kind = Service::NamedUser;
    account.user = options.GetValue(Option::User);
    account.password = options.GetValue(Option::Password);
    if (EqualsIgnoringCase(account.user, L"LocalService"))
        account.kind = Service::LocalService;
    else if (EqualsIgnoringCase(account.user, L"NetworkService"))
        account.kind = Service::NetworkService;
    return account;
}

void RunServiceBranch(const Shared::Utils::ArgumentList& options, const HB_ServiceSettings& settings,
                      ServiceFrameEnvironment environment)
{
    ServiceHost host(ServiceCommandLine(options).c_str());
    auto service = std::make_unique<HB_MainFrame_Service>(settings, std::move(environment));
    const ServiceAccountOptions account = ServiceAccountFromOptions(options);
    if (account.given)
        service->SetAccount(account.kind, account.user.c_str(), account.password.c_str());
    // The release has to come before host.Run, which deletes the services in the process's map; a
    // service that was refused stays with the unique_ptr and goes when this function returns.
    if (host.AddService(service.get()))
        service.release();   // the process's map owns it now
    host.Run();
}
} // namespace Harbor_Base
