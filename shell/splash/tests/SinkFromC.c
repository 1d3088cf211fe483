/* Calls a progress sink as a module written in C does: through the C view of its table. */
#include <harbor/HBNotificationSink.h>

#include "SinkFromC.h"

HBSTATUS SinkSetStageFromC(IHBNotificationSink* sink, const wchar_t* text)
{
    return sink->vtbl->SetStage(sink, text);
}

HBSTATUS SinkSetActionFromC(IHBNotificationSink* sink, const wchar_t* text)
{
    return sink->vtbl->SetAction(sink, text);
}
