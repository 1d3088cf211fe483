/*
 * Gives the window tests one started framework, a hand-driven message loop, raw windows and
 * screenshots. A global gtest environment, registered during static initialisation, holds the
 * framework from before the first test until after the last. The waiting functions work on the
 * calling thread: they empty its queue, offer messages to the current application before
 * dispatching them, and give idle time when asked, so windows can work without the application's
 * own loop.
 */
#include "GuiTestSupport.h"

#include "appframe/WinApp.h"
#include "appframe/detail/Framework.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <thread>

namespace AppFrameTest
{
namespace
{
class FrameworkEnvironment final : public testing::Environment
{
public:
    void SetUp() override
    {
        m_scope = new AppFrame::FrameworkScope();
        ASSERT_TRUE(m_scope->IsReady());
    }
    void TearDown() override
    {
        delete m_scope;
        m_scope = nullptr;
    }

private:
    AppFrame::FrameworkScope* m_scope = nullptr;
};

// gtest owns the environment and deletes it; the variable exists so that the registration runs
// before main.
[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

bool PumpOnce()
{
    bool any = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        any = true;
        // Dropped, yet counted as activity, so a quit left by a closed window does not cut a wait
        // short.
        if (message.message == WM_QUIT)
            continue;
        AppFrame::WinApp* app = AppFrame::GetApp();
        if (app && app->PreTranslateMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return any;
}

void Idle()
{
    if (wxTheApp)
        wxTheApp->ProcessIdle();
    if (AppFrame::WinApp* app = AppFrame::GetApp())
        app->OnIdle(0);
}
} // namespace

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit, bool idle)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        // Checked after the condition, so the condition is asked at least once even with a limit
        // of zero.
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!PumpOnce())
        {
            if (idle)
                Idle();
            // Sleeps until input arrives or 10 ms pass, so a condition that changes without any
            // message is still noticed.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

void PumpPending(bool idle)
{
    PumpOnce();
    if (idle)
        Idle();
    // Idle work may post messages; the second pass delivers them before the caller goes on.
    PumpOnce();
}

const wchar_t* PlainClass()
{
    // The static initialiser registers the class on the first call; later calls just return the
    // name.
    static const wchar_t* name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"AppFrameTestPlain";
        RegisterClassExW(&wc);
        return L"AppFrameTestPlain";
    }();
    return name;
}

HWND MakePlainWindow(HWND parent, DWORD style)
{
    return CreateWindowExW(0, PlainClass(), L"plain", style, 0, 0, 200, 100, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

std::wstring ClassNameOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

int FailedChecks()
{
    return AppFrame::Detail::FailedChecks();
}

bool SaveScreenshot(const wchar_t* name)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Every top-level window, layered ones too, as the screen shows it.
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    // The bitmap must leave the memory context before wx reads it.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    wxBitmap picture;
    // The wx bitmap takes over the handle, so no DeleteObject follows.
    picture.InitFromHBITMAP(bitmap, width, height, 32);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const std::wstring folder = HB_SCREENSHOT_DIR;
    // The result is ignored because the folder may exist already; a real failure shows up as a
    // failed save below.
    CreateDirectoryW(folder.c_str(), nullptr);
    return picture.ConvertToImage().SaveFile(folder + L"\\" + name, wxBITMAP_TYPE_PNG);
}
} // namespace AppFrameTest
