/*
 * Lets the shell's own code reach events and services by name without handling interface calls
 * itself. The connecting and publishing functions turn a status other than HB_OK into an
 * exception, and the noexcept firing functions turn that exception back into a status. A fire
 * takes the event from the framework just for that one fire, whereas a service call goes straight
 * to the service registry.
 */
#include "bus/Client.h"

#include "bus/Framework.h"
#include "bus/ServiceRegistry.h"

#include "stdlib/Exception.h"

#include <windows.h>
#include <shlwapi.h>

namespace Harbor_Base
{
namespace
{
void ThrowIfFailed(HBSTATUS status)
{
    if (status != HB_OK)
        throw Harbor::StdLib::Exception(static_cast<std::int32_t>(status));
}
} // namespace

// A failed subscription throws after `event` has been filled, so the caller holds the event even
// then. An address that is already subscribed counts as a failure, because Subscribe answers
// HB_EXISTS for it.
void ConnectEvent(ObjectPtr<IHBEvent>& event, const wchar_t* name, const HB_HANDLER_INFO* address)
{
    ThrowIfFailed(Framework().GetEvent(name, event.Receive()));
    if (address)
        ThrowIfFailed(event->Subscribe(address));
}

void ConnectService(ObjectPtr<IHBService>& service, const wchar_t* name)
{
    ThrowIfFailed(Framework().GetService(name, service.Receive()));
}

void PublishService(ObjectPtr<IHBService>& service, const wchar_t* name, const HB_HANDLER_INFO& address)
{
    ThrowIfFailed(Framework().CreateService(name, &address, service.Receive()));
}

HBSTATUS FireEventByName(const wchar_t* name, void* argument) noexcept
{
    try
    {
        ObjectPtr<IHBEvent> event;
        // GetEvent makes a missing event, so a name without subscribers still fires and answers
        // HB_OK.
        ConnectEvent(event, name);
        if (!event)
            return HB_NOTIMPL;
        return event->Fire(argument, 0);
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        return static_cast<HBSTATUS>(e.Code());
    }
}

HBSTATUS FireCanQuitNow(void* argument) noexcept
{
    return FireEventByName(L"BuiltIn::CanQuitNow", argument);
}

HBSTATUS FireGetChangedDocumentList(void* argument) noexcept
{
    return FireEventByName(L"BuiltIn::GetChangedDocumentList", argument);
}

HBSTATUS FireDocumentOnActivate(void* argument) noexcept
{
    return FireEventByName(L"BuiltIn::DocumentOnActivate", argument);
}

HBSTATUS FireOnSignal(void* argument) noexcept
{
    return FireEventByName(L"BuiltIn::OnSignal", argument);
}

HBSTATUS FireApplicationThemeChanged(void* argument) noexcept
{
    return FireEventByName(L"BuiltIn::ApplicationThemeChanged", argument);
}

HBSTATUS CallServiceByName(const wchar_t* name, void* argument) noexcept
{
    // The same answers as connecting to the service and calling it, without the reference.
    if (!name)
        return HB_INVALID;
    return ServiceRegistry::Instance().CallByName(name, argument);
}

HBSTATUS CallServiceNoArg(const wchar_t* name) noexcept
{
    return CallServiceByName(name, nullptr);
}

HBSTATUS IsDockingPaneClosed(Harbor::DockingPaneState_Param* state) noexcept
{
    return CallServiceByName(L"BuiltIn::DockingPaneIsClosed", state);
}

void GetSettingsFilePath(const wchar_t* fileName, wchar_t* path) noexcept
{
    path[0] = L'\0';
    wchar_t directory[MAX_PATH];
    Harbor::SettingsDirectory_Param query{directory, MAX_PATH};
    // MAX_PATH is 260, so 259 is the largest size that leaves room for the terminator; 260 would
    // put it past the end of the array.
    if (CallServiceByName(L"BuiltIn::GetSettingsDirectory", &query) != HB_OK || query.size >= MAX_PATH)
        return;
    directory[query.size] = L'\0';
    if (!PathCombineW(path, directory, fileName))
        path[0] = L'\0';
}
} // namespace Harbor_Base
