// The idle update of 200 command-bar controls through "BuiltIn::OnUpdateCmdUI", per control,
// against one synchronous fire of the event with one subscriber. Target: at most twice.
#include "AppSettings.h"
#include "builtins/BuiltIns.h"
#include "builtins/CmdUI.h"
#include "bus/Handler.h"
#include "frames/MainFrameSDI.h"

#include "appframe/CmdUI.h"
#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Harbor_Base;

namespace
{
// With kFirstId this gives the ids 0x7000 to 0x70C7, which the bar's controls and Owner's range
// test share.
constexpr int kControls = 200;
constexpr UINT kFirstId = 0x7000;

// A module that owns the controls' commands and enables them.
class Owner final : public Harbor::StdLib::HandlerEx<Owner>
{
public:
    Owner() { SubscribeEvent(L"BuiltIn::OnUpdateCmdUI", &Owner::Update); }
    ~Owner() { Unregister(); }

private:
    friend class Harbor::StdLib::Handler<Owner>;
    HBSTATUS Update(Harbor::UpdateCmdUI_Param* param)
    {
        // An id outside the range is left untouched and still reported as HB_OK.
        if (param->commandId >= kFirstId && param->commandId < kFirstId + kControls)
            param->cmdUI->Enable(1);
        return HB_OK;
    }
};

struct Shell
{
    Shell()
    {
        HB_GUISettings& gui = HB_GlobalAppSettings::Instance().GUIParams;
        gui.mdiMode = false;
        gui.MainFrameClass.name = L"HarborUpdateBench";
        gui.Style = WS_OVERLAPPEDWINDOW;
        SetBuiltIns(builtIns.get());
        frame = new HB_MainFrame_SDI();
        app.SetMainWnd(frame);
        frame->Create(nullptr, nullptr);
        auto* bar = new CXTPCommandBar();
        for (int i = 0; i < kControls; ++i)
            bar->GetControls()->Add(xtpControlTypeButton, static_cast<int>(kFirstId) + i);
        frame->GetCommandBars()->Add(bar);
    }
    ~Shell()
    {
        // This body runs before the members are destroyed, so the window goes while the
        // application object, the built-ins and the subscriber still exist. The built-ins pointer
        // is cleared before its object is freed.
        DestroyWindow(frame->GetSafeHwnd());
        app.SetMainWnd(nullptr);
        SetBuiltIns(nullptr);
    }

    // The order matters: members are destroyed from last to first, so owner unregisters before
    // builtIns goes.
    AppFrame::FrameworkScope framework;
    AppFrame::WinApp app;
    std::unique_ptr<HB_BuiltIns> builtIns = std::make_unique<HB_BuiltIns>();
    Owner owner;
    HB_MainFrame_SDI* frame = nullptr;
};

Shell& TheShell()
{
    // Both benchmarks share this one shell, so they measure with the same single Owner subscribed.
    static Shell shell;
    return shell;
}

void IdleUpdateOfTheControls(benchmark::State& state)
{
    Shell& shell = TheShell();
    for (auto _ : state)
        shell.frame->OnIdleUpdateCmdUI();
    // One iteration counts as 200 items, which makes the item rate a per-control figure. It can be
    // set directly against the other benchmark's, where one fire is one item; the target is met at
    // half that rate or more.
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(IdleUpdateOfTheControls);

void OneSynchronousFire(benchmark::State& state)
{
    Shell& shell = TheShell();
    // An id within Owner's range, so the subscriber takes the path that enables the control, as it
    // does for the bar's controls.
    AppFrame::CmdUI record(kFirstId);
    Harbor::StdLib::CmdUI cmdUI(&record);
    Harbor::UpdateCmdUI_Param param{kFirstId, &cmdUI};
    IHBEvent* event = shell.builtIns->UpdateEvent();
    for (auto _ : state)
        event->Fire(&param, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OneSynchronousFire);
} // namespace

BENCHMARK_MAIN();
