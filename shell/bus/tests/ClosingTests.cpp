// The closing flag is never cleared, so these run in a process of their own.
#include "BusTestSupport.h"

#include "bus/DynObjectEx.h"

#include <gtest/gtest.h>

using namespace BusTest;

TEST(Closing, GuiThreadCallsAreRefusedOnceTheFrameworkCloses)
{
    GuiThread gui;
    RecordingHandler handler;
    const HB_HANDLER_INFO address = handler.Address(1);
    ASSERT_EQ(Fw().SendHandlerCall(&address, nullptr), HB_OK); // open: it runs
    gui.Run([] { Harbor_Base::HB_Framework::Instance().SetClosing(); });
    EXPECT_TRUE(Harbor_Base::HB_Framework::Instance().IsClosing());

    const long live = Harbor_Base::LiveBusObjects();
    ObjectPtr<IHBEvent> event;
    Fw().CreateEvent(event.Receive());
    event->Subscribe(&address);

    HBSTATUS onGui[2] = {0, 0};
    gui.Run([&] {
        onGui[0] = Fw().SendHandlerCall(&address, nullptr);
        onGui[1] = Fw().SendObjectCall(event.Get(), nullptr);
    });
    EXPECT_EQ(onGui[0], HB_REFUSED);
    EXPECT_EQ(onGui[1], HB_REFUSED);
    EXPECT_EQ(Fw().SendObjectCallAlt(event.Get(), nullptr), HB_REFUSED);

    Event handlerDone, objectDone;
    uint32_t handlerResult = 0, objectResult = 0;
    HBCompletion forHandler{&handlerResult, handlerDone.Handle()}, forObject{&objectResult, objectDone.Handle()};
    EXPECT_EQ(Fw().PostHandlerCall(&address, nullptr, &forHandler), HB_OK);
    EXPECT_EQ(Fw().PostObjectCall(event.Get(), nullptr, &forObject), HB_OK);
    ASSERT_TRUE(handlerDone.Wait() && objectDone.Wait());
    EXPECT_EQ(handlerResult, HB_REFUSED);
    EXPECT_EQ(objectResult, HB_REFUSED);
    EXPECT_EQ(handler.Calls().size(), 1u); // only the call made before closing

    // Calls on the calling thread and through the worker still run.
    EXPECT_EQ(Fw().CallHandler(&address, nullptr), HB_OK);
    event.Reset();
    DrainWorker();
    EXPECT_EQ(Harbor_Base::LiveBusObjects(), live); // the queued call's reference was released
}
