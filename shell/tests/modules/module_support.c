/*
 * Supports the test modules with logging, switches from the environment, service calls and event
 * subscriptions. Log opens and closes the file for each line, so a reader sees every line at once.
 * Service calls and subscriptions go through g_framework, which must be attached first. Subscribed
 * events stay in a small table until ReleaseEvents empties it.
 */
#include "module_support.h"

#include "one_item_module.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_EVENTS 8

static const char* g_prefix = "";
static IHBEvent* g_events[MAX_EVENTS];
static int g_eventCount;

void SetLogPrefix(const char* prefix)
{
    g_prefix = prefix ? prefix : "";
}

void Log(const char* format, ...)
{
    char path[MAX_PATH];
    char line[512];
    size_t prefix = strlen(g_prefix);
    DWORD length = GetEnvironmentVariableA("HBT_LOG", path, MAX_PATH);
    va_list args;
    HANDLE file;
    DWORD written;
    if (length == 0 || length >= MAX_PATH || prefix > 64)
        return;
    strcpy(line, g_prefix);
    va_start(args, format);
    /* Leaves two bytes free, so the newline and the terminator still fit after a text that was
       cut: with a prefix of 10, the text gets at most 499 characters. */
    vsnprintf(line + prefix, sizeof(line) - prefix - 2, format, args);
    va_end(args);
    strcat(line, "\n");
    file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
}

int EnvNumber(const char* name)
{
    char value[16];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    /* For a value that does not fit, the returned length is the size needed, so such a value
       counts as 0. */
    return length > 0 && length < sizeof(value) ? atoi(value) : 0;
}

int EnvHasDigit(const char* name, int digit)
{
    char value[64];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    return length > 0 && length < sizeof(value) && strchr(value, '0' + digit) != NULL;
}

HBSTATUS CallService(const wchar_t* name, void* argument)
{
    IHBService* service = NULL;
    HBSTATUS status = g_framework->vtbl->GetService(g_framework, name, &service);
    if (status != HB_OK)
        return status;
    status = service->vtbl->Call(service, argument, NULL);
    service->vtbl->Release(service);
    return status;
}

void Subscribe(const wchar_t* name, uint32_t handlerId, uint32_t procId)
{
    IHBEvent* event = NULL;
    HB_HANDLER_INFO address;
    address.procId = procId;
    address.handlerId = handlerId;
    /* With a full table the event is not even requested, so there is no reference to give back. */
    if (g_eventCount == MAX_EVENTS || g_framework->vtbl->GetEvent(g_framework, name, &event) != HB_OK)
        return;
    event->vtbl->Subscribe(event, &address);
    g_events[g_eventCount++] = event;
}

void ReleaseEvents(void)
{
    while (g_eventCount > 0)
    {
        IHBEvent* event = g_events[--g_eventCount];
        event->vtbl->Release(event);
    }
}
