#include "cmdline/ShellOptions.h"

#include <windows.h>

namespace Shared::Utils
{
const wchar_t kGlobalOptionSyntax[] = L"s-service.-user:-password:h-help.l-layout:p.-no-splash.";
const wchar_t kServiceVerbSyntax[] = L"i-install.u-uninstall.-start.-stop.-silent.-force.-wait.-timeout:";

const ArgumentList& GlobalOptions()
{
    static const ArgumentList options(GetCommandLineW(), kGlobalOptionSyntax, true);
    return options;
}

ArgumentList ParseServiceVerbs(const wchar_t* commandLine)
{
    return ArgumentList(commandLine, kServiceVerbSyntax, false);
}

namespace
{
// Builds the list during static initialisation even when no static object asks for it first.
[[maybe_unused]] const ArgumentList& g_builtEarly = GlobalOptions();
} // namespace
} // namespace Shared::Utils
