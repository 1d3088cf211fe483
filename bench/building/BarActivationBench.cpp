// Activation of a layout's bars: every bar's Setup and Dock from its descriptors, then one layout
// of the frame with the bar windows made, in a frame of the kit; and the teardown that follows
// (not timed). Layouts of 10, 100 and 1000 buttons, twenty to a tool bar; the per-control time at
// 1000 should be at most 1.5 times that at 100.
#include "building/LayoutBars.h"
#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"

#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"
#include "toolkit/XTPFrameWnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr int ControlsPerBar = 20;

class BenchFrame : public CXTPFrameWnd
{
public:
    int OnCreate(LPCREATESTRUCTW cs) override
    {
        if (CXTPFrameWnd::OnCreate(cs) == -1)
            return -1;
        return InitCommandBars() ? 0 : -1;
    }
    void PostNcDestroy() override {}
};

// A layout of `controls` buttons in tool bars of twenty, as the settings would read them.
std::unique_ptr<HB_AppLayout> MakeLayout(int controls)
{
    auto layout = std::make_unique<HB_AppLayout>();
    for (int first = 0; first < controls; first += ControlsPerBar)
    {
        auto* bar = new HB_ToolBar_Descriptor;
        bar->id = 100 + static_cast<std::uint32_t>(first / ControlsPerBar);
        bar->Flags = 63;
        bar->Title = L"Панель " + std::to_wstring(bar->id);
        bar->Customizable = bar->ShowGripper = true;
        bar->Closable = bar->Visible = bar->CustomizeDialogPresent = bar->ShowExpandButton = true;
        bar->NeighbourID = 0xFFFFFFFFu;
        for (int i = first; i < controls && i < first + ControlsPerBar; ++i)
        {
            auto* button = new HB_ControlButton_Descriptor;
            button->id = 1000 + i;
            button->Wrap = true;
            button->BeginGroup = i % 5 == 0;
            button->Caption = L"Команда " + std::to_wstring(i);
            button->TooltipText = button->Caption;
            button->DescriptionText = L"Описание команды " + std::to_wstring(i);
            button->Category = L"Категория " + std::to_wstring(i / 10);
            bar->Controls.push_back(button);
        }
        layout->CommandBars.push_back(bar);
    }
    return layout;
}

void BarActivation(benchmark::State& state)
{
    const int controls = static_cast<int>(state.range(0));
    BenchFrame frame;
    if (!frame.Create(nullptr, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 700}))
    {
        state.SkipWithError("no frame");
        return;
    }
    CXTPCommandBars* bars = frame.GetCommandBars();
    auto layout = MakeLayout(controls);
    for (auto _ : state)
    {
        for (HB_CommandBar_Descriptor* bar : layout->CommandBars)
            bar->Setup(bars);
        for (HB_CommandBar_Descriptor* bar : layout->CommandBars)
            bar->Dock();
        // The bar windows made and placed, as the frame shows the layout.
        bars->RecalcFrameLayout();
        state.PauseTiming();
        Harbor_Base::DestroyLayoutBars(*layout);
        bars->RemoveAll();
        bars->RecalcFrameLayout();
        // Windows of removed bars go at idle.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        state.ResumeTiming();
    }
    state.counters["per_control"] =
        benchmark::Counter(static_cast<double>(controls), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    frame.DestroyWindow();
}
BENCHMARK(BarActivation)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    AppFrame::FrameworkScope framework;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
