#pragma once
// What the MDI and the SDI main windows share: the window class and creation from the settings,
// the status bar, command bars, theme and default layout built at creation, the routing of every
// command and update through the built-in events, the marshalled calls, the idle text, full
// screen, layout switches and the shut-down sequence of the windowed shell.
#include "frames/MainWindow.h"

#include "appframe/CmdUI.h"
#include "toolkit/StatusBar.h"
#include "toolkit/XTPFrameWnd.h"

#include <windows.h>

#include <cstdint>
#include <string>

struct HB_GUISettings;
class CXTPDockingPane;

namespace Harbor_Base
{
class HB_PropertyGrid_View;

// Frame is CXTPFrameWnd (SDI) or CXTPMDIFrameWnd (MDI).
template <class Frame>
class HB_MainFrameCommon : public Frame, public HB_MainWindow
{
public:
    HWND MainWindowHandle() const override { return this->m_hWnd; }
    CXTPCommandBars* GetCommandBars() override { return Frame::GetCommandBars(); }
    CXTPStatusBar* GetStatusBar() override;
    CXTPDockingPaneManager* GetDockingPaneManager() override { return m_paneManager; }

    bool SwitchLayout(std::uint32_t layoutId, std::uint32_t* previousLayoutId) override;
    void ApplyFullScreen() override;
    bool SetControlParams(const Harbor::SetControlParams_Param& params) override;

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam) override;

protected:
    HB_MainFrameCommon() = default;
    // A window that went without the close sequence still leaves no pane manager behind.
    ~HB_MainFrameCommon() override;

    // The window class from the settings' MainFrameClass, the settings' position, size, caption
    // and styles without the bits that styleMask clears.
    BOOL PreCreateMainWindow(CREATESTRUCTW& cs, DWORD styleMask);
    // Creation steps shared by both frames; -1 fails the creation.
    int CreateMainWindow(LPCREATESTRUCTW cs);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The customise command (0x88B9) of both frames.
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override;
    void OnCustomize();
    void OnClose() override;

    // Hooks of the two kinds.
    virtual bool IsSdi() const = 0;
    // The frame theme of the Office 2007 and Ribbon command-bar themes: through the command bars
    // (MDI) or through the frame hook (SDI).
    virtual void EnableFrameTheme(bool on) = 0;
    virtual void CreateTabClient() {}

    // Whether the frame theme is in use: the settings' command-bar theme is Office2007 or Ribbon
    // and the menu bar is not a ribbon.
    bool UsesFrameTheme();
    void ApplyTheme();
    static HB_GUISettings& Gui();

    CXTPStatusBar m_statusBar;
    CXTPDockingPaneManager* m_paneManager = nullptr; // owned; made when panes are used
    RECT m_savedRect{};
    std::uint32_t m_savedRectValid = 0; // set while full screen is applied
    std::wstring m_idleText;

private:
    void CreateStatusBar();
    // The docking-pane manager installed in this frame with the settings' options.
    bool CreatePaneManager();
    // 0x2AAD: a pane asks for its window (code 1) or is about to close (code 3, -1 refuses).
    LRESULT OnDockingPaneNotify(WPARAM code, CXTPDockingPane* pane);
    // The property-grid pane's view, made for the pane (failure leaves it without a window), and
    // its end when the pane closes.
    void CreatePropertyGridView(CXTPDockingPane& pane);
    void DeletePropertyGridView() noexcept;
    // Ends the docking-pane manager before the modules shut down: nothing reaches it afterwards.
    void DestroyPaneManager() noexcept;
    // Deletes the pane manager after the descriptors forgot its panes.
    void ForgetPaneManager() noexcept;
    void FireCommand(UINT id);
    // Updates of ids from 0x8000 on: the routing chain's, else enabled when the built-ins run it.
    BOOL UpdateOwnCommand(UINT id, AppFrame::CmdUI& state);
    BOOL UpdateThroughEvent(UINT id, void* extra);
    void ShutDown();

    bool m_closing = false; // a second close while the sequence runs is ignored
    // Owned; the view of pane 0x800A while it has one (its window may have gone with its layout).
    HB_PropertyGrid_View* m_propertyGridView = nullptr;
};
} // namespace Harbor_Base
