#pragma once
// Loading a splash's picture: the PNG file "layouts\<resource>.png" beside the program when the
// command line names a layout (no fallback to the resources then), else the program's resource
// of type "PNG" with that id. PNG pictures only; with alpha the result is premultiplied.
#include "splash/SplashBitmap.h"

#include "Splash.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace Harbor_Base
{
struct SplashPictureSource
{
    bool fromLayoutFolder = false;  // the command line names a layout
    std::wstring programFolder;     // the folder of the program's file
    HMODULE resources = nullptr;    // where the PNG resources are
};

std::wstring LayoutPicturePath(const std::wstring& programFolder, std::uint32_t resource);

// The picture, or an empty bitmap when the splash is not a PNG or its file or resource is
// missing or unreadable.
SplashBitmap LoadSplashPicture(const HB_SplashSettings& splash, const SplashPictureSource& source);
} // namespace Harbor_Base
