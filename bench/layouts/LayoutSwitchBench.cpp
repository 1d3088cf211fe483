// A switch between the embedded default's two layouts ("Оператор" 1000 and "Инженер" 2000) in a
// kit frame with command bars and a docking-pane manager, as "BuiltIn::SwitchLayout" does it
// (the outgoing layout's state saved to the registry, its bars, panes and resources taken down,
// the other built and its stored state loaded), against building the same layout's bars once
// from their descriptors (Setup and Dock of every bar). Reported: the time of one switch, of one
// build, and their ratio. The settings come from harbor.exe; its pictures are used when it has
// them (the label says whether). A second benchmark splits off the stored state's part.
#include "AppSettings.h"
#include "SettingsFiles.h"
#include "building/LayoutBars.h"
#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ResourceDescriptors.h"
#include "layouts/LayoutSelection.h"
#include "stdlib/MetaClass_Struct.h"

#include "appframe/ModuleState.h"
#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/XTPFrameWnd.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
constexpr wchar_t kVendor[] = L"HarborLayoutBenchVendor";

std::wstring BenchFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    path.resize(path.find_last_of(L"\\/") + 1);
    return path;
}

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

class Frame final : public CXTPFrameWnd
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

// The main window's kit objects and the default settings, once for the program.
struct Setting
{
    AppFrame::FrameworkScope framework;
    AppFrame::WinApp app;
    Frame frame;
    std::unique_ptr<CXTPDockingPaneManager> panes;
    bool ready = false;
    bool pictures = false;

    Setting()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor).c_str());
        app.SetAppName(L"Product");
        app.SetRegistryKey(kVendor);
        HMODULE program = LoadLibraryExW((BenchFolder() + L"..\\harbor.exe").c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        HB_GlobalAppSettings& settings = HB_GlobalAppSettings::Instance();
        if (!program ||
            LoadSettingsFromResource(program, &settings,
                                     Harbor::StdLib::MetaClass_Struct<HB_GlobalAppSettings>::Instance()) != HB_OK)
            return;
        AppFrame::AppModuleState().resources = program;
        // The strips' pictures where the program has them; without, the layouts go without.
        pictures = FindResourceW(program, MAKEINTRESOURCEW(105), L"PNG") ||
                   FindResourceW(program, MAKEINTRESOURCEW(105), MAKEINTRESOURCEW(2));
        for (HB_AppLayout* layout : settings.GUIParams.Layouts)
            if (!pictures)
                layout->Resources.erase(std::remove_if(layout->Resources.begin(), layout->Resources.end(),
                                                       [](HB_Resource_Descriptor* resource) {
                                                           return dynamic_cast<HB_ImageResource_Descriptor*>(resource) ||
                                                                  dynamic_cast<HB_IconResource_Descriptor*>(resource);
                                                       }),
                                        layout->Resources.end());
        settings.GUIParams.PrepareWindowClasses();
        if (!frame.Create(nullptr, L"layout switch", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 700}))
            return;
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xE900)), nullptr, nullptr);
        panes = std::make_unique<CXTPDockingPaneManager>();
        ready = panes->InstallDockingPanes(&frame) &&
                Harbor_Base::SelectLayoutById(2000, panes.get(), frame.GetCommandBars(), false, nullptr) == 1;
        Pump();
    }
    ~Setting()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor).c_str());
    }
};

Setting& TheSetting()
{
    static Setting setting;
    return setting;
}

void LayoutSwitch(benchmark::State& state)
{
    Setting& setting = TheSetting();
    if (!setting.ready)
    {
        state.SkipWithError("the default settings could not be activated");
        return;
    }
    CXTPCommandBars* bars = setting.frame.GetCommandBars();
    double switched = 0, built = 0;
    int count = 0;
    for (auto _ : state)
    {
        const std::uint32_t target = count % 2 ? 2000 : 1000;
        const double start = Now();
        const int result = Harbor_Base::SelectLayoutById(target, setting.panes.get(), bars, false, nullptr);
        const double end = Now();
        state.SetIterationTime(end - start);
        switched += end - start;
        if (result != 1)
        {
            state.SkipWithError("a switch failed");
            break;
        }
        // The same layout's bars once more, from its descriptors into empty command bars.
        HB_AppLayout& layout = *HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout;
        Harbor_Base::DestroyLayoutBars(layout);
        bars->RemoveAll();
        Pump();
        const double buildStart = Now();
        for (HB_CommandBar_Descriptor* bar : layout.CommandBars)
            bar->Setup(bars);
        for (HB_CommandBar_Descriptor* bar : layout.CommandBars)
            bar->Dock();
        built += Now() - buildStart;
        Pump();
        ++count;
    }
    if (count > 0)
    {
        state.counters["switch_ms"] = switched / count * 1000.0;
        state.counters["build_bars_ms"] = built / count * 1000.0;
        state.counters["switch_per_build"] = built > 0 ? switched / built : 0.0;
    }
    state.SetLabel(setting.pictures ? "with the program's pictures" : "without pictures (the program has none)");
}
BENCHMARK(LayoutSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
// Where a switch spends its time: the active layout's stored state, saved and loaded, once for
// the command bars (options, bar state, shortcuts) and once for the docking panes.
void StoredState(benchmark::State& state)
{
    Setting& setting = TheSetting();
    CXTPCommandBars* bars = setting.frame.GetCommandBars();
    double save = 0, load = 0, bsave = 0, bload = 0;
    int n = 0;
    for (auto _ : state)
    {
        HB_AppLayout* layout = HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout;
        double t = Now();
        layout->PersistState(nullptr, setting.panes.get(), 0);
        save += Now() - t;
        t = Now();
        layout->PersistState(nullptr, setting.panes.get(), 1);
        load += Now() - t;
        t = Now();
        layout->PersistState(bars, nullptr, 0);
        bsave += Now() - t;
        t = Now();
        layout->PersistState(bars, nullptr, 1);
        bload += Now() - t;
        ++n;
    }
    state.counters["panes_save"] = save / n * 1000;
    state.counters["panes_load"] = load / n * 1000;
    state.counters["bars_save"] = bsave / n * 1000;
    state.counters["bars_load"] = bload / n * 1000;
}
BENCHMARK(StoredState)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
