/*
 * Builds a dialog whose frame and client area are changed after the template has been loaded.
 * OnInitDialog first fixes the pixel size of a dialog unit, then enlarges the window, optionally
 * scales the template's controls, and only then adds buttons, fonts and banner, since each step
 * uses results of the earlier ones. From then on WindowProc keeps a header strip reserved,
 * hit-tested and painted in the non-client area, while OnCommand turns button clicks into virtual
 * calls. Layout and painting share the units in m_unitX and m_unitY, which are zero until
 * initialisation. The destructor frees the fonts and the bitmap.
 */
#include "dialogs/SizeablePropertyPage.h"

#include "strings/StringTable.h"

#include "appframe/ModuleState.h"
#include "toolkit/ImageManager.h"

#include <algorithm>

namespace Harbor_Base
{
namespace
{
// One row of the button tables: the flag that asks for the button, the command id it sends, and
// where its caption comes from.
struct ButtonKind
{
    std::uint32_t flag;
    int id;
    const wchar_t* stringName; // null: none
    const wchar_t* fallback;
};

// In the order they are made; the first stands rightmost.
constexpr ButtonKind kStandardButtons[] = {
    {Sizeable_PropertyPage::kCloseButton, Sizeable_PropertyPage::kCloseId, L"System.GUI.MessageBox.Close", L"Cl&ose"},
    {Sizeable_PropertyPage::kApplyButton, Sizeable_PropertyPage::kApplyId, L"System.GUI.MessageBox.Apply", L"&Apply"},
    {Sizeable_PropertyPage::kCancelButton, Sizeable_PropertyPage::kCancelId, L"System.GUI.MessageBox.Cancel",
     L"&Cancel"},
    {Sizeable_PropertyPage::kOkButton, Sizeable_PropertyPage::kOkId, L"System.GUI.MessageBox.OK", L"&OK"},
    {Sizeable_PropertyPage::kPrintButton, Sizeable_PropertyPage::kPrintId, L"System.GUI.MessageBox.Print",
     L"&Print..."},
};
// From the left.
constexpr ButtonKind kUserButtons[] = {
    {Sizeable_PropertyPage::kUserButton1, Sizeable_PropertyPage::kUserId1, nullptr, L"UserButton"},
    {Sizeable_PropertyPage::kUserButton2, Sizeable_PropertyPage::kUserId2, nullptr, L"UserButton"},
    {Sizeable_PropertyPage::kUserButton3, Sizeable_PropertyPage::kUserId3, nullptr, L"UserButton"},
};

// Looks the caption up in the string table and falls back to the built-in text when there is no
// name or no entry. The user buttons have no name, so they start out with the fallback.
std::wstring Caption(const ButtonKind& kind)
{
    if (kind.stringName)
        if (const auto text = HB_StringTable::Instance().GetString(kind.stringName))
            return *text;
    return kind.fallback;
}

SIZE ScreenSize()
{
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The comparison ignores case, as window class names do: a combo box may report "ComboBox" and
// still match L"COMBOBOX".
bool ClassIs(HWND window, const wchar_t* name)
{
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    return lstrcmpiW(className, name) == 0;
}

// Carries the values ScaleChild needs through the single LPARAM of EnumChildWindows. It lives on
// the caller's stack, which is enough because the enumeration is synchronous.
struct ScaleContext
{
    SIZE screen;
    HFONT font;
};

// Moves and resizes one control by the ratio of the screen to 800 x 600 and gives it the scaled
// font. EnumChildWindows also visits nested children, so the position is taken relative to the
// direct parent. Returning TRUE keeps the enumeration going, also for skipped windows.
BOOL CALLBACK ScaleChild(HWND child, LPARAM param)
{
    const auto& context = *reinterpret_cast<const ScaleContext*>(param);
    const HWND parent = GetParent(child);
    // The edit inside a combo box or an address field follows its parent.
    if (ClassIs(child, L"Edit") && parent && (ClassIs(parent, L"COMBOBOX") || ClassIs(parent, L"SysIPAddress32")))
        return TRUE;
    RECT rect{};
    // The height set on a combo box is that of its dropped-down state, so this rectangle is
    // scaled; the closed one would leave no room for the list.
    if (ClassIs(child, L"COMBOBOX"))
        ::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    else
        GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    // On a 1920 x 1080 screen a control at (100, 60) moves to (240, 108).
    const int x = MulDiv(rect.left, context.screen.cx, 800), y = MulDiv(rect.top, context.screen.cy, 600);
    const int width = MulDiv(rect.right - rect.left, context.screen.cx, 800);
    const int height = MulDiv(rect.bottom - rect.top, context.screen.cy, 600);
    SetWindowPos(child, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(context.font), FALSE);
    return TRUE;
}
} // namespace

Sizeable_PropertyPage::Sizeable_PropertyPage(UINT templateId) : Dialog(templateId)
{
}

// DestroyWindow works only on the thread that owns the window, hence the thread check. The fonts
// and the banner are owned here: WM_SETFONT does not hand a font over to the control.
Sizeable_PropertyPage::~Sizeable_PropertyPage()
{
    // The window (and with it everything that uses the fonts) goes first.
    if (m_hWnd && GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId())
        ::DestroyWindow(m_hWnd);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(m_titleFont), static_cast<HGDIOBJ>(m_descriptionFont),
                           static_cast<HGDIOBJ>(m_scaledFont), static_cast<HGDIOBJ>(m_banner)})
        if (object)
            DeleteObject(object);
}

// A quarter of the horizontal unit per dialog unit, rounded by MulDiv: with m_unitX = 8, 40 units
// are 80 pixels. Gives 0 before ComputeUnits has run.
int Sizeable_PropertyPage::Horizontal(int units) const noexcept
{
    return MulDiv(units, static_cast<int>(m_unitX), 4);
}

int Sizeable_PropertyPage::Vertical(int units) const noexcept
{
    return MulDiv(units, static_cast<int>(m_unitY), 8);
}

HFONT Sizeable_PropertyPage::DialogFont() const
{
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

// Must run before anything that calls Horizontal or Vertical. With scaling the units grow from 8 x
// 16 with the screen, truncated: 1920 x 1080 gives 19 x 28. Otherwise the system's dialog base
// units apply.
void Sizeable_PropertyPage::ComputeUnits()
{
    if (m_styleFlags & kScale)
    {
        const SIZE screen = ScreenSize();
        m_unitX = static_cast<UINT>(8 * screen.cx / 800);
        m_unitY = static_cast<UINT>(16 * screen.cy / 600);
        return;
    }
    const LONG units = GetDialogBaseUnits();
    m_unitX = LOWORD(units);
    m_unitY = HIWORD(units);
}

// Enlarges the window by the header strip and the button bar, after scaling the template's client
// size if asked. With units of 8 x 16 a client height of 200 becomes 200 + 68 + 46 = 314, of which
// WM_NCCALCSIZE then takes 68 for the strip.
void Sizeable_PropertyPage::ResizeForBars(bool scale, SIZE screen)
{
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    // The frame is measured while the client area still has no strip cut out, because m_unitY was
    // zero at the last frame calculation. The strip's height is therefore added only once.
    const int frameX = (window.right - window.left) - client.right;
    const int frameY = (window.bottom - window.top) - client.bottom;
    int width = client.right, height = client.bottom;
    if (scale)
    {
        width = width * screen.cx / 800;
        height = height * screen.cy / 600;
    }
    if (m_headerShown)
        height += Vertical(kHeaderUnits);
    if (m_buttonFlags & kAnyButton)
        height += Vertical(kButtonBarUnits);
    // The frame is recalculated: the header strip takes its place now that the units are known.
    SetWindowPos(nullptr, 0, 0, width + frameX, height + frameY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Scales the font and the template's controls. It has to run before CreateButtons, whose buttons
// already get their size from scaled units and would otherwise be scaled twice.
void Sizeable_PropertyPage::ScaleChildren(SIZE screen)
{
    LOGFONTW font{};
    if (!GetObjectW(DialogFont(), sizeof(font), &font))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    // The sign survives, so a character height of -11 becomes -19 at 1080 lines. A width of 0
    // stays 0 and leaves the choice to the font mapper.
    font.lfHeight = font.lfHeight * screen.cy / 600;
    font.lfWidth = font.lfWidth * screen.cx / 800;
    m_scaledFont = CreateFontIndirectW(&font);
    ScaleContext context{screen, m_scaledFont};
    EnumChildWindows(m_hWnd, &ScaleChild, reinterpret_cast<LPARAM>(&context));
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_scaledFont), FALSE);
}

// Lays out the requested buttons along the bottom: standard ones from the right edge inwards, user
// ones from the left. A button that was not asked for leaves no gap. The client area must have its
// final size by now.
void Sizeable_PropertyPage::CreateButtons()
{
    RECT client{};
    GetClientRect(&client);
    const int width = Horizontal(40), height = Vertical(12), gap = Horizontal(3);
    const int top = client.bottom - Vertical(5) - height;
    const HFONT font = m_scaledFont ? m_scaledFont : DialogFont();
    // For a child window the menu parameter is the control id, which comes back in WM_COMMAND and
    // leads OnCommand to the right handler.
    const auto make = [&](const ButtonKind& kind, int index, int left) {
        const std::wstring caption = Caption(kind);
        m_buttons[index] = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                           left, top, width, height, m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kind.id)),
                                           AppFrame::CurrentModuleState().instance, nullptr);
        if (m_buttons[index])
            ::SendMessageW(m_buttons[index], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return m_buttons[index] != nullptr;
    };
    // With a client width of 400 and a unit of 8, the first button starts at 400 - 14 - 80 = 306
    // and the next at 306 - 6 - 80 = 220.
    int left = client.right - Horizontal(7) - width;
    int defaultId = 0;
    for (int i = 0; i < 5; ++i)
    {
        const ButtonKind& kind = kStandardButtons[i];
        if (!(m_buttonFlags & kind.flag))
            continue;
        // The last button made wins, so the table order sets the preference: OK before Cancel,
        // Apply and Close. Print never becomes the default.
        if (make(kind, i, left) && kind.id != kPrintId)
            defaultId = kind.id;
        left -= gap + width;
    }
    if (defaultId)
    {
        // The dialog needs the id for the Enter key, and the button needs the style to be drawn as
        // the default; neither call does the other's work.
        SetDefID(static_cast<UINT>(defaultId));
        ::SendMessageW(GetDlgItem(defaultId), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    }
    left = Horizontal(7);
    for (int i = 0; i < 3; ++i)
    {
        const ButtonKind& kind = kUserButtons[i];
        if (!(m_buttonFlags & kind.flag))
            continue;
        // User buttons take slots 5 to 7 of m_buttons, behind the five standard ones.
        make(kind, 5 + i, left);
        left += gap + width;
    }
}

// Derives both header fonts from the font the controls use, so it must follow ScaleChildren. The
// title differs from the description only in weight.
void Sizeable_PropertyPage::MakeHeaderFonts()
{
    LOGFONTW font{};
    if (!GetObjectW(m_scaledFont ? m_scaledFont : DialogFont(), sizeof(font), &font))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    m_descriptionFont = CreateFontIndirectW(&font);
    font.lfWeight = FW_BOLD;
    m_titleFont = CreateFontIndirectW(&font);
}

// The order matters: units, window size, scaled controls, buttons, fonts. A derived class that
// adds controls after calling this places them in the final client area and has to scale them
// itself.
BOOL Sizeable_PropertyPage::OnInitDialog()
{
    Dialog::OnInitDialog();
    const bool scale = (m_styleFlags & kScale) != 0;
    const SIZE screen = ScreenSize();
    ComputeUnits();
    ResizeForBars(scale, screen);
    if (scale)
        ScaleChildren(screen);
    CreateButtons();
    MakeHeaderFonts();
    if (m_buttonFlags & kMaximizeBox)
        ModifyStyle(0, WS_MAXIMIZEBOX, SWP_FRAMECHANGED);
    if (m_buttonFlags & kMinimizeBox)
        ModifyStyle(0, WS_MINIMIZEBOX, SWP_FRAMECHANGED);
    // Centring comes after all resizing, because it uses the final window size.
    if (m_styleFlags & kCentre)
    {
        RECT window{}, desktop{};
        GetWindowRect(&window);
        ::GetWindowRect(GetDesktopWindow(), &desktop);
        const int x = (desktop.left + desktop.right - (window.right - window.left)) / 2;
        const int y = (desktop.top + desktop.bottom - (window.bottom - window.top)) / 2;
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_headerShown)
    {
        SetWindowText(m_headerTitle.c_str());
        // The banner is loaded once for the dialog's life, not at every paint.
        if (m_bannerBitmapId && !m_banner)
        {
            BOOL alpha = FALSE;
            if (HBITMAP straight = CXTPImageManagerIcon::LoadBitmapFromResource(
                    AppFrame::CurrentModuleState().resources, MAKEINTRESOURCEW(m_bannerBitmapId), &alpha))
            {
                // AlphaBlend expects colours already multiplied by their alpha. The converted
                // bitmap is kept and the loaded one released; if either step fails, m_banner stays
                // null and the header shows text only.
                m_banner = CXTPImageManager::PreMultiplyAlphaBitmap(straight);
                DeleteObject(straight);
                BITMAP info{};
                if (m_banner && GetObjectW(m_banner, sizeof(info), &info))
                    m_bannerSize = SIZE{info.bmWidth, std::abs(info.bmHeight)};
            }
        }
    }
    return TRUE;
}

void Sizeable_PropertyPage::DoDataExchange()
{
}

// The strip ends where the client area begins and reaches upwards by its height. If the client
// area starts at (8, 99) in the window and the strip is 68 high, it spans 31 to 99. While the
// units are zero the result is empty as well.
RECT Sizeable_PropertyPage::HeaderRect() const
{
    if (!m_headerShown || !m_hWnd)
        return RECT{};
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    POINT origin{0, 0};
    ClientToScreen(m_hWnd, &origin);
    const int left = origin.x - window.left, top = origin.y - window.top;
    return RECT{left, top - Vertical(kHeaderUnits), left + client.right, top};
}

// Draws through a window DC, whose origin is the window's corner, so HeaderRect's coordinates fit
// without conversion.
void Sizeable_PropertyPage::PaintHeader()
{
    const RECT strip = HeaderRect();
    if (IsRectEmpty(&strip))
        return;
    const HDC dc = GetWindowDC(m_hWnd);
    if (!dc)
        return;
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT edge = strip;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_BOTTOM);
    const int bitmapRight = strip.right - Horizontal(7);
    const int bitmapLeft = bitmapRight - 61;
    if (m_banner)
    {
        const HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(memory, m_banner);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const int top = strip.top + ((strip.bottom - strip.top) - 61) / 2;
        // The source must lie inside the bitmap or AlphaBlend fails, hence the minimum. A larger
        // picture is cropped to its top left 61 x 61 pixels, a smaller one stretched to that size.
        AlphaBlend(dc, bitmapLeft, top, 61, 61, memory, 0, 0, std::min<LONG>(61, m_bannerSize.cx),
                   std::min<LONG>(61, m_bannerSize.cy), blend);
        // The banner has to leave the memory DC before that is deleted; it is selected again at
        // the next paint.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT title{strip.left + Horizontal(7), strip.top + Vertical(6), bitmapLeft - Horizontal(7), strip.bottom};
    HGDIOBJ oldFont = SelectObject(dc, m_titleFont);
    DrawTextW(dc, m_headerTitle.c_str(), -1, &title, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    SelectObject(dc, m_descriptionFont);
    RECT description{title.left + Horizontal(14), title.top + Vertical(8), title.right,
                     strip.bottom - Vertical(6)};
    DrawTextW(dc, m_headerDescription.c_str(), -1, &description, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(m_hWnd, dc);
}

// BeginPaint and EndPaint also validate the update region; without them WM_PAINT would keep
// coming, as WindowProc does not pass it on here. The line lies 23 units above the bottom: 5 below
// the buttons, 12 for them and 6 above.
void Sizeable_PropertyPage::PaintButtonBar()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    RECT line{client.left, client.bottom - Vertical(kButtonBarUnits), client.right, client.bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    EndPaint(m_hWnd, &paint);
}

LRESULT Sizeable_PropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
        // Until ComputeUnits has run the strip has no height, and ResizeForBars relies on that.
        // Lowering the top before the default handling lets it subtract caption and borders from
        // the rest, which leaves the strip free.
        if (m_headerShown && m_unitY)
        {
            // The strip lies between the caption and the client area.
            RECT& proposed = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                    : *reinterpret_cast<RECT*>(lParam);
            proposed.top += Vertical(kHeaderUnits);
        }
        break;
    case WM_NCHITTEST:
    {
        // The default answer is corrected only where it says caption: inside the strip that would
        // let the user drag the window by the header.
        const LRESULT hit = Dialog::WindowProc(message, wParam, lParam);
        if (hit == HTCAPTION && m_headerShown)
        {
            RECT strip = HeaderRect(), window{};
            GetWindowRect(&window);
            OffsetRect(&strip, window.left, window.top);
            // The coordinates are signed: on a monitor left of the primary one, 65526 in the low
            // word means -10.
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (point.y >= strip.top && point.y < strip.bottom && point.x >= window.left && point.x < window.right)
                return HTCLIENT;
        }
        return hit;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    {
        // The default handling draws the frame first; the strip is painted afterwards so that it
        // ends up on top.
        const LRESULT result = Dialog::WindowProc(message, wParam, lParam);
        if (m_headerShown)
            PaintHeader();
        return result;
    }
    case WM_PAINT:
        if (m_buttonFlags & kAnyButton)
        {
            PaintButtonBar();
            return 0;
        }
        break;
    default:
        break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

BOOL Sizeable_PropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0. Other notifications and ids, such as the IDCANCEL that Escape sends, go on
    // to the base class.
    if (HIWORD(wParam) == BN_CLICKED)
    {
        switch (LOWORD(wParam))
        {
        case kApplyId:
            OnApply();
            return TRUE;
        case kCloseId:
            OnCloseButton();
            return TRUE;
        case kCancelId:
            OnCancel();
            return TRUE;
        case kOkId:
            OnOK();
            return TRUE;
        case kPrintId:
            OnPrintButton();
            return TRUE;
        case kUserId1:
            OnUserButton1();
            return TRUE;
        case kUserId2:
            OnUserButton2();
            return TRUE;
        case kUserId3:
            OnUserButton3();
            return TRUE;
        default:
            break;
        }
    }
    return Dialog::OnCommand(wParam, lParam);
}

void Sizeable_PropertyPage::OnApply()
{
}

void Sizeable_PropertyPage::OnCloseButton()
{
    EndDialog(kCloseId);
}

void Sizeable_PropertyPage::OnPrintButton()
{
}

void Sizeable_PropertyPage::OnUserButton1()
{
}

void Sizeable_PropertyPage::OnUserButton2()
{
}

void Sizeable_PropertyPage::OnUserButton3()
{
}

void Sizeable_PropertyPage::OnOK()
{
    EndDialog(kOkId);
}

// The dialog's result is then 258, not the system's IDCANCEL, so callers must compare with
// kCancelId.
void Sizeable_PropertyPage::OnCancel()
{
    EndDialog(kCancelId);
}
} // namespace Harbor_Base
