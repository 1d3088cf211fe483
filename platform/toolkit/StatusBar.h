#pragma once
// The status bar: a child window along the bottom of a frame with panes added by id. Each pane
// holds its text, colours, style and width; the window shows them. Pane ids 59137 to 59139 are
// the Caps, Num and Scroll Lock indicators, which show their text while the key is on.
#include "appframe/ControlBar.h"

#include <windows.h>
#include <commctrl.h> // CLR_DEFAULT

#include <memory>
#include <string>
#include <vector>

class CXTPStatusBar;

namespace AppFrame
{
class Wnd;
}

namespace Toolkit::Detail
{
class StatusBarWindow;
}

// Pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000; // takes a share of the room the others leave

class CXTPStatusBarPane
{
public:
    CXTPStatusBarPane(CXTPStatusBar* statusBar, UINT id) : m_statusBar(statusBar), m_id(id) {}
    CXTPStatusBarPane(const CXTPStatusBarPane&) = delete;
    CXTPStatusBarPane& operator=(const CXTPStatusBarPane&) = delete;

    UINT GetID() const noexcept { return m_id; }
    int GetIndex() const noexcept;
    CXTPStatusBar* GetStatusBar() const noexcept { return m_statusBar; }

    const wchar_t* GetText() const noexcept { return m_text.c_str(); }
    void SetText(const wchar_t* text);
    // CLR_DEFAULT: the theme's colour.
    COLORREF GetTextColor() const noexcept { return m_textColor; }
    void SetTextColor(COLORREF color);
    // CLR_DEFAULT: the bar's background shows through.
    COLORREF GetBackgroundColor() const noexcept { return m_backgroundColor; }
    void SetBackgroundColor(COLORREF color);
    UINT GetStyle() const noexcept { return m_style; }
    void SetStyle(UINT style);
    // 0: as wide as its text (an indicator: as its indicator text).
    int GetWidth() const noexcept { return m_width; }
    void SetWidth(int width);
    // A disabled pane keeps its room but shows no text (an indicator whose key is off).
    BOOL IsEnabled() const noexcept { return (m_style & SBPS_DISABLED) == 0; }
    void SetEnabled(BOOL enabled);

private:
    friend class CXTPStatusBar;
    void Changed();

    CXTPStatusBar* m_statusBar;
    UINT m_id;
    std::wstring m_text;
    COLORREF m_textColor = CLR_DEFAULT;
    COLORREF m_backgroundColor = CLR_DEFAULT;
    UINT m_style = SBPS_NORMAL;
    int m_width = 0;
};

// A framework frame parent lays the bar out along the edge its style names (bottom unless the
// style says top, 0x2000) and asks it at idle time to read the keyboard.
class CXTPStatusBar : public AppFrame::ControlBar, public AppFrame::CommandUpdateSource
{
public:
    CXTPStatusBar();
    virtual ~CXTPStatusBar();
    CXTPStatusBar(const CXTPStatusBar&) = delete;
    CXTPStatusBar& operator=(const CXTPStatusBar&) = delete;

    // Makes the window as a child of the frame with the window style (the bar-style bits of the
    // low word and 0x00400000 are kept as the bar's style, not given to the window) and the id.
    // FALSE when the parent is no framework window or the window exists already.
    BOOL Create(AppFrame::Wnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | 0x8000, UINT id = 0xE801);
    BOOL Create(HWND parent, DWORD style = WS_CHILD | WS_VISIBLE | 0x8000, UINT id = 0xE801);
    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    void DestroyWindow();
    DWORD GetBarStyle() const noexcept { return m_barStyle; }
    BOOL ShowWindow(int command) const;
    BOOL IsWindowVisible() const;

    // Adds a pane at the index (-1 or beyond the end: at the end). Null when a pane with that id
    // (other than 0, the separator) exists already. Its first text is the string resource of the
    // id in the module state's resources, when there is one (an indicator: its indicator name).
    CXTPStatusBarPane* AddIndicator(UINT id, int index = -1);
    BOOL SetIndicators(const UINT* ids, int count);
    void RemoveIndicator(UINT id);
    void RemoveAll();
    int GetPaneCount() const noexcept { return static_cast<int>(m_panes.size()); }
    CXTPStatusBarPane* GetPane(int index) const noexcept;
    CXTPStatusBarPane* FindPane(UINT id) const noexcept;
    int CommandToIndex(UINT id) const noexcept;

    // The first pane also shows the frame's message texts (WM_SETTEXT to the bar sets it).
    BOOL SetPaneText(int index, const wchar_t* text);
    const wchar_t* GetPaneText(int index) const noexcept;

    // Pane texts that start with '<' are shown as markup (bold, italic, coloured runs).
    void EnableMarkup(BOOL enable);
    BOOL IsMarkupEnabled() const noexcept { return m_markup; }

    // Reads the keyboard's Caps, Num and Scroll Lock state into their indicators.
    void UpdateKeyIndicators();

    // The bar's height in pixels, and each pane's rectangle in the window's client coordinates
    // for the window's current width (empty when there is no window).
    int CalcHeight() const;
    RECT GetPaneRect(int index) const;

    // As a bar of its frame.
    HWND GetBarWindow() const override { return m_hWnd; }
    Edge GetBarEdge() const override;
    int CalcBarThickness(int length) const override;
    void UpdateCommands(AppFrame::FrameWnd& target, BOOL disableIfNoHandler) override;

private:
    friend class CXTPStatusBarPane;
    friend class Toolkit::Detail::StatusBarWindow;

    int CommandToIndexOf(const CXTPStatusBarPane* pane) const noexcept;
    void PaneChanged();
    std::vector<RECT> LayoutPanes(int width) const;
    void Paint(HDC dc, const RECT& client) const;
    void WindowGone() noexcept;

    HWND m_hWnd = nullptr;
    Toolkit::Detail::StatusBarWindow* m_window = nullptr; // the framework owns it
    AppFrame::FrameWnd* m_frame = nullptr;                // the frame that lays the bar out, while the window lives
    DWORD m_barStyle = 0;
    BOOL m_markup = FALSE;
    std::vector<std::unique_ptr<CXTPStatusBarPane>> m_panes;
};
