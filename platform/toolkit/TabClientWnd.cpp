/*
 * Puts a strip of tabs above the client area of a native MDI client and keeps one tab per MDI
 * child. A subclass on the client reserves the strip's room, paints it and routes its mouse
 * messages, while a thread hook watches the children for captions, icons and destruction. Changes
 * in the set of children run through Sync or RemoveChild, which update m_items, then Layout, then
 * Paint. Layout stores rectangles in client coordinates, with the strip at negative y; painting,
 * hit testing and clicks read them. The active child isn't stored: GetSelectedItem asks the
 * client.
 */
#include "toolkit/TabClientWnd.h"

#include "toolkit/PaintManager.h"
#include "toolkit/TextRuns.h"

#include "appframe/MDIFrameWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace
{
// Strip metrics, in pixels.
constexpr int StripTopMargin = 3; // above the unselected tabs
constexpr int SelectedRise = 2;   // the selected tab stands this much higher
constexpr int StripLeftMargin = 2;
constexpr int TabPadding = 6; // inside a tab, left and right
constexpr int IconSize = 16;
constexpr int IconGap = 4;
constexpr int CloseSize = 14; // a close button's square
// A tab's natural width is held between this and MaximumTab. When the tabs don't fit together,
// Layout lets them shrink to half of this, 20 pixels.
constexpr int MinimumTab = 40;
constexpr int MaximumTab = 220;
// Kept free at the strip's right end for its own close button: 14 + 6 = 20 pixels.
constexpr int StripButtonRoom = CloseSize + 6;

// Asks the window first and falls back to its class, so the result may still be null. The icon
// stays the window's: don't destroy it. Layout and Paint both ask here, so the width reserved and
// the icon drawn agree.
HICON SmallIconOf(HWND window)
{
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    return icon;
}

std::wstring TextOf(HWND window)
{
    int length = GetWindowTextLengthW(window);
    // One place more than the length, for the terminator that GetWindowTextW writes. The resize
    // then cuts the text to the count really copied, which is 0 on failure and can be less than
    // the length reported.
    std::wstring text(static_cast<size_t>(std::max(0, length)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

bool IsMdiChild(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

void DrawCross(HDC dc, const RECT& box, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previous = SelectObject(dc, pen);
    int inset = 4;
    for (int offset = 0; offset < 2; ++offset) // two pixels thick
    {
        // LineTo leaves out its end point, hence the -1 in the second stroke: in a 14 pixel box
        // the first runs over columns 4 to 9, the second back from 9 to 4.
        MoveToEx(dc, box.left + inset + offset, box.top + inset, nullptr);
        LineTo(dc, box.right - inset + offset, box.bottom - inset);
        MoveToEx(dc, box.right - inset - 1 + offset, box.top + inset, nullptr);
        LineTo(dc, box.left + inset - 1 + offset, box.bottom - inset);
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The strip's one tip tool: the client's, tracked by hand.
TOOLINFOW TipTool(HWND client, wchar_t* text = nullptr)
{
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // A tracking tip shows and hides on TTM_TRACKACTIVATE and stands where TTM_TRACKPOSITION puts
    // it, instead of following the mouse by itself.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    // hwnd and uId together name the tool, so each message about it must carry the same pair.
    tool.hwnd = client;
    tool.uId = 1;
    tool.lpszText = text;
    return tool;
}

// The client's frame (its non-client area, the strip's room) is worked out again.
void RecalcFrame(HWND client)
{
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE though neither size nor place changes; the
    // answer to it in Hooks::Client takes the strip's height off the client area.
    SetWindowPos(client, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TextHeight()
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, XTPPaintManager()->GetRegularFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}
} // namespace

// The window procedures in front of the MDI client and of each child frame.
struct CXTPTabClientWnd::Hooks
{
    // Subclass procedure of the MDI client; data is the object given to SetWindowSubclass. Cases
    // that return have either run the default handling themselves or withhold the message from it;
    // those that break go on to DefSubclassProc at the end.
    static LRESULT CALLBACK Client(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        auto* self = reinterpret_cast<CXTPTabClientWnd*>(data);
        switch (message)
        {
        case WM_NCCALCSIZE: {
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            // lParam points to a RECT or to NCCALCSIZE_PARAMS, which begins with the same
            // rectangle, so one cast serves both. The default handling has already taken the
            // borders off; the min keeps a very low window from getting a negative height.
            auto* rect = reinterpret_cast<RECT*>(lParam);
            int height = self->GetStripHeight();
            rect->top = std::min(rect->top + height, rect->bottom);
            return result;
        }
        case WM_NCPAINT: {
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            self->Paint();
            return result;
        }
        case WM_NCHITTEST: {
            // The casts through short keep the sign: on a monitor left of or above the primary
            // one, screen coordinates are negative.
            POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // HTOBJECT marks the strip: the non-client mouse messages that follow carry it in
            // wParam, and the cases below know the strip by it.
            if (self->InStrip(self->ClientPointOfScreen(screen)))
                return HTOBJECT;
            break;
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // Right presses and double clicks on the strip are swallowed too; the left press alone
            // acts.
            if (wParam == HTOBJECT)
            {
                if (message == WM_NCLBUTTONDOWN)
                    self->OnStripButton(self->ClientPointOfScreen(
                                            {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}),
                                        false);
                return 0;
            }
            break;
        case WM_NCRBUTTONUP:
            if (wParam == HTOBJECT)
            {
                // The strip's context menu is the frame's: it arrives as the client's, like a
                // right click anywhere else in it.
                SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
                return 0;
            }
            break;
        case WM_NCMOUSEMOVE:
            if (wParam == HTOBJECT)
                self->OnStripMouseMove(self->ClientPointOfScreen(
                    {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}));
            else
                self->OnStripLeave();
            break;
        case WM_NCMOUSEHOVER:
            // A hover request is used up once it fires, so the next mouse move must be free to ask
            // anew.
            self->m_hovering = false;
            self->OnStripHover(
                self->ClientPointOfScreen({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}));
            return 0;
        case WM_NCMOUSELEAVE:
            self->m_hovering = false;
            self->OnStripLeave();
            break;
        case WM_MDICREATE:
        case WM_MDIDESTROY:
        case WM_MDIACTIVATE:
        case WM_MDINEXT:
        case WM_MDIRESTORE:
        case WM_MDIMAXIMIZE: {
            // The client handles the message first, so that Sync reads the children and the active
            // one as they are afterwards.
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            self->Sync();
            return result;
        }
        case WM_PARENTNOTIFY:
            if (LOWORD(wParam) == WM_CREATE)
            {
                // Reaches children created without WM_MDICREATE, for example with CreateWindowExW
                // and WS_EX_MDICHILD.
                LRESULT result = DefSubclassProc(window, message, wParam, lParam);
                self->Sync();
                return result;
            }
            break;
        case WM_SIZE: {
            // Tab widths depend on the client's width, so the new size must be in place before
            // Layout.
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            self->Layout();
            self->Paint();
            return result;
        }
        case WM_NCDESTROY:
            // Detach removes this subclass while its procedure runs; the message still has to go
            // down the chain, hence the break.
            self->Detach();
            break;
        default:
            break;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    // The children are watched through the thread's sent messages, not by subclassing them: the
    // framework puts its own procedure in front of a child frame once it is made, which would
    // take a subclass made while it is being made out of the chain.
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        // WH_CALLWNDPROCRET calls this after the window procedure has returned, so a new caption
        // can already be read back.
        if (code == HC_ACTION)
        {
            const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
            switch (sent->message)
            {
            // Detach takes the client out of Attached through Leave, so the loop walks a copy.
            // Where the subclass has already detached, m_client is null and nothing matches.
            case WM_NCDESTROY:
                // A client whose procedure was put back by its framework window still ends here.
                for (CXTPTabClientWnd* client : std::vector<CXTPTabClientWnd*>(Attached()))
                    if (client->m_client == sent->hwnd)
                        client->Detach();
                break;
            // The child still exists as the client's while it handles WM_DESTROY, so Sync would
            // keep its tab; it is taken out by handle instead.
            case WM_DESTROY:
                if (CXTPTabClientWnd* self = OwnerOfChild(sent->hwnd))
                    self->RemoveChild(sent->hwnd);
                break;
            case WM_SETTEXT:
            case WM_SETICON:
            case WM_MDIACTIVATE:
            case WM_SHOWWINDOW:
                if (CXTPTabClientWnd* self = OwnerOfChild(sent->hwnd))
                {
                    if (CXTPTabManagerItem* item = self->FindItem(sent->hwnd))
                        item->m_caption = TextOf(sent->hwnd);
                    // The icon isn't cached, since Paint asks the window for it, so the redraw
                    // alone picks up a new one.
                    self->RedrawStrip();
                }
                break;
            default:
                break;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // The tab clients attached on this thread (the GUI thread), and the hook that serves them.
    static std::vector<CXTPTabClientWnd*>& Attached()
    {
        // One list per thread, like the hook. Detach has to run on the thread that attached:
        // elsewhere Leave would search another list.
        thread_local std::vector<CXTPTabClientWnd*> attached;
        return attached;
    }
    static HHOOK& Hook()
    {
        thread_local HHOOK hook = nullptr;
        return hook;
    }
    static CXTPTabClientWnd* OwnerOfChild(HWND window)
    {
        for (CXTPTabClientWnd* client : Attached())
            if (client->FindItem(window))
                return client;
        return nullptr;
    }
    static bool Join(CXTPTabClientWnd* client)
    {
        // The first client on the thread installs the hook and later ones share it; Leave removes
        // it with the last.
        if (!Hook())
            Hook() = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
        if (!Hook())
            return false;
        Attached().push_back(client);
        return true;
    }
    static void Leave(CXTPTabClientWnd* client)
    {
        auto& attached = Attached();
        attached.erase(std::remove(attached.begin(), attached.end(), client), attached.end());
        if (attached.empty() && Hook())
        {
            UnhookWindowsHookEx(Hook());
            Hook() = nullptr;
        }
    }
};

// Searched by address at each call, since indices shift as tabs go; -1 when the owner's list
// doesn't hold this item.
int CXTPTabManagerItem::GetIndex() const noexcept
{
    for (int i = 0; i < m_owner->GetItemCount(); ++i)
        if (m_owner->GetItem(i) == this)
            return i;
    return -1;
}

BOOL CXTPTabManagerItem::IsSelected() const noexcept
{
    return m_owner->GetSelectedItem() == this;
}

CXTPTabClientWnd::CXTPTabClientWnd() = default;

CXTPTabClientWnd::~CXTPTabClientWnd()
{
    Detach();
}

BOOL CXTPTabClientWnd::Attach(AppFrame::MDIFrameWnd* frame, BOOL tabGroups)
{
    // A null frame becomes a null handle, which the other overload refuses.
    return Attach(frame ? frame->MDIClientHandle() : nullptr, tabGroups);
}

BOOL CXTPTabClientWnd::Attach(HWND mdiClient, BOOL tabGroups)
{
    if (m_client || tabGroups || !IsWindow(mdiClient))
        return FALSE;
    wchar_t className[16] = {};
    GetClassNameW(mdiClient, className, 16);
    if (_wcsicmp(className, L"MDIClient") != 0)
        return FALSE;
    if (!Hooks::Join(this))
        return FALSE;
    // The object's address is the subclass id, so Detach must pass the same value. On failure
    // Leave undoes the Join above.
    if (!SetWindowSubclass(mdiClient, Hooks::Client, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this)))
    {
        Hooks::Leave(this);
        return FALSE;
    }
    // Set before the calls below: Sync returns early while m_client is null, and EnableToolTips
    // would merely store the behaviour.
    m_client = mdiClient;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    XTPRegisterThemedWindow(m_client);
    EnableToolTips(m_toolTips);
    Sync();
    RecalcFrame(m_client);
    return TRUE;
}

// Runs from the destructor, from the client's WM_NCDESTROY and from the thread hook, so a repeated
// call must do nothing: a null m_client ends it at once.
void CXTPTabClientWnd::Detach()
{
    if (!m_client)
        return;
    HWND client = m_client;
    m_items.clear();
    RemoveWindowSubclass(client, Hooks::Client, reinterpret_cast<UINT_PTR>(this));
    Hooks::Leave(this);
    XTPUnregisterThemedWindow(client);
    if (m_toolTip)
        DestroyWindow(m_toolTip);
    m_toolTip = nullptr;
    m_client = nullptr;
    m_hot = m_tipShown = -1;
    m_stripShown = false;
    // With the subclass gone, WM_NCCALCSIZE gets its default answer and the strip's room goes back
    // to the client area.
    if (IsWindow(client))
        RecalcFrame(client);
}

void CXTPTabClientWnd::EnableToolTips(int behaviour)
{
    m_toolTips = behaviour;
    if (!m_client)
        return;
    if (behaviour == xtpTabToolTipNever)
    {
        if (m_toolTip)
            DestroyWindow(m_toolTip);
        m_toolTip = nullptr;
        return;
    }
    // Switching between the two showing behaviours keeps the window, because GetToolTipText reads
    // m_toolTips at each hover.
    if (m_toolTip)
        return;
    m_toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_client, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!m_toolTip)
        return;
    TOOLINFOW tool = TipTool(m_client, const_cast<wchar_t*>(L""));
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CXTPTabClientWnd::SetFlags(DWORD flags)
{
    m_flags = flags;
    // The flags decide the room for the close buttons, so the rectangles are worked out again
    // before drawing.
    Layout();
    RedrawStrip();
}

CXTPTabManagerItem* CXTPTabClientWnd::GetItem(int index) const noexcept
{
    return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

CXTPTabManagerItem* CXTPTabClientWnd::FindItem(HWND child) const noexcept
{
    for (const auto& item : m_items)
        if (item->m_child == child)
            return item.get();
    return nullptr;
}

CXTPTabManagerItem* CXTPTabClientWnd::GetSelectedItem() const noexcept
{
    if (!m_client)
        return nullptr;
    return FindItem(reinterpret_cast<HWND>(SendMessageW(m_client, WM_MDIGETACTIVE, 0, 0)));
}

CXTPTabManagerItem* CXTPTabClientWnd::HitTest(POINT point) const
{
    if (!InStrip(point))
        return nullptr;
    // The close square counts as a button, not as the tab. Without xtpWorkspaceShowCloseTab it is
    // an empty rectangle, which contains no point.
    for (const auto& item : m_items)
        if (PtInRect(&item->m_rect, point) && !PtInRect(&item->m_closeRect, point))
            return item.get();
    return nullptr;
}

int CXTPTabClientWnd::GetStripHeight() const noexcept
{
    // For a font 15 pixels high this gives 15 + 10 + 3 = 28. It turns 0 with the last tab, so code
    // that empties m_items or first fills it must have the frame worked out again.
    return m_client && !m_items.empty() ? TextHeight() + 10 + StripTopMargin : 0;
}

RECT CXTPTabClientWnd::GetStripRect() const
{
    RECT client{};
    if (m_client)
        GetClientRect(m_client, &client);
    return RECT{0, -GetStripHeight(), client.right, 0};
}

std::wstring CXTPTabClientWnd::GetToolTipText(const CXTPTabManagerItem* item) const
{
    if (!item || m_toolTips == xtpTabToolTipNever || (m_toolTips == xtpTabToolTipShrinkedOnly && !item->m_shrinked))
        return {};
    return item->m_caption;
}

void CXTPTabClientWnd::Refresh()
{
    Sync();
}

void CXTPTabClientWnd::Sync()
{
    // Running this again with nothing changed just lays out and redraws. The first loop goes
    // backwards because DropItem erases the entry at hand.
    if (!m_client)
        return;
    // Children that are gone leave; new ones join at the end, the oldest first (the bottom of
    // the window order).
    for (size_t i = m_items.size(); i-- > 0;)
        if (GetParent(m_items[i]->m_child) != m_client)
            DropItem(m_items[i]->m_child);
    // Collected first, then added in reverse, as GetWindow walks from the top of the window order
    // down: with C above B above A, the new tabs come as A, B, C.
    std::vector<HWND> children;
    for (HWND child = GetWindow(m_client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsMdiChild(child) && !FindItem(child))
            children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        AddChild(*it);
    Layout();
    bool shown = !m_items.empty();
    // The frame is worked out again just when the strip appears or vanishes; its height doesn't
    // otherwise depend on the number of tabs.
    if (shown != m_stripShown)
    {
        m_stripShown = shown;
        RecalcFrame(m_client);
    }
    RedrawStrip();
}

void CXTPTabClientWnd::AddChild(HWND child)
{
    auto item = std::make_unique<CXTPTabManagerItem>(this, child);
    item->m_caption = TextOf(child);
    m_items.push_back(std::move(item));
}

void CXTPTabClientWnd::RemoveChild(HWND child)
{
    if (!DropItem(child))
        return;
    Layout();
    if (m_items.empty() && m_stripShown)
    {
        m_stripShown = false;
        RecalcFrame(m_client);
    }
    RedrawStrip();
}

bool CXTPTabClientWnd::DropItem(HWND child)
{
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item->m_child == child; });
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    // Both are indices, which the erase may have shifted, so they are reset and the tip is hidden
    // with them.
    m_hot = m_tipShown = -1;
    if (m_toolTip)
    {
        TOOLINFOW tool = TipTool(m_client);
        SendMessageW(m_toolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    return true;
}

void CXTPTabClientWnd::Layout()
{
    if (!m_client || m_items.empty())
        return;
    RECT strip = GetStripRect();
    int right = strip.right - ((m_flags & xtpWorkspaceHideClose) ? 2 : StripButtonRoom);
    HDC screen = GetDC(nullptr);
    Toolkit::Detail::RunFonts fonts(XTPPaintManager()->GetRegularFont());
    // wanted is the full width a tab asks for, natural the same held between 40 and 220. A caption
    // 100 pixels wide with icon and close button wants 12 + 100 + 20 + 16 = 148.
    std::vector<int> natural(m_items.size()), wanted(m_items.size());
    int total = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const CXTPTabManagerItem& item = *m_items[i];
        int width =
            2 * TabPadding + Toolkit::Detail::MeasureRuns(screen, fonts, {Toolkit::Detail::TextRun{item.m_caption}});
        if (SmallIconOf(item.m_child))
            width += IconSize + IconGap;
        if (m_flags & xtpWorkspaceShowCloseTab)
            width += CloseSize + 2;
        wanted[i] = width;
        natural[i] = std::clamp(width, MinimumTab, MaximumTab);
        total += natural[i];
    }
    ReleaseDC(nullptr, screen);
    int room = std::max(0, right - StripLeftMargin);
    int x = StripLeftMargin;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        CXTPTabManagerItem& item = *m_items[i];
        // When the tabs exceed the room, each is scaled by room / total: three of 200 in a room of
        // 300 get 200 * 300 / 600 = 100, with 20 as the floor. room is at least 0, so total is
        // above 0 when it divides.
        int width = total > room ? std::max(MinimumTab / 2, natural[i] * room / total) : natural[i];
        // Compared with the width before clamping: a tab wanting 300 and held at 220 counts as
        // shrinked even when the strip has room.
        item.m_shrinked = width < wanted[i];
        // This is the selected tab's rectangle; Paint lowers the top of the others by
        // SelectedRise, so selecting another tab needs no new layout.
        item.m_rect = RECT{x, strip.top + StripTopMargin - SelectedRise, x + width, 0};
        item.m_closeRect = RECT{};
        if (m_flags & xtpWorkspaceShowCloseTab)
        {
            int top = (item.m_rect.top + item.m_rect.bottom - CloseSize) / 2 + 1;
            item.m_closeRect = RECT{item.m_rect.right - CloseSize - 3, top, item.m_rect.right - 3, top + CloseSize};
        }
        x += width;
    }
}

RECT CXTPTabClientWnd::StripCloseRect() const
{
    if (m_flags & xtpWorkspaceHideClose)
        return RECT{};
    RECT strip = GetStripRect();
    // With a strip from -28 to 0 the top is (-28 + 3 + 0 - 14) / 2 = -19, and the square spans -19
    // to -5.
    int top = (strip.top + StripTopMargin + strip.bottom - CloseSize) / 2;
    return RECT{strip.right - CloseSize - 3, top, strip.right - 3, top + CloseSize};
}

POINT CXTPTabClientWnd::ClientPointOfScreen(POINT screen) const
{
    ScreenToClient(m_client, &screen);
    return screen;
}

bool CXTPTabClientWnd::InStrip(POINT point) const
{
    RECT strip = GetStripRect();
    // PtInRect leaves out the bottom edge, so y 0 already belongs to the client area.
    return m_client && !m_items.empty() && PtInRect(&strip, point);
}

void CXTPTabClientWnd::OnStripButton(POINT point, bool)
{
    RECT stripClose = StripCloseRect();
    if (PtInRect(&stripClose, point))
    {
        if (CXTPTabManagerItem* active = GetSelectedItem())
            PostMessageW(active->m_child, WM_CLOSE, 0, 0);
        return;
    }
    for (const auto& item : m_items)
    {
        if (!PtInRect(&item->m_rect, point))
            continue;
        // Copied because the messages below run Sync, which may change m_items; the return after
        // them keeps the loop from going on with a stale iterator.
        HWND child = item->m_child;
        if (PtInRect(&item->m_closeRect, point))
        {
            // Posted: the child's close may destroy it, and with it this tab, while the click runs.
            PostMessageW(child, WM_CLOSE, 0, 0);
            return;
        }
        // Activation alone would leave a minimized child an icon.
        if (IsIconic(child))
            SendMessageW(m_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
        SendMessageW(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return;
    }
}

void CXTPTabClientWnd::OnStripMouseMove(POINT point)
{
    CXTPTabManagerItem* item = HitTest(point);
    int hot = item ? item->GetIndex() : -1;
    if (hot != m_hot)
    {
        m_hot = hot;
        // Another tab's tip is taken down at once; the new tab's waits for the next hover.
        if (m_tipShown >= 0 && m_tipShown != hot)
            OnStripLeave();
        m_hot = hot;
    }
    if (!m_hovering && m_toolTip)
    {
        // TME_NONCLIENT because the strip lies outside the client area. m_hovering keeps a running
        // request from being replaced at each move.
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE | TME_NONCLIENT, m_client, HOVER_DEFAULT};
        m_hovering = TrackMouseEvent(&track) != FALSE;
    }
}

void CXTPTabClientWnd::OnStripHover(POINT point)
{
    CXTPTabManagerItem* item = HitTest(point);
    std::wstring text = GetToolTipText(item);
    // An empty text also covers a null item, so item can be used below.
    if (!m_toolTip || text.empty())
        return;
    TOOLINFOW tool = TipTool(m_client, text.data());
    SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT below = point;
    // y 0 is the strip's lower edge, so the tip stands 2 pixels under the strip at the mouse's x.
    below.y = 0;
    ClientToScreen(m_client, &below);
    SendMessageW(m_toolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(below.x, below.y + 2));
    SendMessageW(m_toolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    m_tipShown = item->GetIndex();
}

void CXTPTabClientWnd::OnStripLeave()
{
    if (m_tipShown < 0 || !m_toolTip)
        return;
    TOOLINFOW tool = TipTool(m_client);
    SendMessageW(m_toolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    m_tipShown = -1;
}

void CXTPTabClientWnd::RedrawStrip()
{
    Paint();
}

void CXTPTabClientWnd::Paint()
{
    if (!m_client || m_items.empty() || !IsWindowVisible(m_client))
        return;
    RECT strip = GetStripRect();
    int width = strip.right - strip.left, height = strip.bottom - strip.top;
    if (width <= 0 || height <= 0)
        return;
    // Where the client area starts inside the window: the strip is drawn above it.
    POINT origin{0, 0};
    ClientToScreen(m_client, &origin);
    RECT window{};
    GetWindowRect(m_client, &window);
    // A window DC counts from the window's own corner, borders included. With the window at y 0
    // and the client area at y 30, a 28 pixel strip goes to 30 - 0 - 28 = 2.
    int left = origin.x - window.left, top = origin.y - window.top - height;

    const XTPThemeColors& colors = XTPPaintManager()->GetColors();
    HDC target = GetWindowDC(m_client);
    // Drawn in a bitmap and copied in one step, so that half-drawn tabs don't flicker on the
    // screen.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    SetViewportOrgEx(dc, 0, height, nullptr); // draw in client coordinates: the strip is at y < 0

    HBRUSH back = CreateSolidBrush(colors.tabStripBack);
    FillRect(dc, &strip, back);
    DeleteObject(back);
    HPEN border = CreatePen(PS_SOLID, 1, colors.tabBorder);
    HGDIOBJ previousPen = SelectObject(dc, border);
    MoveToEx(dc, strip.left, -1, nullptr);
    LineTo(dc, strip.right, -1);

    Toolkit::Detail::RunFonts fonts(XTPPaintManager()->GetRegularFont());
    CXTPTabManagerItem* selected = GetSelectedItem();
    for (const auto& item : m_items)
    {
        bool isSelected = item.get() == selected;
        RECT rect = item->m_rect;
        if (!isSelected)
            rect.top += SelectedRise;
        HBRUSH brush = CreateSolidBrush(isSelected ? colors.tabActiveBack : colors.tabInactiveBack);
        // The selected tab's fill covers the bottom row, and with it the border line drawn
        // earlier, so it opens into the client area; the others stop one row short and leave the
        // line.
        RECT inside{rect.left + 1, rect.top + 1, rect.right, isSelected ? rect.bottom : rect.bottom - 1};
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
        // Left, top and right edges. The right one lies on the next tab's left column, which that
        // tab's fill spares by starting one pixel in.
        MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
        LineTo(dc, rect.left, rect.top);
        LineTo(dc, rect.right, rect.top);
        LineTo(dc, rect.right, rect.bottom);

        int x = rect.left + TabPadding;
        if (HICON icon = SmallIconOf(item->m_child))
        {
            DrawIconEx(dc, x, (rect.top + rect.bottom - IconSize) / 2, icon, IconSize, IconSize, 0, nullptr, DI_NORMAL);
            x += IconSize + IconGap;
        }
        // A right edge of 0 means the tab has no close square.
        int textRight = item->m_closeRect.right ? item->m_closeRect.left - 2 : rect.right - TabPadding;
        RECT text{x, rect.top + 1, textRight, rect.bottom - 1};
        Toolkit::Detail::DrawRuns(dc, fonts, {Toolkit::Detail::TextRun{item->m_caption}}, text,
                                  isSelected ? colors.tabActiveText : colors.tabInactiveText);
        if (item->m_closeRect.right)
            DrawCross(dc, item->m_closeRect, isSelected ? colors.tabActiveText : colors.tabInactiveText);
    }
    RECT stripClose = StripCloseRect();
    if (stripClose.right)
        DrawCross(dc, stripClose, colors.tabInactiveText);
    SelectObject(dc, previousPen);
    DeleteObject(border);

    // Back to the bitmap's own coordinates; otherwise source 0, 0 would mean the row just below
    // the strip.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(target, left, top, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(m_client, target);
}
