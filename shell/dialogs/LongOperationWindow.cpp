#include "dialogs/LongOperationWindow.h"

#include "bus/Framework.h"
#include "bus/Locks.h"
#include "strings/StringTable.h"

#include "appframe/Application.h"
#include "appframe/ModuleState.h"
#include "toolkit/ImageManager.h"

#include <cwchar>
#include <set>

namespace Harbor_Base
{
namespace
{
// Private messages of the dialog: refresh the controls from the values; close (sent by a
// destroying thread other than the GUI thread).
constexpr UINT kRefreshMessage = WM_APP + 0x125;
constexpr UINT kCloseMessage = WM_APP + 0x126;

// The marquee's set-up: 50 ms ticks, chunks 2 pixels apart, a block of 12 chunks.
constexpr UINT kMarqueeInterval = 50;
constexpr int kMarqueeGap = 2;
constexpr int kMarqueeChunks = 12;

// Every window alive, and the main window while the shown ones keep it disabled. The lock is
// never held while waiting for another thread.
struct Registry
{
    Registry() { InitializeCriticalSection(&lock); }

    CRITICAL_SECTION lock;
    std::set<HB_LongOperation_Window*> windows;
    int holders = 0;             // shown dialogs holding the main window disabled
    HWND disabledMain = nullptr; // the main window, when they disabled it (it was enabled before)
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // windows may still go at process exit
    return *registry;
}

class RegistryLock
{
public:
    RegistryLock() noexcept { EnterCriticalSection(&TheRegistry().lock); }
    ~RegistryLock() { LeaveCriticalSection(&TheRegistry().lock); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
};

bool OnThreadOf(HWND window) noexcept
{
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

IHBLongOperationSink* MakeWindow()
{
    return new HB_LongOperation_Window;
}

const HB_Framework::LongOperationWindows kWindows{&MakeWindow, &HB_LongOperation_Window::CloseAll};
} // namespace

void InstallLongOperationWindows() noexcept
{
    HB_Framework::SetLongOperationWindows(&kWindows);
}

HB_LongOperation_Window::HB_LongOperation_Window()
    : Sizeable_PropertyPage(kTemplateId), m_wake(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    m_buttonFlags = kCancelButton;
    using Stub = Harbor::StdLib::Proc_Stub_VOID<HB_LongOperation_Window>;
    AddProc(std::make_unique<Stub>(kShowProc, &HB_LongOperation_Window::ShowDialog));
    AddProc(std::make_unique<Stub>(kCloseProc, &HB_LongOperation_Window::CloseDialog));
    RegistryLock hold;
    TheRegistry().windows.insert(this);
}

HB_LongOperation_Window::~HB_LongOperation_Window()
{
    Stop();
    if (m_wake)
        SetEvent(m_wake);
    WaitForThread();
    {
        RegistryLock hold;
        TheRegistry().windows.erase(this);
    }
    // The dialog goes on the GUI thread, whether the framework is closing or not: no dialog may
    // outlive its object, and the main window must be usable again.
    if (const HWND shown = ShownWindow())
    {
        if (OnThreadOf(shown))
            CloseDialog();
        else
            ::SendMessageW(shown, kCloseMessage, 0, 0);
    }
    Unregister();
    if (m_banner)
        DeleteObject(m_banner);
    if (m_wake)
        CloseHandle(m_wake);
}

uint32_t __cdecl HB_LongOperation_Window::AddRef()
{
    return m_refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t __cdecl HB_LongOperation_Window::Release()
{
    const uint32_t count = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        delete this;
    }
    return count;
}

HBSTATUS __cdecl HB_LongOperation_Window::Start(const HBLongOperationParams* params)
{
    if (!params)
        return HB_INVALID;
    ExclusiveLock<SRWLOCK> hold(m_lock);
    if (m_started)
        return HB_REFUSED;
    if (params->mode != HB_LONGOP_MARQUEE && params->mode != HB_LONGOP_PERCENT)
        return HB_INVALID;
    try
    {
        m_state.mode = params->mode;
        if (params->mode == HB_LONGOP_MARQUEE)
            m_state.percent = 0;
        m_caption = params->caption ? params->caption : L"";
        m_cancelText = params->cancelText ? params->cancelText : L"";
    }
    catch (...)
    {
        return HB_FAIL;
    }
    m_cancelAddress = params->cancelAddress;
    m_cancelArgument = params->cancelArgument;
    m_showDelay = params->showDelay;
    ResetEvent(m_wake);
    // The thread reads the delay under the lock, once this returns.
    if (!Thread::Start())
        return HB_FAIL;
    m_started = true;
    return HB_OK;
}

HBSTATUS __cdecl HB_LongOperation_Window::SetText(const wchar_t* text)
{
    try
    {
        ExclusiveLock<SRWLOCK> hold(m_lock);
        m_state.text = text ? text : L"";
    }
    catch (...)
    {
        return HB_FAIL;
    }
    Changed();
    return HB_OK;
}

HBSTATUS __cdecl HB_LongOperation_Window::SetPercent(uint32_t percent)
{
    {
        ExclusiveLock<SRWLOCK> hold(m_lock);
        if (m_state.mode == HB_LONGOP_MARQUEE)
            return HB_REFUSED;
        if (percent > 100)
            return HB_INVALID;
        if (percent == m_state.percent)
            return HB_OK;
        m_state.percent = percent;
    }
    Changed();
    return HB_OK;
}

HBSTATUS __cdecl HB_LongOperation_Window::SetMode(uint32_t mode)
{
    if (mode != HB_LONGOP_MARQUEE && mode != HB_LONGOP_PERCENT)
        return HB_INVALID;
    {
        ExclusiveLock<SRWLOCK> hold(m_lock);
        if (mode == m_state.mode)
            return HB_OK;
        m_state.mode = mode;
        if (mode == HB_LONGOP_MARQUEE)
            m_state.percent = 0;
    }
    Changed();
    return HB_OK;
}

HB_LongOperation_Window::State HB_LongOperation_Window::Snapshot() const
{
    SharedLock<SRWLOCK> hold(m_lock);
    return m_state;
}

void HB_LongOperation_Window::Changed()
{
    const HWND shown = ShownWindow();
    if (!shown)
        return;
    if (OnThreadOf(shown))
    {
        Refresh();
        return;
    }
    // One refresh message at a time: the module's thread posts and goes on.
    if (!m_refreshPending.exchange(true, std::memory_order_acq_rel) && !::PostMessageW(shown, kRefreshMessage, 0, 0))
        m_refreshPending.store(false, std::memory_order_release);
}

void HB_LongOperation_Window::Refresh()
{
    m_refreshPending.store(false, std::memory_order_release);
    if (!m_hWnd || !m_progress.m_hWnd)
        return;
    const State state = Snapshot();
    if (state.percent != m_shownState.percent)
        m_progress.SetPos(static_cast<int>(state.percent));
    const bool marquee = state.mode == HB_LONGOP_MARQUEE;
    if (marquee != m_shownMarquee)
    {
        m_progress.SetMarquee(marquee, kMarqueeInterval, kMarqueeGap, kMarqueeChunks);
        m_shownMarquee = marquee;
    }
    if (state.mode != m_shownState.mode || state.percent != m_shownState.percent || state.text != m_shownState.text)
        UpdateLabel(state);
    m_shownState = state;
}

void HB_LongOperation_Window::UpdateLabel(const State& state)
{
    if (!m_textLine.m_hWnd)
        return;
    if (state.mode == HB_LONGOP_MARQUEE)
    {
        m_textLine.SetWindowText(state.text.c_str());
        return;
    }
    wchar_t suffix[16];
    std::swprintf(suffix, 16, L" (%u%%)", state.percent);
    m_textLine.SetWindowText((state.text + suffix).c_str());
}

uint32_t HB_LongOperation_Window::Run()
{
    const DWORD start = GetTickCount();
    if (StopRequested())
        return 0;
    uint32_t delay;
    {
        SharedLock<SRWLOCK> hold(m_lock);
        delay = m_showDelay;
    }
    for (;;)
    {
        // 100 ms steps, cut short when the window is told to stop.
        WaitForSingleObject(m_wake, 100);
        if (StopRequested())
            return 0;
        if (GetTickCount() - start > delay)
            break;
    }
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        const HB_HANDLER_INFO address{kShowProc, HandlerId()};
        Framework().SendHandlerCall(&address, nullptr);
    }
    WaitForSingleObject(m_wake, 1000);
    return 0;
}

void HB_LongOperation_Window::WaitForThread()
{
    const HANDLE thread = Handle();
    if (!thread)
        return;
    // The window's thread may be sending its show to this very thread (the GUI thread): such
    // calls are served meanwhile (and do nothing, as the window is stopping), nothing else is.
    for (;;)
    {
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_SENDMESSAGE);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
            return;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

HBSTATUS HB_LongOperation_Window::ShowDialog()
{
    // A show that arrives while the window is stopping, or once the framework closes, is dropped.
    if (StopRequested() || HB_Framework::Instance().IsClosing() || m_hWnd)
        return HB_OK;
    const AppFrame::Application* app = AppFrame::Application::Instance();
    const HWND main = app ? app->MainWindow() : nullptr;
    HoldMainWindow(main);
    if (!Create(kTemplateId, main))
    {
        m_shown.store(nullptr, std::memory_order_release);
        LetGoOfMainWindow();
        return HB_FAIL;
    }
    return HB_OK;
}

HBSTATUS HB_LongOperation_Window::CloseDialog()
{
    if (m_hWnd && !OnThreadOf(m_hWnd))
    {
        ::SendMessageW(m_hWnd, kCloseMessage, 0, 0);
        return HB_OK;
    }
    // The main window first, so that it is activated when the dialog goes.
    LetGoOfMainWindow();
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_shown.store(nullptr, std::memory_order_release);
    return HB_OK;
}

void HB_LongOperation_Window::CloseAll() noexcept
{
    RegistryLock hold;
    for (HB_LongOperation_Window* window : TheRegistry().windows)
        if (window->m_hWnd)
            window->CloseDialog();
}

void HB_LongOperation_Window::HoldMainWindow(HWND main)
{
    if (!main || m_holdsMainWindow)
        return;
    Registry& registry = TheRegistry();
    RegistryLock hold;
    if (registry.holders++ == 0 && IsWindowEnabled(main))
    {
        registry.disabledMain = main;
        ::EnableWindow(main, FALSE);
    }
    m_holdsMainWindow = true;
}

void HB_LongOperation_Window::LetGoOfMainWindow()
{
    if (!m_holdsMainWindow)
        return;
    m_holdsMainWindow = false;
    Registry& registry = TheRegistry();
    RegistryLock hold;
    // Enabled again only by the windows that disabled it, once the last of them has gone; a main
    // window that was disabled already (another dialog) stays as it was.
    if (--registry.holders == 0 && registry.disabledMain)
    {
        const HWND main = registry.disabledMain;
        registry.disabledMain = nullptr;
        if (IsWindow(main))
            ::EnableWindow(main, TRUE);
    }
}

void HB_LongOperation_Window::DoDataExchange()
{
    BindControl(kProgressId, m_progress);
    BindControl(kTextId, m_textLine);
}

BOOL HB_LongOperation_Window::OnInitDialog()
{
    // From here on changes are posted to the dialog; those before are in the snapshot below.
    m_shown.store(m_hWnd, std::memory_order_release);
    const State state = Snapshot();
    std::wstring caption, cancelText;
    HB_HANDLER_INFO cancel;
    {
        SharedLock<SRWLOCK> hold(m_lock);
        caption = m_caption;
        cancelText = m_cancelText;
        cancel = m_cancelAddress;
    }
    // 1. The caption.
    if (caption.empty())
        if (const auto text = HB_StringTable::Instance().GetString(L"System.GUI.LOPWnd.Caption"))
        {
            caption = *text;
            ExclusiveLock<SRWLOCK> hold(m_lock);
            m_caption = caption;
        }
    SetWindowText(caption.c_str());
    // 2. The banner, from the shell's own resources.
    if (!m_banner)
    {
        BOOL alpha = FALSE;
        m_banner = CXTPImageManagerIcon::LoadBitmapFromResource(AppFrame::AppModuleState().resources,
                                                               MAKEINTRESOURCEW(kBannerId), &alpha);
        BITMAP info{};
        if (m_banner && GetObjectW(m_banner, sizeof(info), &info))
            m_bannerSize = SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
    }
    // 3. As wide as the banner, higher by it, centred on the screen; the frame makes room for it.
    RECT window{};
    GetWindowRect(&window);
    const int width = m_bannerSize.cx > 0 ? m_bannerSize.cx + 2 * GetSystemMetrics(SM_CXDLGFRAME)
                                          : window.right - window.left;
    const int height = window.bottom - window.top + m_bannerSize.cy;
    SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // 4. The base: the controls are bound, the Cancel button made.
    Sizeable_PropertyPage::OnInitDialog();
    // 5. The text and the bar keep the same margin on both sides.
    RECT client{};
    GetClientRect(&client);
    const AppFrame::Wnd* const controls[] = {&m_progress, &m_textLine};
    for (const AppFrame::Wnd* control : controls)
    {
        if (!control->m_hWnd)
            continue;
        RECT rect{};
        control->GetWindowRect(&rect);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        control->SetWindowPos(nullptr, 0, 0, client.right - 2 * rect.left, rect.bottom - rect.top,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // 6. The values so far.
    m_shownState = state;
    UpdateLabel(state);
    if (m_progress.m_hWnd)
    {
        m_progress.SetPos(static_cast<int>(state.percent));
        m_shownMarquee = state.mode == HB_LONGOP_MARQUEE;
        m_progress.SetMarquee(m_shownMarquee, kMarqueeInterval, kMarqueeGap, kMarqueeChunks);
    }
    // 7. The Cancel button.
    if (const HWND button = GetDlgItem(kCancelId))
    {
        if (!cancelText.empty())
            ::SetWindowTextW(button, cancelText.c_str());
        if (cancel.procId == 0 && cancel.handlerId == 0)
            ::EnableWindow(button, FALSE);
    }
    // 8.
    ShowWindow(SW_SHOW);
    return TRUE;
}

void HB_LongOperation_Window::OnCancel()
{
    // The cancel procedure may release the module's last reference: the object stays until the
    // call is over, and nothing of it is touched after the Release below.
    AddRef();
    if (const HWND button = GetDlgItem(kCancelId))
        ::EnableWindow(button, FALSE);
    HB_HANDLER_INFO address;
    void* argument;
    {
        SharedLock<SRWLOCK> hold(m_lock);
        address = m_cancelAddress;
        argument = m_cancelArgument;
    }
    Framework().CallHandler(&address, argument);
    Release();
}

void HB_LongOperation_Window::PaintBanner()
{
    if (!m_banner || !m_hWnd)
        return;
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    POINT origin{0, 0};
    ClientToScreen(m_hWnd, &origin);
    RECT strip{origin.x - window.left, origin.y - window.top - m_bannerSize.cy, 0, origin.y - window.top};
    strip.right = strip.left + client.right;
    const HDC dc = GetWindowDC(m_hWnd);
    if (!dc)
        return;
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, m_banner);
    BitBlt(dc, strip.left, strip.top, strip.right - strip.left, m_bannerSize.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DrawEdge(dc, &strip, EDGE_ETCHED, BF_BOTTOM);
    ReleaseDC(m_hWnd, dc);
}

LRESULT HB_LongOperation_Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case kRefreshMessage:
        Refresh();
        return 0;
    case kCloseMessage:
        CloseDialog();
        return 0;
    case WM_NCCALCSIZE:
        if (m_bannerSize.cy > 0)
        {
            RECT& proposed = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                    : *reinterpret_cast<RECT*>(lParam);
            proposed.top += m_bannerSize.cy;
        }
        break;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    {
        const LRESULT result = Sizeable_PropertyPage::WindowProc(message, wParam, lParam);
        PaintBanner();
        return result;
    }
    case WM_DESTROY:
        // Also when the system destroys it (with its owner).
        m_shown.store(nullptr, std::memory_order_release);
        LetGoOfMainWindow();
        break;
    default:
        break;
    }
    return Sizeable_PropertyPage::WindowProc(message, wParam, lParam);
}
} // namespace Harbor_Base
