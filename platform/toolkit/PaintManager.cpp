/*
 * Holds the one current paint manager of the process and the list of windows to redraw when it
 * changes. A manager computes its fonts and colours in RefreshMetrics: system font first, then the
 * theme's colours, then those of a loaded skin on top. Changing the theme replaces the whole
 * object and invalidates the registered windows, so a pointer from XTPPaintManager() must not be
 * kept across a change. The current manager and the window list have no locking.
 */
#include "toolkit/PaintManager.h"

#include "toolkit/SkinManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The owner of the current manager, empty until XTPPaintManager() or a theme change fills it and
// again after Done. As a function-local static it is ready even when first used during start-up.
std::unique_ptr<CXTPPaintManager>& Current()
{
    static std::unique_ptr<CXTPPaintManager> current;
    return current;
}

// Handles only, with no ownership; windows are expected to take themselves off the list, and the
// redraw skips those already destroyed.
std::vector<HWND>& ThemedWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

void RedrawThemedWindows()
{
    // Frames and children are included because themed colours can show there too. The windows are
    // only marked for painting, not painted here; adding RDW_UPDATENOW would run their paint code
    // inside this loop, where a change to the list would break the iteration.
    for (HWND window : ThemedWindows())
        if (IsWindow(window))
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

// Fonts are shared by every paint manager and live as long as the process: views keep the handle
// they were given, and a theme change must not delete it under them.
HFONT SharedFont(const LOGFONTW& face)
{
    static std::vector<std::pair<LOGFONTW, HFONT>> fonts;
    // The comparison covers every byte of the structure, including those behind the face name's
    // terminator, so callers should start from a zeroed LOGFONTW for equal faces to match.
    for (const auto& [known, font] : fonts)
        if (std::memcmp(&known, &face, sizeof(face)) == 0)
            return font;
    HFONT font = CreateFontIndirectW(&face);
    // A failed creation is not remembered, so the next request tries again.
    if (font)
        fonts.emplace_back(face, font);
    return font;
}

// Blends two colours channel by channel with integer division; percentOfB must lie in 0 to 100, or
// a channel could spill into its neighbour. Mixing 40 percent of 255 into 0 gives 102.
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
        return {Mix(face, window, 40), text,   shadow, Mix(face, window, 25), window, Mix(face, window, 55), text,
                Mix(text, face, 35),   shadow, shadow};
    case 2: // Office2003
        return {RGB(158, 190, 245), RGB(0, 0, 0), RGB(59, 97, 156), RGB(169, 199, 240), RGB(255, 255, 255),
                RGB(210, 226, 250), RGB(0, 0, 0), RGB(40, 60, 100), RGB(59, 97, 156),   RGB(59, 97, 156)};
    case 5: // Office2007
    case 6: // Ribbon
        return {RGB(191, 219, 255), RGB(21, 66, 139), RGB(101, 147, 207), RGB(208, 225, 247), RGB(255, 255, 255),
                RGB(227, 237, 250), RGB(21, 66, 139), RGB(70, 100, 150),  RGB(141, 178, 227), RGB(101, 147, 207)};
    default: // Office2000, NativeWinXP, VS6, Custom: the system's colours
        return {face, text, shadow, face, window, face, text, text, shadow, shadow};
    }
}

// Filled by position like ColorsOf, with the same grouping of theme numbers; keep the two switches
// in step so that a theme's bars match its tabs and status bar. Numbers without a case, such as
// the 0 used for the first manager, take the system colours.
XTPBarColors BarColorsOf(int theme)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT),
                   shadow = GetSysColor(COLOR_BTNSHADOW), window = GetSysColor(COLOR_WINDOW),
                   highlight = GetSysColor(COLOR_HIGHLIGHT), grey = GetSysColor(COLOR_GRAYTEXT);
    switch (theme)
    {
    case 1: // OfficeXP
    case 4: // Whidbey
    case 7: // VS2008
    case 9: // VS2010
        return {Mix(face, window, 40),      Mix(face, window, 70),  Mix(face, shadow, 10), Mix(face, shadow, 35),
                Mix(face, window, 40),      text,                   grey,                  Mix(shadow, face, 30),
                Mix(shadow, face, 20),      Mix(highlight, window, 78), highlight,         Mix(highlight, window, 55),
                Mix(highlight, window, 85), Mix(window, face, 15),  Mix(shadow, text, 25), Mix(face, window, 35),
                Mix(face, window, 30),      Mix(face, highlight, 15), Mix(face, RGB(255, 200, 80), 30), false};
    case 2: // Office2003
        return {RGB(158, 190, 245), RGB(221, 236, 254), RGB(129, 169, 226), RGB(59, 97, 156),  RGB(158, 190, 245),
                RGB(0, 0, 0),       RGB(141, 141, 141), RGB(39, 65, 118),   RGB(106, 140, 203), RGB(255, 238, 194),
                RGB(0, 0, 128),     RGB(254, 128, 62),  RGB(255, 192, 111), RGB(246, 246, 246), RGB(0, 45, 150),
                RGB(203, 225, 252), RGB(158, 190, 245), RGB(129, 169, 226), RGB(255, 200, 100), false};
    case 5: // Office2007
    case 6: // Ribbon
        return {RGB(191, 219, 255), RGB(227, 239, 255), RGB(175, 210, 255), RGB(111, 157, 217), RGB(191, 219, 255),
                RGB(21, 66, 139),   RGB(141, 141, 141), RGB(111, 157, 217), RGB(154, 198, 255), RGB(255, 231, 162),
                RGB(255, 189, 105), RGB(251, 140, 60),  RGB(255, 213, 140), RGB(250, 250, 250), RGB(134, 134, 134),
                RGB(233, 238, 238), RGB(191, 219, 255), RGB(214, 232, 255), RGB(255, 210, 120), false};
    default: // Office2000, NativeWinXP, VS6, Custom: the system's colours, raised buttons
        return {face, face, face, shadow, face, text, grey, shadow, shadow, face, shadow, Mix(face, shadow, 25),
                Mix(face, window, 50), GetSysColor(COLOR_MENU), shadow, GetSysColor(COLOR_MENU), face,
                Mix(face, window, 50), Mix(face, highlight, 30), true};
    }
}

// A skin's colours replace the theme's, by name (see SkinManager.h).
void ApplySkin(XTPThemeColors& colors, XTPBarColors& bars)
{
    const CXTPSkinManager* skin = XTPSkinManager();
    if (!skin->IsSkinLoaded())
        return;
    struct Named
    {
        const wchar_t* name;
        COLORREF* color;
    };
    // Ties each skin colour name to the field it replaces. The pointers lead into the caller's
    // structures, so the lookups below write there directly.
    const Named names[] = {
        {L"StatusBarFace", &colors.statusBarBack},   {L"StatusBarText", &colors.statusBarText},
        {L"StatusBarBorder", &colors.statusBarBorder}, {L"TabStripFace", &colors.tabStripBack},
        {L"TabActiveFace", &colors.tabActiveBack},   {L"TabInactiveFace", &colors.tabInactiveBack},
        {L"TabActiveText", &colors.tabActiveText},   {L"TabInactiveText", &colors.tabInactiveText},
        {L"TabBorder", &colors.tabBorder},           {L"FrameBorder", &colors.frameBorder},
        {L"DockFace", &bars.dockFace},               {L"BarFace", &bars.barFace},
        {L"BarFaceEnd", &bars.barFaceEnd},           {L"BarBorder", &bars.barBorder},
        {L"MenuBarFace", &bars.menuBarFace},         {L"Text", &bars.text},
        {L"TextDisabled", &bars.textDisabled},       {L"Gripper", &bars.gripper},
        {L"Separator", &bars.separator},             {L"ButtonHot", &bars.buttonHot},
        {L"ButtonHotBorder", &bars.buttonHotBorder}, {L"ButtonPressed", &bars.buttonPressed},
        {L"ButtonChecked", &bars.buttonChecked},     {L"PopupFace", &bars.popupFace},
        {L"PopupBorder", &bars.popupBorder},         {L"PopupIconColumn", &bars.popupIconColumn},
        {L"RibbonPrimary", &bars.ribbonPrimary},     {L"RibbonSecondary", &bars.ribbonSecondary},
        {L"RibbonTertiary", &bars.ribbonTertiary},
    };
    // Runs through every name on each refresh; a skin need not be complete for the other names to
    // be looked up.
    for (const Named& named : names)
        skin->FindColor(named.name, *named.color);
    DWORD raised = 0;
    // Any non-zero number turns raised buttons on; without the entry the theme's own choice stays.
    if (skin->FindNumber(L"RaisedButtons", raised))
        bars.raisedButtons = raised != 0;
}
} // namespace

CXTPPaintManager::CXTPPaintManager(int theme) : m_theme(theme)
{
    RefreshMetrics();
}

CXTPPaintManager::~CXTPPaintManager() = default;

// Can be called again on a live manager to take up changed system settings or a changed skin. It
// does not redraw anything itself.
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
    // The bold font is the same face with another weight, so the regular font has to be fetched
    // before this change.
    face.lfWeight = FW_BOLD;
    m_boldFont = SharedFont(face);
    m_colors = ColorsOf(m_theme);
    m_barColors = BarColorsOf(m_theme);
    // Must come after both colour sets are assigned, or they would overwrite the skin's colours.
    ApplySkin(m_colors, m_barColors);
}

// Builds a new manager even when the theme number is unchanged, so the old object is deleted in
// any case, a custom one included.
void CXTPPaintManager::SetTheme(int theme)
{
    SetCustomTheme(new CXTPPaintManager(theme));
}

// Takes ownership, so the manager must come from new. Null is ignored and leaves the current one
// in place.
void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* manager)
{
    if (!manager)
        return;
    auto& current = Current();
    // Resetting the pointer to the object it already holds would delete that object and keep a
    // dangling pointer. Passing the current manager again therefore just redraws.
    if (current.get() != manager)
        current.reset(manager);
    RedrawThemedWindows();
}

// Deletes the manager without redrawing. A later XTPPaintManager() call would make a fresh one
// with theme 0.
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

// Asks without creating a manager, unlike XTPPaintManager().
bool XTPPaintManagerExists() noexcept
{
    return Current() != nullptr;
}

void XTPRegisterThemedWindow(HWND window)
{
    auto& windows = ThemedWindows();
    // Null and repeated registrations are ignored, so one unregister call is enough however often
    // a window was registered.
    if (window && std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.push_back(window);
}

void XTPRedrawThemedWindows() noexcept
{
    RedrawThemedWindows();
}

void XTPUnregisterThemedWindow(HWND window) noexcept
{
    auto& windows = ThemedWindows();
    // Does nothing for a window that is not on the list.
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}
