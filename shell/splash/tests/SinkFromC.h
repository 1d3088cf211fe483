/* The sink's two operations called from C (SinkFromC.c). */
#ifndef HB_SINK_FROM_C_H
#define HB_SINK_FROM_C_H

#include <harbor/HBNotificationSink.h>

#ifdef __cplusplus
extern "C" {
#endif

HBSTATUS SinkSetStageFromC(IHBNotificationSink* sink, const wchar_t* text);
HBSTATUS SinkSetActionFromC(IHBNotificationSink* sink, const wchar_t* text);

#ifdef __cplusplus
}
#endif

#endif
