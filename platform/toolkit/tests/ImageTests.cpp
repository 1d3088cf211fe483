// The image loader (PNG files and resources, alpha detection, premultiplication), alpha bitmap
// copies and the image manager's pictures by command and width.
#include "toolkit/ImageManager.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Words = std::vector<std::uint32_t>;

// The bitmap's pixels as 0xAARRGGBB words, rows top down; the bitmap must be a 32-bit DIB section.
Words PixelsOf(HBITMAP bitmap)
{
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as a DIB section; for a
    // device-dependent bitmap it returns the smaller BITMAP size. The size check therefore proves
    // the kind of bitmap as well as the success of the call.
    DIBSECTION section{};
    EXPECT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    Words pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    // The negative height asks GetDIBits for rows from the top down, whichever way the source
    // stores them, so tests can compare bitmaps of both orders with one list. At 32 bits a row
    // needs no padding, which lets the rows lie back to back in the vector.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    // GetDIBits returns the number of rows it copied, so anything but the full height means that
    // some words are still zero from the vector's construction.
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS), height);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// A PNG of the pixels in the simplified writer's format (a colour-map format writes a palette,
// with transparency when the map has alpha).
std::vector<unsigned char> EncodePng(png_uint_32 format, const std::vector<unsigned char>& pixels,
                                     const std::vector<unsigned char>& colormap = {})
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = format;
    // The entry count is the number of samples in the map divided by the channels of one entry: 8
    // bytes of RGBA or 6 bytes of RGB both give 2 entries. For these formats the pixel bytes are
    // indices into the map.
    if (format & PNG_FORMAT_FLAG_COLORMAP)
        image.colormap_entries = static_cast<png_uint_32>(colormap.size() / PNG_IMAGE_SAMPLE_CHANNELS(format));
    png_alloc_size_t size = 0;
    const void* map = colormap.empty() ? nullptr : colormap.data();
    // The first call has no buffer and only reports the room needed; the second writes into a
    // vector of that size. A row stride of 0 tells libpng that the rows are packed without gaps.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map));
    std::vector<unsigned char> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, map));
    // The second call sets the size to the bytes really written, so the vector is trimmed to
    // exactly the PNG.
    bytes.resize(size);
    return bytes;
}

// GetTempPathW ends the folder with a backslash, so the name can be appended directly.
std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// The failed ASSERT leaves only this helper, not the test that called it; the test goes on, with
// the failure recorded. CREATE_ALWAYS replaces a file left over from an earlier run.
void WriteFile(const std::wstring& path, const std::vector<unsigned char>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The system function needs its global qualifier below, because this helper has the same name
    // and hides it inside the namespace.
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// One picture of 2 by 2 pixels with its expected results. The pixels and colour map are encoder
// input in byte order R, G, B, A, while the two word lists are 0xAARRGGBB, top row first.
struct PngCase
{
    const char* name;
    png_uint_32 format;
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> colormap;
    bool alpha;          // what the loader reports
    Words straight;      // the loaded bitmap
    Words premultiplied; // after PreMultiplyAlphaBitmap
};

class PngLoading : public ::testing::TestWithParam<PngCase>
{
};

// Each case goes through a real file: it is encoded, written, loaded and compared, then
// premultiplied into a second bitmap. Both bitmaps belong to the test, which deletes them
// separately.
TEST_P(PngLoading, FileGivesStraightPixelsAndPremultiplicationRoundsPerChannel)
{
    const PngCase& c = GetParam();
    std::wstring path = TempPath(L"hb_toolkit_loader.png");
    WriteFile(path, EncodePng(c.format, c.pixels, c.colormap));

    // The flag starts as the opposite of the expected answer, so a loader that leaves it untouched
    // fails the check for opaque and for translucent pictures alike.
    BOOL alpha = !c.alpha;
    HBITMAP loaded = CXTPImageManagerIcon::LoadBitmapFromFile(path.c_str(), &alpha);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(alpha != FALSE, c.alpha);
    EXPECT_EQ(PixelsOf(loaded), c.straight);

    BOOL translucent = FALSE;
    HBITMAP premultiplied = CXTPImageManager::PreMultiplyAlphaBitmap(loaded, &translucent);
    ASSERT_NE(premultiplied, nullptr);
    EXPECT_EQ(PixelsOf(premultiplied), c.premultiplied);
    EXPECT_EQ(translucent != FALSE, c.alpha);
    // Read a second time after the premultiplication, which must work on a copy and leave the
    // loaded bitmap straight.
    EXPECT_EQ(PixelsOf(loaded), c.straight) << "the source stays as it was";
    DeleteObject(premultiplied);
    DeleteObject(loaded);
    DeleteFileW(path.c_str());
}

// Premultiplied channels are channel * alpha / 255, rounded to nearest. In the Rgba case the last
// pixel is 100, 200, 50 at alpha 64: 25.1, 50.2 and 12.5490 become 25, 50 and 13, thus 0x4019320D;
// cutting off the fraction would give 12 for blue. At alpha 0 the colour vanishes, so 0x000000FF
// becomes 0. Grey is spread over the three channels, and formats without alpha load with 0xFF in
// the top byte, which premultiplication leaves unchanged.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngLoading,
    ::testing::Values(
        PngCase{"Rgba", PNG_FORMAT_RGBA,
                {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 100, 200, 50, 64}, {}, true,
                {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x4064C832},
                {0xFFFF0000, 0x80008000, 0x00000000, 0x4019320D}},
        PngCase{"Rgb", PNG_FORMAT_RGB, {255, 0, 0, 0, 255, 0, 0, 0, 255, 100, 200, 50}, {}, false,
                {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF64C832},
                {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF64C832}},
        PngCase{"GreyAlpha", PNG_FORMAT_GA, {128, 255, 64, 128, 255, 0, 0, 64}, {}, true,
                {0xFF808080, 0x80404040, 0x00FFFFFF, 0x40000000},
                {0xFF808080, 0x80202020, 0x00000000, 0x40000000}},
        PngCase{"Grey", PNG_FORMAT_GRAY, {0, 85, 170, 255}, {}, false,
                {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF},
                {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        PngCase{"PaletteWithTransparency", PNG_FORMAT_RGBA_COLORMAP, {0, 1, 1, 0},
                {10, 20, 30, 255, 200, 100, 50, 51}, true,
                {0xFF0A141E, 0x33C86432, 0x33C86432, 0xFF0A141E},
                {0xFF0A141E, 0x3328140A, 0x3328140A, 0xFF0A141E}},
        PngCase{"PaletteOpaque", PNG_FORMAT_RGB_COLORMAP, {0, 1, 1, 0}, {10, 20, 30, 200, 100, 50}, false,
                {0xFF0A141E, 0xFFC86432, 0xFFC86432, 0xFF0A141E},
                {0xFF0A141E, 0xFFC86432, 0xFFC86432, 0xFF0A141E}}),
    [](const auto& info) { return std::string(info.param.name); });

// The module is the test program itself, so the resources must be linked into it: 101 has to hold
// the same four pixels as the Rgba case above, 102 data that is no picture, and 103 must stay
// unused.
TEST(PngResource, RecognisedAndLoadedFromTheModule)
{
    HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_TRUE(CXTPImageManager::IsPngBitmapResource(self, MAKEINTRESOURCEW(101)));
    EXPECT_FALSE(CXTPImageManager::IsPngBitmapResource(self, MAKEINTRESOURCEW(102))); // no picture
    EXPECT_FALSE(CXTPImageManager::IsPngBitmapResource(self, MAKEINTRESOURCEW(103))); // no resource

    BOOL alpha = FALSE;
    HBITMAP loaded = CXTPImageManagerIcon::LoadBitmapFromResource(self, MAKEINTRESOURCEW(101), &alpha);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(PixelsOf(loaded), (Words{0xFFFF0000, 0x8000FF00, 0x000000FF, 0x4064C832}));
    DeleteObject(loaded);
    // Data that cannot be decoded and a resource that does not exist give the same answer, a null
    // bitmap, so callers need only one check.
    EXPECT_EQ(CXTPImageManagerIcon::LoadBitmapFromResource(self, MAKEINTRESOURCEW(102), &alpha), nullptr);
    EXPECT_EQ(CXTPImageManagerIcon::LoadBitmapFromResource(self, MAKEINTRESOURCEW(103), &alpha), nullptr);
}

// Covers the three ways to get no bitmap from a file: a path with nothing behind it, a null path
// and a file whose content breaks off.
TEST(PngFile, MissingOrDamagedFilesLoadNothing)
{
    BOOL alpha = FALSE;
    EXPECT_EQ(CXTPImageManagerIcon::LoadBitmapFromFile(TempPath(L"hb_toolkit_absent.png").c_str(), &alpha), nullptr);
    EXPECT_EQ(CXTPImageManagerIcon::LoadBitmapFromFile(nullptr, &alpha), nullptr);

    // Sixteen bytes make the four RGBA pixels. The halved file still begins with a valid PNG
    // signature, so the loader has to notice the failure while decoding and must not hand out a
    // partly filled bitmap.
    std::vector<unsigned char> bytes = EncodePng(PNG_FORMAT_RGBA, std::vector<unsigned char>(16, 7));
    bytes.resize(bytes.size() / 2); // cut short inside the picture data
    std::wstring path = TempPath(L"hb_toolkit_damaged.png");
    WriteFile(path, bytes);
    EXPECT_EQ(CXTPImageManagerIcon::LoadBitmapFromFile(path.c_str(), &alpha), nullptr);
    DeleteFileW(path.c_str());
}

// A 2 by 2 DIB section, bottom-up or top-down, with the pixels given top row first.
HBITMAP MakeDib(const Words& pixels, bool topDown)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 2;
    // The sign of the height sets the row order in memory: negative is top-down, positive
    // bottom-up.
    info.bmiHeader.biHeight = topDown ? -2 : 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The pixel memory belongs to the bitmap and lives until the caller deletes the returned
    // handle.
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* words = static_cast<std::uint32_t*>(bits);
    // In a bottom-up section the lowest row comes first in memory, so picture row 0 goes to words
    // 2 and 3 and row 1 to words 0 and 1.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            words[(topDown ? y : 1 - y) * 2 + x] = pixels[y * 2 + x];
    return bitmap;
}

TEST(CopyAlphaBitmap, KeepsPixelsAndAlphaInTopDownOrder)
{
    // The values show that a copy keeps straight colours: 0x00FFFFFF would lose its white and
    // 0x80102030 would darken if the copy premultiplied.
    const Words pixels{0x80102030, 0x00FFFFFF, 0xFF000000, 0x40404040};
    // Both row orders must give the same picture; a copy that took over the memory of a bottom-up
    // source as it lies would come out upside down.
    for (bool topDown : {true, false})
    {
        HBITMAP source = MakeDib(pixels, topDown);
        HBITMAP copy = CXTPImageManager::CopyAlphaBitmap(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source);
        EXPECT_EQ(PixelsOf(copy), pixels) << "top-down source: " << topDown;
        DeleteObject(copy);
        DeleteObject(source);
    }
    EXPECT_EQ(CXTPImageManager::CopyAlphaBitmap(nullptr), nullptr);
}

TEST(CopyAlphaBitmap, ABitmapWithoutAlphaBecomesOpaque)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // Two pixels of 24 bits take 6 bytes, and the row is padded to 8 in the section; only the 6
    // are written below.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP source = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* bytes = static_cast<unsigned char*>(bits);
    // A 24-bit DIB stores blue first, so 0x30, 0x20, 0x10 is the colour 0x102030. The copy adds
    // the missing alpha as 0xFF.
    const unsigned char bgr[6] = {0x30, 0x20, 0x10, 0x01, 0x02, 0x03};
    std::copy(bgr, bgr + 6, bytes);
    HBITMAP copy = CXTPImageManager::CopyAlphaBitmap(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PixelsOf(copy), (Words{0xFF102030, 0xFF030201}));
    DeleteObject(copy);
    DeleteObject(source);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A 16 by 16 icon: with its own alpha (one translucent pixel) or with a mask (left half hidden).
HICON MakeIcon(bool ownAlpha)
{
    // With a mask icon the alpha byte is zero in every pixel, which is how a 32-bit icon without
    // alpha of its own looks; its visibility then comes from the mask alone.
    Words colour(16 * 16, ownAlpha ? 0xFF204060u : 0x00204060u);
    if (ownAlpha)
        colour[0] = 0x80FF0000;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colourBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::copy(colour.begin(), colour.end(), static_cast<std::uint32_t*>(bits));
    std::vector<unsigned char> maskBits(2 * 16, 0); // 1 bit per pixel, rows of 16 bits
    if (!ownAlpha)
        for (int row = 0; row < 16; ++row)
            maskBits[row * 2] = 0xFF; // the left 8 pixels transparent
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits.data());
    // CreateIconIndirect copies both bitmaps, so they are deleted here at once. The caller owns
    // the icon and must destroy it.
    ICONINFO iconInfo{TRUE, 0, 0, mask, colourBitmap};
    HICON icon = CreateIconIndirect(&iconInfo);
    DeleteObject(mask);
    DeleteObject(colourBitmap);
    return icon;
}

// The two icons reach the manager by different routes, one with its size left out and one with
// size and state given, and both must be found under width 16.
TEST(ImageManager, IconsArePremultipliedCopiesByCommandAndWidth)
{
    CXTPImageManager images;
    HICON alphaIcon = MakeIcon(true), maskIcon = MakeIcon(false);
    ASSERT_TRUE(images.SetIcon(alphaIcon, 100));
    ASSERT_TRUE(images.SetIcon(maskIcon, 200, SIZE{16, 16}, xtpImageNormal));
    DestroyIcon(alphaIcon); // the manager keeps its own copy
    DestroyIcon(maskIcon);

    CXTPImageManagerIcon* first = images.GetImage(100, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), 100u);
    EXPECT_EQ(first->GetWidth(), 16);
    Words pixels = PixelsOf(first->GetAlphaBitmap());
    // Red 255 at alpha 128 is stored as 128 (0x80), while the opaque neighbour keeps its colour
    // unchanged.
    EXPECT_EQ(pixels[0], 0x80800000u); // 255 at alpha 128 -> 128
    EXPECT_EQ(pixels[1], 0xFF204060u);

    CXTPImageManagerIcon* second = images.GetImage(200, 16);
    ASSERT_NE(second, nullptr);
    pixels = PixelsOf(second->GetAlphaBitmap());
    // The mask's hidden half must turn into fully transparent words, and the shown half must gain
    // the alpha 0xFF that the icon's own pixels lack.
    EXPECT_EQ(pixels[0], 0x00000000u);  // hidden by the mask
    EXPECT_EQ(pixels[15], 0xFF204060u); // shown
    // Asking for a state without a picture returns the same bitmap handle as the normal state,
    // while HasState still tells the two situations apart.
    EXPECT_EQ(second->GetAlphaBitmap(xtpImageDisabled), second->GetAlphaBitmap()) << "falls back to normal";
    EXPECT_FALSE(second->HasState(xtpImageDisabled));
    EXPECT_EQ(images.GetImage(300, 16), nullptr);
}

TEST(ImageManager, NearestWidthAnswersWhenTheWidthIsMissing)
{
    CXTPImageManager images;
    HICON icon = MakeIcon(true);
    // The wider size is added first, so the answer 24 for a request of 16 cannot come from simply
    // taking the first picture. FindImage accepts only the exact width; GetImage falls back to a
    // near one.
    ASSERT_TRUE(images.SetIcon(icon, 100, SIZE{32, 32}));
    ASSERT_TRUE(images.SetIcon(icon, 100, SIZE{24, 24}));
    DestroyIcon(icon);
    EXPECT_EQ(images.FindImage(100, 16), nullptr);
    EXPECT_EQ(images.GetImage(100, 16)->GetWidth(), 24); // the smallest wider
    EXPECT_EQ(images.GetImage(100, 32)->GetWidth(), 32);
    EXPECT_EQ(images.GetImage(100, 48)->GetWidth(), 32); // else the widest
    // The icon has 16 by 16 pixels, so 1024 words show that the picture was really scaled to the
    // size asked for and not just filed under it.
    EXPECT_EQ(PixelsOf(images.FindImage(100, 32)->GetAlphaBitmap()).size(), 32u * 32u);
    images.RemoveAll();
    EXPECT_EQ(images.GetImage(100, 16), nullptr);
    EXPECT_EQ(images.GetCount(), 0);
}

TEST(ImageManager, StraightAlphaImagesArePremultipliedOpaqueOnesKeptOpaque)
{
    CXTPImageManager images;
    // The third pixel shows the rounding at alpha 0x12 (18): 52, 86 and 120 give 3.7, 6.1 and 8.5
    // (8.47), stored as 4, 6 and 8, hence 0x12040608.
    const Words pixels{0x80FF0000, 0x00FFFFFF, 0x12345678, 0xFF000000};
    HBITMAP source = MakeDib(pixels, true);
    ASSERT_TRUE(images.SetImage(source, 1, TRUE));
    // With FALSE the source's alpha byte is ignored: even 0x00FFFFFF becomes opaque white. This
    // picture is set for the hot state only and is read back with that state.
    ASSERT_TRUE(images.SetImage(source, 2, FALSE, xtpImageHot));
    EXPECT_EQ(PixelsOf(images.GetImage(1, 2)->GetAlphaBitmap()),
              (Words{0x80800000, 0x00000000, 0x12040608, 0xFF000000}));
    EXPECT_EQ(PixelsOf(images.GetImage(2, 2)->GetAlphaBitmap(xtpImageHot)),
              (Words{0xFFFF0000, 0xFFFFFFFF, 0xFF345678, 0xFF000000}));
    DeleteObject(source);
}
} // namespace
