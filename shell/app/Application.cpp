/*
 * Takes the process from start to exit. InitInstance settles the mode in a fixed order: help,
 * worker, settings, names, and then either the service branch or RunWindowed. The settings object
 * is shared by the later steps, so they depend on LoadApplicationSettings having filled it and the
 * string table first. ExitInstance takes things down users first: the worker, the built-ins'
 * handler, pane views and modules go before the built-ins object and the instance mutex. While the
 * shell runs, OnCmdMsg answers a few command ids from the main window's state and the active
 * layout, and passes the rest to the base class.
 */
#include "app/Application.h"

#include "AppSettings.h"
#include "SettingsFiles.h"
#include "app/InstanceMutex.h"
#include "programfiles/ProgramFiles.h"
#include "app/ShowCommand.h"
#include "builtins/BuiltIns.h"
#include "layouts/LayoutSelection.h"
#include "bus/Client.h"
#include "bus/Framework.h"
#include "bus/WorkerThread.h"
#include "cmdline/ShellOptions.h"
#include "crash/CrashHandler.h"
#include "dialogs/LongOperationWindow.h"
#include "frames/MainFrameMDI.h"
#include "frames/MainFrameSDI.h"
#include "frames/MainWindow.h"
#include "modules/ModuleManager.h"
#include "service/ServiceBranch.h"
#include "splash/SplashWindow.h"
#include "stdlib/Exception.h"
#include "stdlib/MetaClass_Struct.h"
#include "strings/StringTable.h"

#include "appframe/CmdUI.h"

#include <commctrl.h>

namespace Harbor_Base
{
namespace
{
// The constructor's release store pairs with the acquire load in Instance, so a thread that sees
// the pointer also sees what the constructor wrote before it.
std::atomic<HB_Application*> g_application{nullptr};

using Shared::Utils::GlobalOptions;
namespace Option = Shared::Utils::Option;
namespace Files = Shared::Utils;

// Loading and saving are both given this description, so the pretty copy is written by the same
// structure that the layout was read with.
const Harbor::StdLib::MetaClass& SettingsRoot()
{
    return Harbor::StdLib::MetaClass_Struct<HB_GlobalAppSettings>::Instance();
}

HB_GlobalAppSettings& Settings()
{
    return HB_GlobalAppSettings::Instance();
}

std::shared_ptr<std::wstring> StringOf(const wchar_t* name)
{
    return HB_StringTable::Instance().GetString(name);
}

// Ends the splash: it waits for its least display time, then its window and the object go.
void EndSplash(std::unique_ptr<HB_SplashWindow>& splash)
{
    // Having no splash is a normal case: the option turned it off, or the settings have no
    // "App.Load" entry.
    if (!splash)
        return;
    splash->DestroyWindow();
    splash.reset();
}
} // namespace

// The pointer is published last, so Instance still answers null to anything that asks during the
// steps before it.
HB_Application::HB_Application() : m_crashHandler(std::make_unique<HB_CrashHandler>())
{
    InstallCrashHandlers();
    HB_Framework::SetMainWindowKindCheck(&IsExpectedMainWindow);
    InstallLongOperationWindows();
    g_application.store(this, std::memory_order_release);
}

HB_Application::~HB_Application()
{
    // The exchange clears the pointer only if it still names this object. On a mismatch it writes
    // the found value into its first argument, hence the local copy of this.
    HB_Application* self = this;
    g_application.compare_exchange_strong(self, nullptr);
}

HB_Application* HB_Application::Instance() noexcept
{
    return g_application.load(std::memory_order_acquire);
}

// Ownership comes with the pointer: ExitInstance destroys the window and deletes the object, so
// the caller must not.
void HB_Application::SetClosingSplash(HB_SplashWindow* splash) noexcept
{
    m_closingSplash = splash;
}

BOOL HB_Application::InitInstance()
{
    const Shared::Utils::ArgumentList& options = GlobalOptions();

    // 1. Help only.
    if (options.HasLetter(Option::Help))
    {
        MessageBoxW(nullptr, Files::ResourceString(Files::kHelpTextId).c_str(),
                    Files::ResourceString(Files::kHelpCaptionId).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }

    // 2. The worker serves both modes; whether it started is not looked at.
    WorkerThread::Instance().Start();

    // 3. Settings.
    try
    {
        LoadApplicationSettings();
    }
    catch (const Harbor::StdLib::Exception&)
    {
        return FALSE;
    }

    // 4. Names: the profile lives under vendor and product when both are known.
    HB_StringTable::Instance().SetProductVersionString(HB_CrashHandler::productVersion);
    // These lookups need the string sets that step 3 copied into the table. If either name is
    // missing, neither is set.
    const auto vendor = StringOf(L"System.Vendor.Name");
    const auto product = StringOf(L"System.Product.Name");
    if (vendor && product)
    {
        SetAppName(product->c_str());
        SetRegistryKey(vendor->c_str());
    }

    // 5. Service mode.
    m_serviceMode.store(options.HasLetter(Option::Service), std::memory_order_release);
    if (IsServiceMode())
    {
        ServiceFrameEnvironment environment = ShellServiceEnvironment();
        environment.createBuiltIns = [] { SetBuiltIns(new HB_BuiltIns()); };
        // UnregisterBuiltIns throws when there is no built-ins object; asking first turns that
        // case into a no-op for the service branch.
        environment.unregisterBuiltIns = [this] {
            if (BuiltIns())
                UnregisterBuiltIns();
        };
        RunServiceBranch(options, Settings().ServiceParams, std::move(environment));
        return TRUE;
    }
    return RunWindowed();
}

// Returns FALSE for a second instance and when the frame cannot be made or its window cannot be
// created. Once the splash is up, each way out ends it through EndSplash.
BOOL HB_Application::RunWindowed()
{
    const Shared::Utils::ArgumentList& options = GlobalOptions();
    HB_GUISettings& gui = Settings().GUIParams;

    // 6. One windowed instance unless the settings allow several: a second one ends silently.
    if (!gui.AllowMultipleInstances)
    {
        // The mutex is named after the configuration, so shells with different configurations do
        // not exclude one another. A mutex that cannot be created ends the start just as an
        // existing one does.
        m_instanceMutex = InstanceMutex::Create(gui.configuration);
        if (!m_instanceMutex || m_instanceMutex->AlreadyExisted())
            return FALSE;
    }

    // 7. Built-ins (a failure here is fatal), common controls, the framework's own start.
    SetBuiltIns(new HB_BuiltIns());
    INITCOMMONCONTROLSEX controls{sizeof(controls), 0xFF};
    InitCommonControlsEx(&controls);
    WinApp::InitInstance();

    // 8. Start splash; its sink follows the module phases.
    std::unique_ptr<HB_SplashWindow> splash;
    if (!options.HasName(Option::NoSplash))
    {
        if (auto* load = const_cast<HB_SplashSettings*>(FindSplash(gui.SplashScreens, L"App.Load")))
        {
            splash = std::make_unique<HB_SplashWindow>(*load);
            splash->Create(nullptr);
        }
    }
    // A plain alias of the splash, null without one. It dangles once EndSplash has run, so its
    // last use has to stay before that, at StartModules.
    IHBNotificationSink* sink = splash.get();

    // 9. Modules.
    ModuleManager& modules = ModuleManager::Instance();
    // Modules are loaded before the frame object exists and started only after its window does, so
    // nothing in the load phase may count on a main window.
    modules.LoadModules(sink);

    // 10. The main window object, by the settings' mode.
    AppFrame::FrameWnd* frame = nullptr;
    try
    {
        if (gui.mdiMode)
            frame = new HB_MainFrame_MDI();
        else
            frame = new HB_MainFrame_SDI();
    }
    catch (const Harbor::StdLib::Exception&)
    {
        EndSplash(splash);
        return FALSE;
    }
    // The frame is registered before its window is created; that is why a failed Create must set
    // the pointer back to null, or it would name a deleted frame.
    SetMainWnd(frame);
    if (splash)
        if (const auto text = StringOf(L"System.Application.CreatingEnvironment"))
            splash->SetStage(text->c_str());
    // A caption in the string table replaces the one from the settings; without such an entry the
    // settings' text stays.
    if (const auto caption = StringOf(L"System.GUI.MainWindowCaption"))
        gui.MainWindowCaption = *caption;

    // 11. The window; its creation builds status bar, bars, panes and the default layout.
    if (!frame->Create(nullptr, nullptr, WS_OVERLAPPEDWINDOW, AppFrame::FrameWnd::rectDefault))
    {
        // The framework has deleted the frame (its PostNcDestroy ran).
        SetMainWnd(nullptr);
        EndSplash(splash);
        return FALSE;
    }

    // 12. Start and show.
    modules.StartModules(sink);
    Harbor::ApplicationThemeChanged_Param themes{static_cast<uint32_t>(gui.ThemeOptions.CommandBars.theme),
                                                 static_cast<uint32_t>(gui.ThemeOptions.DockingPanes.theme)};
    // Fired after StartModules, so a module that subscribes during its start hears of the initial
    // themes too.
    FireApplicationThemeChanged(&themes);
    const HWND window = frame->GetSafeHwnd();
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(gui.MainFrameClass.Icon.largeIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(gui.MainFrameClass.Icon.smallIcon));
    // For example, WS_VISIBLE with WS_MAXIMIZE gives SW_SHOWMAXIMIZED, while a style without
    // WS_VISIBLE gives SW_HIDE: the window then stays hidden and the start still succeeds.
    const int show = ShowCommandFromStyle(gui.Style);
    if (splash)
    {
        // The main window asks for the foreground while the splash still stands; destroying the
        // splash first could hand activation to another program. EndSplash may wait, so the window
        // is shown only after the splash's least display time.
        SetForegroundWindow(window);
        EndSplash(splash);
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    return TRUE;
}

int HB_Application::ExitInstance()
{
    // Service mode skips this block and shares only the clean-up below it.
    if (!IsServiceMode())
    {
        WorkerThread& worker = WorkerThread::Instance();
        worker.Stop();
        // The worker is waited for before the handler and the modules go, so none of its work runs
        // on into their removal.
        worker.Wait();
        if (BuiltIns())
        {
            // An ordinary exit: a handler that is already gone is no fatal error.
            try
            {
                UnregisterBuiltIns();
            }
            catch (const Harbor::StdLib::Exception&)
            {
            }
            BuiltIns()->DetachPropertyGrid();
        }
        // Views that panes still hold go before the code behind them does.
        ReleasePaneViews();
        // The closing splash is handed to the unloading modules, so it can be destroyed only after
        // this call.
        ModuleManager::Instance().UnloadModules(m_closingSplash);
    }
    if (m_closingSplash)
    {
        m_closingSplash->DestroyWindow();
        delete m_closingSplash;
        m_closingSplash = nullptr;
    }
    if (HB_BuiltIns* builtIns = BuiltIns())
    {
        // The global pointer is cleared before the delete, so BuiltIns() no longer hands out the
        // object while its destructor runs.
        SetBuiltIns(nullptr);
        delete builtIns;
    }
    // Given up after the modules and built-ins are gone, so a successor cannot pass the instance
    // check while they are still being taken down.
    m_instanceMutex.reset();
    return WinApp::ExitInstance();
}

// A layout that is not named, or names no existing file, falls back to the embedded settings. A
// file that exists but fails to load does not: its status is thrown.
void HB_Application::LoadApplicationSettings()
{
    const Shared::Utils::ArgumentList& options = GlobalOptions();
    HB_GlobalAppSettings& settings = Settings();
    HBSTATUS status = HB_OK;
    const std::wstring layout = options.HasLetter(Option::Layout) ? Files::LayoutFilePath(options.GetValue(Option::Layout)) : L"";
    if (!layout.empty() && Files::IsExistingFile(layout))
    {
        status = LoadSettingsFromFile(layout, &settings, SettingsRoot());
        // The copy goes beside the source, so main.xml gives main.xml.pretty. Failing to write it
        // counts as a failed load and ends the start.
        if (status == HB_OK && options.HasLetter(Option::PrettyCopy))
            status = SaveSettingsToFile(layout + L".pretty", &settings, SettingsRoot());
    }
    else
    {
        status = LoadSettingsFromResource(GetModuleHandleW(nullptr), &settings, SettingsRoot());
    }
    if (status != HB_OK)
        throw Harbor::StdLib::Exception(static_cast<std::int32_t>(status));

    SetProfileName(settings.GUIParams.configuration.c_str());
    settings.GUIParams.PrepareWindowClasses();
    CopyStringSets();
}

void HB_Application::CopyStringSets()
{
    HB_StringTable::Instance().CopyStringSets(Settings().Strings);
}

HBSTATUS HB_Application::FireApplicationThemeChanged(Harbor::ApplicationThemeChanged_Param* param)
{
    ObjectPtr<IHBEvent> event;
    // An HB_OK that brings no event object is treated like a failed lookup.
    if (Framework().GetEvent(L"BuiltIn::ApplicationThemeChanged", event.Receive()) != HB_OK || !event)
        return HB_NOTIMPL;
    return event->Fire(param, 0);
}

// Removes the handler only; the object and the global pointer stay until ExitInstance clears them.
void HB_Application::UnregisterBuiltIns()
{
    HB_BuiltIns* builtIns = BuiltIns();
    if (!builtIns)
        throw Harbor::StdLib::Exception(HB_REFUSED);
    builtIns->UnregisterHandler();
}

// --- commands and updates ----------------------------------------------------------------------

BOOL HB_Application::OnCmdMsg(UINT id, int code, void* extra)
{
    // Of the ids handled here only this one is carried out; the other three just have their state
    // updated, and their commands go on to the base class.
    if (code == AppFrame::kCommand && id == HB_CMD_SAVE_CONFIGURATION)
    {
        OnSaveConfiguration();
        return TRUE;
    }
    if (code == AppFrame::kUpdateCommandUI && extra)
    {
        auto& cmdUI = *static_cast<AppFrame::CmdUI*>(extra);
        switch (id)
        {
        case HB_CMD_SAVE_CONFIGURATION:
            OnUpdateSaveConfiguration(cmdUI);
            return TRUE;
        case HB_CMD_CLOSE_ALL_DOCUMENTS:
            OnUpdateCloseAllDocuments(cmdUI);
            return TRUE;
        case HB_CMD_CLOSE_DOCUMENT:
            OnUpdateCloseDocument(cmdUI);
            return TRUE;
        case HB_CMD_FULL_SCREEN:
            OnUpdateFullScreen(cmdUI);
            return TRUE;
        default:
            break;
        }
    }
    return WinApp::OnCmdMsg(id, code, extra);
}

void HB_Application::OnSaveConfiguration()
{
    ModuleManager::Instance().SaveModuleConfiguration();
}

void HB_Application::OnUpdateSaveConfiguration(AppFrame::CmdUI& cmdUI)
{
    cmdUI.Enable(TRUE);
}

void HB_Application::OnUpdateCloseAllDocuments(AppFrame::CmdUI& cmdUI)
{
    HB_MainWindow* main = MainWindowOfApplication();
    cmdUI.Enable(main && main->AnyDocumentClosable());
}

void HB_Application::OnUpdateCloseDocument(AppFrame::CmdUI& cmdUI)
{
    HB_MainWindow* main = MainWindowOfApplication();
    IHBView* document = main ? main->ActiveDocument() : nullptr;
    // Any answer other than HB_OK disables the command, as does having no active document.
    cmdUI.Enable(document && document->CanClose() == HB_OK);
}

void HB_Application::OnUpdateFullScreen(AppFrame::CmdUI& cmdUI)
{
    // Without a main window the item is left as it is, unlike the close commands, which are then
    // disabled.
    if (!MainWindowOfApplication())
        return;
    const HB_AppLayout* layout = Settings().GUIParams.ActiveLayout;
    cmdUI.SetCheck(layout && layout->fullscreen ? 1 : 0);
}
} // namespace Harbor_Base
