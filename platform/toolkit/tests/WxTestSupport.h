#pragma once
// For tests of the kit's windows: the framework started once per test program, a frame to put
// windows in, and message pumping until a condition holds.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <windows.h>

#include <functional>

namespace ToolkitTests
{
class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A failed check of the framework shows a message box, which nobody would close here.
        wxSetAssertHandler(
            [](const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
                ADD_FAILURE_AT(file.utf8_str(), line) << condition.utf8_str() << ": " << message.utf8_str();
            });
        wxApp::SetInstance(new wxApp);
        int argc = 0;
        ASSERT_TRUE(wxEntryStart(argc, static_cast<wxChar**>(nullptr)));
    }
    void TearDown() override { wxEntryCleanup(); }
};

// Dispatches the thread's messages until the condition holds or the time is up (generous: this
// waits for the window system, it measures nothing).
inline bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds = 10000)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Idle time of the framework: windows destroyed with Destroy() go now.
        if (wxTheApp)
            wxTheApp->ProcessIdle();
        if (condition())
            return true;
        if (GetTickCount() - start > milliseconds)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

inline void PumpPending()
{
    PumpUntil([] { return true; });
}

// A shown frame of the framework at a fixed place and size.
inline wxFrame* MakeFrame(const wchar_t* title, int width = 640, int height = 400)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(20, 20), wxSize(width, height));
    frame->Show();
    PumpPending();
    return frame;
}

inline HWND HandleOf(wxWindow* window)
{
    return static_cast<HWND>(window->GetHWND());
}
} // namespace ToolkitTests
