/* What the C probe module reports back to its test. */
#pragma once
#include <stdint.h>

enum { PROBE_MAX = 32 };

typedef struct ProbeReport
{
    uint32_t statuses[PROBE_MAX]; /* one per step, in the order the probe takes them */
    uint32_t statusCount;
    uint32_t calls[PROBE_MAX];    /* procedure numbers its handler was called with, in order */
    uint32_t callCount;
    uint32_t handlerId;
    int32_t sum;                  /* what the host's adding service made of the probe's number */
    uint32_t hookMessages;        /* probe messages its message hook saw */
} ProbeReport;
