/*
 * Gives modules the shell's services by name and carries out the shell's own commands. The
 * constructor ties service names and command ids to methods; a typical service checks the caller's
 * record, finds the main window, active layout or registered view, hands the work on and reports a
 * status, with results written back into the record. Services and commands share the active layout
 * in the global settings, whose full-screen flag is changed first and then applied by the window.
 * Taking the handler off the bus comes before its members are released, and the quit check is
 * called directly rather than through a published service.
 */
#include "builtins/BuiltIns.h"

#include "AppSettings.h"
#include "app/Application.h"
#include "builtins/KitAccess.h"
#include "bus/Client.h"
#include "dialogs/DocumentList.h"
#include "dialogs/DocumentSelector.h"
#include "dialogs/SettingsDialog.h"
#include "frames/MainWindow.h"
#include "frames/PluginView.h"
#include "frames/PluginViewRegistry.h"
#include "programfiles/ProgramFiles.h"
#include "splash/SplashWindow.h"
#include "stdlib/Xml/StreamBuffer.h"
#include "strings/StringTable.h"

#include "appframe/ModuleState.h"

#include <shlwapi.h>

#include <atomic>
#include <string>

namespace Harbor_Base
{
namespace
{
// Does not own the object. The release store pairs with the acquire load, so a thread that sees
// the pointer also sees the finished construction, but nothing here keeps the object alive while
// it is in use.
std::atomic<HB_BuiltIns*> g_builtIns{nullptr};

// Every service runs in the shell's own module state.
class ShellState
{
public:
    // Declared as the first local of a service, so it is destroyed last, after the locals that
    // work under it.
    ShellState() noexcept : m_scope(AppFrame::AppModuleState()) {}

private:
    AppFrame::ModuleStateScope m_scope;
};

HB_GUISettings& GuiSettings()
{
    return HB_GlobalAppSettings::Instance().GUIParams;
}

// Null when no layout is active, so callers test it. Members of HB_BuiltIns must write
// Harbor_Base::CurrentLayout(), because the service of the same name hides this function inside
// the class.
HB_AppLayout* CurrentLayout() noexcept
{
    return GuiSettings().ActiveLayout;
}

// The splash windows change their settings' labels in place.
HB_SplashSettings* MutableSplash(const wchar_t* id)
{
    // A failed lookup passes through the cast as null, which OnAbout tests.
    return const_cast<HB_SplashSettings*>(FindSplash(GuiSettings().SplashScreens, id));
}

const wchar_t kAboutStage[] = L"Программное обеспечение ГРОЛ 2.0";
} // namespace

HB_BuiltIns* BuiltIns() noexcept
{
    return g_builtIns.load(std::memory_order_acquire);
}

// Simply replaces the pointer: a previous object is not deleted, so whoever made it must still do
// that.
void SetBuiltIns(HB_BuiltIns* builtIns) noexcept
{
    g_builtIns.store(builtIns, std::memory_order_release);
}

// If a step throws, the destructor does not run; only the base and the members built so far are
// destroyed. That is enough because the members release what they hold by themselves.
HB_BuiltIns::HB_BuiltIns()
{
    // Procedures 1 and 2 are the template's command and update subscriptions.
    PublishService(L"BuiltIn::GetCommandInfo", &HB_BuiltIns::GetCommandInfo);
    PublishService(L"BuiltIn::DocumentCreate", &HB_BuiltIns::DocumentCreate);
    PublishService(L"BuiltIn::DocumentSelect", &HB_BuiltIns::DocumentSelect);
    PublishService(L"BuiltIn::DocumentIsActive", &HB_BuiltIns::DocumentIsActive);
    PublishService(L"BuiltIn::SwitchLayout", &HB_BuiltIns::SwitchLayout);
    PublishService(L"BuiltIn::CurrentLayout", &HB_BuiltIns::CurrentLayout);
    PublishService(L"BuiltIn::ReloadModules", &HB_BuiltIns::ReloadModules);
    PublishService(L"BuiltIn::GetSettingsDirectory", &HB_BuiltIns::GetSettingsDirectory);
    PublishService(L"BuiltIn::QueryPropertyGrid", &HB_BuiltIns::QueryPropertyGrid);
    PublishService(L"BuiltIn::DockingPaneShow", &HB_BuiltIns::DockingPaneShow);
    PublishService(L"BuiltIn::DockingPaneClose", &HB_BuiltIns::DockingPaneClose);
    PublishService(L"BuiltIn::DockingPaneSelect", &HB_BuiltIns::DockingPaneSelect);
    PublishService(L"BuiltIn::DockingPaneIsClosed", &HB_BuiltIns::DockingPaneIsClosed);
    PublishService(L"BuiltIn::IsServiceMode", &HB_BuiltIns::IsServiceMode);
    PublishService(L"BuiltIn::SetStatusBarPaneText", &HB_BuiltIns::SetStatusBarPaneText);
    PublishService(L"BuiltIn::SetFullscreenMode", &HB_BuiltIns::SetFullscreenMode);
    PublishService(L"BuiltIn::SetControlParams", &HB_BuiltIns::SetControlParams);
    PublishService(L"BuiltIn::Print::PageSetup", &HB_BuiltIns::PrintPageSetup);
    PublishService(L"BuiltIn::Print::Preview", &HB_BuiltIns::PrintPreview);
    // Subscribed rather than published: the string query is an event that others may answer too,
    // which is why QueryString looks for an answer already given.
    SubscribeEvent(L"BuiltIn::QueryString", &HB_BuiltIns::QueryString);

    // These three events are kept as members so the main windows can fire them through the
    // accessors; the layout events are fired by name instead.
    ConnectEvent(m_dockingPaneCreate, L"BuiltIn::DockingPaneCreate");
    ConnectEvent(m_update, L"BuiltIn::OnUpdateCmdUI");
    ConnectEvent(m_command, L"BuiltIn::OnCommand");

    // The command methods take no record and answer HB_OK even when there is no window, layout or
    // splash to act on.
    AddCommand(HB_CMD_EXIT, &HB_BuiltIns::OnExit);
    AddCommand(HB_CMD_CLOSE_DOCUMENT, &HB_BuiltIns::OnCloseDocument);
    AddCommand(HB_CMD_CLOSE_ALL_DOCUMENTS, &HB_BuiltIns::OnCloseAllDocuments);
    AddCommand(HB_CMD_SETTINGS, &HB_BuiltIns::OnSettings);
    AddCommand(HB_CMD_PROPERTIES_PANE, &HB_BuiltIns::OnPropertiesPane);
    AddCommand(HB_CMD_FULL_SCREEN, &HB_BuiltIns::OnFullScreen);
    AddCommand(HB_CMD_ABOUT, &HB_BuiltIns::OnAbout);
}

HB_BuiltIns::~HB_BuiltIns()
{
    // No call may reach the members while they go.
    Unregister();
    // Left to themselves, the members would go in reverse order of declaration, the events first
    // and the grid last. Here the grid lets go of its modules before the events are released.
    DetachPropertyGrid();
    m_update.Reset();
    m_command.Reset();
    m_dockingPaneCreate.Reset();
}

void HB_BuiltIns::UnregisterHandler()
{
    // An id of 0 means the handler is not on the bus, so a second call throws HB_REFUSED instead
    // of passing as a success.
    if (HandlerId() == 0)
        throw Harbor::StdLib::Exception(HB_REFUSED);
    const HBSTATUS status = Unregister();
    if (status != HB_OK)
        throw Harbor::StdLib::Exception(static_cast<std::int32_t>(status));
}

// Callable from outside and also run by the destructor, so the grid's Detach can run more than
// once for the same object.
void HB_BuiltIns::DetachPropertyGrid() noexcept
{
    m_propertyGrid.Detach();
}

// --- documents -------------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::GetCommandInfo(Harbor::GetCommandInfo_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    // Asks for the application's window, not the calling thread's as DocumentCreate does.
    HB_MainWindow* main = MainWindowOfApplication();
    CXTPCommandBars* bars = main ? main->GetCommandBars() : nullptr;
    if (!bars)
        return HB_NOTFOUND;
    // HB_NOTFOUND covers an unknown command as well as a missing window or missing command bars;
    // the caller cannot tell them apart.
    return FindCommandInfo(*bars, param->commandId, param->caption, param->image) ? HB_OK : HB_NOTFOUND;
}

HBSTATUS HB_BuiltIns::DocumentCreate(Harbor::DocumentCreate_Param* param)
{
    ShellState state;
    if (!param || !param->document)
        return HB_INVALID;
    // Windows are made on the GUI thread only: elsewhere there is no main window, and the
    // service answers as without one (also in MDI, where nothing is created then).
    HB_MainWindow* main = MainWindowOfCurrentThread();
    if (!main)
        return HB_FAIL;
    return main->CreateDocument(param->document, param->selectCaption);
}

HBSTATUS HB_BuiltIns::DocumentSelect(Harbor::Document_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    // The record's document serves only as a key: the registry decides whether a view exists for
    // it, and the view found is what gets used.
    HB_PluginView* view = PluginViewRegistry::Find(param->document);
    if (!view)
        return HB_NOTFOUND;
    // HB_OK says that the document is known. The selection itself happens only where the current
    // thread has a main window.
    if (HB_MainWindow* main = MainWindowOfCurrentThread())
        main->SelectDocument(*view);
    return HB_OK;
}

HBSTATUS HB_BuiltIns::DocumentIsActive(Harbor::DocumentIsActive_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    // Set before the window is looked up, so the caller reads a definite 0 when this thread has no
    // main window.
    param->isActive = 0;
    if (HB_MainWindow* main = MainWindowOfCurrentThread())
        param->isActive = main->IsDocumentActive(param->document) ? 1 : 0;
    return HB_OK;
}

// --- layouts ---------------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::SwitchLayout(Harbor::SwitchLayout_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    HB_MainWindow* main = MainWindowOfCurrentThread();
    if (!main)
        return HB_FAIL;
    // Subscribers hear this while the old layout is still active. The switch below fills
    // previousLayoutId, so they cannot rely on it yet.
    FireEventByName(L"BuiltIn::OnUnloadLayout", param);
    if (!main->SwitchLayout(param->layoutId, &param->previousLayoutId))
        return HB_FAIL;
    // Each layout carries its own full-screen flag, so the window is brought into line with the
    // new one before subscribers hear that it is loaded.
    main->ApplyFullScreen();
    FireEventByName(L"BuiltIn::OnLoadLayout", param);
    return HB_OK;
}

HBSTATUS HB_BuiltIns::CurrentLayout(Harbor::CurrentLayout_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    const HB_AppLayout* layout = Harbor_Base::CurrentLayout();
    if (!layout)
        return HB_FAIL;
    param->id = layout->id;
    // Hands out the layout string's own buffer: the pointer holds only while that string is
    // neither changed nor destroyed, and the caller must not free it.
    param->name = layout->name.c_str();
    param->version = layout->version;
    return HB_OK;
}

HBSTATUS HB_BuiltIns::SetFullscreenMode(int32_t* mode)
{
    ShellState state;
    if (!mode)
        return HB_INVALID;
    HB_AppLayout* layout = Harbor_Base::CurrentLayout();
    if (!layout)
        return HB_FAIL;
    // Only 1 asks for full screen. With the flag off, a mode of 0 or 2 gives wanted == false and
    // the answer HB_UNCHANGED.
    const bool wanted = *mode == 1;
    if (wanted == layout->fullscreen)
        return HB_UNCHANGED;
    // The flag must change before ApplyFullScreen, which takes no argument and goes by the layout.
    // Without a main window on this thread the flag is still stored.
    layout->fullscreen = wanted;
    if (HB_MainWindow* main = MainWindowOfCurrentThread())
        main->ApplyFullScreen();
    return HB_OK;
}

// --- shell state -----------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::ReloadModules()
{
    return HB_NOTIMPL;
}

HBSTATUS HB_BuiltIns::GetSettingsDirectory(Harbor::SettingsDirectory_Param* param)
{
    ShellState state;
    // A null buffer is accepted with size 0, which lets a caller ask for the needed size first.
    if (!param || (!param->buffer && param->size != 0))
        return HB_INVALID;
    const std::wstring program = Shared::Utils::ProgramFolder();
    if (program.empty())
        return HB_FAIL;
    wchar_t directory[MAX_PATH];
    // Fails when the joined path does not fit in MAX_PATH. If SettingsDir is itself a full path,
    // PathCombineW uses it alone and drops the program folder.
    if (!PathCombineW(directory, program.c_str(), HB_GlobalAppSettings::Instance().SettingsDir.c_str()))
        return HB_FAIL;
    // Counts characters without the terminator. For a path of 20, a size of 21 passes the test, 21
    // characters are copied and size becomes 20; a size of 20 or less copies nothing, sets size to
    // 21 and answers HB_BUFFERSMALL. So size means text length on success but required capacity on
    // a short buffer.
    const auto needed = static_cast<uint32_t>(wcslen(directory));
    if (param->size > needed)
    {
        wmemcpy(param->buffer, directory, needed + 1);
        param->size = needed;
        return HB_OK;
    }
    param->size = needed + 1;
    return HB_BUFFERSMALL;
}

HBSTATUS HB_BuiltIns::QueryPropertyGrid(Harbor::QueryPropertyGrid_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    // Points at a member, so it is valid only as long as this object lives and the caller must not
    // delete it.
    param->grid = &m_propertyGrid;
    return HB_OK;
}

HBSTATUS HB_BuiltIns::IsServiceMode(Harbor::IsServiceMode_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    HB_Application* app = HB_Application::Instance();
    if (!app)
        return HB_FAIL;
    param->isService = app->IsServiceMode() ? 1 : 0;
    return HB_OK;
}

HBSTATUS HB_BuiltIns::SetStatusBarPaneText(Harbor::SetStatusBarPaneText_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    HB_MainWindow* main = MainWindowOfCurrentThread();
    CXTPStatusBar* bar = main ? main->GetStatusBar() : nullptr;
    if (!bar)
        return HB_NOTFOUND;
    // A null text is replaced first, so SetStatusPaneText is not handed a null pointer. An unknown
    // pane gives the same status as a missing bar.
    return SetStatusPaneText(*bar, param->paneId, param->text ? param->text : L"") ? HB_OK : HB_NOTFOUND;
}

HBSTATUS HB_BuiltIns::SetControlParams(Harbor::SetControlParams_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    HB_MainWindow* main = MainWindowOfCurrentThread();
    if (!main)
        return HB_FAIL;
    return main->SetControlParams(*param) ? HB_OK : HB_FAIL;
}

// --- docking panes ---------------------------------------------------------------------------

namespace
{
// Null for two reasons: there is no main window, or docking panes are switched off in the
// settings. The pane services answer HB_NOTIMPL in both cases.
CXTPDockingPaneManager* PaneManager() noexcept
{
    HB_MainWindow* main = MainWindowOfApplication();
    return main && GuiSettings().UseDockingPanes ? main->GetDockingPaneManager() : nullptr;
}

// A docking-pane service: 8 without a record, 1 without a pane manager, else what act answers.
template <class Param, class Act>
HBSTATUS OnPaneManager(Param* param, Act act)
{
    // Still held while act runs, so the lambdas passed in need no scope of their own.
    ShellState state;
    if (!param)
        return HB_INVALID;
    CXTPDockingPaneManager* manager = PaneManager();
    return manager ? act(*manager, *param) : static_cast<HBSTATUS>(HB_NOTIMPL);
}
} // namespace

HBSTATUS HB_BuiltIns::DockingPaneShow(Harbor::DockingPaneID_Param* param)
{
    return OnPaneManager(param, [](CXTPDockingPaneManager& manager, auto& p) { return ShowPane(manager, p.paneId); });
}

HBSTATUS HB_BuiltIns::DockingPaneClose(Harbor::DockingPaneID_Param* param)
{
    return OnPaneManager(param, [](CXTPDockingPaneManager& manager, auto& p) { return ClosePane(manager, p.paneId); });
}

HBSTATUS HB_BuiltIns::DockingPaneSelect(Harbor::DockingPaneID_Param* param)
{
    return OnPaneManager(param, [](CXTPDockingPaneManager& manager, auto& p) { return SelectPane(manager, p.paneId); });
}

HBSTATUS HB_BuiltIns::DockingPaneIsClosed(Harbor::DockingPaneState_Param* param)
{
    return OnPaneManager(param, [](CXTPDockingPaneManager& manager, auto& p) {
        // The return value is only the status; the closed state itself travels through p.isClosed.
        return IsPaneClosed(manager, p.paneId, p.isClosed);
    });
}

// --- printing --------------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::PrintPageSetup()
{
    ShellState state;
    HB_Application* app = HB_Application::Instance();
    if (!app)
        return HB_FAIL;
    // HB_OK means that there was an application to run the setup, not that the user accepted it.
    app->DoPrintSetup();
    return HB_OK;
}

HBSTATUS HB_BuiltIns::PrintPreview(Harbor::Document_Param* param)
{
    ShellState state;
    if (!param)
        return HB_INVALID;
    if (!HB_Application::Instance())
        return HB_FAIL;
    HB_PluginView* view = PluginViewRegistry::Find(param->document);
    if (!view)
        return HB_NOTFOUND;
    view->PrintPreview();
    return HB_OK;
}

// --- strings ---------------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::QueryString(Harbor::QueryString_Param* param)
{
    if (!param || !param->id)
        return HB_INVALID;
    // A text already present came from an earlier subscriber or the caller; overwriting the
    // pointer would lose that buffer. Callers must therefore start with a null text.
    if (param->text)
        return HB_REFUSED;
    const std::shared_ptr<std::wstring> text = HB_StringTable::Instance().GetString(param->id);
    // The new buffer passes to the caller, as no pointer to it is kept here. An unknown id leaves
    // text null and still returns HB_OK, so callers must test text rather than the status.
    if (text)
        param->text = new Harbor::StdLib::Xml::StreamBuffer(*text);
    return HB_OK;
}

// --- commands --------------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::OnExit()
{
    // Posted, not sent: the command handler returns before the window starts to close, so nothing
    // is torn down underneath it.
    if (HB_Application* app = HB_Application::Instance())
        if (HWND main = app->MainWindow())
            PostMessageW(main, WM_CLOSE, 0, 0);
    return HB_OK;
}

HBSTATUS HB_BuiltIns::OnCloseDocument()
{
    if (HB_MainWindow* main = MainWindowOfCurrentThread())
        main->CloseActiveDocument();
    return HB_OK;
}

HBSTATUS HB_BuiltIns::OnCloseAllDocuments()
{
    if (HB_MainWindow* main = MainWindowOfCurrentThread())
        main->CloseAllDocuments();
    return HB_OK;
}

HBSTATUS HB_BuiltIns::OnSettings()
{
    ShowSettingsDialog();
    return HB_OK;
}

HBSTATUS HB_BuiltIns::OnFullScreen()
{
    HB_AppLayout* layout = Harbor_Base::CurrentLayout();
    if (!layout)
        return HB_OK;
    // Flips the same flag that SetFullscreenMode sets, so the service and the command stay in
    // step.
    layout->fullscreen = !layout->fullscreen;
    if (HB_MainWindow* main = MainWindowOfApplication())
        main->ApplyFullScreen();
    return HB_OK;
}

HBSTATUS HB_BuiltIns::OnAbout()
{
    HB_SplashSettings* about = MutableSplash(L"App.About");
    HB_MainWindow* main = MainWindowOfCurrentThread();
    if (!about)
        return HB_OK;
    // An owned splash deletes itself once its window is destroyed; one that could not be shown
    // has given its owner back and is deleted here.
    auto* splash = new HB_SplashWindow(*about);
    if (!splash->Create(main ? main->MainWindowHandle() : nullptr))
    {
        delete splash;
        return HB_OK;
    }
    // Reached only with a created window. The pointer must not be kept after this, since the
    // splash deletes itself.
    splash->SetStage(kAboutStage);
    return HB_OK;
}

HBSTATUS HB_BuiltIns::OnPropertiesPane()
{
    // The result of ShowPane is dropped, so a pane that cannot be shown does not make the command
    // fail.
    if (CXTPDockingPaneManager* manager = PaneManager())
        ShowPane(*manager, HB_PROPERTY_GRID_PANE_ID);
    return HB_OK;
}

// --- quit check ------------------------------------------------------------------------------

HBSTATUS HB_BuiltIns::CanQuitNow()
{
    ShellState state;
    // Starts as permission, so the shell may go on when nobody answers; a subscriber objects by
    // writing 0, and that ends the check before any dialog appears.
    int32_t mayQuit = 1;
    FireCanQuitNow(&mayQuit);
    if (!mayQuit)
        return HB_FAIL;

    // Lives on the stack and is filled while the event is fired, so subscribers must not keep a
    // pointer to it.
    DocumentList changed;
    FireGetChangedDocumentList(static_cast<IHBDocumentList*>(&changed));
    if (!changed.Empty())
    {
        // Only Yes and No let the shell quit; Cancel, and a dialog that could not be shown, keep it.
        const int answer = DocumentSelector(changed).DoModal();
        // Returns either way, so a user who has just answered for changed documents is not asked
        // the closing question as well.
        return answer == DocumentSelector::kYes || answer == DocumentSelector::kNo ? HB_OK : HB_FAIL;
    }

    // With no changed documents and the question switched off, the shell quits without asking.
    if (!GuiSettings().AskForClose)
        return HB_OK;
    HB_MainWindow* main = MainWindowOfCurrentThread();
    const std::wstring question = HB_StringTable::Instance().GetStringOr(L"System.Application.SureToClose");
    const int answer = MessageBoxW(main ? main->MainWindowHandle() : nullptr, question.c_str(),
                                   GuiSettings().MainWindowCaption.c_str(), MB_YESNO | MB_ICONQUESTION);
    // Only an explicit Yes quits: No keeps the shell open, and so does the 0 that MessageBoxW
    // returns when it cannot show the box.
    return answer == IDYES ? HB_OK : HB_FAIL;
}
} // namespace Harbor_Base
