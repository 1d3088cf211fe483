// Layouts at run time in a kit frame: panes built from their descriptors (neighbours, tabs,
// hidden, closed, selected), a module's view in a pane, the layout's state in the registry across
// restarts (version changes, fresh profiles, customised bars, failed activations, damaged state)
// and switching layouts.
#include "DescriptorXml.h"
#include "GuiTestSupport.h"

#include "AppSettings.h"
#include "descriptors/AppLayout.h"
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/DockingPaneDescriptor.h"
#include "frames/DockingPaneWindowSelect.h"
#include "layouts/LayoutSelection.h"
#include "panes/DockingPaneOptions.h"

#include "appframe/Ids.h"
#include "appframe/WinApp.h"
#include "toolkit/CommandBar.h"
#include "toolkit/CommandBars.h"
#include "toolkit/DockingPaneLayout.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/ImageManager.h"
#include "toolkit/XTPFrameWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using AppFrameTest::PumpPending;
using AppFrameTest::PumpUntil;

// The key under HKEY_CURRENT_USER\Software that the fixture deletes with all it holds before and
// after each test, so it must not be a name that a real program keeps its settings under.
constexpr wchar_t kVendor[] = L"HarborLayoutTestVendor";

HB_GUISettings& Gui()
{
    return HB_GlobalAppSettings::Instance().GUIParams;
}

// A main window as far as layouts need one: command bars and a client.
class TestFrame final : public CXTPFrameWnd
{
public:
    // Returning -1 while the window is being created makes the creation fail, so a frame without
    // command bars stops at the ASSERT_TRUE in Layouts::Start.
    int OnCreate(LPCREATESTRUCTW cs) override
    {
        if (CXTPFrameWnd::OnCreate(cs) == -1)
            return -1;
        return InitCommandBars() ? 0 : -1;
    }
    // Does nothing, because the fixture's unique_ptr owns the frame: one that deleted itself at
    // this point, as MFC's frames do, would be deleted a second time by frame.reset().
    void PostNcDestroy() override {}
};

// A module's window object with raw Win32 windows, counting what the shell does with it.
class TestView final : public IHBView
{
public:
    // Only counts and does not delete at 0, since the tests keep their views as local variables
    // and read the counters after the shell has let go.
    uint32_t __cdecl AddRef() override { return static_cast<uint32_t>(++refs); }
    uint32_t __cdecl Release() override { return static_cast<uint32_t>(--refs); }
    // The parentheses keep the function-like Windows macro behind CreateWindow from taking the
    // parameter list as its arguments.
    HBSTATUS __cdecl(CreateWindow)(HWND parent, HWND* out) override
    {
        // Counted before the status is looked at, so a call that fails counts as well.
        ++creates;
        if (createStatus != HB_OK)
            return createStatus;
        // Made::None takes neither branch, so a view that has made no window yet hands back a null
        // handle together with HB_OK. A failing createStatus has returned above without touching
        // out.
        if (made == Made::Child)
            window = CreateWindowExW(0, L"STATIC", L"view", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                     nullptr, nullptr);
        else if (made == Made::TopLevel)
            window = CreateWindowExW(0, L"STATIC", L"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        *out = window;
        return HB_OK;
    }
    HBSTATUS __cdecl CanClose() override { return refuse ? 1 : HB_OK; }
    HBSTATUS __cdecl OnWindowDestroyed() override
    {
        ++destroyedCalls;
        return HB_OK;
    }
    HBSTATUS __cdecl FillContextMenu(IHBWindowMenu*) override { return HB_OK; }
    HBSTATUS __cdecl OnContextCommand(uint32_t) override { return HB_OK; }
    HBSTATUS __cdecl Print(HDC, HDC, uint32_t, IHBPrintInfo*) override { return HB_OK; }

    int refs = 1; // the module's own
    int creates = 0;
    int destroyedCalls = 0;
    HBSTATUS createStatus = HB_OK;
    // What a successful CreateWindow hands back: a child of the parent, nothing, or a window
    // outside the pane.
    enum class Made { Child, None, TopLevel } made = Made::Child;
    bool refuse = false;
    HWND window = nullptr;
};

// The text in inside is pasted in as ready XML, without escaping. Each pane gets a width of 200
// and a height of 150, so a case spells out only the elements it is about.
std::string Pane(int id, const std::string& inside)
{
    return "<Pane id=\"" + std::to_string(id) + "\">" + inside +
           "<Dimensions><Width>200</Width><Height>150</Height></Dimensions></Pane>";
}

// The string arguments are ready XML fragments. With isDefault false the attribute is left out
// altogether, and the layout can then be reached only by Select with its id.
std::string Layout(int id, int version, const std::string& bars, const std::string& panes,
                   const std::string& resources = "", bool isDefault = true)
{
    return "<Layout id=\"" + std::to_string(id) + "\" version=\"" + std::to_string(version) + "\"" +
           (isDefault ? " default=\"true\"" : "") + "><CommandBars>" + bars + "</CommandBars><DockingPanes>" + panes +
           "</DockingPanes><Resources>" + resources + "</Resources></Layout>";
}

// The one button takes the bar's id plus 100, so bar 100 holds button 200 and bar 101 holds button
// 201, and the ids of bars and buttons do not meet. One customizable bar is enough to make
// Activate treat the whole layout as customizable.
std::string ToolBar(int id, bool customizable)
{
    return "<CommandBar type=\"Normal\" id=\"" + std::to_string(id) + "\"><Title>Bar " + std::to_string(id) +
           "</Title><Customizable>" + (customizable ? "true" : "false") +
           "</Customizable><Controls><Control type=\"Button\" id=\"" + std::to_string(id + 100) +
           "\"/></Controls></CommandBar>";
}

// The settings' layouts, a kit frame with its pane manager and the registry profile; Restart
// ends all of it as the main window does when it closes and builds it again from the settings.
class Layouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A run that was cut short may have left a state behind. If its version equalled that of a
        // test's layout, PersistState would load it and the panes would not stand where their
        // descriptors put them.
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor).c_str());
        // Name and vendor together give the key Software\HarborLayoutTestVendor\Product, whose
        // CommandBarLayouts part one of the tests deletes by its full path.
        app.SetAppName(L"Product");
        app.SetRegistryKey(kVendor);
    }
    void TearDown() override
    {
        // Closing saves the active layout's state to the registry, so the keys are deleted after
        // it. The other way round the state would be there again for the next test.
        Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor).c_str());
    }

    // The settings hold these layouts (a fresh read of them) and the main window is made.
    void Start(const std::vector<std::string>& layouts, bool withPanes = true)
    {
        m_layoutsXml = layouts;
        // Kept for Restart, which brings the frame back with or without a pane manager, as it was
        // before.
        m_withPanes = withPanes;
        HB_GUISettings& gui = Gui();
        // The settings hold plain pointers, so release hands each descriptor over to the list;
        // Close deletes them.
        for (const std::string& xml : layouts)
            gui.Layouts.push_back(DescriptorXml::Read<HB_AppLayout*>(xml, L"Layout").release());
        // The index is filled from the finished list and in its order, which is what lets First
        // give the earlier of two layouts with the same id.
        gui.LayoutsById.clear();
        gui.LayoutsById.AddAll(gui.Layouts);
        frame = std::make_unique<TestFrame>();
        ASSERT_TRUE(frame->Create(nullptr, L"layouts", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600}));
        // For a child window the menu argument of CreateWindowExW carries the window's id, hence
        // the casts from a number to a menu handle.
        client = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AppFrame::kFirstPaneId)), nullptr,
                                 nullptr);
        if (withPanes)
        {
            panes = std::make_unique<CXTPDockingPaneManager>();
            ASSERT_TRUE(panes->InstallDockingPanes(frame.get()));
        }
        PumpPending();
    }
    // When Start ran without a pane manager, panes is null here and Activate leaves out creating,
    // placing and selecting panes.
    int SelectDefault() { return Harbor_Base::SelectDefaultLayout(panes.get(), Bars(), false); }
    int Select(std::uint32_t id, std::uint32_t* previous = nullptr)
    {
        return Harbor_Base::SelectLayoutById(id, panes.get(), Bars(), false, previous);
    }
    // As the main window closes: the active layout's state saved, the panes forgotten, the kit
    // and the settings gone.
    void Close(bool save = true)
    {
        HB_GUISettings& gui = Gui();
        // The save comes first because it reads the live bars and panes. For a layout whose
        // activation stopped early, PersistState returns 0 at once and writes nothing.
        if (gui.ActiveLayout && save && frame)
            Harbor_Base::PersistLayoutState(*gui.ActiveLayout, Bars(), panes.get(), false);
        // The descriptors drop their pane pointers while the manager is still there, so that none
        // is left pointing at a pane that went with it.
        if (gui.ActiveLayout)
            for (HB_DockingPane_Descriptor* pane : gui.ActiveLayout->DockingPanes)
                pane->ForgetPane();
        panes.reset();
        if (frame)
        {
            // The bars are reached through the frame, so they are removed before its window is
            // destroyed and the frame deleted.
            if (CXTPCommandBars* bars = Bars())
                bars->RemoveAll();
            frame->DestroyWindow();
            frame.reset();
        }
        PumpPending();
        // The settings are a single instance that outlives the fixture, so the active pointer, the
        // index and the list are all emptied; a leftover pointer to a deleted layout would reach
        // the next test. A second Close, such as the one in TearDown after a test has closed by
        // itself, finds null pointers and empty lists.
        gui.ActiveLayout = nullptr;
        gui.LayoutsById.clear();
        for (HB_AppLayout* layout : gui.Layouts)
            delete layout;
        gui.Layouts.clear();
    }
    // The descriptors are read afresh while the saved state stays in the registry, so layouts with
    // another version or another Customizable meet the state of the run before. No layout is
    // selected here: the test calls SelectDefault when it is ready.
    void Restart(const std::vector<std::string>& layouts)
    {
        Close();
        Start(layouts, m_withPanes);
    }

    CXTPCommandBars* Bars() const { return frame ? frame->GetCommandBars() : nullptr; }
    // Needs an active layout, as the pointer is used unchecked. It also works after an activation
    // that returned 0, because the switch sets the pointer before it activates.
    HB_AppLayout& Active() const { return *Gui().ActiveLayout; }
    HB_DockingPane_Descriptor& PaneOf(std::uint32_t id) const
    {
        for (HB_DockingPane_Descriptor* pane : Active().DockingPanes)
            if (pane->id == id)
                return *pane;
        // An exception ends the test as failed, so callers can use the reference without a check
        // of their own.
        throw std::runtime_error("no such pane descriptor");
    }
    int ToolBars() const
    {
        int count = 0;
        // Only bars of the normal type count, each comparison that holds adding 1; a bar of
        // another type, such as a menu bar, would not change the number.
        for (int i = 0; i < Bars()->GetCount(); ++i)
            count += Bars()->GetAt(i)->GetType() == xtpBarTypeNormal;
        return count;
    }
    // An entry that is not there comes back as the default text given here, which lets a test tell
    // it from one that was stored.
    std::wstring Profile(const wchar_t* section, const wchar_t* entry) const
    {
        return app.GetProfileString(section, entry, L"<none>");
    }

    // Declared before the frame and the pane manager and therefore destroyed after them.
    AppFrame::WinApp app;
    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<CXTPDockingPaneManager> panes;
    // Not destroyed by hand: as a child window it goes when Close destroys the frame.
    HWND client = nullptr;
    std::vector<std::string> m_layoutsXml;
    bool m_withPanes = true;
};

// --- panes from descriptors --------------------------------------------------------------------

struct PaneCase
{
    // Also the source of the test's name, in which everything but letters and digits turns into an
    // underscore, so two cases must still differ after that.
    const char* name;
    std::string panes;
    // Runs after a successful activation and uses what FindPane returns without a null check, so
    // it may ask only for ids that its own panes text declares.
    std::function<void(CXTPDockingPaneManager&)> check;
};

class PanesFromDescriptors : public Layouts, public testing::WithParamInterface<PaneCase>
{
};

// SetUp has emptied the profile, so PersistState finds no version and returns 0. What the checks
// see is therefore the work of the descriptors' Create, Place and Select alone.
TEST_P(PanesFromDescriptors, Build)
{
    Start({Layout(10, 1, "", GetParam().panes)});
    ASSERT_EQ(SelectDefault(), 1);
    PumpPending();
    GetParam().check(*panes);
    // Every descriptor holds its pane and stands in the index under its id.
    for (HB_DockingPane_Descriptor* pane : Active().DockingPanes)
    {
        EXPECT_NE(pane->pane, nullptr);
        // Activate fills this index in its last step, so an entry for each pane also shows that
        // the activation ran to its end.
        EXPECT_EQ(Active().PanesById.count(pane->id), 1u);
    }
}

const PaneCase kPaneCases[] = {
    {"a minimal pane docks at the top, open, not hidden, not selected",
     Pane(1, ""),
     [](CXTPDockingPaneManager& m) {
         CXTPDockingPane* pane = m.FindPane(1);
         // The descriptor names no direction, so Top is the default.
         EXPECT_EQ(pane->GetPlacement().direction, xtpDockingPaneDirectionTop);
         EXPECT_FALSE(pane->IsClosed());
         EXPECT_FALSE(pane->IsHidden());
         EXPECT_FALSE(pane->IsActive());
         EXPECT_STREQ(pane->GetTitle(), L"");
     }},
    {"title, options, icon and help id",
     Pane(1, "<Options>5</Options><Title>Журнал</Title><IconId>300</IconId><HelpId>301</HelpId>"),
     [](CXTPDockingPaneManager& m) {
         CXTPDockingPane* pane = m.FindPane(1);
         EXPECT_STREQ(pane->GetTitle(), L"Журнал");
         EXPECT_EQ(pane->GetOptions(), 5u);
         EXPECT_EQ(pane->GetIconID(), 300u);
         EXPECT_EQ(pane->GetHelpID(), 301u);
     }},
    {"docked below its neighbour",
     Pane(1, "<DockDirection>Left</DockDirection>") +
         Pane(2, "<NeighbourID>1</NeighbourID><DockDirection>Bottom</DockDirection><DockOnTab>false</DockOnTab>"),
     [](CXTPDockingPaneManager& m) {
         const XTPDockingPanePlacement a = m.FindPane(1)->GetPlacement();
         const XTPDockingPanePlacement b = m.FindPane(2)->GetPlacement();
         // Bottom is meant relative to the neighbour and not to the frame: pane 2 goes to the left
         // side, into the row and layer of pane 1, and only its later position puts it below.
         EXPECT_EQ(b.direction, xtpDockingPaneDirectionLeft);
         EXPECT_EQ(b.row, a.row);
         EXPECT_EQ(b.layer, a.layer);
         EXPECT_GT(b.position, a.position);
     }},
    {"joined to its neighbour's tabs (the default)",
     Pane(1, "<DockDirection>Right</DockDirection>") + Pane(2, "<NeighbourID>1</NeighbourID>"),
     [](CXTPDockingPaneManager& m) {
         // Pane 2 gives neither DockOnTab nor a direction. It joins the neighbour's tabs by
         // default and so ends up on the right side with pane 1.
         EXPECT_EQ(m.FindPane(1)->GetTabbedPanes(), (std::vector<CXTPDockingPane*>{m.FindPane(1), m.FindPane(2)}));
         // The pane that joins is the one shown, unless a descriptor asks for another as the next
         // case does.
         EXPECT_TRUE(m.FindPane(2)->IsSelected());
         EXPECT_EQ(m.FindPane(2)->GetPlacement().direction, xtpDockingPaneDirectionRight);
     }},
    {"a selected tab is shown and active",
     Pane(1, "<Selected>true</Selected>") + Pane(2, "<NeighbourID>1</NeighbourID>"),
     [](CXTPDockingPaneManager& m) {
         // Pane 2 joins after pane 1 and would be the shown tab. Activate calls Select in a
         // separate loop once all panes are placed, so the mark on pane 1 still decides.
         EXPECT_TRUE(m.FindPane(1)->IsSelected());
         EXPECT_TRUE(m.FindPane(1)->IsActive());
     }},
    {"auto-hidden",
     Pane(1, "<DockDirection>Bottom</DockDirection><AutoHide>true</AutoHide>"),
     [](CXTPDockingPaneManager& m) {
         // Hidden and closed are two separate states: an auto-hidden pane stays open and keeps the
         // side it was docked to.
         EXPECT_TRUE(m.FindPane(1)->IsHidden());
         EXPECT_FALSE(m.FindPane(1)->IsClosed());
         EXPECT_EQ(m.FindPane(1)->GetPlacement().direction, xtpDockingPaneDirectionBottom);
     }},
    {"closed, and then not selected",
     Pane(1, "<Visible>false</Visible><Selected>true</Selected>"),
     [](CXTPDockingPaneManager& m) {
         // Visible false outweighs Selected true. The pane is still made, since FindPane returns
         // it, but it stays closed and does not become active.
         EXPECT_TRUE(m.FindPane(1)->IsClosed());
         EXPECT_FALSE(m.FindPane(1)->IsActive());
     }},
    {"a neighbour that is not there leaves the pane where it was made",
     Pane(1, "<NeighbourID>99</NeighbourID><DockDirection>Right</DockDirection>"),
     [](CXTPDockingPaneManager& m) {
         // No pane has id 99, so pane 1 keeps its own direction and forms a tab group of one.
         EXPECT_EQ(m.FindPane(1)->GetPlacement().direction, xtpDockingPaneDirectionRight);
         EXPECT_EQ(m.FindPane(1)->GetTabbedPanes().size(), 1u);
     }},
    {"two panes naming each other are placed in file order",
     Pane(1, "<NeighbourID>2</NeighbourID><DockDirection>Left</DockDirection><DockOnTab>false</DockOnTab>") +
         Pane(2, "<NeighbourID>1</NeighbourID><DockDirection>Bottom</DockDirection><DockOnTab>false</DockOnTab>"),
     [](CXTPDockingPaneManager& m) {
         // The first joined the second's bottom row, on its left; the second, placed next,
         // took a row of its own below the first, which had moved already.
         const XTPDockingPanePlacement a = m.FindPane(1)->GetPlacement();
         const XTPDockingPanePlacement b = m.FindPane(2)->GetPlacement();
         EXPECT_EQ(a.direction, xtpDockingPaneDirectionBottom);
         EXPECT_EQ(b.direction, xtpDockingPaneDirectionBottom);
         // On the bottom side the lower row number belongs to the pane further down, here pane 2.
         EXPECT_LT(b.row, a.row);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PanesFromDescriptors, testing::ValuesIn(kPaneCases),
                         [](const testing::TestParamInfo<PaneCase>& info) {
                             std::string name;
                             // A gtest name may hold only letters, digits and underscores, so
                             // "auto-hidden" becomes auto_hidden. The cast is needed because
                             // isalnum is undefined for the negative values that a plain char can
                             // take.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(Layouts, NoDefaultLayoutLeavesEverythingEmpty)
{
    Start({Layout(10, 1, ToolBar(100, false), Pane(1, ""), "", false)});
    // The layout exists but is not marked default, so the search ends before the switch and
    // neither the bars nor the panes are touched.
    EXPECT_EQ(SelectDefault(), 0);
    EXPECT_EQ(Gui().ActiveLayout, nullptr);
    EXPECT_EQ(Bars()->GetCount(), 0);
    EXPECT_EQ(panes->GetPaneCount(), 0);
    // The only layout has id 10, so 11 finds nothing and the result is 0 again.
    EXPECT_EQ(Select(11), 0);
}

TEST_F(Layouts, TheFirstLayoutOfAnIdIsTaken)
{
    Start({Layout(10, 1, "", Pane(1, "")), Layout(20, 1, "", Pane(2, ""), "", false),
           Layout(20, 1, "", Pane(3, ""), "", false)});
    ASSERT_EQ(SelectDefault(), 1);
    // No layout here has the id 77, so the variable shows whether it was written to: it becomes
    // 10, the outgoing layout's id, after the switch, and stays 77 after the call with the unknown
    // id 30.
    std::uint32_t previous = 77;
    ASSERT_EQ(Select(20, &previous), 1);
    EXPECT_EQ(previous, 10u);
    // Of the two layouts with id 20 this is the earlier one. Its pane 2 is there, and pane 1 went
    // with layout 10.
    EXPECT_EQ(&Active(), Gui().Layouts[1]);
    EXPECT_NE(panes->FindPane(2), nullptr);
    EXPECT_EQ(panes->FindPane(1), nullptr);
    previous = 77;
    EXPECT_EQ(Select(30, &previous), 0);
    EXPECT_EQ(previous, 77u);
    EXPECT_EQ(&Active(), Gui().Layouts[1]);
}

TEST_F(Layouts, WithoutAPaneManagerNoPaneIsBuilt)
{
    Start({Layout(10, 1, ToolBar(100, true), Pane(1, ""))}, false);
    ASSERT_EQ(SelectDefault(), 1);
    EXPECT_EQ(PaneOf(1).pane, nullptr);
    // The bar is customizable, yet it is built from the settings because the empty profile gives
    // PersistState nothing to load.
    EXPECT_EQ(ToolBars(), 1);
    TestView view;
    // The descriptor has no kit pane to put a window into, so the view is refused before it is
    // asked for a window, and no reference to it is kept.
    EXPECT_EQ(PaneOf(1).SetWindow(&view), HB_REFUSED);
    EXPECT_EQ(view.creates, 0);
    EXPECT_EQ(view.refs, 1);
}

TEST_F(Layouts, DeactivationLetsGoOfEverythingItBuilt)
{
    const std::string strings = "<Resource type=\"String\" id=\"1\" text=\"one\"/>";
    Start({Layout(10, 1, ToolBar(100, false), Pane(1, "") + Pane(2, "<NeighbourID>1</NeighbourID>"), strings),
           Layout(20, 1, "", "", "", false)});
    ASSERT_EQ(SelectDefault(), 1);
    // Gives the image manager something to lose. The layout's only resource is a string, so
    // without this picture the count of 0 at the end would show nothing.
    HBITMAP picture = CreateBitmap(16, 16, 1, 32, nullptr);
    panes->GetImageManager()->SetImage(picture, 1, FALSE);
    DeleteObject(picture);
    // Held by reference because Active() means layout 20 after the switch. The descriptors
    // themselves live on until Close deletes the settings' layouts.
    HB_AppLayout& first = Active();
    EXPECT_EQ(first.StringsById.size(), 1u);
    // Layout 20 has neither panes nor bars, so whatever the counts below still found would be left
    // over from layout 10.
    ASSERT_EQ(Select(20), 1);
    EXPECT_TRUE(first.PanesById.empty());
    EXPECT_TRUE(first.StringsById.empty());
    for (HB_DockingPane_Descriptor* pane : first.DockingPanes)
        EXPECT_EQ(pane->pane, nullptr);
    for (HB_CommandBar_Descriptor* bar : first.CommandBars)
        EXPECT_EQ(bar->bar, nullptr);
    EXPECT_EQ(panes->GetPaneCount(), 0);
    EXPECT_EQ(Bars()->GetCount(), 0);
    EXPECT_EQ(panes->GetImageManager()->GetCount(), 0);
}

// --- a module's view in a pane -----------------------------------------------------------------

class ModuleViews : public Layouts
{
protected:
    void SetUp() override
    {
        Layouts::SetUp();
        // Layout 20 is empty and serves only as a target to switch to, which takes layout 10 and
        // its pane down.
        Start({Layout(10, 1, "", Pane(1, "<DockDirection>Left</DockDirection>")), Layout(20, 1, "", "", "", false)});
        ASSERT_EQ(SelectDefault(), 1);
        PumpPending();
    }
    HB_DockingPane_Descriptor& Descriptor() const { return PaneOf(1); }
    // Read from the descriptor at each call, so it follows the descriptor and is null once the
    // pane has been let go.
    CXTPDockingPane* KitPane() const { return Descriptor().pane; }
};

TEST_F(ModuleViews, AViewsWindowFillsThePaneWithTheKitsFont)
{
    TestView view;
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    // One reference is the module's own and the second is the pane's.
    EXPECT_EQ(view.refs, 2);
    ASSERT_TRUE(IsWindow(view.window));
    EXPECT_EQ(GetParent(view.window), KitPane()->GetParentFrame());
    EXPECT_EQ(KitPane()->GetChild(), view.window);
    EXPECT_EQ(Descriptor().view, &view);
    // A control that was given no font answers WM_GETFONT with null, so any other answer shows
    // that the shell sent it one.
    EXPECT_NE(reinterpret_cast<HFONT>(SendMessageW(view.window, WM_GETFONT, 0, 0)), nullptr);
    RECT pane{}, window{};
    GetClientRect(KitPane()->GetParentFrame(), &pane);
    GetClientRect(view.window, &window);
    // The view made its window 10 wide, so equal widths mean that it was stretched to the pane.
    EXPECT_EQ(window.right, pane.right);
}

TEST_F(ModuleViews, TakenOutTheViewHearsItAndTheWindowStays)
{
    TestView view;
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    ASSERT_EQ(Descriptor().SetWindow(nullptr), HB_OK);
    // The call comes although the window still exists: it tells the view that the pane has given
    // it up, not that the handle is gone.
    EXPECT_EQ(view.destroyedCalls, 1);
    EXPECT_EQ(view.refs, 1);
    EXPECT_EQ(Descriptor().view, nullptr);
    EXPECT_EQ(KitPane()->GetChild(), nullptr);
    // Taking a view out hides its window and leaves it alive, unlike a deactivation, which
    // destroys it.
    EXPECT_TRUE(IsWindow(view.window));
    EXPECT_FALSE(IsWindowVisible(view.window));
    // Nothing held: nothing more happens.
    EXPECT_EQ(Descriptor().SetWindow(nullptr), HB_OK);
    EXPECT_EQ(view.destroyedCalls, 1);
}

TEST_F(ModuleViews, ASecondViewTakesThePlaceOfTheFirst)
{
    TestView first, second;
    ASSERT_EQ(Descriptor().SetWindow(&first), HB_OK);
    ASSERT_EQ(Descriptor().SetWindow(&second), HB_OK);
    // The first view goes through the same steps as with SetWindow(nullptr): it is told once, and
    // its count falls from 2 back to 1.
    EXPECT_EQ(first.destroyedCalls, 1);
    EXPECT_EQ(first.refs, 1);
    EXPECT_EQ(second.refs, 2);
    EXPECT_EQ(KitPane()->GetChild(), second.window);
}

TEST_F(ModuleViews, TheSameViewAgainKeepsItsReference)
{
    // The module's own reference is let go once the pane holds one: only the pane keeps it.
    TestView view;
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    view.Release();
    ASSERT_EQ(view.refs, 1);
    // Setting the held view again is not skipped. The view is taken out, which is the one
    // OnWindowDestroyed, and asked for a window a second time, so creates is 2. The count ends at
    // 1, the pane's reference.
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    EXPECT_EQ(view.refs, 1);
    EXPECT_EQ(view.creates, 2);
    EXPECT_EQ(view.destroyedCalls, 1);
    EXPECT_EQ(Descriptor().view, &view);
}

TEST_F(ModuleViews, AFailedWindowLeavesThePaneEmpty)
{
    TestView held, failing;
    ASSERT_EQ(Descriptor().SetWindow(&held), HB_OK);
    // Anything but HB_OK is a failure, and SetWindow passes the view's own status on unchanged,
    // here 8.
    failing.createStatus = 8;
    EXPECT_EQ(Descriptor().SetWindow(&failing), 8u);
    EXPECT_EQ(failing.refs, 1);
    EXPECT_EQ(held.refs, 1); // detached first
    EXPECT_EQ(held.destroyedCalls, 1);
    // The old view was taken out before the new one was tried and is not put back, so after the
    // failure the pane holds neither.
    EXPECT_EQ(Descriptor().view, nullptr);
    EXPECT_EQ(KitPane()->GetChild(), nullptr);
}

TEST_F(ModuleViews, ASuccessWithoutAChildWindowOfThePaneFails)
{
    for (TestView::Made made : {TestView::Made::None, TestView::Made::TopLevel})
    {
        SCOPED_TRACE(static_cast<int>(made));
        TestView view;
        view.made = made;
        // The view itself reported HB_OK, so HB_FAIL comes from the shell's own look at the
        // handle: null in the first round, a popup window without a parent in the second.
        EXPECT_EQ(Descriptor().SetWindow(&view), HB_FAIL);
        EXPECT_EQ(view.refs, 1);
        EXPECT_EQ(Descriptor().view, nullptr);
        EXPECT_EQ(KitPane()->GetChild(), nullptr);
        // The popup is no child of the frame and would not go with it in Close, so the test
        // destroys it.
        if (view.window)
            DestroyWindow(view.window);
    }
}

TEST_F(ModuleViews, AModuleThatDestroysItsWindowClosesThePane)
{
    TestView view;
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    // DestroyWindow sends its messages before it returns, so the results can be checked without
    // pumping.
    DestroyWindow(view.window);
    EXPECT_EQ(view.refs, 1);
    // The view ended its window itself and is not told about it, while the pane's reference is
    // dropped all the same.
    EXPECT_EQ(view.destroyedCalls, 0);
    EXPECT_EQ(Descriptor().view, nullptr);
    EXPECT_TRUE(KitPane()->IsClosed());
    EXPECT_EQ(KitPane()->GetChild(), nullptr);
}

TEST_F(ModuleViews, DeactivationLetsTheViewGoAndTakesItsWindow)
{
    TestView view;
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    // Taken before the switch: afterwards PaneOf searches the empty layout 20 and would throw.
    HB_DockingPane_Descriptor& descriptor = Descriptor();
    ASSERT_EQ(Select(20), 1);
    EXPECT_EQ(view.refs, 1);
    EXPECT_EQ(view.destroyedCalls, 1);
    EXPECT_EQ(descriptor.view, nullptr);
    EXPECT_EQ(descriptor.pane, nullptr);
    // The window was still in the pane when the pane was destroyed, so it went too.
    EXPECT_FALSE(IsWindow(view.window));
    // The lent pane of an inactive layout refuses.
    TestView late;
    // The descriptor outlives its kit pane, and with pane null it refuses a new view and keeps no
    // reference to it.
    EXPECT_EQ(descriptor.SetWindow(&late), HB_REFUSED);
    EXPECT_EQ(late.refs, 1);
}

TEST_F(ModuleViews, ViewsStillHeldAtExitAreLetGo)
{
    TestView view;
    ASSERT_EQ(Descriptor().SetWindow(&view), HB_OK);
    // Called while the frame is still open. Close in TearDown forgets the same pane once more, so
    // forgetting has to bear being repeated.
    Harbor_Base::ReleasePaneViews();
    EXPECT_EQ(view.refs, 1);
    EXPECT_EQ(Descriptor().view, nullptr);
    EXPECT_EQ(Descriptor().pane, nullptr);
}

TEST_F(ModuleViews, WindowSelectCaptionsAreTheDescriptions)
{
    Descriptor().Description = L"Журнал событий";
    // The main windows install the class; a stored layout may name it.
    ASSERT_EQ(CXTPDockingPaneWindowSelect::FindClass(L"DockingPaneWindowSelect"),
              &Harbor_Base::DockingPaneWindowSelect::Create);
    // Create returns a bare pointer that the caller owns.
    std::unique_ptr<CXTPDockingPaneWindowSelect> select(Harbor_Base::DockingPaneWindowSelect::Create());
    CXTPDockingPaneWindowSelect::Item item;
    item.pane = KitPane();
    // The caption is taken from the descriptor that belongs to the kit pane, and looked up at each
    // call: clearing the description below changes the next answer.
    EXPECT_EQ(select->GetItemCaption(item), L"Журнал событий");
    Descriptor().Description.clear();
    EXPECT_EQ(select->GetItemCaption(item), L"");
    CXTPDockingPaneWindowSelect::Item window;
    // This item has no pane, only a window, and gets an empty caption.
    window.window = client; // a window that is no child frame
    EXPECT_EQ(select->GetItemCaption(window), L"");
}

// --- state in the registry ---------------------------------------------------------------------

const std::string kThreePanes = Pane(1, "<DockDirection>Left</DockDirection><Title>One</Title>") +
                                Pane(2, "<DockDirection>Left</DockDirection>") +
                                Pane(3, "<DockDirection>Bottom</DockDirection>");

TEST_F(Layouts, StateComesBackAfterARestart)
{
    const std::vector<std::string> settings{Layout(10, 3, ToolBar(100, true), kThreePanes)};
    Start(settings);
    ASSERT_EQ(SelectDefault(), 1);
    // Each pane is changed away from its descriptor in a different way: pane 2 from left to right,
    // pane 1 hidden and pane 3 closed. What is found after the restart can then come only from the
    // stored state.
    panes->DockPane(panes->FindPane(2), xtpDockingPaneDirectionRight);
    panes->FindPane(1)->Hide();
    panes->ClosePane(panes->FindPane(3));
    Active().fullscreen = true;
    Restart(settings);
    // The default of -1 is no version used here, so a value that was not written would show.
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\10", L"Version", -1), 3);
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\10", L"FullScreen", -1), 1);
    EXPECT_NE(Profile(L"Layout 10", L"Placement"), L"<none>");
    std::vector<BYTE> barState;
    // The id stands twice in this section's name because the format string takes it twice.
    EXPECT_TRUE(app.GetProfileBinary(L"CommandBarLayouts\\Layout 10\\10", L"BarState", barState));

    // The descriptor has just been read again and its flag is off, so the true after the selection
    // comes from the profile.
    ASSERT_FALSE(Gui().Layouts[0]->fullscreen);
    ASSERT_EQ(SelectDefault(), 1);
    EXPECT_TRUE(Active().fullscreen);
    EXPECT_EQ(PaneOf(2).pane->GetPlacement().direction, xtpDockingPaneDirectionRight);
    EXPECT_TRUE(PaneOf(1).pane->IsHidden());
    EXPECT_TRUE(PaneOf(3).pane->IsClosed());
    // The descriptors hold the panes as they are now.
    for (HB_DockingPane_Descriptor* pane : Active().DockingPanes)
        EXPECT_EQ(pane->pane, panes->FindPane(pane->id));
    // The state loaded and the layout is customizable, so Activate skips Setup and the bar comes
    // from the stored bar state. One bar and not two shows that it was not built from both
    // sources.
    EXPECT_EQ(ToolBars(), 1);
}

TEST_F(Layouts, AnotherVersionLoadsNothingAndIsSavedOver)
{
    Start({Layout(10, 3, "", kThreePanes)});
    ASSERT_EQ(SelectDefault(), 1);
    panes->DockPane(panes->FindPane(2), xtpDockingPaneDirectionRight);
    Active().fullscreen = true;
    // Written out in full because Layout() has no way to give the fullscreen attribute.
    const std::vector<std::string> raised{"<Layout id=\"10\" version=\"4\" default=\"true\" fullscreen=\"false\">"
                                          "<CommandBars/><DockingPanes>" +
                                          kThreePanes + "</DockingPanes><Resources/></Layout>"};
    Restart(raised);
    ASSERT_EQ(SelectDefault(), 1);
    // Version 3 is stored and 4 is asked for, so PersistState returns before it reads the flag or
    // the panes.
    EXPECT_FALSE(Active().fullscreen);
    EXPECT_EQ(PaneOf(2).pane->GetPlacement().direction, xtpDockingPaneDirectionLeft);
    // The Close inside this restart saves the layout under version 4, over the stored 3.
    Restart(raised);
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\10", L"Version", -1), 4);
}

TEST_F(Layouts, AFreshProfileBuildsACustomisableLayoutFromItsDescriptors)
{
    // Version 0 matches the 0 that a missing value would read as: nothing is stored all the same.
    Start({Layout(10, 0, ToolBar(100, true) + ToolBar(101, true), kThreePanes)});
    // HasValue reads the entry with the defaults 0 and 1. With nothing stored the answers differ,
    // so the load ends there, although the layout's own version is 0 as well.
    ASSERT_EQ(SelectDefault(), 1);
    EXPECT_EQ(ToolBars(), 2);
    EXPECT_EQ(panes->GetPaneCount(), 3);
    // Activating writes nothing; the state is saved when the layout is taken down or the window
    // closes.
    EXPECT_EQ(Profile(L"LayoutParams\\10", L"Version"), L"<none>");
}

TEST_F(Layouts, CustomisedBarsStayAsTheUserLeftThem)
{
    const std::vector<std::string> customisable{Layout(10, 1, ToolBar(100, true) + ToolBar(101, true), "")};
    Start(customisable);
    ASSERT_EQ(SelectDefault(), 1);
    ASSERT_EQ(ToolBars(), 2);
    Bars()->Remove(Bars()->GetToolBar(101)); // the user deletes a bar
    Restart(customisable);
    ASSERT_EQ(SelectDefault(), 1);
    // Bar 101 is still in the settings, but a customizable layout that loads its state does not
    // run Setup, so the deleted bar stays away.
    EXPECT_EQ(ToolBars(), 1);
    EXPECT_NE(Bars()->GetToolBar(100), nullptr);
    EXPECT_EQ(Bars()->GetToolBar(101), nullptr);

    // Without customisation the settings' bars come back at every start.
    const std::vector<std::string> fixed{Layout(10, 1, ToolBar(100, false) + ToolBar(101, false), "")};
    // The version is still 1, so the stored state with its single bar loads. Without customisation
    // Setup runs after it and bar 101 is back.
    Restart(fixed);
    ASSERT_EQ(SelectDefault(), 1);
    Bars()->Remove(Bars()->GetToolBar(101));
    Restart(fixed);
    ASSERT_EQ(SelectDefault(), 1);
    // Two again, although the state saved in between held only bar 100: Setup adds the absent bar
    // and does not double the one that was loaded.
    EXPECT_EQ(ToolBars(), 2);
}

TEST_F(Layouts, ADamagedPaneLayoutLeavesTheBarsToTheSettingsOnce)
{
    const std::vector<std::string> settings{Layout(10, 1, ToolBar(100, true) + ToolBar(101, true), kThreePanes)};
    Start(settings);
    ASSERT_EQ(SelectDefault(), 1);
    panes->DockPane(panes->FindPane(2), xtpDockingPaneDirectionRight);
    Active().fullscreen = true;
    Close();
    // Written after Close, whose save would otherwise put a good value over it.
    app.WriteProfileString(L"Layout 10", L"Group0", L"broken");
    Start(settings);
    ASSERT_EQ(SelectDefault(), 1);
    // PersistState reads the pane layout first and returns when that fails, before it touches the
    // stored bars. The two bars are therefore built once, from the settings.
    EXPECT_EQ(ToolBars(), 2);
    EXPECT_EQ(PaneOf(2).pane->GetPlacement().direction, xtpDockingPaneDirectionLeft);
    EXPECT_FALSE(Active().fullscreen) << "the stored flag goes with the state that did not load";
    // A state that does not load is no failed activation: Activate goes on with the descriptors,
    // and the next close saves over the damaged state.
    EXPECT_FALSE(Active().activationFailed);
}

TEST_F(Layouts, AStoredVersionWithoutBarStateBuildsTheCustomisableBars)
{
    const std::vector<std::string> settings{Layout(10, 1, ToolBar(100, true), "")};
    Start(settings);
    ASSERT_EQ(SelectDefault(), 1);
    Close();
    // Only the bars' part is deleted. The version stays, so the load gets as far as LoadBarState,
    // which fails. Activate has already enabled customisation by then, and with it on that failure
    // makes PersistState return 0, so Setup builds the bar.
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kVendor + L"\\Product\\CommandBarLayouts").c_str());
    Start(settings);
    ASSERT_EQ(SelectDefault(), 1);
    EXPECT_EQ(ToolBars(), 1);
}

TEST_F(Layouts, AFailedActivationIsNotSavedOverTheStoredState)
{
    const std::vector<std::string> good{Layout(10, 1, "", kThreePanes)};
    Start(good);
    ASSERT_EQ(SelectDefault(), 1);
    panes->DockPane(panes->FindPane(2), xtpDockingPaneDirectionRight);
    Close();
    // Read after Close, which is what writes it; compared below with what is there after the
    // failed run.
    const std::wstring stored = Profile(L"Layout 10", L"Placement");
    // Two String resources of one id stop the activation before any pane is made.
    const std::string twice = "<Resource type=\"String\" id=\"5\" text=\"a\"/><Resource type=\"String\" id=\"5\" text=\"b\"/>";
    Start({Layout(10, 1, "", kThreePanes, twice)});
    // The second resource with id 5 fails in Activate's first loop, ahead of the panes and of
    // PersistState.
    EXPECT_EQ(SelectDefault(), 0);
    EXPECT_TRUE(Active().activationFailed);
    EXPECT_EQ(panes->GetPaneCount(), 0);
    // With activationFailed still set, the save returns 0 before its first write. Otherwise a
    // layout without panes would replace the good one.
    Close();
    EXPECT_EQ(Profile(L"Layout 10", L"Placement"), stored);
    Start(good);
    ASSERT_EQ(SelectDefault(), 1);
    // The descriptor says left, so right proves that the state of the first run is still there and
    // loads.
    EXPECT_EQ(PaneOf(2).pane->GetPlacement().direction, xtpDockingPaneDirectionRight);
}

TEST_F(Layouts, SwitchingToTheActiveLayoutBuildsItAgainWithItsState)
{
    Start({Layout(10, 1, ToolBar(100, false), kThreePanes)});
    ASSERT_EQ(SelectDefault(), 1);
    // Good only up to the switch, which destroys this pane and makes another for the same
    // descriptor.
    CXTPDockingPane* before = PaneOf(2).pane;
    panes->DockPane(before, xtpDockingPaneDirectionRight);
    std::uint32_t previous = 0;
    // The same layout is taken down and built again: Deactivate saves the pane on the right, and
    // Activate loads it back from the profile. The previous id is therefore the layout's own, 10.
    ASSERT_EQ(Select(10, &previous), 1);
    EXPECT_EQ(previous, 10u);
    EXPECT_EQ(ToolBars(), 1);
    EXPECT_EQ(panes->GetPaneCount(), 3);
    EXPECT_EQ(PaneOf(2).pane->GetPlacement().direction, xtpDockingPaneDirectionRight);
    // The index is emptied on the way down and filled again on the way up, so it holds three
    // entries once more.
    EXPECT_EQ(Active().PanesById.size(), 3u);
}

TEST_F(Layouts, ASwitchSavesTheOutgoingLayout)
{
    Start({Layout(10, 1, "", kThreePanes), Layout(20, 2, "", Pane(7, ""), "", false)});
    ASSERT_EQ(SelectDefault(), 1);
    panes->ClosePane(panes->FindPane(3));
    ASSERT_EQ(Select(20), 1);
    // No window was closed yet, so this value was written by the switch itself.
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\10", L"Version", -1), 1);
    // Switching back saves layout 20 in its turn, with its version 2, and loads layout 10 with
    // pane 3 closed.
    ASSERT_EQ(Select(10), 1);
    EXPECT_TRUE(PaneOf(3).pane->IsClosed());
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\20", L"Version", -1), 2);
}

// --- options -----------------------------------------------------------------------------------

TEST(DockingPaneOptions, TheElementDefaultAndEveryField)
{
    // Not installed in any frame: the options can be set and read back without a window.
    CXTPDockingPaneManager manager;
    Harbor_Base::ApplyDockingPaneOptions(HB_DockingPaneOptions::ElementDefault(), manager);
    EXPECT_EQ(manager.GetCurrentTheme(), 10);
    EXPECT_EQ(manager.GetFloatingFramesOpacity(), 0);
    EXPECT_EQ(manager.IsKeyboardNavigateEnabled(), 1u);
    EXPECT_TRUE(manager.IsSplitterTrackerUsed());

    // These go to the same manager, so the second call must also replace what the first one set:
    // the opacity goes from 0 to 200, the theme from 10 to 1, and the splitter tracker from on to
    // off.
    HB_DockingPaneOptions options;
    options.theme = XTPDockingPanePaintTheme::VS2003;
    options.ClientMargin = 3;
    options.StickyFloatingFrames = true;
    options.HideClient = true;
    options.UseSplitterTracker = false;
    options.ShowMaximizeButton = true;
    options.LockSplitters = true;
    options.AlphaDockingContext = false;
    options.ShowDockingContextStickers = false;
    options.ShowContentsWhileDragging = false;
    options.ThemedFloatingFrames = false;
    options.FloatingFramesOpacity = 200;
    options.KeyboardNavigate = 15;
    options.DefaultPaneOptions = 6;
    options.CaptionDirection = XTPDockingPaneCaptionDirection::AutoBySize;
    options.DockingContextStickerStyle = XTPDockingContextStickerStyle::VisualStudio2005;
    Harbor_Base::ApplyDockingPaneOptions(options, manager);
    // The settings' enumerators arrive as the toolkit's plain numbers: VS2003 as 1, and further
    // down AutoBySize as 3 and VisualStudio2005 as 1.
    EXPECT_EQ(manager.GetCurrentTheme(), 1);
    EXPECT_EQ(manager.GetClientMargin(), 3);
    EXPECT_TRUE(manager.IsStickyFloatingFrames());
    EXPECT_TRUE(manager.IsClientHidden());
    EXPECT_FALSE(manager.IsSplitterTrackerUsed());
    EXPECT_TRUE(manager.IsCaptionMaximizeButtonsVisible());
    EXPECT_TRUE(manager.IsSplittersLocked());
    EXPECT_FALSE(manager.IsAlphaDockingContext());
    EXPECT_FALSE(manager.IsShowDockingContextStickers());
    EXPECT_FALSE(manager.GetShowContentsWhileDragging());
    EXPECT_FALSE(manager.IsThemedFloatingFrames());
    EXPECT_EQ(manager.GetFloatingFramesOpacity(), 200);
    // Despite its name the getter returns the option's number and not just yes or no, so 15 has to
    // come back whole.
    EXPECT_EQ(manager.IsKeyboardNavigateEnabled(), 15u);
    EXPECT_EQ(manager.GetDefaultPaneOptions(), 6u);
    EXPECT_EQ(manager.GetCaptionDirection(), 3);
    EXPECT_EQ(manager.GetDockingContextStickerStyle(), 1);
}
} // namespace
