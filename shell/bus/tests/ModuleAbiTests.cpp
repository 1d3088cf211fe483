/*
 * Loads a module written in C, hands it the framework and a report to fill, then compares the
 * report with what the host saw. Control goes both ways: the module calls a service and fires an
 * event that the test set up first, and afterwards the test calls the service and fires the event
 * the module left behind. The module has to be stopped before it is freed, because its handler and
 * procedures live in its image.
 */
#include "BusTestSupport.h"

#include "modules/BusProbe.h"

#include "bus/Client.h"

#include <gtest/gtest.h>

using namespace BusTest;

namespace
{
std::wstring ProbePath()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    // The separator itself is kept: "C:\out\tests.exe" becomes "C:\out\".
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"modules\\bus_probe.hbm";
}

template <class Function>
Function Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
} // namespace

TEST(ModuleAbi, CModuleDrivesTheFrameworkThroughItsTables)
{
    HMODULE module = LoadLibraryW(ProbePath().c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    auto start = Entry<HBSTATUS(__cdecl*)(IHBFramework*, ProbeReport*, HWND)>(module, "BusProbe_Start");
    auto stop = Entry<HBSTATUS(__cdecl*)()>(module, "BusProbe_Stop");
    ASSERT_TRUE(start && stop);

    MainWindowHere main;
    RecordingHandler host;
    host.OnCall(1, [](void* argument) {
        *static_cast<int32_t*>(argument) += 40;
        return HBSTATUS(13);
    });
    ObjectPtr<IHBService> add;
    const HB_HANDLER_INFO addAddress = host.Address(1), eventAddress = host.Address(5);
    ASSERT_EQ(Fw().CreateService(L"Host::Add", &addAddress, add.Receive()), HB_OK);
    ObjectPtr<IHBEvent> hostEvent;
    Fw().GetEvent(L"Host::Event", hostEvent.Receive());
    hostEvent->Subscribe(&eventAddress);

    ProbeReport report{};
    ASSERT_EQ(start(&Fw(), &report, main.Window()), HB_OK);
    // Indexed by the order of the probe's Record calls: entry 3 is the service name taken twice, 5
    // the echo's 21, 10 the repeated subscription and 14 the host's own 13.
    const uint32_t expected[] = {HB_NOTIMPL, 0, 0, HB_EXISTS, 0, 21, 1, 0, 0, 0, HB_EXISTS, 0, HB_NOTIMPL,
                                 0, 13, 0, 0, 0, WAIT_OBJECT_0, 0, 0, 0, HB_NOTFOUND};
    ASSERT_EQ(report.statusCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(report.statuses[i], expected[i]) << "step " << i;
    // 1 is the echo, 2 and 3 the event's procedures in number order although 3 subscribed first,
    // and 4 the call posted to the worker.
    EXPECT_EQ(std::vector<uint32_t>(report.calls, report.calls + report.callCount),
              (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(report.sum, 50); // the echo doubled 5, the host added 40
    EXPECT_EQ(report.hookMessages, 1u);
    ASSERT_EQ(host.Calls().size(), 2u);
    // Call 0 was Host::Add; call 1 is the event, which must pass the module's pointer on
    // unchanged.
    EXPECT_EQ(host.Calls()[1].argument, &report);

    // The host calls into the module the same way.
    int32_t number = 4;
    EXPECT_EQ(Harbor_Base::CallServiceByName(L"Probe::Echo", &number), 21u);
    EXPECT_EQ(number, 8);
    Harbor_Base::FireEventByName(L"Probe::Event", nullptr);
    EXPECT_EQ(std::vector<uint32_t>(report.calls + 4, report.calls + report.callCount),
              (std::vector<uint32_t>{1, 2, 3}));

    ObjectPtr<IHBService> echo;
    ASSERT_EQ(Fw().GetService(L"Probe::Echo", echo.Receive()), HB_OK);
    EXPECT_EQ(stop(), HB_OK);
    EXPECT_EQ(echo->Call(&number, nullptr), HB_NOHANDLER);
    echo.Reset();
    FreeLibrary(module);
}
