#pragma once
// The shell's own ways of firing events and calling services by name, on the caller's thread.
#include "bus/ObjectPtr.h"

#include <harbor/HBBuiltIns.h>
#include <harbor/HBEvents.h>

namespace Harbor_Base
{
// These three throw Harbor::StdLib::Exception with the failing status.
// Puts the named event into `event` and, when an address is given, subscribes it.
void ConnectEvent(ObjectPtr<IHBEvent>& event, const wchar_t* name, const HB_HANDLER_INFO* address = nullptr);
// 3 when there is no such service.
void ConnectService(ObjectPtr<IHBService>& service, const wchar_t* name);
// 2 when the name exists.
void PublishService(ObjectPtr<IHBService>& service, const wchar_t* name, const HB_HANDLER_INFO& address);

// A synchronous fire of the named event: the fire's status, or the failure of getting the event.
HBSTATUS FireEventByName(const wchar_t* name, void* argument) noexcept;
HBSTATUS FireCanQuitNow(void* argument) noexcept;
HBSTATUS FireGetChangedDocumentList(void* argument) noexcept;
HBSTATUS FireDocumentOnActivate(void* argument) noexcept;
HBSTATUS FireOnSignal(void* argument) noexcept;
HBSTATUS FireApplicationThemeChanged(void* argument) noexcept;

// A synchronous call of the named service: the call's status; 3 for a missing service.
HBSTATUS CallServiceByName(const wchar_t* name, void* argument) noexcept;
HBSTATUS CallServiceNoArg(const wchar_t* name) noexcept;
HBSTATUS IsDockingPaneClosed(Harbor::DockingPaneState_Param* state) noexcept;

// The shell's settings directory combined with the file name into path (MAX_PATH characters);
// an empty path when the directory is not known or the result does not fit.
void GetSettingsFilePath(const wchar_t* fileName, wchar_t* path) noexcept;
} // namespace Harbor_Base
