#pragma once
// An object that commands and command-state updates are routed through.
#include <windows.h>

namespace AppFrame
{
class CmdTarget
{
public:
    CmdTarget() = default;
    virtual ~CmdTarget() = default;
    CmdTarget(const CmdTarget&) = delete;
    CmdTarget& operator=(const CmdTarget&) = delete;

    // Offers a command (code kCommand, a control's notification code) or an update (code
    // kUpdateCommandUI, extra the CmdUI) to this object and whatever it routes on to; TRUE when
    // someone handled it. The base asks only the object's own handlers.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra) { return OnOwnCmdMsg(id, code, extra); }

protected:
    // The object's own handlers, what a message map would hold: TRUE when one handled it. Frames
    // ask them between their view and the application.
    virtual BOOL OnOwnCmdMsg(UINT /*id*/, int /*code*/, void* /*extra*/) { return FALSE; }
};

// One link of a routing chain: an update answered TRUE by a handler that asked to continue
// routing counts as not handled, so the next link is asked.
BOOL RouteCmdMsg(CmdTarget& target, UINT id, int code, void* extra);
} // namespace AppFrame
