/*
 * Turns a splash's settings into a bitmap ready for the layered window. The picture type is
 * checked first, then one source, file or resource, is probed before it is decoded, and a picture
 * with alpha is premultiplied. A failure at one of these steps ends in an empty bitmap.
 */
#include "splash/SplashPicture.h"

#include "programfiles/ProgramFiles.h"
#include "toolkit/ImageManager.h"

namespace Harbor_Base
{
std::wstring LayoutPicturePath(const std::wstring& programFolder, std::uint32_t resource)
{
    std::wstring path = programFolder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + L"layouts\\" + std::to_wstring(resource) + L".png";
}

SplashBitmap LoadSplashPicture(const HB_SplashSettings& splash, const SplashPictureSource& source)
{
    if (splash.imageType != SplashImageType::PNG)
        return {};

    BOOL alpha = FALSE;
    HBITMAP loaded = nullptr;
    if (source.fromLayoutFolder)
    {
        const std::wstring path = LayoutPicturePath(source.programFolder, splash.resource);
        if (!Shared::Utils::IsExistingFile(path))
            return {};
        loaded = CXTPImageManagerIcon::LoadBitmapFromFile(path.c_str(), &alpha);
    }
    else
    {
        // A number above 16 bits is no resource id: as a resource "name" it would be read as a
        // text pointer.
        if (splash.resource > 0xFFFF)
            return {};
        const wchar_t* name = MAKEINTRESOURCEW(splash.resource);
        if (!CXTPImageManager::IsPngBitmapResource(source.resources, name))
            return {};
        loaded = CXTPImageManagerIcon::LoadBitmapFromResource(source.resources, name, &alpha);
    }
    if (!loaded)
        return {};

    // Per-pixel blending with AC_SRC_ALPHA expects colours already multiplied by their alpha.
    if (alpha)
    {
        HBITMAP premultiplied = CXTPImageManager::PreMultiplyAlphaBitmap(loaded);
        // The premultiplied bitmap is a separate one, so the loaded one is freed whether or not
        // the conversion worked.
        DeleteObject(loaded);
        if (!premultiplied)
            return {};
        loaded = premultiplied;
    }
    return SplashBitmap::Adopt(loaded, alpha != FALSE);
}
} // namespace Harbor_Base
