/*
 * Checks the loading with real PNG data: the test program's own resources, and files written to a
 * scratch folder beside it. The two pictures have the same size but differ in alpha, so HasAlpha
 * reveals whether the file or the resource was used. Small helpers build the settings and the two
 * kinds of source. The failure cases expect an empty bitmap, not an exception.
 */
#include "splash/SplashPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

using Harbor_Base::LayoutPicturePath;
using Harbor_Base::LoadSplashPicture;
using Harbor_Base::SplashBitmap;
using Harbor_Base::SplashPictureSource;

namespace
{
// Resources of this test program (pictures.rc).
constexpr std::uint32_t kAlphaPicture = 501;  // 64 x 48, colour (200, 100, 50), alpha 128
constexpr std::uint32_t kOpaquePicture = 502; // 64 x 48 RGB, left half black

HB_SplashSettings Splash(std::uint32_t resource, SplashImageType type = SplashImageType::PNG)
{
    HB_SplashSettings splash;
    // Number and type are the two settings that LoadSplashPicture reads; the others keep their
    // defaults.
    splash.resource = resource;
    splash.imageType = type;
    return splash;
}

SplashPictureSource Resources()
{
    SplashPictureSource source;
    // fromLayoutFolder keeps its default of false, so the picture is sought in this program's
    // module.
    source.resources = GetModuleHandleW(nullptr);
    return source;
}

const std::uint8_t* PixelAt(const SplashBitmap& bitmap, int x, int y)
{
    // The step follows the depth, 3 bytes at 24 bits and 4 at 32, so one helper serves both
    // pictures.
    return bitmap.Row(y) + x * (bitmap.BitsPerPixel() / 8);
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path().wstring();
}

// The bytes of one of this program's PNG resources.
std::vector<char> PngResource(std::uint32_t id)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), L"PNG");
    // The resource memory belongs to the module and is not freed here; the vector takes a copy of
    // the bytes.
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(self, found)));
    return std::vector<char>(bytes, bytes + SizeofResource(self, found));
}

// A program folder of its own beside the test program, with a layouts folder; removed again.
class ScratchProgramFolder
{
public:
    ScratchProgramFolder() : path(std::filesystem::path(ProgramFolder()) / L"splash-layout")
    {
        // A run that was cut short may have left the folder behind, and an old file in it would
        // upset the checks for missing files.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / L"layouts");
    }
    ~ScratchProgramFolder()
    {
        // With the error code a file system failure does not throw; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    void Write(const wchar_t* name, const std::vector<char>& bytes) const
    {
        // Binary mode keeps line feed bytes in the PNG from being expanded. The temporary stream
        // closes at the end of the statement, so the file is written out before a test loads it.
        std::ofstream(path / L"layouts" / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    SplashPictureSource Source() const
    {
        // The resources stay set, so that a fallback to them would show up where a test expects
        // nothing.
        SplashPictureSource source = Resources();
        source.fromLayoutFolder = true;
        source.programFolder = path.wstring();
        return source;
    }

    std::filesystem::path path;
};
} // namespace

TEST(SplashPicture, WithAlphaIsPremultiplied)
{
    const SplashBitmap picture = LoadSplashPicture(Splash(kAlphaPicture), Resources());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture.HasAlpha());
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
    ASSERT_EQ(picture.BitsPerPixel(), 32);
    // The exact products are about 25.1, 50.2 and 100.4; the expected bytes are their whole parts.
    const std::uint8_t* pixel = PixelAt(picture, 10, 10);
    EXPECT_EQ(pixel[0], 25);  // blue 50 * 128 / 255
    EXPECT_EQ(pixel[1], 50);  // green 100 * 128 / 255
    EXPECT_EQ(pixel[2], 100); // red 200 * 128 / 255
    EXPECT_EQ(pixel[3], 128);
}

TEST(SplashPicture, WithoutAlphaKeepsItsColoursAndItsBlack)
{
    const SplashBitmap picture = LoadSplashPicture(Splash(kOpaquePicture), Resources());
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture.HasAlpha());
    // The picture is 64 wide, so column 5 lies in its black left half and column 50 in the
    // coloured right half.
    const std::uint8_t* black = PixelAt(picture, 5, 5);
    EXPECT_EQ(black[0] | black[1] | black[2], 0); // the colour key: transparent on screen
    const std::uint8_t* blue = PixelAt(picture, 50, 5);
    EXPECT_EQ(blue[0], 220);
    EXPECT_EQ(blue[1], 160);
    EXPECT_EQ(blue[2], 90);
}

TEST(SplashPicture, OnlyAPngResourceThatExistsIsLoaded)
{
    // 0x10000 + 501 has 501 in its low 16 bits: cut down to 16 bits, it would wrongly find the
    // alpha picture.
    const struct
    {
        const char* what;
        HB_SplashSettings splash;
    } cases[] = {
        {"BMP", Splash(kAlphaPicture, SplashImageType::BMP)},
        {"JPEG", Splash(kAlphaPicture, SplashImageType::JPEG)},
        {"GIF", Splash(kAlphaPicture, SplashImageType::GIF)},
        {"unknown type", Splash(kAlphaPicture, static_cast<SplashImageType>(9))},
        {"no such resource", Splash(999)},
        {"not a 16-bit id", Splash(0x10000 + kAlphaPicture)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(LoadSplashPicture(c.splash, Resources())) << c.what;
}

TEST(SplashPicture, WithTheLayoutOptionComesOnlyFromTheLayoutsFolder)
{
    // With or without a trailing backslash on the folder, one separator stands before "layouts".
    EXPECT_EQ(LayoutPicturePath(L"C:\\app", 1001), L"C:\\app\\layouts\\1001.png");
    EXPECT_EQ(LayoutPicturePath(L"C:\\app\\", 7), L"C:\\app\\layouts\\7.png");

    ScratchProgramFolder folder;
    // Resource 501 has alpha; the file of that number does not: the file is used.
    folder.Write(L"501.png", PngResource(kOpaquePicture));
    const SplashBitmap fromFile = LoadSplashPicture(Splash(kAlphaPicture), folder.Source());
    ASSERT_TRUE(fromFile);
    EXPECT_FALSE(fromFile.HasAlpha());

    // No file of that number: nothing, although the resource exists.
    EXPECT_FALSE(LoadSplashPicture(Splash(kOpaquePicture), folder.Source()));
    // A folder of that name is no picture; nor is a file that is no PNG; nor another type.
    std::filesystem::create_directory(folder.path / L"layouts" / L"1001.png");
    EXPECT_FALSE(LoadSplashPicture(Splash(1001), folder.Source()));
    folder.Write(L"77.png", std::vector<char>{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    EXPECT_FALSE(LoadSplashPicture(Splash(77), folder.Source()));
    // The file 501.png written above is still there, so only the type can be the reason for the
    // refusal.
    EXPECT_FALSE(LoadSplashPicture(Splash(kAlphaPicture, SplashImageType::GIF), folder.Source()));
}
