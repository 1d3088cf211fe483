#pragma once
// The shell's two readings of its command line: the global option list, parsed once during static
// initialisation (before the application object) and only read afterwards, and the service verbs,
// parsed on demand by the service host.
#include "cmdline/ArgumentList.h"

namespace Shared::Utils
{
// s/--service, --user, --password, h/--help, l/--layout, p (pretty copy), --no-splash.
extern const wchar_t kGlobalOptionSyntax[];
// -i/--install, -u/--uninstall, --start, --stop, --silent, --force, --wait, --timeout <value>.
extern const wchar_t kServiceVerbSyntax[];

namespace Option
{
constexpr wchar_t Service = L's';
constexpr wchar_t User[] = L"user";
constexpr wchar_t Password[] = L"password";
constexpr wchar_t Help = L'h';
constexpr wchar_t Layout = L'l';
constexpr wchar_t PrettyCopy = L'p';
constexpr wchar_t NoSplash[] = L"no-splash";
} // namespace Option

namespace ServiceVerb
{
constexpr wchar_t Install[] = L"install";
constexpr wchar_t Uninstall[] = L"uninstall";
constexpr wchar_t Start[] = L"start";
constexpr wchar_t Stop[] = L"stop";
constexpr wchar_t Silent[] = L"silent";
constexpr wchar_t Force[] = L"force";
constexpr wchar_t Wait[] = L"wait";
constexpr wchar_t Timeout[] = L"timeout";
} // namespace ServiceVerb

// The process-wide list of the process's command line, stop-at-positional set. Constructed during
// static initialisation at the latest, on first use at the earliest, so that static objects of
// other units (the application object) may read it from their constructors.
const ArgumentList& GlobalOptions();

// The process's command line parsed again with the service verbs, stop-at-positional cleared.
ArgumentList ParseServiceVerbs(const wchar_t* commandLine);
} // namespace Shared::Utils
