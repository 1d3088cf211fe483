#pragma once
// Splash screens: a picture with a stage text, an action text and fixed labels.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stdlib/Font.h"
#include "stdlib/Layout.h"

enum class SplashImageType : std::int32_t
{
    BMP = 0,
    JPEG = 1,
    PNG = 2,
    GIF = 3,
};

enum class TextBoxAlign : std::int32_t
{
    Left = 0,
    Center = 1,
    Right = 2,
};

void DescribeEnum(SplashImageType*, Harbor::StdLib::EnumNameTableBase& table);
void DescribeEnum(TextBoxAlign*, Harbor::StdLib::EnumNameTableBase& table);

// A text drawn in a rectangle of the splash picture.
struct HB_TextBox
{
    Harbor::StdLib::Font Font; // 8-point Tahoma until read
    RECT Rect{};
    std::wstring id;
    TextBoxAlign align = TextBoxAlign::Left;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_TextBox>
    {
        DefaultLayout();
    };
};

// A fixed text whose id names a string of the string table; stored exactly as a text box.
struct HB_Label : HB_TextBox
{
    std::wstring Text;    // filled from the string table when the splash window is made
    bool HasText = false; // only labels with a text are drawn
};

struct HB_SplashSettings
{
    std::wstring id;
    std::uint32_t resource = 0; // the picture's resource id (or file number)
    SplashImageType imageType = SplashImageType::PNG;
    std::uint32_t delay = 0; // least time on screen, in milliseconds
    POINT CenterPoint{};
    HB_TextBox StageBox;
    HB_TextBox ActionBox;
    std::vector<HB_Label> labels;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_SplashSettings>
    {
        DefaultLayout();
    };
};

// The first splash in list order with exactly this id, or null.
const HB_SplashSettings* FindSplash(const std::vector<HB_SplashSettings>& splashes, const std::wstring& id);
