#pragma once
// The shell's application object: one static instance. Its initialisation chooses between the
// help box, the windowed shell and the service; the main window's close handler runs the first
// half of the shut-down and ExitInstance the rest.
#include "appframe/CmdUI.h"
#include "appframe/WinApp.h"

#include <harbor/HBBuiltIns.h>

#include <atomic>
#include <memory>

namespace Harbor_Base
{
class HB_CrashHandler;
class HB_SplashWindow;
class InstanceMutex;

class HB_Application final : public AppFrame::WinApp
{
public:
    HB_Application();
    ~HB_Application() override;

    // The process's application object, or null outside its lifetime.
    static HB_Application* Instance() noexcept;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;

    bool IsServiceMode() const noexcept { return m_serviceMode.load(std::memory_order_acquire); }
    // Set while the shell is closing: child frames and docking panes then close without asking.
    bool IsClosing() const noexcept { return m_closing.load(std::memory_order_acquire); }
    void SetClosing(bool closing) noexcept { m_closing.store(closing, std::memory_order_release); }

    // The closing splash, made by the main window's close handler and ended by ExitInstance.
    void SetClosingSplash(HB_SplashWindow* splash) noexcept;
    HB_SplashWindow* ClosingSplash() const noexcept { return m_closingSplash; }

    // Fills the global settings object; throws Harbor::StdLib::Exception on failure.
    void LoadApplicationSettings();
    void CopyStringSets();
    // The event's answer, or 1 when the event cannot be obtained.
    HBSTATUS FireApplicationThemeChanged(Harbor::ApplicationThemeChanged_Param* param);
    // Throws 6 when the built-ins are not registered, or the framework's answer when it fails.
    void UnregisterBuiltIns();

private:
    BOOL RunWindowed();
    void OnSaveConfiguration();
    void OnUpdateSaveConfiguration(AppFrame::CmdUI& cmdUI);
    void OnUpdateCloseAllDocuments(AppFrame::CmdUI& cmdUI);
    void OnUpdateCloseDocument(AppFrame::CmdUI& cmdUI);
    void OnUpdateFullScreen(AppFrame::CmdUI& cmdUI);

    std::atomic<bool> m_serviceMode{false};
    std::atomic<bool> m_closing{false};
    std::unique_ptr<InstanceMutex> m_instanceMutex;
    std::unique_ptr<HB_CrashHandler> m_crashHandler;
    HB_SplashWindow* m_closingSplash = nullptr;
};
} // namespace Harbor_Base
