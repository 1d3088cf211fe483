/*
 * Keeps the list of status bar panes, computes their layout and paints them, while a separate
 * StatusBarWindow receives the system's messages and calls back into this model. A change to a
 * pane goes through Changed to PaneChanged, which only asks for a redraw; widths are worked out
 * anew in LayoutPanes for each paint, so no stored layout can go stale. Panes can be added before
 * Create, which then reads the keyboard and joins the frame's layout and idle updates. However the
 * window ends, WindowGone undoes these ties, and the panes outlive it.
 */
#include "toolkit/StatusBar.h"

#include "toolkit/PaintManager.h"
#include "toolkit/StatusBarWindow.h"
#include "toolkit/TextRuns.h"

#include "appframe/FrameWnd.h"
#include "appframe/ModuleState.h"

#include <algorithm>

using Toolkit::Detail::ParseMarkup;
using Toolkit::Detail::RunFonts;

namespace
{
constexpr UINT IndicatorExt = 59136, IndicatorCaps = 59137, IndicatorNum = 59138, IndicatorScrl = 59139,
               IndicatorOvr = 59140, IndicatorRec = 59141;
// With the default style, 0x8000 stays with the bar while WS_CHILD and WS_VISIBLE go to the
// window.
constexpr DWORD BarStyleBits = 0x0040FFFF; // what the bar keeps for itself, not for the window
constexpr DWORD BorderTop = 0x0200;
constexpr DWORD BarAlignTop = 0x2000;

// Layout metrics, in pixels.
constexpr int OuterMargin = 2; // left, right, and above the panes
constexpr int PaneGap = 2;
constexpr int TextPadding = 4; // inside a pane, left and right
constexpr int MinimumPane = 8; // the text room of an empty pane

// The key whose toggle state an indicator shows, or 0.
int KeyOf(UINT id) noexcept
{
    // The EXT, OVR and REC indicators have no key here, so they start enabled and
    // UpdateKeyIndicators leaves them alone.
    switch (id)
    {
    case IndicatorCaps:
        return VK_CAPITAL;
    case IndicatorNum:
        return VK_NUMLOCK;
    case IndicatorScrl:
        return VK_SCROLL;
    default:
        return 0;
    }
}

// The standard indicators' names, for a program whose string table has none.
const wchar_t* DefaultIndicatorText(UINT id) noexcept
{
    switch (id)
    {
    case IndicatorExt:
        return L"EXT";
    case IndicatorCaps:
        return L"CAP";
    case IndicatorNum:
        return L"NUM";
    case IndicatorScrl:
        return L"SCRL";
    case IndicatorOvr:
        return L"OVR";
    case IndicatorRec:
        return L"REC";
    default:
        return L"";
    }
}

std::wstring StringResource(UINT id)
{
    if (id == 0 || id > 0xFFFF)
        return {};
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself instead of
    // copying. That text need not end in a null, so the string must be built with the returned
    // length.
    int length = LoadStringW(AppFrame::CurrentModuleState().resources, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0 && text)
        return std::wstring(text, static_cast<size_t>(length));
    return DefaultIndicatorText(id);
}

// The drawing context and font that text widths are measured with when no paint is running.
class MeasuringContext
{
public:
    // Text is measured in a memory context compatible with the screen. The destructor gives back
    // both handles, which is why copying is barred.
    MeasuringContext() : m_screen(GetDC(nullptr)), m_dc(CreateCompatibleDC(m_screen)) {}
    ~MeasuringContext()
    {
        DeleteDC(m_dc);
        ReleaseDC(nullptr, m_screen);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC Get() const noexcept { return m_dc; }

private:
    HDC m_screen;
    HDC m_dc;
};

COLORREF Lighter(COLORREF color)
{
    // Each channel moves halfway to 255: 240 becomes (240 + 255) / 2 = 247. Masking first keeps
    // the channels from running into each other.
    auto up = [&](int shift) { return static_cast<COLORREF>((((color >> shift) & 0xFF) + 255) / 2) << shift; };
    return up(0) | up(8) | up(16);
}
} // namespace

int CXTPStatusBarPane::GetIndex() const noexcept
{
    // Looked up by address, not by id, because several separators may share id 0.
    return m_statusBar ? m_statusBar->CommandToIndexOf(this) : -1;
}

void CXTPStatusBarPane::Changed()
{
    if (m_statusBar)
        m_statusBar->PaneChanged();
}

void CXTPStatusBarPane::SetText(const wchar_t* text)
{
    std::wstring value = text ? text : L"";
    // Setting the same text again causes no redraw.
    if (value == m_text)
        return;
    m_text = std::move(value);
    Changed();
}

void CXTPStatusBarPane::SetTextColor(COLORREF color)
{
    m_textColor = color;
    Changed();
}

void CXTPStatusBarPane::SetBackgroundColor(COLORREF color)
{
    m_backgroundColor = color;
    Changed();
}

void CXTPStatusBarPane::SetStyle(UINT style)
{
    m_style = style;
    Changed();
}

void CXTPStatusBarPane::SetWidth(int width)
{
    // A negative width becomes 0, which means "measure the text".
    m_width = std::max(0, width);
    Changed();
}

void CXTPStatusBarPane::SetEnabled(BOOL enabled)
{
    UINT style = enabled ? (m_style & ~SBPS_DISABLED) : (m_style | SBPS_DISABLED);
    // UpdateKeyIndicators comes through here at idle time, so an unchanged key must not cause a
    // redraw.
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

CXTPStatusBar::CXTPStatusBar() = default;

CXTPStatusBar::~CXTPStatusBar()
{
    // The window must go first: it holds a reference to this model and would otherwise call a
    // destroyed object.
    DestroyWindow();
}

BOOL CXTPStatusBar::Create(AppFrame::Wnd* parent, DWORD style, UINT id)
{
    return Create(parent ? parent->GetSafeHwnd() : nullptr, style, id);
}

BOOL CXTPStatusBar::Create(HWND parent, DWORD style, UINT id)
{
    // A null parent from the other overload ends here too, since IsWindow refuses it.
    if (m_window || !IsWindow(parent))
        return FALSE;
    m_barStyle = style & BarStyleBits;
    auto* window = Toolkit::Detail::StatusBarWindow::Make(*this, parent, style & ~BarStyleBits, id);
    if (!window)
        return FALSE;
    m_window = window;
    // The handle must be set before the frame is told of the bar, because GetBarWindow returns it.
    m_hWnd = window->Handle();
    XTPRegisterThemedWindow(m_hWnd);
    UpdateKeyIndicators();
    // A parent that is not a FrameWnd gives null; the bar then works but is neither laid out nor
    // updated at idle time by a frame.
    m_frame = dynamic_cast<AppFrame::FrameWnd*>(AppFrame::Wnd::FromHandlePermanent(parent));
    if (m_frame)
    {
        m_frame->AddControlBar(this);
        m_frame->AddUpdateSource(this);
        m_frame->RecalcLayout();
    }
    return TRUE;
}

void CXTPStatusBar::DestroyWindow()
{
    if (m_window)
        m_window->Release(); // calls WindowGone
}

// Reached from Release, from WM_NCDESTROY or from the window's destructor. The first two clear the
// window's model pointer beforehand, so it runs once per window. The handle is cleared last
// because unregistering needs it.
void CXTPStatusBar::WindowGone() noexcept
{
    if (m_frame)
    {
        m_frame->RemoveControlBar(this);
        m_frame->RemoveUpdateSource(this);
        m_frame = nullptr;
    }
    XTPUnregisterThemedWindow(m_hWnd);
    m_window = nullptr;
    m_hWnd = nullptr;
}

BOOL CXTPStatusBar::ShowWindow(int command) const
{
    return m_hWnd ? ::ShowWindow(m_hWnd, command) : FALSE;
}

BOOL CXTPStatusBar::IsWindowVisible() const
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

CXTPStatusBarPane* CXTPStatusBar::AddIndicator(UINT id, int index)
{
    if (id != 0 && FindPane(id))
        return nullptr;
    auto pane = std::make_unique<CXTPStatusBarPane>(this, id);
    // Written directly, not through SetText, because the pane is not in the list yet; one
    // PaneChanged follows at the end.
    pane->m_text = StringResource(id);
    if (KeyOf(id))
        pane->m_style |= SBPS_DISABLED; // until the keyboard is read
    // The pane lives on the heap, so this pointer stays valid when the vector grows or shifts,
    // until the pane is removed.
    CXTPStatusBarPane* added = pane.get();
    // With three panes, index 1 inserts before the second, while -1 and 3 both append.
    auto at = index < 0 || index >= GetPaneCount() ? m_panes.end() : m_panes.begin() + index;
    m_panes.insert(at, std::move(pane));
    if (KeyOf(id) && m_window)
        UpdateKeyIndicators();
    PaneChanged();
    return added;
}

BOOL CXTPStatusBar::SetIndicators(const UINT* ids, int count)
{
    // The old panes are deleted, so pointers to them become invalid. A repeated id is skipped and
    // makes the answer FALSE, but the remaining ids are still added. A null list just empties the
    // bar.
    RemoveAll();
    BOOL all = TRUE;
    for (int i = 0; ids && i < count; ++i)
        if (!AddIndicator(ids[i]))
            all = FALSE;
    return all;
}

void CXTPStatusBar::RemoveIndicator(UINT id)
{
    // Removes the first match only; for id 0 that is the first separator.
    auto found = std::find_if(m_panes.begin(), m_panes.end(), [&](const auto& pane) { return pane->GetID() == id; });
    if (found == m_panes.end())
        return;
    m_panes.erase(found);
    PaneChanged();
}

void CXTPStatusBar::RemoveAll()
{
    m_panes.clear();
    PaneChanged();
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int index) const noexcept
{
    return index >= 0 && index < GetPaneCount() ? m_panes[index].get() : nullptr;
}

CXTPStatusBarPane* CXTPStatusBar::FindPane(UINT id) const noexcept
{
    int index = CommandToIndex(id);
    return index < 0 ? nullptr : m_panes[index].get();
}

int CXTPStatusBar::CommandToIndex(UINT id) const noexcept
{
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_panes[i]->GetID() == id)
            return i;
    return -1;
}

int CXTPStatusBar::CommandToIndexOf(const CXTPStatusBarPane* pane) const noexcept
{
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_panes[i].get() == pane)
            return i;
    return -1;
}

BOOL CXTPStatusBar::SetPaneText(int index, const wchar_t* text)
{
    CXTPStatusBarPane* pane = GetPane(index);
    if (!pane)
        return FALSE;
    pane->SetText(text);
    return TRUE;
}

const wchar_t* CXTPStatusBar::GetPaneText(int index) const noexcept
{
    CXTPStatusBarPane* pane = GetPane(index);
    // The pointer is into the pane's own string and holds only until its text changes or the pane
    // goes.
    return pane ? pane->GetText() : nullptr;
}

void CXTPStatusBar::EnableMarkup(BOOL enable)
{
    m_markup = enable ? TRUE : FALSE;
    // Markup changes the measured widths as well as the look, and the redraw recomputes both.
    PaneChanged();
}

void CXTPStatusBar::UpdateKeyIndicators()
{
    for (const auto& pane : m_panes)
        if (int key = KeyOf(pane->GetID()))
            pane->SetEnabled((GetKeyState(key) & 1) != 0);
}

AppFrame::ControlBar::Edge CXTPStatusBar::GetBarEdge() const
{
    return (m_barStyle & BarAlignTop) ? Edge::Top : Edge::Bottom;
}

int CXTPStatusBar::CalcBarThickness(int) const
{
    // The length does not matter, as the panes stay in one row.
    return CalcHeight();
}

void CXTPStatusBar::UpdateCommands(AppFrame::FrameWnd&, BOOL)
{
    UpdateKeyIndicators();
}

void CXTPStatusBar::PaneChanged()
{
    if (m_window)
        m_window->Redraw();
}

int CXTPStatusBar::CalcHeight() const
{
    MeasuringContext measuring;
    // The previous font is selected back before the context is deleted, and the paint manager's
    // font is not deleted here.
    HGDIOBJ previous = SelectObject(measuring.Get(), XTPPaintManager()->GetRegularFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(measuring.Get(), &metrics);
    // A font 15 pixels high gives 2 + 15 + 6 + 1 = 24.
    SelectObject(measuring.Get(), previous);
    // Room above for the top border, then the text with a little air and the pane borders.
    return OuterMargin + metrics.tmHeight + 6 + 1;
}

std::vector<RECT> CXTPStatusBar::LayoutPanes(int width) const
{
    std::vector<RECT> rects(m_panes.size());
    // Besides saving work, this keeps the size() - 1 below from wrapping round.
    if (m_panes.empty())
        return rects;
    MeasuringContext measuring;
    RunFonts fonts(XTPPaintManager()->GetRegularFont());
    std::vector<int> widths(m_panes.size());
    int used = 2 * OuterMargin + PaneGap * static_cast<int>(m_panes.size() - 1), stretching = 0;
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        const CXTPStatusBarPane& pane = *m_panes[i];
        // A set width is the text room, so a width of 100 makes a pane of 108 pixels with its
        // padding.
        int text = pane.GetWidth() > 0
                       ? pane.GetWidth()
                       : std::max(MinimumPane, Toolkit::Detail::MeasureRuns(measuring.Get(), fonts,
                                                                            ParseMarkup(pane.GetText(), m_markup)));
        widths[i] = text + 2 * TextPadding;
        used += widths[i];
        if (pane.GetStyle() & SBPS_STRETCH)
            ++stretching;
    }
    // When the panes need more than the width, nothing is shrunk: extra is 0 and the last panes
    // run past the right edge.
    int extra = std::max(0, width - used);
    int height = CalcHeight();
    int x = OuterMargin;
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        int w = widths[i];
        if (stretching && (m_panes[i]->GetStyle() & SBPS_STRETCH))
        {
            // Dividing by the panes still to come hands out the rounding rest too: 10 pixels over
            // three panes give 3, 3 and 4. The count reaches 0 only after the last stretching
            // pane, so there is no division by zero.
            int share = extra / stretching;
            w += share;
            extra -= share;
            --stretching;
        }
        rects[i] = RECT{x, OuterMargin, x + w, height - 1};
        x += w + PaneGap;
    }
    return rects;
}

RECT CXTPStatusBar::GetPaneRect(int index) const
{
    RECT client{};
    if (!m_hWnd || index < 0 || index >= GetPaneCount())
        return RECT{};
    GetClientRect(m_hWnd, &client);
    // A client rectangle starts at 0, so its right edge is the width.
    return LayoutPanes(client.right)[index];
}

void CXTPStatusBar::Paint(HDC dc, const RECT& client) const
{
    const XTPThemeColors& colors = XTPPaintManager()->GetColors();
    HBRUSH back = CreateSolidBrush(colors.statusBarBack);
    FillRect(dc, &client, back);
    DeleteObject(back);
    HPEN border = CreatePen(PS_SOLID, 1, colors.statusBarBorder);
    HPEN light = CreatePen(PS_SOLID, 1, Lighter(colors.statusBarBack));
    HGDIOBJ previousPen = SelectObject(dc, border);
    if (m_barStyle & BorderTop)
    {
        MoveToEx(dc, client.left, client.top, nullptr);
        LineTo(dc, client.right, client.top);
    }
    RunFonts fonts(XTPPaintManager()->GetRegularFont());
    std::vector<RECT> rects = LayoutPanes(client.right - client.left);
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        const CXTPStatusBarPane& pane = *m_panes[i];
        RECT rect = rects[i];
        if (pane.GetBackgroundColor() != CLR_DEFAULT)
        {
            HBRUSH brush = CreateSolidBrush(pane.GetBackgroundColor());
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        }
        if (!(pane.GetStyle() & SBPS_NOBORDERS))
        {
            // Sunken: dark above and to the left; raised (pop-out) the other way round.
            bool raised = (pane.GetStyle() & SBPS_POPOUT) != 0;
            SelectObject(dc, raised ? light : border);
            MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
            // LineTo leaves out its end point and continues from the current position, which
            // survives the change of pen. One path thus runs up the left side, along the top, down
            // the right and back along the bottom.
            LineTo(dc, rect.left, rect.top);
            LineTo(dc, rect.right - 1, rect.top);
            SelectObject(dc, raised ? border : light);
            LineTo(dc, rect.right - 1, rect.bottom - 1);
            LineTo(dc, rect.left, rect.bottom - 1);
        }
        // Skipped only after background and border are drawn, so a disabled pane loses just its
        // text.
        if (!pane.IsEnabled())
            continue;
        RECT text{rect.left + TextPadding, rect.top + 1, rect.right - TextPadding, rect.bottom - 1};
        COLORREF color = pane.GetTextColor() != CLR_DEFAULT ? pane.GetTextColor() : colors.statusBarText;
        Toolkit::Detail::DrawRuns(dc, fonts, ParseMarkup(pane.GetText(), m_markup), text, color);
    }
    // A pen still selected in a context must not be deleted, so the old one goes back first.
    SelectObject(dc, previousPen);
    DeleteObject(border);
    DeleteObject(light);
}
