/*
 * Keeps a dialog's controls in place while its window changes size, and stores and restores the
 * window's placement. OnInitDialog measures the client area once as the baseline; SetResize
 * records each control's rectangle as it would be at that baseline, and Size adds the anchored
 * share of the growth since then. WindowProc drives this from WM_SIZE and enforces the size
 * limits, which LoadPlacement also applies to a stored rectangle. Controls can be anchored only
 * once the baseline exists, so OnInitDialog has to run before SetResize.
 */
#include "toolkit/ResizeDialog.h"

#include "appframe/WinApp.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Shared by SavePlacement and LoadPlacement; under another name, placements already stored would
// no longer be found.
constexpr wchar_t kPlacementEntry[] = L"WindowPlacement";

// One edge's new position: base 10, growth 101 and fraction 0.5 give 10 + lround(50.5) = 61. A
// negative growth moves the edge back.
int Grown(LONG base, int growth, float fraction)
{
    return static_cast<int>(base + std::lround(growth * fraction));
}

SIZE SizeOf(const RECT& rect)
{
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// A placement's rectangle is in workspace coordinates: relative to the primary monitor's work
// area, which may not start at the screen's origin (a task bar on the left or at the top).
RECT ScreenRectOf(const RECT& workspace)
{
    // With a task bar 60 pixels wide on the left, the work area starts at x = 60, so a workspace
    // left of 0 becomes 60 on the screen.
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT screen = workspace;
    OffsetRect(&screen, workArea.left, workArea.top);
    return screen;
}
} // namespace

CXTPResizeDialog::CXTPResizeDialog(UINT templateId, AppFrame::Wnd* parent, unsigned flags)
    : Dialog(templateId, parent), m_flags(flags)
{
}

CXTPResizeDialog::~CXTPResizeDialog() = default;

// The order matters: the frame is exchanged first, then the client and window are measured, then
// m_ready lets WindowProc act, and the grip is anchored last against the finished baseline.
BOOL CXTPResizeDialog::OnInitDialog()
{
    const BOOL answer = Dialog::OnInitDialog();
    RECT client{};
    GetClientRect(&client);
    if (!(GetStyle() & WS_THICKFRAME))
    {
        // A sizing frame in place of the fixed one, around the same client area.
        ModifyStyle(DS_MODALFRAME, WS_THICKFRAME);
        ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
        // The client rectangle is grown by the new frame to get the outer window size. This
        // SetWindowPos can send WM_SIZE, which Size ignores because m_ready is still false.
        RECT window = client;
        AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
        SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        GetClientRect(&client);
    }
    m_initialClient = SizeOf(client);
    RECT window{};
    GetWindowRect(&window);
    if (!(m_flags & xtpResizeNoMinsize))
        m_minSize = SizeOf(window);
    m_ready = true;
    if (!(m_flags & xtpResizeNoSizeIcon))
    {
        const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
        const HWND grip = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP,
                                          client.right - cx, client.bottom - cy, cx, cy, m_hWnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSizeGripId)),
                                          GetModuleHandleW(nullptr), nullptr);
        // On top of its siblings, so that a control reaching into the corner does not cover the
        // grip. Both its corners follow the bottom right, so it moves without changing size.
        if (grip)
        {
            ::SetWindowPos(grip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetResize(grip, XTP_ANCHOR_BOTTOMRIGHT, XTP_ANCHOR_BOTTOMRIGHT);
        }
    }
    return answer;
}

BOOL CXTPResizeDialog::SetResize(int id, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight)
{
    return SetResize(GetDlgItem(id), topLeft, bottomRight);
}

BOOL CXTPResizeDialog::SetResize(HWND control, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight)
{
    // Only direct children are accepted, because the rectangle is kept in this dialog's client
    // coordinates. An unknown id arrives here as a null handle and gives FALSE.
    if (!m_hWnd || !control || ::GetParent(control) != m_hWnd)
        return FALSE;
    RECT rect{};
    ::GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // The control's place now stands for the client size now; the anchors apply from there.
    RECT client{};
    GetClientRect(&client);
    const SIZE now = SizeOf(client);
    RECT initial = rect;
    const int dx = now.cx - m_initialClient.cx, dy = now.cy - m_initialClient.cy;
    // Takes back the growth that Size will add later. If the client was 300 wide and is now 400, a
    // control at left 350 with anchor x = 1 is stored at 250; Size then adds 100 and finds 350
    // again.
    initial.left -= std::lround(dx * topLeft.x);
    initial.top -= std::lround(dy * topLeft.y);
    initial.right -= std::lround(dx * bottomRight.x);
    initial.bottom -= std::lround(dy * bottomRight.y);
    // Replaced in place, so a control has one entry and is not moved twice in a pass.
    for (Anchored& anchored : m_anchored)
        if (anchored.control == control)
        {
            anchored = Anchored{control, initial, topLeft, bottomRight};
            return TRUE;
        }
    m_anchored.push_back(Anchored{control, initial, topLeft, bottomRight});
    return TRUE;
}

void CXTPResizeDialog::Size()
{
    if (!m_ready || !m_hWnd || m_anchored.empty())
        return;
    RECT client{};
    GetClientRect(&client);
    // Measured from the baseline, not from the previous size, so rounding errors do not add up
    // over many small steps. A client rectangle starts at 0,0, so right and bottom are its width
    // and height.
    const int dx = client.right - m_initialClient.cx, dy = client.bottom - m_initialClient.cy;
    // The moves are collected and applied together, which reduces flicker. Without a batch, each
    // control is moved directly.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(m_anchored.size()));
    for (const Anchored& a : m_anchored)
    {
        // A control may have been destroyed since it was anchored; its entry stays in the list and
        // is passed over.
        if (!IsWindow(a.control))
            continue;
        const int left = Grown(a.initial.left, dx, a.topLeft.x), top = Grown(a.initial.top, dy, a.topLeft.y);
        const int right = Grown(a.initial.right, dx, a.bottomRight.x),
                  bottom = Grown(a.initial.bottom, dy, a.bottomRight.y);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (batch)
            batch = DeferWindowPos(batch, a.control, nullptr, left, top, right - left, bottom - top, flags);
        else
            ::SetWindowPos(a.control, nullptr, left, top, right - left, bottom - top, flags);
    }
    if (batch)
        EndDeferWindowPos(batch);
    // Group boxes and static texts draw their old places over otherwise.
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CXTPResizeDialog::SavePlacement(const wchar_t* name) const
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    if (!app || !m_hWnd || !name)
        return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(m_hWnd, &placement))
        return FALSE;
    // The structure is stored as raw bytes, so LoadPlacement checks both the data's size and the
    // length field before using it.
    return app->WriteProfileBinary(name, kPlacementEntry, &placement, sizeof(placement));
}

BOOL CXTPResizeDialog::LoadPlacement(const wchar_t* name)
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    if (!app || !m_hWnd || !name)
        return FALSE;
    std::vector<BYTE> data;
    if (!app->GetProfileBinary(name, kPlacementEntry, data) || data.size() != sizeof(WINDOWPLACEMENT))
        return FALSE;
    WINDOWPLACEMENT placement{};
    std::memcpy(&placement, data.data(), sizeof(placement));
    RECT& rect = placement.rcNormalPosition;
    if (placement.length != sizeof(placement) || rect.right <= rect.left || rect.bottom <= rect.top)
        return FALSE;
    // A placement on a monitor that is gone would put the dialog where nobody can see it.
    const RECT screen = ScreenRectOf(rect);
    if (!MonitorFromRect(&screen, MONITOR_DEFAULTTONULL))
        return FALSE;
    RECT window{};
    GetWindowRect(&window);
    // A locked direction keeps the window's present extent and takes only the position from the
    // stored rectangle. The minimum is applied afterwards; one of 0 changes nothing.
    if (m_flags & xtpResizeNoHorizontal)
        rect.right = rect.left + (window.right - window.left);
    if (m_flags & xtpResizeNoVertical)
        rect.bottom = rect.top + (window.bottom - window.top);
    if (rect.right - rect.left < m_minSize.cx)
        rect.right = rect.left + m_minSize.cx;
    if (rect.bottom - rect.top < m_minSize.cy)
        rect.bottom = rect.top + m_minSize.cy;
    // Never minimised; shown only as the dialog is.
    if (placement.showCmd != SW_SHOWMAXIMIZED || !(GetStyle() & WS_MAXIMIZEBOX))
        placement.showCmd = IsWindowVisible() ? SW_SHOWNORMAL : SW_HIDE;
    // Stored flags such as WPF_RESTORETOMAXIMIZED are dropped and do not act on the restored
    // window.
    placement.flags = 0;
    return SetWindowPlacement(m_hWnd, &placement);
}

LRESULT CXTPResizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
        // A minimised window has no useful client area; laying out for it would pull the anchored
        // controls together.
        if (wParam != SIZE_MINIMIZED)
            Size();
        break;
    case WM_GETMINMAXINFO:
        if (m_ready)
        {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // A width of 0 means the limit is unset, and the system's default stays in the
            // structure.
            if (m_minSize.cx > 0)
                info->ptMinTrackSize = POINT{m_minSize.cx, m_minSize.cy};
            if (m_maxSize.cx > 0)
                info->ptMaxTrackSize = POINT{m_maxSize.cx, m_maxSize.cy};
            RECT window{};
            GetWindowRect(&window);
            // Equal minimum and maximum track sizes stop the user from dragging in that direction.
            // This comes after the general limits, so the lock overrides them.
            if (m_flags & xtpResizeNoHorizontal)
                info->ptMinTrackSize.x = info->ptMaxTrackSize.x = window.right - window.left;
            if (m_flags & xtpResizeNoVertical)
                info->ptMinTrackSize.y = info->ptMaxTrackSize.y = window.bottom - window.top;
            return 0;
        }
        break;
    default:
        break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}
