#include "toolkit/PaintManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<CXTPPaintManager>& Current()
{
    static std::unique_ptr<CXTPPaintManager> current;
    return current;
}

std::vector<HWND>& ThemedWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

void RedrawThemedWindows()
{
    for (HWND window : ThemedWindows())
        if (IsWindow(window))
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

// Fonts are shared by every paint manager and live as long as the process: views keep the handle
// they were given, and a theme change must not delete it under them.
HFONT SharedFont(const LOGFONTW& face)
{
    static std::vector<std::pair<LOGFONTW, HFONT>> fonts;
    for (const auto& [known, font] : fonts)
        if (std::memcmp(&known, &face, sizeof(face)) == 0)
            return font;
    HFONT font = CreateFontIndirectW(&face);
    if (font)
        fonts.emplace_back(face, font);
    return font;
}

COLORREF Mix(COLORREF a, COLORREF b, int percentOfB)
{
    auto channel = [&](int shift) {
        int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        return static_cast<COLORREF>((x * (100 - percentOfB) + y * percentOfB) / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// One clear look per family of themes.
XTPThemeColors ColorsOf(int theme)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT),
                   shadow = GetSysColor(COLOR_BTNSHADOW), window = GetSysColor(COLOR_WINDOW);
    switch (theme)
    {
    case 1: // OfficeXP
    case 4: // Whidbey
    case 7: // VS2008
    case 9: // VS2010
        return {Mix(face, window, 40), text, shadow, Mix(face, window, 25), window, Mix(face, window, 55),
                text, Mix(text, face, 35), shadow, shadow};
    case 2: // Office2003
        return {RGB(158, 190, 245), RGB(0, 0, 0), RGB(59, 97, 156), RGB(169, 199, 240), RGB(255, 255, 255),
                RGB(210, 226, 250), RGB(0, 0, 0), RGB(40, 60, 100), RGB(59, 97, 156), RGB(59, 97, 156)};
    case 5: // Office2007
    case 6: // Ribbon
        return {RGB(191, 219, 255), RGB(21, 66, 139), RGB(101, 147, 207), RGB(208, 225, 247),
                RGB(255, 255, 255), RGB(227, 237, 250), RGB(21, 66, 139), RGB(70, 100, 150),
                RGB(141, 178, 227), RGB(101, 147, 207)};
    default: // Office2000, NativeWinXP, VS6, Custom: the system's colours
        return {face, text, shadow, face, window, face, text, text, shadow, shadow};
    }
}
} // namespace

CXTPPaintManager::CXTPPaintManager(int theme) : m_theme(theme)
{
    RefreshMetrics();
}

CXTPPaintManager::~CXTPPaintManager() = default;

void CXTPPaintManager::RefreshMetrics()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW face{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        face = metrics.lfMessageFont;
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face);
    m_regularFont = SharedFont(face);
    face.lfWeight = FW_BOLD;
    m_boldFont = SharedFont(face);
    m_colors = ColorsOf(m_theme);
}

void CXTPPaintManager::SetTheme(int theme)
{
    SetCustomTheme(new CXTPPaintManager(theme));
}

void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* manager)
{
    if (!manager)
        return;
    auto& current = Current();
    if (current.get() != manager)
        current.reset(manager);
    RedrawThemedWindows();
}

void CXTPPaintManager::Done() noexcept
{
    Current().reset();
}

CXTPPaintManager* XTPPaintManager()
{
    auto& current = Current();
    if (!current)
        current = std::make_unique<CXTPPaintManager>(0);
    return current.get();
}

bool XTPPaintManagerExists() noexcept
{
    return Current() != nullptr;
}

void XTPRegisterThemedWindow(HWND window)
{
    auto& windows = ThemedWindows();
    if (window && std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.push_back(window);
}

void XTPUnregisterThemedWindow(HWND window) noexcept
{
    auto& windows = ThemedWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}
