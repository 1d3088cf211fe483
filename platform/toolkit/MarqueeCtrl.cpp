/*
 * Takes over the painting of a system progress bar and adds a timer-driven marquee, while position
 * and range stay in the system control and are read back from it at each paint. SetMarquee starts
 * or stops the timer, each tick moves m_offset through Advance and invalidates the window, and
 * Paint draws either the moving block or the filled part. WindowProc ties these together and
 * passes what it does not handle to the base class. The window must exist before SetMarquee has
 * any effect.
 */
#include "toolkit/MarqueeCtrl.h"

#include <commctrl.h>

#include <algorithm>

namespace
{
void FillRectColour(HDC dc, const RECT& rect, int colourIndex)
{
    FillRect(dc, &rect, GetSysColorBrush(colourIndex));
}
} // namespace

CXTPMarqueeCtrl::~CXTPMarqueeCtrl()
{
    // The window may already be gone, or belong to another thread, whose timers are not to be
    // touched from here.
    if (m_hWnd && IsWindow(m_hWnd) && GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId())
        KillTimer(m_hWnd, kTimerId);
}

BOOL CXTPMarqueeCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // PBS_MARQUEE is stripped so that the system's own animation does not run beside this one.
    const HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | (style & ~PBS_MARQUEE), rect.left,
                                     rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr),
                                     nullptr);
    if (!bar)
        return FALSE;
    if (!SubclassWindow(bar))
    {
        ::DestroyWindow(bar);
        return FALSE;
    }
    return TRUE;
}

// Calling this again while the marquee runs changes speed and spacing without a jump, because the
// offset is reset only when going from off to on. Setting a timer with the same id replaces the
// old one, and intervals under 10 ms are raised to 10.
BOOL CXTPMarqueeCtrl::SetMarquee(BOOL marquee, UINT interval, int chunkGap, int blockChunks)
{
    if (!m_hWnd)
        return FALSE;
    m_gap = std::max(0, chunkGap);
    m_blockChunks = std::max(1, blockChunks);
    if (marquee)
    {
        if (!m_marquee)
            m_offset = 0;
        m_marquee = TRUE;
        ::SetTimer(m_hWnd, kTimerId, std::max(10u, interval), nullptr);
    }
    else
    {
        m_marquee = FALSE;
        ::KillTimer(m_hWnd, kTimerId);
    }
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return TRUE;
}

int CXTPMarqueeCtrl::SetPos(int position)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
}

int CXTPMarqueeCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(PBM_GETPOS));
}

void CXTPMarqueeCtrl::SetRange(int lower, int upper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

RECT CXTPMarqueeCtrl::InnerRect() const
{
    RECT rect{};
    GetClientRect(&rect);
    // Leaves room for the one-pixel sunken edge and one pixel of face colour inside it.
    InflateRect(&rect, -2, -2);
    return rect;
}

// Two thirds of the inner height, at least 3 pixels. A client height of 16 gives an inner height
// of 12 and chunks of 8; with a gap of 2 the pitch is 10, and 12 chunks make a block of 120.
int CXTPMarqueeCtrl::ChunkWidth() const
{
    const RECT inner = InnerRect();
    return std::max(3, static_cast<int>((inner.bottom - inner.top) * 2 / 3));
}

int CXTPMarqueeCtrl::GetChunkPitch() const
{
    return ChunkWidth() + m_gap;
}

int CXTPMarqueeCtrl::GetBlockWidth() const
{
    return m_blockChunks * GetChunkPitch();
}

void CXTPMarqueeCtrl::Advance()
{
    const RECT inner = InnerRect();
    m_offset += GetChunkPitch();
    // With an inner width of 200 and that block, the offset runs 0, 10, ... 190, then jumps to
    // -120, where the block lies just outside the left edge; the next tick brings its first chunk
    // in.
    if (m_offset >= inner.right - inner.left)
        m_offset = -GetBlockWidth();
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CXTPMarqueeCtrl::Paint(HDC dc) const
{
    RECT client{};
    GetClientRect(&client);
    const RECT inner = InnerRect();
    // Drawn off screen: the block moves every few milliseconds and must not flicker.
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    FillRectColour(memory, client, COLOR_BTNFACE);
    RECT edge = client;
    DrawEdge(memory, &edge, BDR_SUNKENOUTER, BF_RECT);
    const int chunk = ChunkWidth(), pitch = GetChunkPitch();
    int from = inner.left, to = inner.left;
    if (m_marquee)
    {
        from = inner.left + m_offset;
        to = from + GetBlockWidth();
    }
    else
    {
        PBRANGE range{};
        ::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        const int span = range.iHigh - range.iLow;
        const int position = std::clamp(GetPos(), range.iLow, range.iHigh);
        // Position 25 in a range of 0 to 100 fills 50 of 200 pixels. An empty range draws no
        // chunks, which also avoids a division by zero.
        if (span > 0)
            to = inner.left + MulDiv(position - range.iLow, inner.right - inner.left, span);
    }
    // The marquee block may reach past both ends, so drawing is clipped to keep the edge intact.
    // The DC keeps its own copy of the region, so the handle can be deleted afterwards.
    const HRGN clip = CreateRectRgnIndirect(&inner);
    SelectClipRgn(memory, clip);
    // The pitch is at least 3, so the loop ends. In position mode the last chunk is cut at the
    // exact end; marquee chunks keep their full width.
    for (int x = from; x < to; x += pitch)
    {
        RECT piece{x, inner.top, std::min(x + chunk, m_marquee ? x + chunk : to), inner.bottom};
        FillRectColour(memory, piece, COLOR_HIGHLIGHT);
    }
    SelectClipRgn(memory, nullptr);
    DeleteObject(clip);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

LRESULT CXTPMarqueeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_TIMER:
        if (wParam == kTimerId)
        {
            if (m_marquee)
                Advance();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(m_hWnd, &paint);
        Paint(dc);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case PBM_SETMARQUEE:
        // Handled here and not passed on. An interval of 0 means 30 ms; gap and block size stay as
        // last set.
        SetMarquee(static_cast<BOOL>(wParam), lParam ? static_cast<UINT>(lParam) : 30u, m_gap, m_blockChunks);
        return TRUE;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kTimerId);
        m_marquee = FALSE;
        break;
    default:
        break;
    }
    // The system control must store the new position or range first, since Paint reads them from
    // it.
    const LRESULT result = Wnd::WindowProc(message, wParam, lParam);
    // The system's bar redraws the position its own way; ours follows.
    if (message == PBM_SETPOS || message == PBM_DELTAPOS || message == PBM_STEPIT || message == PBM_SETRANGE ||
        message == PBM_SETRANGE32)
        InvalidateRect(m_hWnd, nullptr, FALSE);
    return result;
}
