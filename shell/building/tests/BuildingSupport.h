#pragma once
// What the building tests share: layouts read from settings text, the default settings' layouts,
// an activation and deactivation of a layout's bars and resources as the layout selection runs
// them, a test profile, and a kit frame with a status bar and command bars.
#include "AppSettings.h"
#include "descriptors/AppLayout.h"

#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"
#include "toolkit/StatusBar.h"
#include "toolkit/XTPFrameWnd.h"

#include <memory>
#include <string>
#include <vector>

namespace BuildingTest
{
// One <Layout> element's body text (UTF-8) read into a layout; null when it does not read.
std::unique_ptr<HB_AppLayout> ReadLayout(const std::string& xml);
// A layout with the bars and resources given as the text of its CommandBars and Resources.
std::unique_ptr<HB_AppLayout> LayoutWith(const std::string& commandBars, const std::string& resources = "");

// The shipped default settings (shell/app/res/default-settings.xml), read once.
HB_GlobalAppSettings& DefaultSettings();
HB_AppLayout& DefaultLayout(std::uint32_t id);

// The layout's resources applied, the reference shortcuts taken, the customisation switch set,
// then every bar's Setup and every bar's Dock; 1 when all answered 1.
int Activate(HB_AppLayout& layout, CXTPCommandBars& bars, bool useFiles = false);
// The descriptors' Destroy, every bar, picture and shortcut removed.
void Deactivate(HB_AppLayout& layout, CXTPCommandBars& bars);

// The application object with a registry profile of its own, emptied before and after.
class TestProfile
{
public:
    TestProfile();
    ~TestProfile();
    AppFrame::WinApp& App() { return m_app; }

private:
    AppFrame::WinApp m_app;
};

// An SDI kit frame as the main windows build one: status bar, command bars, the command
// options of the default settings; it records the commands it gets.
class KitFrame : public CXTPFrameWnd
{
public:
    int OnCreate(LPCREATESTRUCTW cs) override;
    void PostNcDestroy() override {}
    CXTPStatusBar statusBar;
    std::vector<UINT> commands;

protected:
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override;
};
} // namespace BuildingTest
