#pragma once
// What the built-in procedures and the application ask of the main window, whichever of the two
// kinds (MDI or SDI) the settings chose. A main window of the other kind than the settings'
// mdiMode names counts as absent.
#include <harbor/HBBuiltIns.h>

#include <windows.h>

#include <cstdint>

class CXTPCommandBars;
class CXTPStatusBar;
class CXTPDockingPaneManager;

namespace Harbor_Base
{
class HB_PluginView;

class HB_MainWindow
{
public:
    virtual bool IsMDI() const = 0;
    virtual HWND MainWindowHandle() const = 0;

    // Documents. CreateDocument answers the service's status: MDI creates a child frame, SDI
    // adds and shows a view.
    virtual HBSTATUS CreateDocument(IHBView* document, const wchar_t* selectCaption) = 0;
    virtual bool SelectDocument(HB_PluginView& view) = 0;
    virtual bool IsDocumentActive(IHBView* document) = 0;
    // The active child frame's view (MDI) or the current view (SDI), or null.
    virtual IHBView* ActiveDocument() = 0;
    virtual void CloseActiveDocument() = 0;
    virtual void CloseAllDocuments() = 0;
    virtual bool AnyDocumentClosable() = 0;

    // Layouts and full screen.
    virtual bool SwitchLayout(std::uint32_t layoutId, std::uint32_t* previousLayoutId) = 0;
    virtual void ApplyFullScreen() = 0;

    // The kit's objects as they stand; each may be null.
    virtual CXTPCommandBars* GetCommandBars() = 0;
    virtual CXTPStatusBar* GetStatusBar() = 0;
    virtual CXTPDockingPaneManager* GetDockingPaneManager() = 0;
    // 1 when at least one bar had a control with the id.
    virtual bool SetControlParams(const Harbor::SetControlParams_Param& params) = 0;

protected:
    ~HB_MainWindow() = default;
};

// The application's main window, seen from every thread.
HB_MainWindow* MainWindowOfApplication() noexcept;
// The main window as the calling thread's framework state sees it: only on the GUI thread.
HB_MainWindow* MainWindowOfCurrentThread() noexcept;
// Whether the window is a main window of the kind the settings name.
bool IsExpectedMainWindow(HWND window) noexcept;
} // namespace Harbor_Base
