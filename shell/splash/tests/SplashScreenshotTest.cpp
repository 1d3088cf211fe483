// The start splash of the embedded default settings as a person sees it, saved as a screenshot.
#include "splash/SplashWindow.h"

#include "AppSettings.h"
#include "SettingsFiles.h"
#include "stdlib/MetaClass_Struct.h"
#include "strings/StringTable.h"

#include "png_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

using Harbor_Base::HB_SplashWindow;
using Harbor_Base::SplashBitmap;
using Harbor_Base::SplashEnvironment;

namespace
{
// The whole screen as the window manager composes it; top-level windows other than the first
// come out black in an X capture, so the capture is taken from inside.
SplashBitmap CaptureScreen()
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    SplashBitmap shot = SplashBitmap::Create(width, height, 32, false);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, shot.Handle());
    // CAPTUREBLT brings in layered windows, and the splash is one; a plain SRCCOPY may leave them
    // out.
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    // The bitmap has to leave the device context before that context is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // GDI may batch its drawing, so it is flushed before the callers read the pixels straight from
    // memory.
    GdiFlush();
    return shot;
}

// Averages the three colour bytes in whole numbers and leaves the fourth out: (255, 255, 254)
// gives 254. x and y are not checked, so they must lie inside the shot.
int Brightness(const SplashBitmap& shot, int x, int y)
{
    const std::uint8_t* pixel = shot.Row(y) + x * 4;
    return (pixel[0] + pixel[1] + pixel[2]) / 3;
}

bool SavePng(const SplashBitmap& shot, const char* path)
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(shot.Width()) * shot.Height() * 3);
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
        {
            const std::uint8_t* pixel = shot.Row(y) + x * 4;
            // Rows are packed without padding: in a shot 640 wide, pixel (2, 1) starts at byte
            // (640 + 2) * 3 = 1926. The bitmap has blue first, the output red first.
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * shot.Width() + x) * 3];
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
        }
    return write_png(path, rgb.data(), shot.Width(), shot.Height(), 3) == 0;
}
} // namespace

TEST(SplashScreenshot, DefaultStartSplashShowsItsPictureLabelsAndProgressTexts)
{
    HB_GlobalAppSettings settings;
    ASSERT_EQ(LoadSettingsFromFile(HB_DEFAULT_SETTINGS, &settings,
                                   Harbor::StdLib::MetaClass_Struct<HB_GlobalAppSettings>::Instance()),
              0u);
    HB_StringTable& strings = HB_StringTable::Instance();
    // The texts must be in the table before the window is constructed, since its constructor looks
    // up the labels by id.
    strings.CopyStringSets(settings.Strings);
    wchar_t crashVersion[HB_StringTable::kCrashVersionLength];
    strings.SetProductVersionString(settings.version, crashVersion);

    HB_SplashSettings* splash = nullptr;
    // The first match wins. The pointer reaches into settings, so settings must outlive the window
    // and its list must not change meanwhile.
    for (HB_SplashSettings& candidate : settings.GUIParams.SplashScreens)
        if (candidate.id == L"App.Load")
        {
            splash = &candidate;
            break;
        }
    ASSERT_NE(splash, nullptr);

    // The test program carries the default picture as resource 1001, as harbor.exe does.
    SplashEnvironment environment;
    environment.picture.resources = GetModuleHandleW(nullptr);
    HB_SplashWindow window(*splash, environment);
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(window.Picture().HasAlpha());
    ASSERT_EQ(window.Picture().Width(), 480);
    ASSERT_EQ(window.Picture().Height(), 300);
    for (const HB_Label& label : splash->labels)
        EXPECT_TRUE(label.HasText) << "label without text in the default settings";

    const std::shared_ptr<std::wstring> stage = strings.GetString(L"System.Application.CreatingEnvironment");
    ASSERT_TRUE(stage);
    EXPECT_EQ(window.SetStage(stage->c_str()), 0u);
    EXPECT_EQ(window.SetAction(L"modules\\lighting.hbm"), 0u);

    // Wait (generously) until the splash reaches the screen: its paper is white, the desktop is not.
    const POINT paper{window.Position().x + 240, window.Position().y + 226};
    SplashBitmap shot;
    // At most 100 tries with 50 ms between them, so about five seconds plus the time of the
    // captures; after that the checks below judge the last shot.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        shot = CaptureScreen();
        if (shot && Brightness(shot, paper.x, paper.y) > 200)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(shot);
    std::filesystem::create_directories(std::filesystem::path(HB_SCREENSHOT_FILE).parent_path());
    // Saved before the brightness checks, so a run that fails them still leaves its picture.
    EXPECT_TRUE(SavePng(shot, HB_SCREENSHOT_FILE));

    EXPECT_GT(Brightness(shot, paper.x, paper.y), 200) << "the paper of the card";
    // The drawn water line stays at y 126.7 or lower on the card (132 - 3.5 - 1.8), so y 40 is
    // sky.
    EXPECT_LT(Brightness(shot, window.Position().x + 240, window.Position().y + 40), 90) << "the night sky";
    window.DestroyWindow();
}
