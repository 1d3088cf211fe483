#pragma once
// The shell's own procedures: the "BuiltIn::" services through which modules drive the main
// window, the shell's answer to "BuiltIn::QueryString", the shell's commands, the events the main
// windows fire for every command and update, and the quit check.
#include "bus/Handler.h"
#include "bus/ObjectPtr.h"
#include "propertygrid/PropertyGrid.h"

#include <harbor/HBBuiltIns.h>

namespace Harbor_Base
{
class HB_BuiltIns final : public Harbor::StdLib::HandlerCmd<HB_BuiltIns>
{
public:
    // Registers the procedures, publishes the services and gets the kept events; throws the
    // status of the first failure.
    HB_BuiltIns();
    ~HB_BuiltIns();

    // Kept events for the main windows to fire; null only after a failed construction.
    IHBEvent* DockingPaneCreateEvent() const noexcept { return m_dockingPaneCreate.Get(); }
    IHBEvent* CommandEvent() const noexcept { return m_command.Get(); }
    IHBEvent* UpdateEvent() const noexcept { return m_update.Get(); }

    // 0 to quit, 0xFFFF to stay: "BuiltIn::CanQuitNow", then the changed documents or the
    // closing question.
    HBSTATUS CanQuitNow();

    // Takes the handler off the bus before the modules go: their services answer 10 and their
    // subscriptions are dropped. Throws 6 when it is off already, or the framework's failure.
    void UnregisterHandler();

    // The built-ins' property grid: marked detached and its module list released.
    void DetachPropertyGrid() noexcept;
    HB_PropertyGrid& PropertyGrid() noexcept { return m_propertyGrid; }

private:
    friend class Harbor::StdLib::HandlerCmd<HB_BuiltIns>;
    friend class Harbor::StdLib::HandlerEx<HB_BuiltIns>;

    HBSTATUS GetCommandInfo(Harbor::GetCommandInfo_Param* param);
    HBSTATUS DocumentCreate(Harbor::DocumentCreate_Param* param);
    HBSTATUS DocumentSelect(Harbor::Document_Param* param);
    HBSTATUS DocumentIsActive(Harbor::DocumentIsActive_Param* param);
    HBSTATUS SwitchLayout(Harbor::SwitchLayout_Param* param);
    HBSTATUS CurrentLayout(Harbor::CurrentLayout_Param* param);
    HBSTATUS ReloadModules();
    HBSTATUS GetSettingsDirectory(Harbor::SettingsDirectory_Param* param);
    HBSTATUS QueryPropertyGrid(Harbor::QueryPropertyGrid_Param* param);
    HBSTATUS DockingPaneShow(Harbor::DockingPaneID_Param* param);
    HBSTATUS DockingPaneClose(Harbor::DockingPaneID_Param* param);
    HBSTATUS DockingPaneSelect(Harbor::DockingPaneID_Param* param);
    HBSTATUS DockingPaneIsClosed(Harbor::DockingPaneState_Param* param);
    HBSTATUS IsServiceMode(Harbor::IsServiceMode_Param* param);
    HBSTATUS SetStatusBarPaneText(Harbor::SetStatusBarPaneText_Param* param);
    HBSTATUS SetFullscreenMode(int32_t* mode);
    HBSTATUS SetControlParams(Harbor::SetControlParams_Param* param);
    HBSTATUS PrintPageSetup();
    HBSTATUS PrintPreview(Harbor::Document_Param* param);
    HBSTATUS QueryString(Harbor::QueryString_Param* param);

    HBSTATUS OnExit();
    HBSTATUS OnCloseDocument();
    HBSTATUS OnCloseAllDocuments();
    HBSTATUS OnSettings();
    HBSTATUS OnFullScreen();
    HBSTATUS OnAbout();
    HBSTATUS OnPropertiesPane();

    HB_PropertyGrid m_propertyGrid;
    ObjectPtr<IHBEvent> m_dockingPaneCreate;
    ObjectPtr<IHBEvent> m_update;
    ObjectPtr<IHBEvent> m_command;
};

// The process's built-ins: made by start-up (or the service's run), deleted by the application's
// exit. Null outside that time.
HB_BuiltIns* BuiltIns() noexcept;
void SetBuiltIns(HB_BuiltIns* builtIns) noexcept;
} // namespace Harbor_Base
