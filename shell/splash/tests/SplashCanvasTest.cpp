/*
 * Checks the canvas against real GDI output by reading the pixels of its bitmap. One helper builds
 * a 32-bit picture of uniform alpha, where a changed alpha shows which area a text box touched;
 * another builds a black 24-bit picture, where a lit pixel must come from the text. The other
 * helpers build boxes and turn pixels into alpha values or lit columns for the tests to compare.
 */
#include "splash/SplashCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using Harbor_Base::LayeredUpdate;
using Harbor_Base::LayeredUpdateFor;
using Harbor_Base::SplashBitmap;
using Harbor_Base::SplashCanvas;

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A premultiplied picture of one colour and one alpha.
SplashBitmap AlphaPicture(std::uint8_t alpha)
{
    SplashBitmap picture = SplashBitmap::Create(kWidth, kHeight, 32, true);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            std::uint8_t* pixel = picture.Row(y) + x * 4;
            // The bytes lie in the order blue, green, red, alpha. The values 25, 50 and 100 are
            // 50, 100 and 200 scaled by 128 / 255, which suits the alpha of 128 that the tests
            // pass.
            pixel[0] = 25; // blue
            pixel[1] = 50;
            pixel[2] = 100;
            pixel[3] = alpha;
        }
    return picture;
}

// A 24-bit picture without alpha, black all over.
SplashBitmap BlackPicture()
{
    // Nothing is painted here, so the tests rely on a new bitmap having zeroed pixels.
    return SplashBitmap::Create(kWidth, kHeight, 24, false);
}

HB_TextBox Box(RECT rect, COLORREF colour, TextBoxAlign align = TextBoxAlign::Left)
{
    HB_TextBox box;
    box.Rect = rect;
    box.Font.color = colour;
    // A negative lfHeight sets the character height, here 11 units, and not the height of the
    // whole cell.
    box.Font.font.lfHeight = -11;
    box.align = align;
    return box;
}

std::uint8_t AlphaAt(const SplashBitmap& bitmap, int x, int y)
{
    // For 32-bit pictures only, where alpha is the fourth byte of a pixel.
    return bitmap.Row(y)[x * 4 + 3];
}

bool Inside(const RECT& r, int x, int y)
{
    // Right and bottom are exclusive, as in GDI rectangles: {8, 8, 40, 24} holds column 39 but not
    // column 40.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Columns in which some pixel differs from black (24-bit picture).
std::vector<int> LitColumns(const SplashBitmap& bitmap)
{
    // GDI may batch its drawing calls; without the flush a direct read of the pixels could miss
    // the text.
    GdiFlush();
    std::vector<int> columns;
    for (int x = 0; x < bitmap.Width(); ++x)
        for (int y = 0; y < bitmap.Height(); ++y)
        {
            const std::uint8_t* pixel = bitmap.Row(y) + x * 3;
            if (pixel[0] || pixel[1] || pixel[2])
            {
                columns.push_back(x);
                // One lit pixel is enough. Leaving the inner loop here lists a column once, and
                // the columns come out in ascending order.
                break;
            }
        }
    return columns;
}
} // namespace

TEST(SplashCanvas, CopiesThePictureAndLeavesItUntouched)
{
    const SplashBitmap picture = AlphaPicture(128);
    SplashCanvas canvas(picture);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas.Bitmap().Width(), kWidth);
    EXPECT_EQ(canvas.Bitmap().Height(), kHeight);
    EXPECT_EQ(canvas.Bitmap().BitsPerPixel(), 32);
    EXPECT_TRUE(canvas.Bitmap().HasAlpha());
    // Different pixel addresses show that the canvas has memory of its own.
    EXPECT_NE(canvas.Bitmap().Bits(), picture.Bits());

    canvas.DrawTextBox(Box({4, 4, 60, 20}, RGB(255, 255, 255)), L"Text");
    // A newly built picture is the reference; a row compares 64 * 4 = 256 bytes.
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(picture.Row(y), AlphaPicture(128).Row(y), kWidth * 4), 0) << "row " << y;
}

TEST(SplashCanvas, MakesATextBoxOpaqueOnAPictureWithAlphaClippedToThePicture)
{
    struct Case
    {
        const char* what;
        RECT box;
        RECT opaque; // the part that must become alpha 255; empty when the box is skipped
    } const cases[] = {
        {"inside", {8, 8, 40, 24}, {8, 8, 40, 24}},
        {"beyond right and bottom", {50, 30, 200, 100}, {50, 30, kWidth, kHeight}},
        {"negative coordinate", {-1, 8, 40, 24}, {0, 0, 0, 0}},
        {"zero height", {8, 8, 40, 8}, {0, 0, 0, 0}},
        {"starts beyond the picture", {70, 8, 90, 24}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const SplashBitmap picture = AlphaPicture(128);
        SplashCanvas canvas(picture);
        canvas.DrawTextBox(Box(c.box, RGB(0, 0, 0)), L"Label");
        GdiFlush();
        int wrong = 0;
        // Pixels outside c.opaque must keep 128, so a box made opaque too far counts as wrong too.
        // The rectangle {0, 0, 0, 0} holds no pixel, so a skipped box needs 128 in the whole
        // picture.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                wrong += AlphaAt(canvas.Bitmap(), x, y) != (Inside(c.opaque, x, y) ? 255 : 128);
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(SplashCanvas, DrawsTheTextInItsColourAndAlignment)
{
    const RECT rect{4, 10, 60, 30};
    const SplashBitmap picture = BlackPicture();

    SplashCanvas left(picture), centre(picture), right(picture);
    left.DrawTextBox(Box(rect, RGB(255, 255, 255), TextBoxAlign::Left), L"ab");
    centre.DrawTextBox(Box(rect, RGB(255, 255, 255), TextBoxAlign::Center), L"ab");
    right.DrawTextBox(Box(rect, RGB(255, 255, 255), TextBoxAlign::Right), L"ab");

    const std::vector<int> l = LitColumns(left.Bitmap()), c = LitColumns(centre.Bitmap()), r = LitColumns(right.Bitmap());
    ASSERT_FALSE(l.empty());
    ASSERT_FALSE(c.empty());
    ASSERT_FALSE(r.empty());
    // The tolerances at both ends leave room for the blank space that glyphs carry at their sides,
    // which depends on the font.
    EXPECT_LE(l.front(), rect.left + 2);
    EXPECT_GE(r.back(), rect.right - 3);
    EXPECT_LT(r.back(), rect.right);
    // The middle is (4 + 60) / 2 = 32, and the lit part of the centred text may miss it by 2.
    const int middle = (rect.left + rect.right) / 2;
    EXPECT_LE(std::abs((c.front() + c.back()) / 2 - middle), 2);
    EXPECT_LT(l.back(), c.back());
    EXPECT_LT(c.back(), r.back());
}

TEST(SplashCanvas, KeepsTextInsideTheBox)
{
    // A long text in a narrow box is cut at the box; nothing lands outside it.
    const RECT rect{10, 10, 30, 24};
    SplashCanvas canvas(BlackPicture());
    canvas.DrawTextBox(Box(rect, RGB(255, 255, 255)), L"a long long text");
    GdiFlush();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!Inside(rect, x, y))
            {
                const std::uint8_t* pixel = canvas.Bitmap().Row(y) + x * 3;
                // The three channels joined by OR are 0 only when the pixel is still black.
                ASSERT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << x << "," << y;
            }
}

TEST(SplashLayeredUpdate, BlendsPerPixelWithAlphaAndKeysBlackWithout)
{
    const LayeredUpdate alpha = LayeredUpdateFor(true);
    EXPECT_EQ(alpha.flags, static_cast<DWORD>(ULW_ALPHA));
    EXPECT_EQ(alpha.blend.BlendOp, AC_SRC_OVER);
    // A constant alpha of 255 leaves the opacity to the pixels' own alpha.
    EXPECT_EQ(alpha.blend.SourceConstantAlpha, 255);
    EXPECT_EQ(alpha.blend.AlphaFormat, AC_SRC_ALPHA);

    const LayeredUpdate key = LayeredUpdateFor(false);
    EXPECT_EQ(key.flags, static_cast<DWORD>(ULW_COLORKEY));
    EXPECT_EQ(key.colorKey, RGB(0, 0, 0));
}
