// The kit's plain state: bars and controls, actions, paint manager, frame theme switches.
#include "toolkit/CommandBars.h"
#include "toolkit/FrameHook.h"
#include "toolkit/ImageManager.h"
#include "toolkit/MultiMonitor.h"
#include "toolkit/PaintManager.h"
#include "toolkit/SkinManager.h"
#include "toolkit/WindowSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace
{
// Bars as a layout builds them: a menu bar with a two-level drop-down, a hidden tool bar, and a
// visible tool bar that reuses an id with another kind.
class BarsFixture : public ::testing::Test
{
protected:
    // The order of the Add calls fixes the indexes the tests use: 0 is the menu bar, 1 the hidden
    // bar, 2 the tool bar. Moving a bar here breaks the expected indexes in the cases and each
    // GetAt below.
    void SetUp() override
    {
        auto* menu = bars.Add(new CXTPCommandBar(xtpBarTypeMenuBar));
        menu->GetControls()->Add(xtpControlTypeButton, 10);
        // The cast relies on Add making a CXTPControlPopup for the popup kinds, which
        // PopupKindsCarryADropDownOthersDoNot checks.
        auto* popup = static_cast<CXTPControlPopup*>(menu->GetControls()->Add(xtpControlTypePopup, 20));
        // A new bar starts with a reference belonging to its creator. SetCommandBar takes one of
        // its own, so the creator's is given up only afterwards; bars handed to bars.Add get no
        // such release, because the list takes over the creator's reference.
        auto* dropDown = new CXTPCommandBar(xtpBarTypePopup);
        popup->SetCommandBar(dropDown);
        dropDown->InternalRelease(); // the popup control holds it now
        dropDown->GetControls()->Add(xtpControlTypeButton, 30);
        // Hidden by itself inside a drop-down, so a search for 40 succeeds or fails on visibleOnly
        // alone.
        dropDown->GetControls()->Add(xtpControlTypeButton, 40)->SetVisible(FALSE);
        // A second popup kind inside the first drop-down puts id 60 two levels below the menu bar.
        auto* nested = static_cast<CXTPControlPopup*>(dropDown->GetControls()->Add(xtpControlTypeButtonPopup, 50));
        auto* nestedBar = new CXTPCommandBar(xtpBarTypePopup);
        nested->SetCommandBar(nestedBar);
        nestedBar->InternalRelease();
        nestedBar->GetControls()->Add(xtpControlTypeButton, 60);

        auto* hidden = bars.Add(new CXTPCommandBar(xtpBarTypeNormal));
        // Control 70 stays visible itself; a visible-only search has to skip it because of its
        // bar.
        hidden->SetVisible(FALSE);
        hidden->GetControls()->Add(xtpControlTypeButton, 70);

        auto* tools = bars.Add(new CXTPCommandBar(xtpBarTypeNormal));
        // The check box with id 10 stands before the button with id 10. A lookup by id alone in
        // this bar therefore gives the check box, and a typed search over the list finds the menu
        // bar's button 10 before this one.
        tools->GetControls()->Add(xtpControlTypeCheckBox, 10);
        // Hidden through flags, without SetVisible, so visible-only searches must respect both
        // ways of hiding a control.
        tools->GetControls()->Add(xtpControlTypeButton, 80)->SetHideFlags(1);
        tools->GetControls()->Add(xtpControlTypeButton, 10);
    }

    CXTPCommandBars bars;
};

// One call of CXTPCommandBars::FindControl with the place where its result must lie. Bar and depth
// together tell apart controls that share an id.
struct FindCase
{
    XTPControlType type;
    int id;
    BOOL visibleOnly;
    BOOL recursive;
    int bar;   // expected bar index in the list, -1 when nothing is found
    int depth; // 0 the bar's own controls, 1 its drop-down, 2 the drop-down's drop-down
};

class FindControlTest : public BarsFixture, public ::testing::WithParamInterface<FindCase>
{
};

// Id and kind alone can't prove which control was found, since button 10 exists twice. The test
// therefore climbs from the control to its top bar and compares that with the expected list entry.
TEST_P(FindControlTest, FindsTheFirstMatchInBarOrderDepthFirst)
{
    const FindCase& c = GetParam();
    CXTPControl* found = bars.FindControl(c.type, c.id, c.visibleOnly, c.recursive);
    // Nothing may be found in these cases, so the checks below, which need a control, are left
    // out.
    if (c.bar < 0)
    {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetID(), c.id);
    EXPECT_EQ(found->GetType(), c.type);
    const CXTPCommandBar* bar = found->GetParent();
    // Each step goes from a drop-down to the popup control that opens it and on to that control's
    // bar. For id 60 the depth is 2: the nested bar leads through control 50 to the first
    // drop-down, then through control 20 to the menu bar at index 0.
    for (int level = 0; level < c.depth; ++level)
    {
        ASSERT_NE(bar->GetControlPopup(), nullptr);
        bar = bar->GetControlPopup()->GetParent();
    }
    EXPECT_EQ(bar, bars.GetAt(c.bar));
    EXPECT_EQ(found->GetParent()->GetCommandBars(), &bars); // drop-downs reach the bars too
}

// Several cases differ in one argument to isolate its effect: 30 is found with recursion and lost
// without it, and 40 and 70 are lost only while visibleOnly is TRUE.
INSTANTIATE_TEST_SUITE_P(
    Bars, FindControlTest,
    ::testing::Values(FindCase{xtpControlTypeButton, 10, TRUE, TRUE, 0, 0},   // first bar wins
                      FindCase{xtpControlTypeCheckBox, 10, TRUE, TRUE, 2, 0}, // same id, other kind
                      FindCase{xtpControlTypeButton, 20, FALSE, TRUE, -1, 0}, // a popup is no button
                      FindCase{xtpControlTypePopup, 20, FALSE, FALSE, 0, 0},
                      FindCase{xtpControlTypeButton, 30, TRUE, TRUE, 0, 1},
                      FindCase{xtpControlTypeButton, 30, TRUE, FALSE, -1, 0}, // not in the bar itself
                      FindCase{xtpControlTypeButton, 40, TRUE, TRUE, -1, 0},  // hidden control
                      FindCase{xtpControlTypeButton, 40, FALSE, TRUE, 0, 1},
                      FindCase{xtpControlTypeButton, 60, FALSE, TRUE, 0, 2},
                      FindCase{xtpControlTypeButton, 70, TRUE, TRUE, -1, 0}, // hidden bar
                      FindCase{xtpControlTypeButton, 70, FALSE, TRUE, 1, 0},
                      FindCase{xtpControlTypeButton, 80, TRUE, TRUE, -1, 0}, // hidden by a flag
                      FindCase{xtpControlTypeButton, 80, FALSE, FALSE, 2, 0},
                      FindCase{xtpControlTypeButton, 99, FALSE, TRUE, -1, 0}));

// Unlike the search over the bar list, this lookup takes no kind and stays within one bar, so the
// first control added with the id wins.
TEST_F(BarsFixture, EachBarsOwnControlsAreSearchedByIdAlone)
{
    CXTPControl* first = bars.GetAt(2)->GetControls()->FindControl(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetType(), xtpControlTypeCheckBox);
    EXPECT_EQ(bars.GetAt(0)->GetControls()->FindControl(30), nullptr); // not through drop-downs
}

// With the menu bar removed, only normal bars remain and none qualifies, so the result is null
// until a ribbon bar joins the list.
TEST_F(BarsFixture, MenuBarIsTheFirstMenuOrRibbonBar)
{
    EXPECT_EQ(bars.GetMenuBar(), bars.GetAt(0));
    bars.Remove(bars.GetAt(0));
    EXPECT_EQ(bars.GetMenuBar(), nullptr);
    auto* ribbon = bars.Add(new CXTPCommandBar(xtpBarTypeRibbon));
    EXPECT_EQ(bars.GetMenuBar(), ribbon);
}

// Checks the reference counting between the list, its bars and their drop-downs. Both references
// are taken before RemoveAll; without them the two pointers could not be used afterwards.
TEST_F(BarsFixture, RemoveAllLetsGoOfTheBarsButNotOfAReferenceHeldElsewhere)
{
    CXTPCommandBar* kept = bars.GetAt(1);
    kept->InternalAddRef();
    CXTPControlPopup* popup = static_cast<CXTPControlPopup*>(bars.GetAt(0)->GetControls()->FindControl(20));
    CXTPCommandBar* dropDown = popup->GetCommandBar();
    dropDown->InternalAddRef(); // as a popup-bar descriptor holds its bar

    bars.RemoveAll();
    EXPECT_EQ(bars.GetCount(), 0);
    // A bar that outlives its list must forget it, or it would keep a pointer to bars it no longer
    // belongs to. Its own controls stay, here just control 70.
    EXPECT_EQ(kept->GetCommandBars(), nullptr);
    EXPECT_EQ(kept->GetControls()->GetCount(), 1);
    EXPECT_EQ(dropDown->GetControlPopup(), nullptr); // its popup control went with the menu bar
    // Controls 30, 40 and 50 remain; the count includes the hidden 40.
    EXPECT_EQ(dropDown->GetControls()->GetCount(), 3);
    // These give back the references taken above, so neither bar may be used from here on.
    kept->InternalRelease();
    dropDown->InternalRelease();
}

// Id 2 doesn't exist, so the search can't stop early at a match and has to walk the whole
// structure. Following the drop-down without noticing the loop would never end.
TEST(Controls, ABarThatDropsDownFromItselfEndsTheSearch)
{
    CXTPCommandBars bars;
    CXTPCommandBar* bar = bars.Add(new CXTPCommandBar(xtpBarTypePopup));
    auto* popup = static_cast<CXTPControlPopup*>(bar->GetControls()->Add(xtpControlTypePopup, 1));
    popup->SetCommandBar(bar); // a loop: the bar drops down from its own control
    EXPECT_EQ(bars.FindControl(xtpControlTypeButton, 2, FALSE, TRUE), nullptr);
    // Climbing towards the list meets the same loop, since the bar's popup control has the bar
    // itself as its parent.
    EXPECT_EQ(bar->GetCommandBars(), &bars);
    popup->SetCommandBar(nullptr); // the loop would keep the bar alive
}

// The last argument of Add is the position to insert at; without it the control goes to the end.
// Starting from 1, 3, inserting 2 at position 1 gives 1, 2, 3, and inserting 0 at position 0 gives
// 0, 1, 2, 3, so each id equals its index.
TEST(Controls, InsertBeforeAPositionAndRemove)
{
    // No list takes this bar, so the creator's reference stays with the test and is released at
    // the end.
    CXTPCommandBar* bar = new CXTPCommandBar;
    CXTPControls* controls = bar->GetControls();
    controls->Add(xtpControlTypeButton, 1);
    controls->Add(xtpControlTypeButton, 3);
    controls->Add(xtpControlTypeButton, 2, nullptr, 1);
    controls->Add(xtpControlTypeButton, 0, nullptr, 0);
    ASSERT_EQ(controls->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(controls->GetAt(i)->GetID(), i);
    // Removing index 1 closes the gap and leaves 0, 2, 3. Index 1 now holds id 2, and index 3 is
    // past the end, where GetAt gives null.
    controls->Remove(controls->GetAt(1));
    EXPECT_EQ(controls->GetCount(), 3);
    EXPECT_EQ(controls->GetAt(1)->GetID(), 2);
    EXPECT_EQ(controls->GetAt(3), nullptr);
    bar->InternalRelease();
}

// The dynamic type shows which class Add chose for a kind; a combo box counts among the popups.
// The repeated id 1 does no harm, because a bar accepts several controls with the same id.
TEST(Controls, PopupKindsCarryADropDownOthersDoNot)
{
    CXTPCommandBar* bar = new CXTPCommandBar;
    for (XTPControlType type :
         {xtpControlTypePopup, xtpControlTypeButtonPopup, xtpControlTypeSplitButtonPopup, xtpControlTypeComboBox})
        EXPECT_NE(dynamic_cast<CXTPControlPopup*>(bar->GetControls()->Add(type, 1)), nullptr) << type;
    for (XTPControlType type : {xtpControlTypeButton, xtpControlTypeEdit, xtpControlTypeLabel, xtpControlTypeCheckBox})
        EXPECT_EQ(dynamic_cast<CXTPControlPopup*>(bar->GetControls()->Add(type, 1)), nullptr) << type;
    bar->InternalRelease();
}

// Actions are unique by id, while a control with an action takes its texts and state from it until
// it gets a value of its own.
TEST(Actions, AddFindsTheExistingActionAndControlsFollowTheirAction)
{
    CXTPCommandBars bars;
    CXTPControlActions* actions = bars.GetActions();
    ASSERT_NE(actions, nullptr);
    CXTPControlAction* action = actions->Add(0x9001);
    EXPECT_EQ(actions->Add(0x9001), action);
    EXPECT_EQ(actions->FindAction(0x9002), nullptr);
    EXPECT_TRUE(action->GetEnabled());
    action->SetCaption(L"Close");
    action->SetTooltip(L"Closes it");
    action->SetDescription(L"Closes the document");
    action->SetEditHint(L"KeyboardTip");
    // Set away from the enabled default, so that the control's disabled state below can only come
    // from the action.
    action->SetEnabled(FALSE);
    action->SetChecked(1);

    CXTPCommandBar* bar = bars.Add(new CXTPCommandBar);
    CXTPControl* control = bar->GetControls()->Add(xtpControlTypeButton, 0x9001);
    control->SetAction(action);
    EXPECT_STREQ(control->GetCaption(), L"Close");
    EXPECT_STREQ(control->GetTooltip(), L"Closes it");
    EXPECT_STREQ(control->GetDescription(), L"Closes the document");
    EXPECT_FALSE(control->GetEnabled());
    EXPECT_EQ(control->GetChecked(), 1);
    // From here the control answers with its own caption, although the action is still attached.
    control->SetCaption(L"Own caption");
    EXPECT_STREQ(control->GetCaption(), L"Own caption");
    EXPECT_STREQ(action->GetEditHint(), L"KeyboardTip");
}

// The icon follows the command id, here 42, until SetIconId gives it a number of its own.
TEST(Control, IconIdIsTheCommandUnlessSet)
{
    CXTPControl control;
    control.SetID(42);
    EXPECT_EQ(control.GetIconId(), 42);
    control.SetIconId(7);
    EXPECT_EQ(control.GetIconId(), 7);
}

// The current manager is shared by the whole process, so the test first drops one that an earlier
// test may have left and ends by dropping its own.
TEST(PaintManager, OneIsCurrentAndMadeWithThemeZeroWhenNone)
{
    CXTPPaintManager::Done();
    // Existence has to be asked before the next line, because XTPPaintManager() makes a manager
    // when there is none.
    EXPECT_FALSE(XTPPaintManagerExists());
    CXTPPaintManager* made = XTPPaintManager();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCurrentTheme(), 0);
    EXPECT_EQ(XTPPaintManager(), made);

    // The manager is fetched again instead of reading through made, since nothing here promises
    // that the same object survives a theme change.
    CXTPPaintManager::SetTheme(5);
    EXPECT_EQ(XTPPaintManager()->GetCurrentTheme(), 5);
    auto* custom = new CXTPPaintManager(10);
    CXTPPaintManager::SetCustomTheme(custom);
    EXPECT_EQ(XTPPaintManager(), custom);
    // Null is ignored rather than taken as a request for the default: the custom manager stays
    // current.
    CXTPPaintManager::SetCustomTheme(nullptr);
    EXPECT_EQ(XTPPaintManager(), custom);
    CXTPPaintManager::Done();
    EXPECT_FALSE(XTPPaintManagerExists());
}

// Views hold on to the font handle, so a theme change must neither delete the font nor hand out
// another one.
TEST(PaintManager, RegularFontOutlivesAThemeChange)
{
    CXTPPaintManager::SetTheme(4);
    HFONT font = XTPPaintManager()->GetRegularFont();
    ASSERT_NE(font, nullptr);
    CXTPPaintManager::SetTheme(6); // a view keeps the handle it was given
    LOGFONTW face{};
    // For a living font GetObjectW returns the number of bytes it wrote, the full LOGFONTW; for a
    // deleted handle it returns 0.
    EXPECT_EQ(GetObjectW(font, sizeof(face), &face), static_cast<int>(sizeof(face)));
    EXPECT_EQ(XTPPaintManager()->GetRegularFont(), font);
    CXTPPaintManager::Done();
}

// The values written here are the opposite of the defaults checked just before, so a write that
// went nowhere would show.
TEST(PaintManager, IconInformationStartsWithTheKitDefaultsAndIsWritable)
{
    CXTPPaintManager manager(2);
    XTP_COMMANDBARS_ICONSINFO* info = manager.GetIconsInfo();
    EXPECT_FALSE(info->bUseFadedIcons);
    EXPECT_TRUE(info->bUseDisabledIcons);
    EXPECT_FALSE(info->bIconsWithShadow);
    EXPECT_TRUE(info->bOfficeStyleDisabledIcons);
    *info = XTP_COMMANDBARS_ICONSINFO{TRUE, FALSE, TRUE, FALSE};
    // Asking the manager again proves that the pointer led to its own record and not to a copy.
    EXPECT_TRUE(manager.GetIconsInfo()->bUseFadedIcons);
    EXPECT_TRUE(manager.GetIconsInfo()->bIconsWithShadow);
}

// Bars without managers of their own share the global ones. Only the image manager is replaced
// here, and the bars must then return exactly that object.
TEST(CommandBars, ManagersAreTheProcessWideOnesUnlessOwnAreSet)
{
    CXTPCommandBars bars;
    EXPECT_EQ(bars.GetImageManager(), XTPImageManager());
    EXPECT_EQ(bars.GetPaintManager(), XTPPaintManager());
    auto* own = new CXTPImageManager;
    bars.SetImageManager(own);
    EXPECT_EQ(bars.GetImageManager(), own);
    // Asking the bars for their paint manager brought the global one into being, so it is dropped
    // for the tests that follow.
    CXTPPaintManager::Done();
}

// Covers two routes to a themed frame: the switch on the bars and a separate hook that takes its
// window from the bars' site.
TEST(FrameTheme, SwitchesFollowTheSite)
{
    HWND frame = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(frame, nullptr);
    CXTPCommandBars bars;
    bars.EnableFrameTheme(TRUE); // no site yet: nothing to theme
    EXPECT_FALSE(bars.IsFrameThemeEnabled());
    // The site must be set before the theme is enabled. The earlier call had no effect, so it is
    // made again after this one.
    bars.SetSite(frame);
    bars.EnableFrameTheme(TRUE);
    EXPECT_TRUE(bars.IsFrameThemeEnabled());
    bars.EnableFrameTheme(FALSE);
    EXPECT_FALSE(bars.IsFrameThemeEnabled());

    CXTPCommandBarsFrameHook hook;
    // The hook is given only the bars, yet GetSite must return the frame, so the window has to
    // come from the bars' site.
    hook.EnableOffice2007Frame(&bars);
    EXPECT_TRUE(hook.IsFrameHooked());
    EXPECT_EQ(hook.GetSite(), frame);
    // Null bars unhook the frame. By now the theme is switched off as well, so neither route is
    // active when the window is destroyed.
    hook.EnableOffice2007Frame(static_cast<CXTPCommandBars*>(nullptr));
    EXPECT_FALSE(hook.IsFrameHooked());
    DestroyWindow(frame);
}
// A document window that answers the popup's caption query, as the shell's child frames do.
LRESULT CALLBACK CaptionedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer travels as a pointer in the message result. A string literal lives as long as the
    // program, so the caller can read it after this procedure has returned.
    if (message == XTP_WM_QUERYSELECTCAPTION)
        return reinterpret_cast<LRESULT>(L"Select caption");
    return DefWindowProcW(window, message, wParam, lParam);
}

// Stands in for an application's own window list and leaves traces in its captions: a pane gives a
// fixed word, anything else the inherited caption with an exclamation mark added.
class ShellWindowSelect : public CXTPDockingPaneWindowSelect
{
public:
    // Matches the function type that SetWindowSelectClass and RegisterSelectClass take, so the
    // class can be made without its name being known to the kit.
    static CXTPDockingPaneWindowSelect* Create() { return new ShellWindowSelect; }
    std::wstring GetItemCaption(const Item& item) const override
    {
        // Only whether a pane is set matters here; the pointer is never followed.
        return item.pane ? L"pane" : CXTPDockingPaneWindowSelect::GetItemCaption(item) + L"!";
    }
};

// The first window has a text of its own as well, which shows that the answer to the query takes
// precedence. The STATIC window doesn't know the message, so its window text is used instead.
TEST(WindowSelect, CaptionsComeFromTheQueryElseTheWindowText)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = CaptionedWindow;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HbToolkitCaptioned";
    RegisterClassW(&wc);
    HWND answering = CreateWindowExW(0, L"HbToolkitCaptioned", L"Window text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
    HWND plain =
        CreateWindowExW(0, L"STATIC", L"Plain text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CXTPDockingPaneWindowSelect select;
    EXPECT_EQ(select.GetItemCaption({nullptr, answering}), L"Select caption");
    EXPECT_EQ(select.GetItemCaption({nullptr, plain}), L"Plain text");
    EXPECT_EQ(select.GetItemCaption({}), L"");
    DestroyWindow(answering);
    DestroyWindow(plain);
}

// Two ways of choosing the class are covered: one set on a hook object, and one registered under a
// name.
TEST(WindowSelect, TheManagersClassIsTheOneSetOrTheKitsOwn)
{
    CXTPDockingPaneWindowSelectClass hook;
    // On a dereferenced polymorphic object typeid gives the dynamic type, so this tells the kit's
    // class from a derived one.
    EXPECT_EQ(typeid(*hook.CreateWindowSelect()), typeid(CXTPDockingPaneWindowSelect));
    hook.SetWindowSelectClass(&ShellWindowSelect::Create);
    auto made = hook.CreateWindowSelect();
    EXPECT_EQ(typeid(*made), typeid(ShellWindowSelect));
    // The pane pointer is a made-up value, which works only because ShellWindowSelect tests it for
    // null and does nothing else with it.
    EXPECT_EQ(made->GetItemCaption({reinterpret_cast<CXTPDockingPane*>(1), nullptr}), L"pane");

    EXPECT_TRUE(
        CXTPDockingPaneWindowSelect::RegisterSelectClass(L"DockingPaneWindowSelect", &ShellWindowSelect::Create));
    // A name can be taken once; the second attempt is refused even with the same function.
    EXPECT_FALSE(
        CXTPDockingPaneWindowSelect::RegisterSelectClass(L"DockingPaneWindowSelect", &ShellWindowSelect::Create));
    // The lookup gives back the creating function itself, not an object, and null for a name
    // nobody registered.
    EXPECT_EQ(CXTPDockingPaneWindowSelect::FindClass(L"DockingPaneWindowSelect"), &ShellWindowSelect::Create);
    EXPECT_EQ(CXTPDockingPaneWindowSelect::FindClass(L"Other"), nullptr);
}

// The steps build on each other, because the skin manager is shared and each load changes what the
// next check starts from.
TEST(SkinManager, KeepsTheLoadedSkinAndRefusesAMissingFile)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"hb_toolkit_default.theme";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    const char skin[] = "[Skin]\r\nName=Test\r\n";
    DWORD written = 0;
    // One byte less than the array, so the terminating zero doesn't end up in the file.
    WriteFile(file, skin, sizeof(skin) - 1, &written, nullptr);
    CloseHandle(file);
    CXTPSkinManager* skins = XTPSkinManager();
    EXPECT_TRUE(skins->LoadSkin(path.c_str(), L"Blue.ini"));
    EXPECT_TRUE(skins->IsSkinLoaded());
    EXPECT_STREQ(skins->GetIniFileName(), L"Blue.ini");
    // A failed load doesn't fall back to the previous skin: the one loaded above is gone
    // afterwards.
    EXPECT_FALSE(skins->LoadSkin((path + L".missing").c_str(), L""));
    EXPECT_FALSE(skins->IsSkinLoaded());
    EXPECT_FALSE(skins->LoadSkin(folder)) << "a folder is no skin";
    // Loads the file again so that the next call has a skin to drop. That call reports success
    // although no skin is loaded after it, so the return value alone doesn't tell whether there is
    // one.
    EXPECT_TRUE(skins->LoadSkin(path.c_str()));
    EXPECT_TRUE(skins->LoadSkin(L"")) << "no skin";
    EXPECT_FALSE(skins->IsSkinLoaded());
    // RemoveAll needs a loaded skin here, or the check after it would pass without proving
    // anything.
    skins->LoadSkin(path.c_str());
    skins->RemoveAll();
    EXPECT_FALSE(skins->IsSkinLoaded());
    DeleteFileW(path.c_str());
}

// Windows places the primary monitor's top left corner at 0, 0, and the window at 10, 10 lies on
// it, so the area must equal the system metrics for the primary screen.
TEST(MultiMonitor, AWindowOnThePrimaryScreenHasItsArea)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
    RECT area = CXTPMultiMonitor::GetScreenArea(window);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(area.bottom, GetSystemMetrics(SM_CYSCREEN));
    RECT work = CXTPMultiMonitor::GetWorkArea(window);
    // The work area leaves out the taskbar, which may be hidden or sit on another edge; hence "not
    // larger" instead of "smaller".
    EXPECT_TRUE(work.right <= area.right && work.bottom <= area.bottom);
    // The point lies far up and to the left of the primary screen; the lookup must still give an
    // area, with the primary screen's right edge.
    RECT distant = CXTPMultiMonitor::GetScreenArea(POINT{-5000, -5000}); // nearest monitor
    EXPECT_EQ(distant.right, area.right);
    DestroyWindow(window);
}
} // namespace
