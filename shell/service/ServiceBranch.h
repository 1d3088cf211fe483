#pragma once
// Start-up in service mode: the host with the service's command line, the shell's service with
// the account from --user and --password, then the verbs or the dispatcher.
#include "service/MainFrameService.h"

#include <string>

namespace Shared::Utils
{
class ArgumentList;
}
struct HB_ServiceSettings;

namespace Harbor_Base
{
// One argument as the command-line splitter reads it back whole: unchanged when it holds nothing
// the splitter treats specially (blanks, quotes, backslashes) and is not empty, else in double
// quotes, a double quote inside as '"'.
std::wstring QuoteArgument(const std::wstring& value);

// "--service", and " -l " with the layout value when a layout was given.
std::wstring ServiceCommandLine(const Shared::Utils::ArgumentList& options);

struct ServiceAccountOptions
{
    bool given = false;   // --user was given; otherwise the service keeps the local system account
    Shared::Primitives::Service::AccountKind kind = Shared::Primitives::Service::LocalSystem;
    std::wstring user;
    std::wstring password;
};
// The named-user account of --user (LocalService and NetworkService, in any case, name the
// built-in accounts) with the password of --password.
ServiceAccountOptions ServiceAccountFromOptions(const Shared::Utils::ArgumentList& options);

// Creates the host and the service, sets the account, adds the service and lets the host run:
// returns when the verbs are done or the service has stopped.
void RunServiceBranch(const Shared::Utils::ArgumentList& options, const HB_ServiceSettings& settings,
                      ServiceFrameEnvironment environment);

// The shell's own environment: the process's module manager and worker thread. Creating and
// unregistering the built-in procedures are left empty here for the application to fill.
ServiceFrameEnvironment ShellServiceEnvironment();
} // namespace Harbor_Base
