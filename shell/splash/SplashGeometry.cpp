/*
 * Pure arithmetic on coordinates and tick counts, without windows or shared state, so a result
 * depends on the arguments alone.
 */
#include "splash/SplashGeometry.h"

namespace Harbor_Base
{
POINT SplashPosition(POINT centre, SIZE picture, SIZE screen) noexcept
{
    if (centre.x > 0 && centre.y > 0)
        return POINT{centre.x - picture.cx / 2, centre.y - picture.cy / 2};
    return POINT{(screen.cx - picture.cx) / 2, (screen.cy - picture.cy) / 2};
}

std::optional<RECT> ClipTextBox(const RECT& box, SIZE picture) noexcept
{
    if (box.left < 0 || box.top < 0 || box.right < 0 || box.bottom < 0)
        return std::nullopt;
    RECT clipped = box;
    if (clipped.right > picture.cx)
        clipped.right = picture.cx;
    if (clipped.bottom > picture.cy)
        clipped.bottom = picture.cy;
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return std::nullopt;
    return clipped;
}

DWORD RemainingDisplayTime(DWORD created, DWORD now, DWORD delay) noexcept
{
    // Unsigned subtraction survives the wrap: created 0xFFFFFF00 and now 0x100 give 512 elapsed,
    // so a delay of 1000 leaves 488.
    const DWORD elapsed = now - created;
    return elapsed < delay ? delay - elapsed : 0;
}
} // namespace Harbor_Base
