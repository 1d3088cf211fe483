// The bars in a real frame: where their windows stand, and screenshots of the default layouts
// and of a ribbon layout.
#include "BuildingSupport.h"
#include "GuiTestSupport.h"

#include "descriptors/CommandBarDescriptors.h"

#include "toolkit/BarLayout.h"
#include "toolkit/CustomizeSheet.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"
#include "toolkit/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace BuildingTest;
using AppFrameTest::PumpPending;
using AppFrameTest::PumpUntil;

// Gives each test a visible frame with its own profile. A test calls Show with a layout, which is
// remembered in the layout member so that TearDown can deactivate it while the frame and its
// command bars still exist.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPPaintManager::SetTheme(4); // the shipped settings' theme
        // A fatal failure in SetUp makes the test framework skip the test body, though TearDown
        // still runs.
        ASSERT_TRUE(frame.Create(nullptr, L"Noctis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 810, 560}));
        profile.App().SetMainWnd(&frame);
        PumpPending();
    }
    void TearDown() override
    {
        // A null layout means that nothing was shown or that the test has already deactivated its
        // layout itself. This must come before DestroyWindow, while the bars still have their
        // windows.
        if (layout)
            Deactivate(*layout, *frame.GetCommandBars());
        // Cleared before the frame goes, so that the application does not keep a pointer to a
        // destroyed main window.
        profile.App().SetMainWnd(nullptr);
        frame.DestroyWindow();
        // Messages left over from the destruction are handled here, while the frame object is
        // still alive.
        PumpPending();
        XTPSkinManager()->RemoveAll();
        CXTPPaintManager::Done();
    }
    void Show(HB_AppLayout& shown)
    {
        // Remembered before the assertion, so that TearDown also cleans up after an activation
        // that failed. A fatal failure here ends Show alone; the calling test goes on.
        layout = &shown;
        ASSERT_EQ(Activate(shown, *frame.GetCommandBars()), 1);
        frame.GetCommandBars()->RecalcFrameLayout();
        frame.statusBar.SetPaneText(0, L"Готов");
        PumpPending();
        // The idle update is called by hand because no application idle loop runs here; the
        // messages it causes are pumped afterwards.
        frame.OnIdleUpdateCmdUI();
        PumpPending();
        // RDW_UPDATENOW paints the frame, its border and its child windows before the call
        // returns, so a screenshot taken next does not catch half-drawn bars.
        RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
    }

    // The profile stands before the frame so that it is destroyed after it.
    TestProfile profile;
    KitFrame frame;
    // Not owned. The layout shown must live until TearDown, or the test must deactivate it and set
    // this back to null.
    HB_AppLayout* layout = nullptr;
};

// A ribbon with two tabs: large and small buttons, a drop-down and a split button, a check box,
// a combo box and an edit box, a group with its option button, and the ribbon's own controls.
const char* const RibbonLayout = R"(
<CommandBar type="Ribbon" id="300">
  <Title>Лента</Title>
  <Controls>
    <Control type="Button" id="32777"><Caption>Сохранить</Caption><Category>Приложение</Category></Control>
    <Control type="Button" id="32776"><Caption>О программе</Caption><Category>Приложение</Category></Control>
  </Controls>
  <Tabs>
    <Tab id="1" name="Главная">
      <Groups>
        <Group id="11" name="Освещение">
          <Options visible="true"><TooltipText>Параметры освещения</TooltipText></Options>
          <Controls>
            <Control type="Button" id="200"><Caption>Рабочее</Caption><Category>Освещение</Category></Control>
            <Control type="Button" id="201"><Caption>Дежурное</Caption><Category>Освещение</Category></Control>
            <Control type="Button" id="202"><Caption>Выключить</Caption><Category>Освещение</Category></Control>
          </Controls>
        </Group>
        <Group id="12" name="Мониторинг">
          <Controls>
            <Control type="ButtonPopup" id="203"><Caption>Карта</Caption><Category>Мониторинг</Category>
              <CommandBar type="Popup" id="310"><Controls>
                <Control type="Button" id="204"><Caption>Контроллеры</Caption><Category>Мониторинг</Category></Control>
                <Control type="Button" id="205"><Caption>Осциллограф</Caption><Category>Мониторинг</Category></Control>
              </Controls></CommandBar>
            </Control>
            <Control type="SplitButtonPopup" id="206"><Caption>Журнал</Caption><Category>Журналы</Category>
              <CommandBar type="Popup" id="311"><Controls>
                <Control type="Button" id="207"><Caption>Запросы</Caption><Category>Журналы</Category></Control>
              </Controls></CommandBar>
            </Control>
            <Control type="CheckBox" id="208"><Caption>Статистика</Caption><Category>Журналы</Category></Control>
          </Controls>
        </Group>
        <Group id="13" name="Поиск">
          <Controls>
            <Control type="ComboBox" id="209"><Caption>Объект</Caption><Category>Поиск</Category><Width>140</Width><DropDown>true</DropDown></Control>
            <Control type="Edit" id="210"><Caption>Адрес</Caption><Category>Поиск</Category><Width>140</Width></Control>
          </Controls>
        </Group>
      </Groups>
    </Tab>
    <Tab id="2" name="Настройка">
      <Groups>
        <Group id="21" name="Приложение">
          <Controls>
            <Control type="Button" id="32772"><Caption>Настройка</Caption><Category>Приложение</Category></Control>
            <Control type="Button" id="32773"><Caption>Полный экран</Caption><Category>Приложение</Category></Control>
          </Controls>
        </Group>
      </Groups>
    </Tab>
  </Tabs>
</CommandBar>
<CommandBar type="Normal" id="301">
  <Title>Панели</Title>
  <Controls>
    <Control type="PaneSwitch" id="211" paneID="5001" toggleMode="true"><Caption>Группы</Caption><Category>Панели</Category></Control>
    <Control type="Label" id="0"><Caption>Смена:</Caption><Category>Панели</Category></Control>
    <Control type="ComboBox" id="212"><Caption>Смена</Caption><Category>Панели</Category><Width>90</Width></Control>
    <Control type="Edit" id="213"><Caption>Поиск</Caption><Category>Панели</Category><Label>true</Label><Width>90</Width><ShowSpinButtons>true</ShowSpinButtons></Control>
  </Controls>
</CommandBar>)";

TEST_F(WindowFixture, RibbonLayout)
{
    CXTPPaintManager::SetTheme(6);
    ASSERT_TRUE(XTPSkinManager()->LoadSkin(HB_DEFAULT_SKIN));
    CXTPPaintManager::SetTheme(6);
    // In both lists the place of an ID selects its picture in the strip. There are 21 IDs in the
    // slot order of make_icon_strips.c: 200 is first, 0 holds the empty thirteenth slot, and 32773
    // is eighteenth, the full screen picture. Dropping an ID would shift the pictures of those
    // after it.
    auto ribbon = LayoutWith(RibbonLayout, R"(
      <Resource type="Image" id="105" size="Large"><Commands>
        <ID>200</ID><ID>201</ID><ID>202</ID><ID>203</ID><ID>204</ID><ID>205</ID><ID>206</ID><ID>207</ID>
        <ID>208</ID><ID>209</ID><ID>210</ID><ID>211</ID><ID>0</ID><ID>32769</ID><ID>32770</ID><ID>32771</ID>
        <ID>32772</ID><ID>32773</ID><ID>32776</ID><ID>32777</ID><ID>32778</ID></Commands></Resource>
      <Resource type="Image" id="106"><Commands>
        <ID>200</ID><ID>201</ID><ID>202</ID><ID>203</ID><ID>204</ID><ID>205</ID><ID>206</ID><ID>207</ID>
        <ID>208</ID><ID>209</ID><ID>210</ID><ID>211</ID><ID>0</ID><ID>32769</ID><ID>32770</ID><ID>32771</ID>
        <ID>32772</ID><ID>32773</ID><ID>32776</ID><ID>32777</ID><ID>32778</ID></Commands></Resource>)");
    ASSERT_TRUE(ribbon);
    // Set before Show, because Show computes the layout and the icon size affects it.
    frame.GetCommandBars()->GetCommandBarsOptions()->bLargeIcons = FALSE;
    Show(*ribbon);
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"layouts-ribbon.png"));
    // This layout is a local and is gone before TearDown runs. It is therefore deactivated here,
    // and the member is cleared so that TearDown does not follow a dangling pointer.
    Deactivate(*ribbon, *frame.GetCommandBars());
    layout = nullptr;
}

// Unlike the ribbon's, the default layout outlives the test body, so TearDown can deactivate it.
TEST_F(WindowFixture, OperatorLayout)
{
    Show(DefaultLayout(1000));
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"layouts-operator.png"));
}

TEST_F(WindowFixture, EngineerLayout)
{
    Show(DefaultLayout(2000));
    EXPECT_TRUE(AppFrameTest::SaveScreenshot(L"layouts-engineer.png"));
}

// The screen point in the middle of a control of a docked tool bar.
POINT MiddleOf(CXTPToolBar& bar, int id)
{
    // The bar's rectangle is in the site's client coordinates and the control places are relative
    // to the bar, so both are added before the change to screen coordinates. With the bar at left
    // 10 and a control from 20 to 44, the middle is 10 + 32 = 42.
    const RECT place = bar.GetBarRect();
    for (const Toolkit::Detail::ControlPlace& p :
         Toolkit::Detail::LayoutBar(bar, true, place.right - place.left).controls)
        if (p.control->GetID() == id)
        {
            POINT middle{place.left + (p.rect.left + p.rect.right) / 2, place.top + (p.rect.top + p.rect.bottom) / 2};
            CXTPCommandBars* bars = bar.GetCommandBars();
            ClientToScreen(bars->GetSite(), &middle);
            return middle;
        }
    // A missing control is reported as a failure, but the caller still continues, with the point
    // 0, 0.
    ADD_FAILURE() << "no control " << id;
    return {};
}

TEST_F(WindowFixture, TheBarsWindowStandsWhereTheModelPutItAndAClickRunsTheCommand)
{
    Show(DefaultLayout(1000));
    CXTPToolBar* bar = frame.GetCommandBars()->GetToolBar(100);
    ASSERT_NE(bar, nullptr);
    RECT model{};
    bar->GetWindowRect(&model);
    const POINT inside{(model.left + model.right) / 2, (model.top + model.bottom) / 2};
    // Gives the window actually found at that screen point. If the bar had no window of its own,
    // this would be the frame itself, which the next assertion rules out.
    HWND window = WindowFromPoint(inside);
    ASSERT_NE(window, frame.m_hWnd) << "a bar window is there";
    RECT shown{};
    GetWindowRect(window, &shown);
    EXPECT_TRUE(EqualRect(&shown, &model)) << shown.left << "," << shown.top << " " << shown.right << "," << shown.bottom;

    POINT button = MiddleOf(*bar, 206);
    HWND target = WindowFromPoint(button);
    // WindowFromPoint needs screen coordinates, but mouse messages carry the client coordinates of
    // their target, so the point is converted between the two steps.
    ScreenToClient(target, &button);
    // The pointer is moved over the button before the press, as with a real mouse, so the bar has
    // seen it there when the click comes.
    SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(button.x, button.y));
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    PumpPending();
    // Fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(frame.commands.empty());
    EXPECT_EQ(frame.commands.back(), 206u);
}

TEST_F(WindowFixture, TheLayoutsShortcutsRunTheirCommands)
{
    Show(DefaultLayout(1000));
    // Drops commands recorded while the layout was being shown, so that the count of one below
    // belongs to the key press.
    frame.commands.clear();
    // Posted, not sent: shortcuts are translated as the message loop takes a key message from the
    // queue, and a sent message would go past that step straight to the window procedure.
    PostMessageW(frame.m_hWnd, WM_KEYDOWN, VK_F11, 0);
    PumpUntil([&] { return !frame.commands.empty(); }, std::chrono::seconds(5));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 32773u) << "F11: full screen";
}

// A timer callback has no parameter for the caller's data, so the result travels through this
// global. The test resets it before starting the timer.
bool g_sheetSaved = false;

// Runs inside the message loop of the sheet's DoModal, which blocks the test until the sheet
// closes.
void CALLBACK CaptureAndCloseSheet(HWND, UINT, UINT_PTR id, DWORD)
{
    // Makes the timer fire once. With no window, the id to stop is the one the system chose and
    // passes in here.
    KillTimer(nullptr, id);
    if (HWND shown = CXTPCustomizeSheet::GetShownWindow())
    {
        RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        g_sheetSaved = AppFrameTest::SaveScreenshot(L"layouts-customize.png");
    }
    // Stands outside the condition, so closing is requested even when no window was found to
    // photograph.
    CXTPCustomizeSheet::CloseShown();
}

TEST_F(WindowFixture, TheCustomiseSheet)
{
    Show(DefaultLayout(2000));
    CXTPCommandBars* bars = frame.GetCommandBars();
    CXTPCustomizeSheet sheet(bars);
    CXTPCustomizeKeyboardPage keyboard(&sheet);
    sheet.AddPage(&keyboard);
    CXTPCustomizeOptionsPage options(&sheet);
    sheet.AddPage(&options);
    for (int i = 0; i < bars->GetCount(); ++i)
    {
        keyboard.AddCategories(bars->GetAt(i)->GetControls());
        sheet.GetCommandsPage()->AddCategories(bars->GetAt(i)->GetControls());
    }
    // Two pages were added here and the sheet brings two of its own, the commands page among them.
    EXPECT_EQ(sheet.GetPageCount(), 4);
    g_sheetSaved = false;
    // Started before DoModal, which does not return while the sheet is open. After 300 ms the
    // callback takes the picture and closes the sheet, and DoModal then gives IDOK.
    SetTimer(nullptr, 0, 300, CaptureAndCloseSheet);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(g_sheetSaved);
    bars->EnableCustomization(FALSE);
    // No timer is running now, so this call must return at once by itself; a sheet that opened
    // here would leave the test waiting.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL) << "nothing while customisation is off";
}
} // namespace
