#pragma once
// Numbers the framework gives a meaning to: routing codes, window and command ids, messages.
#include <windows.h>

namespace AppFrame
{
// The `code` of OnCmdMsg: a command (menu, accelerator, tool bar) or a command-state update whose
// `extra` is the CmdUI record. Control notifications carry their own notification code.
constexpr int kCommand = 0;
constexpr int kUpdateCommandUI = -1;

// Child window ids a frame lays out: its status bar, and the pane that fills what the bars leave.
constexpr UINT kStatusBarId = 0xE801;
constexpr UINT kFirstPaneId = 0xE900;

// String ids: the idle message of the status bar and the message of a command that failed.
constexpr UINT kIdleMessageId = 0xE001;
constexpr UINT kCommandFailedId = 0xF109;

// The print command frames hand to their view.
constexpr UINT kFilePrintId = 0xE107;

// Sent to a frame to show a message in its status bar: wParam a string id, or lParam the text.
constexpr UINT kSetMessageString = 0x0362;
} // namespace AppFrame
