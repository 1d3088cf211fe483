// The program's entry. Static construction parses the command line first, then makes the
// application object, whose constructor installs the crash handler; wWinMain runs it.
#include "app/Application.h"
#include "cmdline/ShellOptions.h"

#include "appframe/WinApp.h"

namespace
{
// The option list exists before the application object: the object's start-up reads it.
const Shared::Utils::ArgumentList& g_options = Shared::Utils::GlobalOptions();
Harbor_Base::HB_Application g_application;
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    (void)g_options;
    return AppFrame::RunApplication(g_application, instance);
}
