#include "stdlib/Font.h"

#include <cwchar>

namespace Harbor::StdLib
{
namespace
{
int MeasureScreenPixelsPerInch()
{
    const HWND desktop = GetDesktopWindow();
    const HDC dc = GetDC(desktop);
    if (!dc)
        return 96;
    const int pixels = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(desktop, dc);
    return pixels;
}

// The screen's resolution does not change for the process, while taking the desktop's device
// context costs far more than the rest of making a font: every new text box makes one.
int ScreenPixelsPerInch()
{
    static const int pixels = MeasureScreenPixelsPerInch();
    return pixels;
}
} // namespace

int DefaultFontHeight(int pixelsPerInch)
{
    return -MulDiv(8, pixelsPerInch, 72);
}

Font::Font() : font{}, color(0)
{
    font.lfHeight = DefaultFontHeight(ScreenPixelsPerInch());
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
}

Font::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"color", Attribute, &Font::color, Color(0));
    AddField(L"", Element, &Font::font);
}
} // namespace Harbor::StdLib
