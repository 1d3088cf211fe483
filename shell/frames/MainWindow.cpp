/*
 * Finds the main window through the framework and hands it out only when it already has a window
 * handle and its kind matches the settings' mdiMode; otherwise the callers get null or false.
 */
#include "frames/MainWindow.h"

#include "AppSettings.h"

#include "appframe/WinApp.h"
#include "appframe/Wnd.h"

namespace Harbor_Base
{
namespace
{
// Only a main window of the kind the settings name counts.
HB_MainWindow* OfExpectedKind(AppFrame::Wnd* window) noexcept
{
    // A null window passes through the cast as null, so the callers need no check of their own.
    auto* main = dynamic_cast<HB_MainWindow*>(window);
    if (!main || !main->MainWindowHandle())
        return nullptr;
    return main->IsMDI() == HB_GlobalAppSettings::Instance().GUIParams.mdiMode ? main : nullptr;
}
} // namespace

HB_MainWindow* MainWindowOfApplication() noexcept
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    return app ? OfExpectedKind(app->GetMainWnd()) : nullptr;
}

HB_MainWindow* MainWindowOfCurrentThread() noexcept
{
    return OfExpectedKind(AppFrame::ThreadMainWnd());
}

bool IsExpectedMainWindow(HWND window) noexcept
{
    HB_MainWindow* main = OfExpectedKind(AppFrame::Wnd::FromHandlePermanent(window));
    return main && main->MainWindowHandle() == window;
}
} // namespace Harbor_Base
