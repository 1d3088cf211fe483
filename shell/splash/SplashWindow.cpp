/*
 * Runs a splash from its settings to its end on the screen. The constructor fills in the label
 * texts, Create makes the window, loads the picture and draws it, and each new stage or action
 * text redraws everything on a fresh canvas. A normal close goes through DestroyWindow, which
 * waits out the display time, and ends in PostNcDestroy, where an owned splash deletes itself.
 * m_shown, m_owned and m_owner carry the state between these steps, so the order in which they are
 * set and cleared matters.
 */
#include "splash/SplashWindow.h"

#include "splash/SplashCanvas.h"
#include "splash/SplashGeometry.h"

#include "appframe/ModuleState.h"
#include "cmdline/ShellOptions.h"
#include "programfiles/ProgramFiles.h"
#include "strings/StringTable.h"

namespace Harbor_Base
{
namespace
{
constexpr DWORD kSplashExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr DWORD kSplashStyle = WS_POPUP | WS_VISIBLE;

// The class once per module: arrow cursor, no icon, no background (the layered updates draw).
bool RegisterSplashClass(HINSTANCE instance)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // Registering a class name twice in one module fails, so a later splash reuses the class found
    // here.
    if (GetClassInfoExW(instance, HB_SplashWindow::kClassName, &existing))
        return true;
    WNDCLASSEXW splash{};
    splash.cbSize = sizeof(splash);
    splash.style = CS_VREDRAW | CS_HREDRAW;
    splash.lpfnWndProc = AppFrame::FrameworkWindowProc();
    splash.hInstance = instance;
    splash.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    splash.lpszClassName = HB_SplashWindow::kClassName;
    return RegisterClassExW(&splash) != 0;
}
} // namespace

SplashEnvironment SplashEnvironment::Shell()
{
    const Shared::Utils::ArgumentList& options = Shared::Utils::GlobalOptions();
    SplashEnvironment environment;
    environment.picture.fromLayoutFolder =
        options.HasLetter(Shared::Utils::Option::Layout) && !options.GetValue(Shared::Utils::Option::Layout).empty();
    environment.picture.programFolder = Shared::Utils::ProgramFolder();
    environment.picture.resources = AppFrame::AppModuleState().resources;
    return environment;
}

void DispatchOneMessage() noexcept
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return;
    if (message.message == WM_QUIT)
    {
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

HB_SplashWindow::HB_SplashWindow(HB_SplashSettings& settings) : HB_SplashWindow(settings, SplashEnvironment::Shell())
{
}

HB_SplashWindow::HB_SplashWindow(HB_SplashSettings& settings, SplashEnvironment environment)
    : m_settings(&settings), m_environment(std::move(environment))
{
    const HB_StringTable& strings = HB_StringTable::Instance();
    // A label whose id has no string keeps the Text and HasText it came with; Draw passes over it
    // while HasText is false.
    for (HB_Label& label : settings.labels)
        if (const std::shared_ptr<std::wstring> text = strings.GetString(label.id.c_str()))
        {
            label.Text = *text;
            label.HasText = true;
        }
    // The casts assign only the box part of each label and leave its Text alone; Draw leaves out a
    // stage or action whose Text is empty.
    static_cast<HB_TextBox&>(m_stage) = settings.StageBox;
    static_cast<HB_TextBox&>(m_action) = settings.ActionBox;
}

HB_SplashWindow::~HB_SplashWindow()
{
    // A holder deleting a splash that is still shown: no waiting, and no second delete.
    m_owned = false;
    GiveOwnerBack();
    // The qualified call bypasses this class's own DestroyWindow and its wait.
    if (GetSafeHwnd())
        AppFrame::Wnd::DestroyWindow();
}

BOOL HB_SplashWindow::Create(HWND owner)
{
    if (GetSafeHwnd())
        return FALSE;
    if (owner)
    {
        // The owner is disabled before the window exists, so both failure paths below must give it
        // back.
        m_owner = owner;
        ::EnableWindow(owner, FALSE);
    }
    // The window starts with no size; its real position and size come with the layered update in
    // Draw.
    if (!CreateEx(kSplashExStyle, kClassName, L"", kSplashStyle, 0, 0, 0, 0, owner, nullptr))
    {
        GiveOwnerBack();
        return FALSE;
    }
    if (!LoadPicture())
    {
        // Never updated, the window would stay invisible, and an owner could not be given back
        // by a click: it goes at once.
        AppFrame::Wnd::DestroyWindow();
        GiveOwnerBack();
        return FALSE;
    }
    Draw();
    // The display time counts from after the first drawing, so loading the picture does not use it
    // up.
    m_created = m_environment.clock->Now();
    m_shown = true;
    // Only now may the window delete the object: the caller deletes a splash whose Create failed.
    m_owned = owner != nullptr;
    return TRUE;
}

BOOL HB_SplashWindow::DestroyWindow()
{
    if (m_shown)
    {
        // Cleared before the wait, so that a further call does not wait again.
        m_shown = false;
        const DWORD rest = RemainingDisplayTime(m_created, m_environment.clock->Now(), m_settings->delay);
        if (rest)
            m_environment.clock->Wait(rest);
    }
    // The owner is enabled before the window goes: Windows cannot activate a disabled owner and
    // would bring some other window forward.
    GiveOwnerBack();
    if (!GetSafeHwnd())
        return FALSE;
    // An owned splash is deleted while its window goes (PostNcDestroy): nothing of it may be
    // touched after this call.
    return AppFrame::Wnd::DestroyWindow();
}

HBSTATUS __cdecl HB_SplashWindow::SetStage(const wchar_t* text)
{
    return SetText(m_stage, text);
}

HBSTATUS __cdecl HB_SplashWindow::SetAction(const wchar_t* text)
{
    return SetText(m_action, text);
}

HBSTATUS HB_SplashWindow::SetText(HB_Label& label, const wchar_t* text) noexcept
{
    // The method is noexcept, so an exception leaving it would end the process; a failed copy of
    // the text is reported as HB_FAIL instead.
    try
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        if (!text)
            return HB_INVALID;
        label.Text = text;
        Draw();
        // The message served may close an owned splash and delete it: it comes last.
        DispatchOneMessage();
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

BOOL HB_SplashWindow::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.hInstance)
        cs.hInstance = AppFrame::AppModuleState().instance;
    if (!RegisterSplashClass(cs.hInstance))
        return FALSE;
    cs.lpszClass = kClassName;
    return AppFrame::Wnd::PreCreateWindow(cs);
}

LRESULT HB_SplashWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        // What shows comes from the layered updates; this only validates the window.
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(GetSafeHwnd(), &paint))
        {
            RECT client;
            ::GetClientRect(GetSafeHwnd(), &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            EndPaint(GetSafeHwnd(), &paint);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (m_owned)
        {
            // This call deletes the object on its way, so the handler returns at once and does not
            // go on to the base class.
            DestroyWindow();
            return 0;
        }
        break;
    default:
        break;
    }
    return AppFrame::Wnd::WindowProc(message, wParam, lParam);
}

void HB_SplashWindow::PostNcDestroy()
{
    // Also when the window goes without DestroyWindow (its owner destroyed first).
    GiveOwnerBack();
    m_shown = false;
    AppFrame::Wnd::PostNcDestroy();
    // The flag is false for a splash without owner, during a failing Create and in the destructor;
    // the object is then left to its holder.
    if (m_owned)
        delete this;
}

bool HB_SplashWindow::LoadPicture()
{
    m_picture.Reset();
    m_picture = LoadSplashPicture(*m_settings, m_environment.picture);
    if (!m_picture)
        return false;
    m_size = m_picture.Size();
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    m_position = SplashPosition(m_settings->CenterPoint, m_size, screen);
    return true;
}

void HB_SplashWindow::Draw()
{
    // A text set before Create is only stored, as there is no window yet; the drawing in Create
    // then shows it.
    if (!m_picture || !GetSafeHwnd())
        return;
    // Each drawing starts from a new copy of the picture, so an earlier, longer text leaves no
    // traces beside the new one.
    SplashCanvas canvas(m_picture);
    if (!canvas)
        return;
    for (const HB_Label& label : m_settings->labels)
        if (label.HasText)
            canvas.DrawTextBox(label, label.Text);
    if (!m_stage.Text.empty())
        canvas.DrawTextBox(m_stage, m_stage.Text);
    if (!m_action.Text.empty())
        canvas.DrawTextBox(m_action, m_action.Text);

    LayeredUpdate update = LayeredUpdateFor(m_picture.HasAlpha());
    POINT position = m_position;
    SIZE size = m_size;
    POINT origin{0, 0};
    UpdateLayeredWindow(GetSafeHwnd(), nullptr, &position, &size, canvas.Dc(), &origin, update.colorKey,
                        &update.blend, update.flags);
}

void HB_SplashWindow::GiveOwnerBack() noexcept
{
    if (m_owner)
    {
        ::EnableWindow(m_owner, TRUE);
        // Clearing the handle turns later calls into no-ops: DestroyWindow, PostNcDestroy and the
        // destructor can all come here for the same splash.
        m_owner = nullptr;
    }
}
} // namespace Harbor_Base
