// The property grid filled with a list of 100 and of 1000 value rows (rebuilt by SetObject, on the
// GUI thread, in the pane's view with its window), per property. Target: the time per property
// at 1000 at most 1.5 times that at 100; PerPropertyRatio measures both in one run.
#include "builtins/BuiltIns.h"
#include "propertygrid/PropertyGridView.h"

#include "appframe/FrameWnd.h"
#include "appframe/WinApp.h"

#include "test_properties.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Harbor_Base;

namespace
{
struct Shell
{
    Shell()
    {
        SetBuiltIns(builtIns.get());
        frame = new AppFrame::FrameWnd();
        frame->Create(nullptr, L"Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 420, 560});
        view = HB_PropertyGrid_View::Make(frame->GetSafeHwnd(), HB_PROPERTY_GRID_PANE_ID, 10);
        MoveWindow(view->GetSafeHwnd(), 0, 0, 400, 520, TRUE);
        small = HBT_CreateLargePropertyList(100);
        large = HBT_CreateLargePropertyList(1000);
    }
    ~Shell()
    {
        builtIns->PropertyGrid().Detach();
        small->Release();
        large->Release();
        view.reset();
        DestroyWindow(frame->GetSafeHwnd());
        SetBuiltIns(nullptr);
    }
    // One fill: the grid's rows rebuilt from the list, then drawn.
    void Fill(IHBPropertyEnum* list)
    {
        builtIns->PropertyGrid().SetObject(list);
        UpdateWindow(view->GetSafeHwnd());
    }
    // The value rows the grid shows (under its one category).
    int Rows()
    {
        CXTPPropertyGridItems* categories = view->GetCategories();
        return categories->GetCount() == 1 ? categories->GetAt(0)->GetChilds()->GetCount() : -1;
    }

    AppFrame::FrameworkScope framework;
    AppFrame::WinApp app;
    std::unique_ptr<HB_BuiltIns> builtIns = std::make_unique<HB_BuiltIns>();
    AppFrame::FrameWnd* frame = nullptr;
    std::unique_ptr<HB_PropertyGrid_View> view;
    IHBPropertyEnum* small = nullptr;
    IHBPropertyEnum* large = nullptr;
};

Shell& TheShell()
{
    static Shell shell;
    return shell;
}

void FillTheGrid(benchmark::State& state)
{
    Shell& shell = TheShell();
    IHBPropertyEnum* list = state.range(0) == 100 ? shell.small : shell.large;
    for (auto _ : state)
        shell.Fill(list);
    if (shell.Rows() != state.range(0))
        state.SkipWithError("the grid does not show the list");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FillTheGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void PerPropertyRatio(benchmark::State& state)
{
    Shell& shell = TheShell();
    using Clock = std::chrono::steady_clock;
    double small = 0, large = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        shell.Fill(shell.small);
        small += std::chrono::duration<double>(Clock::now() - start).count() / 100;
        start = Clock::now();
        shell.Fill(shell.large);
        large += std::chrono::duration<double>(Clock::now() - start).count() / 1000;
    }
    state.counters["us_per_property_100"] = small / static_cast<double>(state.iterations()) * 1e6;
    state.counters["us_per_property_1000"] = large / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_1000_to_100"] = large / small;
}
BENCHMARK(PerPropertyRatio)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
