#include "toolkit/PngDecoder.h"

#include <png.h>

namespace Toolkit::Detail
{
bool DecodePng(const void* bytes, size_t size, Pixels& pixels, bool& hasAlpha)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!bytes || size == 0 || !png_image_begin_read_from_memory(&image, bytes, size))
        return false;
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Little-endian BGRA bytes are the 0xAARRGGBB words of a 32-bit DIB.
    image.format = PNG_FORMAT_BGRA;
    // Beyond 16 million pixels (64 MB) a 32-bit process would run out of room.
    if (image.width == 0 || image.height == 0 || image.width > 0x4000 || image.height > 0x4000 ||
        static_cast<unsigned long long>(image.width) * image.height > 0x1000000u)
    {
        png_image_free(&image);
        return false;
    }
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.data.assign(static_cast<size_t>(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    return true;
}
} // namespace Toolkit::Detail
