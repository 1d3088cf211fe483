#pragma once
// The application's printer settings (wx side of WinApp::PrintState).
#include "appframe/WinApp.h"

#include <wx/cmndata.h>

namespace AppFrame
{
struct WinApp::PrintState
{
    wxPrintData data;
};
} // namespace AppFrame
