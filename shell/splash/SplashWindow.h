#pragma once
// A splash screen of the settings: its PNG picture in a borderless, top-most layered window with
// the fixed labels, the stage text and the action text drawn on it. It is the progress sink that
// start-up and shut-down lend to the module phases.
//
// The start-up and closing splashes have no owner and are deleted by their holder after
// DestroyWindow. The About splash has the main window as owner: the owner is disabled while it is
// shown, a click closes it, and it deletes itself when its window is gone. A Create that fails
// leaves no window, gives the owner back and does not delete the object: the caller does.
//
// GUI thread only.
#include "splash/SplashBitmap.h"
#include "splash/SplashClock.h"
#include "splash/SplashPicture.h"

#include "appframe/Wnd.h"
#include "Splash.h"

#include <harbor/HBNotificationSink.h>

#include <windows.h>

#include <cstddef>
#include <string>

namespace Harbor_Base
{
// What a splash takes from its surroundings.
struct SplashEnvironment
{
    SplashPictureSource picture;
    const SplashClock* clock = &SplashClock::System();

    // The shell's: the layout option of the command line, the program's folder and resources.
    static SplashEnvironment Shell();
};

class HB_SplashWindow : public AppFrame::Wnd, public IHBNotificationSink
{
public:
    static constexpr const wchar_t* kClassName = L"SplashWindow32";

    // Gives every label that the string table knows its text (the settings' labels change in
    // place) and copies the stage and action boxes. No window yet.
    explicit HB_SplashWindow(HB_SplashSettings& settings);
    HB_SplashWindow(HB_SplashSettings& settings, SplashEnvironment environment);
    ~HB_SplashWindow() override;

    // Shows the splash; with an owner, disables it until the splash is destroyed. FALSE when the
    // window cannot be made or the picture cannot be loaded.
    BOOL Create(HWND owner = nullptr);
    BOOL Create(AppFrame::Wnd* owner) { return Create(owner ? owner->GetSafeHwnd() : HWND{}); }
    BOOL Create(std::nullptr_t) { return Create(HWND{}); }

    // Waits for the rest of the least display time, gives the owner back and destroys the
    // window; an owned splash is deleted then.
    BOOL DestroyWindow() override;

    // IHBNotificationSink: 8 for a null text; otherwise the text is shown, one waiting message
    // of the calling thread is served, and 0.
    HBSTATUS __cdecl SetStage(const wchar_t* text) override;
    HBSTATUS __cdecl SetAction(const wchar_t* text) override;

    const std::wstring& StageText() const noexcept { return m_stage.Text; }
    const std::wstring& ActionText() const noexcept { return m_action.Text; }
    const SplashBitmap& Picture() const noexcept { return m_picture; }
    POINT Position() const noexcept { return m_position; }
    bool IsOwned() const noexcept { return m_owned; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    HBSTATUS SetText(HB_Label& label, const wchar_t* text) noexcept;
    bool LoadPicture();
    void Draw();
    void GiveOwnerBack() noexcept;

    HB_Label m_stage;
    HB_Label m_action;
    HB_SplashSettings* m_settings;
    SplashBitmap m_picture;
    POINT m_position{};
    SIZE m_size{};
    DWORD m_created = 0;   // tick count when the picture was first shown
    bool m_shown = false;  // m_created counts: the least display time applies
    bool m_owned = false;
    HWND m_owner = nullptr;
    SplashEnvironment m_environment;
};

// Serves one waiting message of the calling thread. A quit message is not served but posted
// again, so that the thread's own message loop still ends.
void DispatchOneMessage() noexcept;
} // namespace Harbor_Base
