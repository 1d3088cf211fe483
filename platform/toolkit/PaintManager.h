#pragma once
// The paint theme of the kit's windows: the colours that each theme draws with, the regular font
// and the icon options. One paint manager is current for the process.
#include <windows.h>

#ifndef HB_XTP_COMMANDBARS_ICONSINFO_DEFINED
#define HB_XTP_COMMANDBARS_ICONSINFO_DEFINED
// The command bars' icon options: four flags (the settings schema reads the same record).
struct XTP_COMMANDBARS_ICONSINFO
{
    BOOL bUseFadedIcons = FALSE;
    BOOL bUseDisabledIcons = TRUE;
    BOOL bIconsWithShadow = FALSE;
    BOOL bOfficeStyleDisabledIcons = TRUE;
};
#endif

// The colours of one theme, as the kit's windows use them.
struct XTPThemeColors
{
    COLORREF statusBarBack;
    COLORREF statusBarText;
    COLORREF statusBarBorder;
    COLORREF tabStripBack;
    COLORREF tabActiveBack;
    COLORREF tabInactiveBack;
    COLORREF tabActiveText;
    COLORREF tabInactiveText;
    COLORREF tabBorder;
    COLORREF frameBorder;
};

// The colours of the command bars, menus and the ribbon in one theme.
struct XTPBarColors
{
    COLORREF dockFace;       // the dock bars around the frame's client area
    COLORREF barFace;        // a tool bar's background, top (or left) end of its gradient
    COLORREF barFaceEnd;     // the other end
    COLORREF barBorder;
    COLORREF menuBarFace;
    COLORREF text;
    COLORREF textDisabled;
    COLORREF gripper;
    COLORREF separator;
    COLORREF buttonHot;      // a button under the mouse
    COLORREF buttonHotBorder;
    COLORREF buttonPressed;
    COLORREF buttonChecked;
    COLORREF popupFace;
    COLORREF popupBorder;
    COLORREF popupIconColumn;
    COLORREF ribbonPrimary;   // the ribbon's colour scheme
    COLORREF ribbonSecondary;
    COLORREF ribbonTertiary;
    bool raisedButtons;       // classic themes: 3D button edges instead of flat highlights
};

class CXTPPaintManager
{
public:
    // theme: a paint-theme number (0 Office2000 ... 10 Custom, as the settings' theme names).
    explicit CXTPPaintManager(int theme = 0);
    virtual ~CXTPPaintManager();
    CXTPPaintManager(const CXTPPaintManager&) = delete;
    CXTPPaintManager& operator=(const CXTPPaintManager&) = delete;

    // Makes a new paint manager of the theme current (the previous one is deleted).
    static void SetTheme(int theme);
    // Makes the given paint manager current and takes it over; null is ignored.
    static void SetCustomTheme(CXTPPaintManager* manager);
    // Deletes the current paint manager; the next use makes one of theme 0.
    static void Done() noexcept;

    int GetCurrentTheme() const noexcept { return m_theme; }
    // The kit's windows and the views shown in them use it. Kept for the whole process, so that a
    // view that received it keeps a valid font across theme changes.
    HFONT GetRegularFont() const noexcept { return m_regularFont; }
    HFONT GetRegularBoldFont() const noexcept { return m_boldFont; }
    XTP_COMMANDBARS_ICONSINFO* GetIconsInfo() noexcept { return &m_iconsInfo; }
    const XTPThemeColors& GetColors() const noexcept { return m_colors; }
    const XTPBarColors& GetBarColors() const noexcept { return m_barColors; }

    // Rebuilds the fonts and colours from the system's current settings and the loaded skin
    // (whose colours replace the theme's).
    virtual void RefreshMetrics();

private:
    int m_theme;
    HFONT m_regularFont = nullptr;
    HFONT m_boldFont = nullptr;
    XTP_COMMANDBARS_ICONSINFO m_iconsInfo;
    XTPThemeColors m_colors{};
    XTPBarColors m_barColors{};
};

// The current paint manager, made with theme 0 when there is none.
CXTPPaintManager* XTPPaintManager();
// Whether a paint manager is current (none after Done, until the next use).
bool XTPPaintManagerExists() noexcept;

// Windows of the kit that draw with the current paint manager: they are redrawn when it changes.
void XTPRegisterThemedWindow(HWND window);
void XTPUnregisterThemedWindow(HWND window) noexcept;
// Redraws them (a skin or the theme's colours changed).
void XTPRedrawThemedWindows() noexcept;
