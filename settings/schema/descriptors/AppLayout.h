#pragma once
// One complete arrangement of the main window: its command bars, docking panes and resources.
#include "descriptors/SchemaBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct HB_CommandBar_Descriptor;
struct HB_DockingPane_Descriptor;
struct HB_Resource_Descriptor;
struct HB_StirngResource_Descriptor;
class CXTPCommandBars;
class CXTPDockingPaneManager;

struct HB_AppLayout
{
    std::uint32_t id = 0; // several layouts may share one id
    std::int32_t version = 0;
    std::wstring name;
    bool isDefault = false; // the first layout with this flag is activated at start
    bool fullscreen = false;
    std::vector<HB_CommandBar_Descriptor*> CommandBars;
    std::vector<HB_DockingPane_Descriptor*> DockingPanes;
    std::vector<HB_Resource_Descriptor*> Resources;

    // Run-time indexes into the lists above; filled while the layout is active, never owning.
    std::multimap<std::uint32_t, HB_DockingPane_Descriptor*> PanesById;
    std::map<std::uint32_t, HB_StirngResource_Descriptor*> StringsById;
    // Run-time: the last activation stopped early. Its half-built state is not saved over the
    // stored one.
    bool activationFailed = false;

    HB_AppLayout() = default;
    HB_AppLayout(const HB_AppLayout&) = delete;
    HB_AppLayout& operator=(const HB_AppLayout&) = delete;
    ~HB_AppLayout();

    // Building the layout in the main window's kit objects (the shell's, shell/layouts): 1 or 0.
    // The pane manager may be null (no docking panes).
    int Activate(CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes, bool useFiles);
    void Deactivate(CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes);
    // Loads (load non-zero) or saves the state kept in the application profile; 1 or 0.
    int PersistState(CXTPCommandBars* commandBars, CXTPDockingPaneManager* panes, int load);

    struct DefaultLayout : Harbor::StdLib::Layout<HB_AppLayout>
    {
        DefaultLayout();
    };
};

using HB_AppLayoutList = std::vector<HB_AppLayout*>;
