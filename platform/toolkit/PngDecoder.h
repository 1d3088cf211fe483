#pragma once
// PNG pictures decoded into 32-bit pixels with straight alpha.
#include "toolkit/AlphaBitmap.h"

#include <cstddef>

namespace Toolkit::Detail
{
// hasAlpha: the picture has an alpha channel or palette transparency. False when the bytes are
// no PNG picture that can be read.
bool DecodePng(const void* bytes, size_t size, Pixels& pixels, bool& hasAlpha);
} // namespace Toolkit::Detail
