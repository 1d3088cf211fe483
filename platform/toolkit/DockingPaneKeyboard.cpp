/*
 * Gives a docking-pane manager its keyboard navigation and the two-column popup for switching
 * between panes and documents. One message hook per thread hands retrieved messages to the
 * registered keyboards until one of them uses the message. A keyboard first looks after its open
 * popup, and only without one does it test the shortcuts the manager has enabled. The popup does
 * not take activation: the hook moves its selection, the mouse reaches it through its own window
 * procedure, and both ways of choosing end in ClosePopup. The manager's own entry points at the
 * end share the same popup and pane-switching code.
 */
#include "toolkit/DockingPaneKeyboard.h"

#include "toolkit/DockingPaneWindows.h"
#include "toolkit/ImageManager.h"
#include "toolkit/PaintManager.h"

#include "appframe/MDIFrameWnd.h"

#include <algorithm>

namespace Toolkit::Detail
{
namespace
{
// The keyboards of the thread's managers, and the one message hook that feeds them.
struct HookState
{
    std::vector<PaneKeyboard*> keyboards;
    HHOOK hook = nullptr;
};

HookState& State()
{
    // Thread-local because the hook is installed for one thread; a keyboard must therefore be
    // created and destroyed on the same thread, or it would be taken off the wrong list.
    static thread_local HookState state;
    return state;
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    HookState& state = State();
    // PM_REMOVE limits the work to messages really leaving the queue. A message that is only
    // peeked at comes through the hook again later, and one key press would then step twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && lParam)
    {
        auto* message = reinterpret_cast<MSG*>(lParam);
        // Iterates over a copy, since a handler can run for a long time (the pane menu has its own
        // message loop) and a keyboard registered meanwhile would invalidate the iterators of the
        // shared list.
        const std::vector<PaneKeyboard*> keyboards = state.keyboards;
        for (PaneKeyboard* keyboard : keyboards)
            if (keyboard->OnMessage(*message))
            {
                // This kind of hook can't withhold a message, only alter it. As WM_NULL it does
                // nothing when dispatched, and the remaining keyboards are not asked.
                message->message = WM_NULL;
                break;
            }
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

bool IsKey(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP;
}

bool IsMouseDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

bool Down(int key)
{
    // The high bit means the key is down. GetKeyState follows the messages the thread has
    // retrieved, so the answer fits the key being handled rather than the keyboard at this
    // instant.
    return (GetKeyState(key) & 0x8000) != 0;
}

constexpr wchar_t kPopupClass[] = L"XTPDockingPaneWindowSelect";
constexpr int kMargin = 6;

// Numbering starts at 1 because TrackPopupMenuEx returns 0 when the menu is dismissed without a
// choice.
enum PaneMenuCommand : UINT
{
    kFloat = 1,
    kDock,
    kAutoHide,
    kClose
};
} // namespace

// --- keyboard ----------------------------------------------------------------------------------

PaneKeyboard::PaneKeyboard(CXTPDockingPaneManager& manager) : m_manager(&manager)
{
    // The first keyboard of the thread installs the hook and later ones only join the list; the
    // destructor mirrors this by unhooking when the list becomes empty.
    HookState& state = State();
    state.keyboards.push_back(this);
    if (!state.hook)
        state.hook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
}

PaneKeyboard::~PaneKeyboard()
{
    // The popup goes first, while the keyboard it points back to is still whole and registered.
    m_popup.reset();
    HookState& state = State();
    state.keyboards.erase(std::remove(state.keyboards.begin(), state.keyboards.end(), this), state.keyboards.end());
    if (state.keyboards.empty() && state.hook)
    {
        UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
}

bool PaneKeyboard::OnMessage(const MSG& message)
{
    const HWND site = m_manager->GetSite();
    if (!site || !message.hwnd)
        return false;
    // Clicks on the popup itself must not count as clicks elsewhere; they pass on to its window
    // procedure, which makes the choice.
    const bool popupWindow = m_popup && message.hwnd == m_popup->Handle();
    if (m_popup && IsMouseDown(message.message) && !popupWindow)
    {
        ClosePopup(false); // a click elsewhere lets the popup go and still counts there
        return false;
    }
    if (!IsKey(message.message))
        return false;
    // The frame's own windows and the windows it owns (floating panes).
    const bool ours = popupWindow || message.hwnd == site || IsChild(site, message.hwnd) ||
                      GetAncestor(message.hwnd, GA_ROOTOWNER) == site;
    return ours && OnKey(message);
}

bool PaneKeyboard::OnKey(const MSG& message)
{
    const UINT kind = message.message;
    const UINT key = static_cast<UINT>(message.wParam);
    const bool shift = Down(VK_SHIFT);
    const bool control = Down(VK_CONTROL);
    // Bit 29 of a WM_SYSKEYDOWN says Alt was held. The test matters because that message also
    // arrives without Alt when no window has the focus.
    const bool alt = Down(VK_MENU) || (kind == WM_SYSKEYDOWN && (message.lParam & (1 << 29)));
    if (m_popup)
    {
        // Releasing the modifier that opened the popup makes the choice. With Ctrl+Tab, letting go
        // of Tab is merely swallowed and the popup stays; letting go of Ctrl activates the
        // selected entry.
        if (kind == WM_KEYUP || kind == WM_SYSKEYUP)
        {
            if (key == m_heldKey)
                ClosePopup(true);
            return true;
        }
        switch (key)
        {
        case VK_TAB:
        case VK_F7:
            m_popup->Move(shift ? -1 : 1);
            break;
        case VK_DOWN:
            m_popup->Move(1);
            break;
        case VK_UP:
            m_popup->Move(-1);
            break;
        case VK_LEFT:
        // A jump lands on the first entry of the other column and does not keep the row. With 3
        // panes and 2 documents, entry 1 goes to 3 and entry 4 goes to 0; an empty other column
        // leaves the selection as it is.
        case VK_RIGHT: {
            // Between the two columns.
            const int panes = m_popup->PaneCount();
            const int count = static_cast<int>(m_popup->Entries().size());
            if (m_popup->Selected() < panes && count > panes)
                m_popup->Select(panes);
            else if (m_popup->Selected() >= panes && panes > 0)
                m_popup->Select(0);
            break;
        }
        case VK_RETURN:
            ClosePopup(true);
            break;
        case VK_ESCAPE:
            ClosePopup(false);
            break;
        default:
            break;
        }
        // Other key presses are swallowed too, so nothing is typed into the window that still has
        // the focus behind the popup.
        return true;
    }
    if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN)
        return false;
    // A set of flags, one for each shortcut. The tests for the other modifiers keep combinations
    // such as Ctrl+Alt+Tab from being taken.
    const DWORD enabled = m_manager->IsKeyboardNavigateEnabled();
    if ((enabled & xtpPaneKeyboardWindowSelect) && key == VK_TAB && control && !alt)
        return OpenPopup(false, !shift, true);
    if ((enabled & xtpPaneKeyboardPaneSelect) && key == VK_F7 && alt && !control)
        return OpenPopup(true, !shift, false);
    // Keys with nothing to act on pass.
    if ((enabled & xtpPaneKeyboardNextPane) && key == VK_F6 && alt && !control && m_manager->GetPaneCount() > 0)
    {
        m_manager->ActivateNextPane(!shift);
        return true;
    }
    if ((enabled & xtpPaneKeyboardPaneMenu) && (key == VK_OEM_MINUS || key == VK_SUBTRACT) && alt && !control &&
        m_manager->GetActivePane())
    {
        PaneMenu();
        return true;
    }
    return false;
}

// Builds both lists, creates the popup and selects the neighbour of the current entry, so one
// press and release already switches. A false result lets the key go on to the application.
bool PaneKeyboard::OpenPopup(bool panesFirst, bool forward, bool byControl)
{
    m_popup.reset();
    std::unique_ptr<CXTPDockingPaneWindowSelect> select = m_manager->GetWindowSelectClass().CreateWindowSelect();
    std::vector<WindowSelectPopup::Entry> panes;
    std::vector<WindowSelectPopup::Entry> documents;
    int activePane = -1;
    for (int i = 0; i < m_manager->GetPaneCount(); ++i)
    {
        CXTPDockingPane* pane = m_manager->GetPane(i);
        if (pane->IsClosed())
            continue;
        // Records the position in the popup's list, not in the manager's. If pane 0 is closed and
        // pane 2 is active, activePane becomes 1.
        if (pane == m_manager->GetActivePane())
            activePane = static_cast<int>(panes.size());
        WindowSelectPopup::Entry entry;
        entry.item.pane = pane;
        entry.caption = select->GetItemCaption(entry.item);
        panes.push_back(std::move(entry));
    }
    // The MDI client's documents, the active one first (the children's z-order).
    if (auto* frame = dynamic_cast<AppFrame::MDIFrameWnd*>(AppFrame::Wnd::FromHandlePermanent(m_manager->GetSite())))
        if (const HWND client = frame->MDIClientHandle())
            for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (IsWindowVisible(child) && !GetWindow(child, GW_OWNER))
                {
                    WindowSelectPopup::Entry entry;
                    entry.item.window = child;
                    entry.caption = select->GetItemCaption(entry.item);
                    documents.push_back(std::move(entry));
                }
    if (panes.empty() && documents.empty())
        return false;
    const int paneCount = static_cast<int>(panes.size());
    const int documentCount = static_cast<int>(documents.size());
    m_popup = std::make_unique<WindowSelectPopup>(*this, *m_manager, std::move(panes), std::move(documents));
    // Construction reports failure through a null handle. Keeping such a popup would make OnKey
    // swallow keys for a window nobody can see.
    if (!m_popup->Handle())
    {
        m_popup.reset();
        return false;
    }
    // The next entry after the current one of the first column asked for.
    int start = 0;
    // Starting points may fall just outside the list and are wrapped below. With 3 panes, 2
    // documents and pane 0 active, going backward gives -1, then (-1 + 5) % 5 = 4, the last
    // document. With documents first and forward, start is 3 + 1 = 4, the document after the
    // active one; a single document is selected itself.
    if ((panesFirst && paneCount > 0) || documentCount == 0)
        start = activePane < 0 ? 0 : activePane + (forward ? 1 : -1);
    else
        start = paneCount + (documentCount > 1 ? (forward ? 1 : documentCount - 1) : 0);
    m_popup->Select((start + static_cast<int>(m_popup->Entries().size())) % static_cast<int>(m_popup->Entries().size()));
    // ShowWindowSelect also passes byControl as false, so a popup opened from code is chosen by
    // releasing Alt, or with Enter or a click.
    m_heldKey = byControl ? VK_CONTROL : VK_MENU;
    return true;
}

void PaneKeyboard::ClosePopup(bool choose)
{
    // Emptying m_popup before choosing means that messages handled during the activation find no
    // open popup. The local owner destroys the window on return, whether or not a choice was made.
    std::unique_ptr<WindowSelectPopup> popup = std::move(m_popup);
    if (popup && choose)
        popup->Choose();
}

// Offers only the commands that suit the pane's state and options, and runs the chosen one after
// the menu is destroyed.
void PaneKeyboard::PaneMenu()
{
    CXTPDockingPane* pane = m_manager->GetActivePane();
    if (!pane || !pane->GetParentFrame())
        return;
    const DWORD options = pane->GetOptions();
    HMENU menu = CreatePopupMenu();
    const bool floating = pane->IsFloating() != FALSE;
    if (!floating && !(options & xtpPaneOptionNoFloat))
        AppendMenuW(menu, MF_STRING, kFloat, L"&Float");
    if (floating || pane->IsHidden())
        AppendMenuW(menu, MF_STRING, kDock, L"&Dock");
    if (!pane->IsHidden() && !(options & xtpPaneOptionNoAutoHide))
        AppendMenuW(menu, MF_STRING, kAutoHide, L"&Auto Hide");
    if (!(options & xtpPaneOptionNoClose))
        AppendMenuW(menu, MF_STRING, kClose, L"&Close");
    RECT place{};
    GetWindowRect(pane->GetParentFrame(), &place);
    // With TPM_RETURNCMD the command id comes back as the result and no WM_COMMAND is sent to the
    // frame. An empty menu is not shown and counts as no choice.
    const UINT chosen = GetMenuItemCount(menu) > 0
                            ? TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, place.left, place.top,
                                               m_manager->GetSite(), nullptr)
                            : 0;
    DestroyMenu(menu);
    switch (chosen)
    {
    case kFloat: {
        // The floating window keeps the size the pane's frame had and is shifted 24 pixels right
        // and down from it.
        RECT rect = place;
        OffsetRect(&rect, 24, 24);
        m_manager->FloatPane(pane, rect);
        break;
    }
    case kDock:
        m_manager->DockPane(pane, pane->GetPlacement().direction);
        break;
    case kAutoHide:
        m_manager->HidePane(pane);
        break;
    case kClose:
        m_manager->UserClosePane(pane);
        break;
    default:
        break;
    }
}

// --- the popup ---------------------------------------------------------------------------------

WindowSelectPopup::WindowSelectPopup(PaneKeyboard& owner, CXTPDockingPaneManager& manager, std::vector<Entry> panes,
                                     std::vector<Entry> documents)
    : m_owner(&owner), m_manager(&manager)
{
    // The count has to be taken before the vector is moved from. It is also the border in
    // m_entries: lower indexes are panes, the rest are documents.
    m_paneCount = static_cast<int>(panes.size());
    m_entries = std::move(panes);
    for (Entry& entry : documents)
        m_entries.push_back(std::move(entry));

    // A function-local static registers the class once for the process. If that fails the
    // constructor returns early, leaving m_window null for OpenPopup to notice.
    static const ATOM registered = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &WindowSelectPopup::Procedure;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        cls.lpszClassName = kPopupClass;
        cls.style = CS_DROPSHADOW;
        return RegisterClassW(&cls);
    }();
    if (!registered)
        return;
    const HWND site = manager.GetSite();
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, XTPPaintManager()->GetRegularFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // Rows fit the font plus 6 pixels, but are at least 18 high, which leaves room for a 16-pixel
    // icon.
    m_rowHeight = std::max(18L, metrics.tmHeight + 6);
    int widest = 160;
    for (const Entry& entry : m_entries)
    {
        SIZE size{};
        GetTextExtentPoint32W(screen, entry.caption.c_str(), static_cast<int>(entry.caption.size()), &size);
        // Adds the icon and three margins to the caption. A caption 200 pixels wide needs 200 + 16
        // + 18 = 234; the column never gets narrower than 160 or wider than 360, and longer
        // captions are drawn with an ellipsis.
        widest = std::max(widest, static_cast<int>(size.cx) + 16 + 3 * kMargin);
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    m_columnWidth = std::min(widest, 360);
    // The longer column sets the height, and the extra row holds the headings: 3 panes and 5
    // documents give 6 rows.
    const int rows = std::max(m_paneCount, static_cast<int>(m_entries.size()) - m_paneCount) + 1;
    const int width = 2 * m_columnWidth + 2 * kMargin;
    const int height = rows * m_rowHeight + 2 * kMargin;
    RECT frame{};
    GetWindowRect(site, &frame);
    const int x = frame.left + (frame.right - frame.left - width) / 2;
    const int y = frame.top + (frame.bottom - frame.top - height) / 2;
    // The site becomes the owner, which keeps the popup above the frame. Passing this lets
    // Procedure tie the window to the object during WM_NCCREATE.
    m_window = CreateWindowExW(WS_EX_TOOLWINDOW, kPopupClass, L"", WS_POPUP | WS_BORDER, x, y, width, height, site,
                               nullptr, GetModuleHandleW(nullptr), this);
    // Shown without activation, so the focus stays in the frame and the keys keep arriving for a
    // window that OnMessage accepts.
    if (m_window)
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
}

WindowSelectPopup::~WindowSelectPopup()
{
    if (m_window)
    {
        // Detaches the object first, so messages sent during DestroyWindow get default handling
        // and do not reach an object being torn down.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void WindowSelectPopup::Select(int index)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    m_selected = index;
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

void WindowSelectPopup::Move(int step)
{
    const int count = static_cast<int>(m_entries.size());
    if (count == 0)
        return;
    // Adding count keeps the left side from going negative, as % takes the sign of its dividend.
    // With 5 entries, a step of -1 from entry 0 gives (0 - 1 + 5) % 5 = 4. No selection counts as
    // entry 0.
    Select(((m_selected < 0 ? 0 : m_selected) + step % count + count) % count);
}

void WindowSelectPopup::Choose()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size()))
        return;
    const CXTPDockingPaneWindowSelect::Item item = m_entries[static_cast<size_t>(m_selected)].item;
    if (item.pane)
    {
        // The pane may have been removed while the popup was open, so its pointer is only compared
        // until the manager is found to still hold it.
        for (int i = 0; i < m_manager->GetPaneCount(); ++i)
            if (m_manager->GetPane(i) == item.pane)
            {
                m_manager->ShowPane(item.pane, TRUE);
                return;
            }
        return;
    }
    if (item.window && IsWindow(item.window))
    {
        // An MDI child's parent is the MDI client window, and that is the window that handles
        // WM_MDIACTIVATE.
        const HWND parent = GetParent(item.window);
        SendMessageW(parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(item.window), 0);
        SetFocus(item.window);
    }
}

// Painting and hit testing both use this geometry, so they can't drift apart. With 3 panes, rows
// of 22 and columns of 234, entry 4 is document row 1: left 6 + 234 = 240, top 6 + 2 * 22 = 50,
// the extra row being the heading.
RECT WindowSelectPopup::EntryRect(int index) const
{
    const bool document = index >= m_paneCount;
    const int row = document ? index - m_paneCount : index;
    const int left = kMargin + (document ? m_columnWidth : 0);
    const int top = kMargin + (row + 1) * m_rowHeight;
    return RECT{left, top, left + m_columnWidth, top + m_rowHeight};
}

// Gives -1 over the headings, the margins and the blank rows of the shorter column, which the
// callers take as nothing to select.
int WindowSelectPopup::EntryAt(POINT point) const
{
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
    {
        const RECT rect = EntryRect(i);
        if (PtInRect(&rect, point))
            return i;
    }
    return -1;
}

void WindowSelectPopup::Paint(HDC dc)
{
    RECT client{};
    GetClientRect(m_window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    // Keeps the font the device context came with so it can be put back at the end; the later
    // switch to the regular font must not overwrite it.
    HGDIOBJ font = SelectObject(dc, XTPPaintManager()->GetRegularBoldFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT heading{kMargin, kMargin, kMargin + m_columnWidth, kMargin + m_rowHeight};
    DrawTextW(dc, L"Panes", -1, &heading, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    OffsetRect(&heading, m_columnWidth, 0);
    DrawTextW(dc, L"Documents", -1, &heading, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, XTPPaintManager()->GetRegularFont());
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
    {
        RECT rect = EntryRect(i);
        const bool selected = i == m_selected;
        if (selected)
            FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const Entry& entry = m_entries[static_cast<size_t>(i)];
        if (entry.item.pane)
            if (CXTPImageManagerIcon* icon = m_manager->GetImageManager()->GetImage(entry.item.pane->GetIconID(), 16))
                icon->Draw(dc, POINT{rect.left + 2, rect.top + (m_rowHeight - 16) / 2});
        RECT text = rect;
        // Documents have no icon but get the same indent, so captions line up in both columns.
        text.left += 16 + kMargin;
        DrawTextW(dc, entry.caption.c_str(), static_cast<int>(entry.caption.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SelectObject(dc, font);
}

LRESULT CALLBACK WindowSelectPopup::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_NCCREATE find no pointer in the user data and fall through to
    // the default procedure below.
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* popup = reinterpret_cast<WindowSelectPopup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!popup)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Paint measures through m_window, which the constructor assigns only once CreateWindowExW
        // has returned.
        popup->m_window = window;
        popup->Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    // A click must not activate the popup, or the frame would lose the focus the keyboard handling
    // relies on.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        // The casts to short keep the sign, as client coordinates can be negative on the mouse
        // messages.
        const int at = popup->EntryAt(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        if (at >= 0 && at != popup->m_selected)
            popup->Select(at);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int at = popup->EntryAt(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        // ClosePopup destroys the popup in the middle of this message, so the owner is fetched
        // beforehand and no member is touched afterwards.
        PaneKeyboard* owner = popup->m_owner;
        if (at >= 0)
        {
            popup->Select(at);
            owner->ClosePopup(true); // the popup is gone after this
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
} // namespace Toolkit::Detail

// --- the manager's navigation ------------------------------------------------------------------

BOOL CXTPDockingPaneManager::ShowWindowSelect(BOOL panesFirst, BOOL forward)
{
    return m_keyboardHook && m_keyboardHook->OpenPopup(panesFirst != FALSE, forward != FALSE, false) ? TRUE : FALSE;
}

// Walks the manager's pane order and wraps at both ends, skipping panes that are closed, being
// destroyed or without a group. With no active pane in that list, forward starts at the first and
// backward at the last.
void CXTPDockingPaneManager::ActivateNextPane(BOOL forward)
{
    std::vector<CXTPDockingPane*> open;
    for (CXTPDockingPane* pane : m_panes)
        if (!pane->IsClosed() && !pane->m_destroying && pane->m_group)
            open.push_back(pane);
    if (open.empty())
        return;
    auto current = std::find(open.begin(), open.end(), m_activePane);
    size_t index = 0;
    if (current != open.end())
    {
        const size_t at = static_cast<size_t>(current - open.begin());
        // The size is added before subtracting because the index is unsigned. With 3 open panes,
        // going back from 0 gives (0 + 3 - 1) % 3 = 2.
        index = forward ? (at + 1) % open.size() : (at + open.size() - 1) % open.size();
    }
    else if (!forward)
        index = open.size() - 1;
    ShowPane(open[index], TRUE);
}
