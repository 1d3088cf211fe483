// The built-in services against a test main window: their answers without and with a main window,
// the records they fill, the quit check, and the command-state record.
#include "builtins/BuiltIns.h"
#include "builtins/CmdUI.h"
#include "builtins/Unpremultiply.h"
#include "stdlib/Xml/StreamBuffer.h"

#include "AppSettings.h"
#include "bus/Client.h"
#include "bus/Framework.h"
#include "bus/Handler.h"
#include "frames/MainWindow.h"
#include "strings/StringTable.h"

#include "appframe/CmdUI.h"
#include "appframe/WinApp.h"
#include "toolkit/CommandBars.h"
#include "toolkit/ImageManager.h"
#include "toolkit/StatusBar.h"
#include "toolkit/XTPFrameWnd.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Harbor_Base;

namespace
{
// A main window of either kind that records what the built-ins ask of it.
class TestMainWindow final : public CXTPFrameWnd, public HB_MainWindow
{
public:
    explicit TestMainWindow(bool mdi) : m_mdi(mdi) {}

    bool IsMDI() const override { return m_mdi; }
    HWND MainWindowHandle() const override { return m_hWnd; }
    HBSTATUS CreateDocument(IHBView*, const wchar_t*) override { return HB_OK; }
    bool SelectDocument(HB_PluginView&) override { return true; }
    bool IsDocumentActive(IHBView* document) override { return document == active; }
    IHBView* ActiveDocument() override { return active; }
    void CloseActiveDocument() override { calls.push_back("closeactive"); }
    void CloseAllDocuments() override { calls.push_back("closeall"); }
    bool AnyDocumentClosable() override { return false; }
    bool SwitchLayout(std::uint32_t id, std::uint32_t* previous) override
    {
        calls.push_back("switch " + std::to_string(id));
        // The caller may pass null for the previous id. The 1000 is what the layout test expects
        // to find in previousLayoutId.
        if (previous)
            *previous = 1000;
        return switchSucceeds;
    }
    void ApplyFullScreen() override { calls.push_back("fullscreen"); }
    CXTPCommandBars* GetCommandBars() override { return CXTPFrameWnd::GetCommandBars(); }
    // Null until a test has created the status bar's window, so a test that skips this step runs
    // as if the main window had no status bar.
    CXTPStatusBar* GetStatusBar() override { return statusBar.GetSafeHwnd() ? &statusBar : nullptr; }
    CXTPDockingPaneManager* GetDockingPaneManager() override { return nullptr; }
    bool SetControlParams(const Harbor::SetControlParams_Param& params) override
    {
        calls.push_back("controlparams " + std::to_string(params.what));
        // The window acts as if 200 were the one control it has; the call is recorded either way,
        // so a refusal by the window can be told from a service that never asked it.
        return params.controlId == 200;
    }
    void PostNcDestroy() override {} // a member of the fixture

    IHBView* active = nullptr;
    // Cleared by a test to make SwitchLayout fail after it has recorded the call.
    bool switchSucceeds = true;
    // What was asked, in the order of arrival; the tests compare the whole list, so an extra call
    // or a changed order fails them.
    std::vector<std::string> calls;
    CXTPStatusBar statusBar;

private:
    bool m_mdi;
};

// Records the layout events and answers "BuiltIn::QueryString" before the shell does.
class Listener final : public Harbor::StdLib::HandlerEx<Listener>
{
public:
    Listener()
    {
        SubscribeEvent(L"BuiltIn::QueryString", &Listener::QueryString); // procedure 1, before the shell's 22
        SubscribeEvent(L"BuiltIn::OnUnloadLayout", &Listener::Unload);
        SubscribeEvent(L"BuiltIn::OnLoadLayout", &Listener::Load);
        SubscribeEvent(L"BuiltIn::CanQuitNow", &Listener::CanQuit);
    }
    // Ends the subscriptions while the members the handlers write to still exist.
    ~Listener() { Unregister(); }

    std::vector<std::string> events;
    bool answerStrings = false;
    bool veto = false;

private:
    friend class Harbor::StdLib::Handler<Listener>;
    HBSTATUS QueryString(Harbor::QueryString_Param* param)
    {
        // Answers just a question that is still open. The reference made by new goes out with the
        // record, and whoever fired the event releases it.
        if (answerStrings && !param->text)
            param->text = new Harbor::StdLib::Xml::StreamBuffer(L"from the module");
        return HB_OK;
    }
    HBSTATUS Unload(Harbor::SwitchLayout_Param* param)
    {
        events.push_back("unload " + std::to_string(param->layoutId));
        return HB_OK;
    }
    HBSTATUS Load(Harbor::SwitchLayout_Param* param)
    {
        events.push_back("load " + std::to_string(param->layoutId));
        return HB_OK;
    }
    HBSTATUS CanQuit(int32_t* mayQuit)
    {
        events.push_back("canquit");
        // Without a veto the value is left as it came, so other subscribers' answers stand.
        if (veto)
            *mayQuit = 0;
        return HB_OK;
    }
};

// A bare framework application, not the shell's own class: the services that look for the shell's
// application object answer HB_FAIL in these tests.
class TestApplication final : public AppFrame::WinApp
{
};

class BuiltInsTest : public testing::Test
{
protected:
    // The settings object is shared by the whole process, and tests here change mdiMode,
    // SettingsDir and ActiveLayout, so the values they rely on are set anew before each test.
    void SetUp() override
    {
        HB_GUISettings& gui = HB_GlobalAppSettings::Instance().GUIParams;
        gui.mdiMode = false;
        gui.AskForClose = false;
        gui.ActiveLayout = nullptr;
        gui.MainWindowCaption = L"Test caption";
        HB_GlobalAppSettings::Instance().SettingsDir = L"settings";
        m_layout.id = 2000;
        m_layout.name = L"Инженер";
        m_layout.version = 29;
        m_builtIns = std::make_unique<HB_BuiltIns>();
        // From here on the services can be reached by name, which is how Call finds them.
        SetBuiltIns(m_builtIns.get());
    }
    // Undoes the set-up from the outside in: the application lets go of the window before it is
    // destroyed, and the registered pointer is cleared before the built-ins it points to are
    // freed.
    void TearDown() override
    {
        m_app.SetMainWnd(nullptr);
        if (m_main && m_main->GetSafeHwnd())
            m_main->DestroyWindow();
        SetBuiltIns(nullptr);
        m_builtIns.reset();
        // Points into this fixture's m_layout, which is gone after the test.
        HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout = nullptr;
    }

    // A main window of the kind given, made the application's main window.
    TestMainWindow& Main(bool mdi = false)
    {
        m_main = std::make_unique<TestMainWindow>(mdi);
        EXPECT_TRUE(m_main->Create(nullptr, L"Test main window", WS_OVERLAPPEDWINDOW));
        EXPECT_TRUE(m_main->InitCommandBars());
        // The built-ins take this window for the main one only if its kind agrees with
        // GUIParams.mdiMode, which SetUp leaves false; Main(true) alone therefore gives a window
        // they ignore.
        m_app.SetMainWnd(m_main.get());
        return *m_main;
    }

    // The settings point straight at m_layout, without a copy, so a test can read back from it
    // what a service changed in the active layout.
    void ActivateLayout(bool fullscreen)
    {
        m_layout.fullscreen = fullscreen;
        HB_GlobalAppSettings::Instance().GUIParams.ActiveLayout = &m_layout;
    }

    // The argument travels untyped: nothing checks at compile time that the record fits the
    // service named.
    static HBSTATUS Call(const wchar_t* name, void* argument) { return CallServiceByName(name, argument); }

    TestApplication m_app;
    std::unique_ptr<HB_BuiltIns> m_builtIns;
    std::unique_ptr<TestMainWindow> m_main;
    HB_AppLayout m_layout;
};

struct NullRecordCase
{
    const wchar_t* service;
};

// Services that need a record. ReloadModules and Print::PageSetup are not in the list, as the
// tests below call them with null as their normal argument.
const NullRecordCase kServicesWithRecords[] = {
    {L"BuiltIn::GetCommandInfo"},       {L"BuiltIn::DocumentCreate"},      {L"BuiltIn::DocumentSelect"},
    {L"BuiltIn::DocumentIsActive"},     {L"BuiltIn::SwitchLayout"},        {L"BuiltIn::CurrentLayout"},
    {L"BuiltIn::GetSettingsDirectory"}, {L"BuiltIn::QueryPropertyGrid"},   {L"BuiltIn::DockingPaneShow"},
    {L"BuiltIn::DockingPaneClose"},     {L"BuiltIn::DockingPaneSelect"},   {L"BuiltIn::DockingPaneIsClosed"},
    {L"BuiltIn::IsServiceMode"},        {L"BuiltIn::SetStatusBarPaneText"}, {L"BuiltIn::SetFullscreenMode"},
    {L"BuiltIn::SetControlParams"},     {L"BuiltIn::Print::Preview"},
};
} // namespace

TEST_F(BuiltInsTest, EveryServiceWithARecordRefusesANullOne)
{
    // With a valid main window in place, the HB_INVALID expected below cannot be mistaken for the
    // answer to a missing window.
    Main();
    for (const NullRecordCase& row : kServicesWithRecords)
        EXPECT_EQ(Call(row.service, nullptr), HB_INVALID) << std::wstring(row.service).c_str();
}

// Main() is not called, so the application has no main window. The statuses differ by service:
// lookups answer HB_NOTFOUND, the pane services HB_NOTIMPL, requests to change or create something
// HB_FAIL, and DocumentIsActive succeeds with a plain no.
TEST_F(BuiltInsTest, WithoutMainWindowEachServiceAnswersItsStatus)
{
    Harbor::GetCommandInfo_Param info{200, nullptr, nullptr};
    EXPECT_EQ(Call(L"BuiltIn::GetCommandInfo", &info), HB_NOTFOUND);
    Harbor::SetStatusBarPaneText_Param pane{32868, L"text"};
    EXPECT_EQ(Call(L"BuiltIn::SetStatusBarPaneText", &pane), HB_NOTFOUND);
    Harbor::DockingPaneID_Param paneId{1};
    EXPECT_EQ(Call(L"BuiltIn::DockingPaneShow", &paneId), HB_NOTIMPL);
    Harbor::DockingPaneState_Param paneState{1, 7};
    EXPECT_EQ(Call(L"BuiltIn::DockingPaneIsClosed", &paneState), HB_NOTIMPL);
    Harbor::DocumentIsActive_Param active{nullptr, 0, 7};
    EXPECT_EQ(Call(L"BuiltIn::DocumentIsActive", &active), HB_OK);
    EXPECT_EQ(active.isActive, 0u);
    // The fixture's address serves as a view that is not null. There is no view behind it, so this
    // works only while the service refuses before calling into it.
    Harbor::DocumentCreate_Param create{reinterpret_cast<IHBView*>(this), 0, nullptr};
    EXPECT_EQ(Call(L"BuiltIn::DocumentCreate", &create), HB_FAIL);
    // Switched for one call and put back, so that the calls after it run under SDI again.
    HB_GlobalAppSettings::Instance().GUIParams.mdiMode = true;
    EXPECT_EQ(Call(L"BuiltIn::DocumentCreate", &create), HB_FAIL) << "MDI creates nothing either";
    HB_GlobalAppSettings::Instance().GUIParams.mdiMode = false;
    Harbor::SetControlParams_Param control{1, 200, L"caption", 0};
    EXPECT_EQ(Call(L"BuiltIn::SetControlParams", &control), HB_FAIL);
    EXPECT_EQ(Call(L"BuiltIn::ReloadModules", nullptr), HB_NOTIMPL);
    Harbor::IsServiceMode_Param service{7};
    EXPECT_EQ(Call(L"BuiltIn::IsServiceMode", &service), HB_FAIL) << "no shell application object here";
    EXPECT_EQ(Call(L"BuiltIn::Print::PageSetup", nullptr), HB_FAIL);
}

// A window whose IsMDI() disagrees with the settings is treated like no window at all, both by the
// services and by the two lookup functions.
TEST_F(BuiltInsTest, AMainWindowOfTheOtherKindCountsAsAbsent)
{
    Main(true); // MDI while the settings say SDI
    Harbor::SetControlParams_Param control{1, 200, L"caption", 0};
    EXPECT_EQ(Call(L"BuiltIn::SetControlParams", &control), HB_FAIL);
    // Control 200 is one this window would have accepted, so HB_FAIL together with an empty list
    // shows that the window was passed over and did not refuse.
    EXPECT_TRUE(m_main->calls.empty());
    EXPECT_EQ(MainWindowOfApplication(), nullptr);
    EXPECT_FALSE(IsExpectedMainWindow(m_main->GetSafeHwnd()));
}

TEST_F(BuiltInsTest, DocumentsThatAreNotOpenAreNotFound)
{
    Main();
    // Again a mere address: no document was created, so the lookup has nothing to match it with.
    Harbor::Document_Param document{reinterpret_cast<IHBView*>(this)};
    EXPECT_EQ(Call(L"BuiltIn::DocumentSelect", &document), HB_NOTFOUND);
    EXPECT_EQ(Call(L"BuiltIn::Print::Preview", &document), HB_FAIL) << "no shell application object here";
}

// The unload event goes out before it is known whether the switch works, the load event only after
// it has. A failed switch to 4242 therefore leaves "unload 4242" without a matching load. Both
// events carry the id of the layout asked for, not of the one being left: 2000 here, while the
// previous one is 1000.
TEST_F(BuiltInsTest, LayoutSwitchFiresAroundASuccessfulSwitchOnly)
{
    TestMainWindow& main = Main();
    Listener listener;
    Harbor::SwitchLayout_Param param{2000, 0};
    EXPECT_EQ(Call(L"BuiltIn::SwitchLayout", &param), HB_OK);
    EXPECT_EQ(param.previousLayoutId, 1000u);
    // The full-screen state is applied after the switch, since it belongs to the layout that has
    // just become active.
    EXPECT_EQ(main.calls, (std::vector<std::string>{"switch 2000", "fullscreen"}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"unload 2000", "load 2000"}));

    main.calls.clear();
    listener.events.clear();
    main.switchSucceeds = false;
    Harbor::SwitchLayout_Param missing{4242, 0};
    EXPECT_EQ(Call(L"BuiltIn::SwitchLayout", &missing), HB_FAIL);
    // No "fullscreen" follows a failed switch.
    EXPECT_EQ(main.calls, (std::vector<std::string>{"switch 4242"}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"unload 4242"}));
}

// Off the GUI thread the switch is refused before anything happens: the window is not asked, and
// not even the unload event is fired.
TEST_F(BuiltInsTest, LayoutSwitchFromAnotherThreadFindsNoMainWindow)
{
    TestMainWindow& main = Main();
    Listener listener;
    Harbor::SwitchLayout_Param param{2000, 0};
    // Starts as the opposite of the expected answer, so the check fails if the call never stores
    // its status.
    HBSTATUS status = HB_OK;
    std::thread other([&] { status = Call(L"BuiltIn::SwitchLayout", &param); });
    // The thread has to end before its status and the two lists are read here.
    other.join();
    EXPECT_EQ(status, HB_FAIL);
    EXPECT_TRUE(main.calls.empty());
    EXPECT_TRUE(listener.events.empty());
}

// SetUp leaves ActiveLayout null, so both services fail first; the same calls are then repeated
// with a layout in place.
TEST_F(BuiltInsTest, CurrentLayoutAndFullScreenNeedALayout)
{
    TestMainWindow& main = Main();
    Harbor::CurrentLayout_Param current{};
    EXPECT_EQ(Call(L"BuiltIn::CurrentLayout", &current), HB_FAIL);
    int32_t on = 1;
    EXPECT_EQ(Call(L"BuiltIn::SetFullscreenMode", &on), HB_FAIL);

    ActivateLayout(false);
    EXPECT_EQ(Call(L"BuiltIn::CurrentLayout", &current), HB_OK);
    EXPECT_EQ(current.id, 2000u);
    EXPECT_STREQ(current.name, L"Инженер");
    EXPECT_EQ(current.version, 29);

    struct Row
    {
        int32_t mode;
        HBSTATUS status;
        bool fullscreenAfter;
    };
    // The rows build on each other, each starting from the state the one before left: 2 changes
    // nothing, 1 turns full screen on, a second 1 finds it on already, and 0 turns it off.
    // Reordering them changes the expected statuses.
    const Row rows[] = {{2, HB_UNCHANGED, false}, {1, HB_OK, true}, {1, HB_UNCHANGED, true}, {0, HB_OK, false}};
    for (const Row& row : rows)
    {
        // The service takes a pointer to a value it may write, so the constant row is copied
        // first.
        int32_t mode = row.mode;
        main.calls.clear();
        EXPECT_EQ(Call(L"BuiltIn::SetFullscreenMode", &mode), row.status) << row.mode;
        EXPECT_EQ(m_layout.fullscreen, row.fullscreenAfter) << row.mode;
        // A real change applies the full-screen state once; an unchanged one must not touch the
        // window.
        EXPECT_EQ(main.calls.size(), row.status == HB_OK ? 1u : 0u) << row.mode;
    }
}

// Unlike a layout switch, this succeeds from another thread: the layout's flag is changed and
// HB_OK returned, but the window is not called from there.
TEST_F(BuiltInsTest, FullScreenChangedOffTheGuiThreadIsNotApplied)
{
    TestMainWindow& main = Main();
    ActivateLayout(false);
    int32_t on = 1;
    HBSTATUS status = HB_FAIL;
    std::thread other([&] { status = Call(L"BuiltIn::SetFullscreenMode", &on); });
    other.join();
    EXPECT_EQ(status, HB_OK);
    EXPECT_TRUE(m_layout.fullscreen);
    EXPECT_TRUE(main.calls.empty());
}

// The size field goes in as the capacity in characters, terminator included. It comes back as the
// capacity needed on HB_BUFFERSMALL, and as the length without the terminator on HB_OK. A folder
// C:\app\settings, 15 characters long, would ask for 16 and then report 15.
TEST_F(BuiltInsTest, SettingsDirectoryReportsTheCapacityItNeeds)
{
    wchar_t buffer[MAX_PATH];
    Harbor::SettingsDirectory_Param query{buffer, 0};
    ASSERT_EQ(Call(L"BuiltIn::GetSettingsDirectory", &query), HB_BUFFERSMALL);
    const uint32_t needed = query.size;
    ASSERT_GT(needed, 1u);

    query.size = needed - 1; // the length: no room for the terminator
    // A marker that shows whether a refused call has written part of the path.
    buffer[0] = L'#';
    EXPECT_EQ(Call(L"BuiltIn::GetSettingsDirectory", &query), HB_BUFFERSMALL);
    EXPECT_EQ(query.size, needed);
    EXPECT_EQ(buffer[0], L'#') << "untouched";

    query.size = needed;
    EXPECT_EQ(Call(L"BuiltIn::GetSettingsDirectory", &query), HB_OK);
    EXPECT_EQ(query.size, needed - 1);
    EXPECT_EQ(buffer[needed - 1], L'\0');
    // The 9 is the length of "\settings". Only the end is compared, because the folder in front of
    // it depends on where the tests run.
    EXPECT_EQ(std::wstring(buffer).substr(needed - 1 - 9), L"\\settings");

    // A missing buffer is an invalid call even with a capacity given, not a way to ask for the
    // size.
    Harbor::SettingsDirectory_Param noBuffer{nullptr, 10};
    EXPECT_EQ(Call(L"BuiltIn::GetSettingsDirectory", &noBuffer), HB_INVALID);

    // A folder that does not fit the path length is a failure, not a cut path.
    HB_GlobalAppSettings::Instance().SettingsDir = std::wstring(300, L'x');
    query.size = MAX_PATH;
    // The name alone has 300 characters, more than the 260 of MAX_PATH, so the answer is HB_FAIL
    // and not HB_BUFFERSMALL: it does not invite a second try with more room.
    EXPECT_EQ(Call(L"BuiltIn::GetSettingsDirectory", &query), HB_FAIL);
}

// An unknown name is no error: the event still answers HB_OK and the text stays null, so callers
// have to look at the text and not at the status.
TEST_F(BuiltInsTest, QueryStringAnswersUnlessAnEarlierSubscriberDid)
{
    Harbor::QueryString_Param unknown{L"No.Such.String", nullptr};
    EXPECT_EQ(FireEventByName(L"BuiltIn::QueryString", &unknown), HB_OK);
    EXPECT_EQ(unknown.text, nullptr);

    HB_StringTable::Instance().SetString(L"Test.Known", L"known text");
    Harbor::QueryString_Param known{L"Test.Known", nullptr};
    EXPECT_EQ(FireEventByName(L"BuiltIn::QueryString", &known), HB_OK);
    ASSERT_NE(known.text, nullptr);
    // The text comes with a reference that belongs to the caller.
    known.text->Release();

    // Subscribed only now, so the two questions above were answered by the shell alone.
    Listener listener;
    listener.answerStrings = true;
    Harbor::QueryString_Param answered{L"Test.Known", nullptr};
    FireEventByName(L"BuiltIn::QueryString", &answered);
    ASSERT_NE(answered.text, nullptr);
    const wchar_t* text = nullptr;
    uint32_t length = 0;
    answered.text->GetBuffer(&text, &length);
    // The characters are copied into a string before Release, as the buffer may go with its
    // object.
    EXPECT_EQ(std::wstring(text, length), L"from the module") << "the shell's answer is 6 and the module's stands";
    answered.text->Release();
}

TEST_F(BuiltInsTest, ControlParamsCountBarsWithTheControl)
{
    TestMainWindow& main = Main();
    struct Row
    {
        uint32_t what;
        uint32_t id;
        HBSTATUS status;
    };
    // Rows with 200 reach a control the test window accepts, whatever the kind of change; 201 is
    // refused by the window, which the service turns into HB_FAIL.
    for (const Row& row : {Row{1, 200, HB_OK}, Row{2, 200, HB_OK}, Row{3, 200, HB_OK}, Row{1, 201, HB_FAIL}})
    {
        Harbor::SetControlParams_Param params{row.what, row.id, L"caption", 5};
        EXPECT_EQ(Call(L"BuiltIn::SetControlParams", &params), row.status) << row.what << " " << row.id;
    }
    // Four calls for four rows: the refused one reached the window too.
    EXPECT_EQ(main.calls.size(), 4u);
}

TEST_F(BuiltInsTest, CommandInfoComesFromTheBarsWithAStraightAlphaImage)
{
    TestMainWindow& main = Main();
    CXTPCommandBars* bars = main.GetCommandBars();
    ASSERT_NE(bars, nullptr);
    auto* bar = new CXTPCommandBar();
    CXTPControl* button = bar->GetControls()->Add(xtpControlTypeButton, 200);
    button->SetCaption(L"&Рабочее освещение");
    button->SetVisible(FALSE); // hidden ones are found too
    bars->Add(bar);

    // A 16-pixel picture: one half-transparent pixel, the rest clear.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    // A negative height makes the picture top-down, so the first four bytes in memory are its top
    // left pixel.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<std::uint8_t*>(bits);
    std::fill(pixels, pixels + 16 * 16 * 4, 0);
    pixels[0] = 64;
    pixels[1] = 64;
    pixels[2] = 64;
    pixels[3] = 128;
    ASSERT_TRUE(bars->GetImageManager()->SetImage(picture, 200, TRUE));
    // Deleted before the question is asked, so the image read back cannot depend on this handle.
    DeleteObject(picture);

    Harbor::GetCommandInfo_Param param{200, nullptr, nullptr};
    ASSERT_EQ(Call(L"BuiltIn::GetCommandInfo", &param), HB_OK);
    EXPECT_STREQ(param.caption, L"&Рабочее освещение");
    ASSERT_NE(param.image, nullptr);
    DIBSECTION dib{};
    // Windows fills a whole DIBSECTION only for a DIB section, which is what makes the pixels
    // readable through bmBits below.
    ASSERT_EQ(GetObjectW(param.image, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    const auto* copied = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    EXPECT_EQ(copied[3], 128);
    // One step of rounding is allowed. Premultiplied, 64 * 128 / 255 gives 32; turned back, 32 *
    // 255 / 128 gives 63. An image left premultiplied would show 32 and fail.
    EXPECT_NEAR(copied[0], 64, 1) << "straight alpha again";
    // The image is a new copy that the caller has to delete; the caption is borrowed.
    DeleteObject(param.image);

    Harbor::GetCommandInfo_Param other{201, nullptr, nullptr};
    EXPECT_EQ(Call(L"BuiltIn::GetCommandInfo", &other), HB_NOTFOUND);
}

TEST_F(BuiltInsTest, StatusBarPaneTextReachesThePane)
{
    TestMainWindow& main = Main();
    // Has to come first: GetStatusBar() gives null until the bar has a window, and the service
    // would answer HB_NOTFOUND.
    ASSERT_TRUE(main.statusBar.Create(main.GetSafeHwnd(), 0x56008200, 0xE801));
    ASSERT_NE(main.statusBar.AddIndicator(32868), nullptr);
    Harbor::SetStatusBarPaneText_Param pane{32868, L"Связь есть"};
    EXPECT_EQ(Call(L"BuiltIn::SetStatusBarPaneText", &pane), HB_OK);
    EXPECT_STREQ(main.statusBar.FindPane(32868)->GetText(), L"Связь есть");
    // The status bar exists this time, so HB_NOTFOUND is about the pane.
    Harbor::SetStatusBarPaneText_Param missing{32869, L"x"};
    EXPECT_EQ(Call(L"BuiltIn::SetStatusBarPaneText", &missing), HB_NOTFOUND);
}

// SetUp turns AskForClose off and no changed documents are reported, so the listener alone decides
// and neither check opens a dialog.
TEST_F(BuiltInsTest, QuitCheckTakesTheVetoWithoutAsking)
{
    Main();
    Listener listener;
    listener.veto = true;
    EXPECT_EQ(m_builtIns->CanQuitNow(), HB_FAIL);
    listener.veto = false;
    EXPECT_EQ(m_builtIns->CanQuitNow(), HB_OK) << "nothing changed and no question asked";
    // The event goes out once for each check, with or without a veto.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"canquit", "canquit"}));
}

// The commands are fired straight at the shell's own command event, without a menu or button. The
// ids 0x8002, 0x8003 and 0x8005 lead to closing the active document, closing all, and full screen.
TEST_F(BuiltInsTest, ShellCommandsReachTheMainWindow)
{
    TestMainWindow& main = Main();
    for (uint32_t id : {0x8002u, 0x8003u})
    {
        Harbor::Command_Param command{id};
        m_builtIns->CommandEvent()->Fire(&command, 0);
    }
    // Full screen is a property of the active layout, so there has to be one before the last
    // command.
    ActivateLayout(false);
    Harbor::Command_Param fullScreen{0x8005};
    m_builtIns->CommandEvent()->Fire(&fullScreen, 0);
    EXPECT_TRUE(m_layout.fullscreen);
    EXPECT_EQ(main.calls, (std::vector<std::string>{"closeactive", "closeall", "fullscreen"}));
}

TEST(Unpremultiply, ColoursComeBackAndStayWithinRange)
{
    struct Row
    {
        std::uint8_t colour, alpha, expected;
    };
    // Division cuts the fraction: 64 * 255 / 128 is 127.5 and becomes 127. For 200 over alpha 100
    // the result would be 510, which does not fit a byte.
    const Row rows[] = {
        {64, 128, 127}, // 64 * 255 / 128
        {0, 0, 0},      {200, 0, 200}, // alpha 0 keeps its bytes
        {255, 255, 255}, {10, 255, 10},
        {200, 100, 255}, // a colour above its alpha is cut at 255
    };
    for (const Row& row : rows)
    {
        std::uint8_t pixel[4] = {row.colour, row.colour, row.colour, row.alpha};
        UnpremultiplyPixels(pixel, 1);
        // The casts make a failure print numbers, where a uint8_t would come out as a character.
        EXPECT_EQ(pixel[0], row.expected) << int(row.colour) << "/" << int(row.alpha);
        EXPECT_EQ(pixel[2], row.expected);
        EXPECT_EQ(pixel[3], row.alpha);
    }
}

TEST(CmdUIRecord, SettersMarkTheUpdateHandledAndReachTheState)
{
    // A record without a framework state: queries give a fixed answer, and setters succeed without
    // reaching anything.
    Harbor::StdLib::CmdUI empty(nullptr);
    EXPECT_EQ(empty.GetID(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.ContinueRouting(), HB_OK);
    EXPECT_FALSE(empty.Handled()) << "continuing the routing alone leaves the control to be disabled";
    // A null text is accepted, and counts as setting a state like the other setters.
    EXPECT_EQ(empty.SetText(nullptr), HB_OK);
    EXPECT_TRUE(empty.Handled());

    AppFrame::CmdUI state(0x7001);
    Harbor::StdLib::CmdUI cmdUI(&state);
    EXPECT_EQ(cmdUI.GetID(), 0x7001u);
    cmdUI.ContinueRouting();
    EXPECT_TRUE(state.m_bContinueRouting);
    cmdUI.Enable(0);
    cmdUI.SetCheck(1);
    cmdUI.SetRadio(1);
    cmdUI.SetText(L"Текст");
    EXPECT_TRUE(cmdUI.Handled());
    // The optionals tell a value set to false from one that was never set, so Enable(0) has to
    // arrive as a stored false.
    EXPECT_EQ(state.Enabled(), std::optional<bool>(false));
    EXPECT_EQ(state.Check(), std::optional<int>(1));
    EXPECT_EQ(state.Radio(), std::optional<bool>(true));
    EXPECT_EQ(state.Text(), std::optional<std::wstring>(L"Текст"));
}
