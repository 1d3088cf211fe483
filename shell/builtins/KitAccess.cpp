/*
 * Finds a command's button and a status bar pane in the kit's objects. A command's picture is
 * copied and its copy turned to straight alpha, so the image manager's own premultiplied bitmap
 * stays as it is.
 */
#include "builtins/KitAccess.h"

#include "builtins/Unpremultiply.h"

#include "toolkit/CommandBars.h"
#include "toolkit/ImageManager.h"
#include "toolkit/StatusBar.h"

namespace Harbor_Base
{
namespace
{
// A straight-alpha copy of a premultiplied 32-bit picture, or null.
HBITMAP StraightAlphaCopy(HBITMAP premultiplied)
{
    HBITMAP copy = CXTPImageManager::CopyAlphaBitmap(premultiplied);
    if (!copy)
        return nullptr;
    DIBSECTION dib{};
    // The conversion below steps four bytes at a time and writes in place, so a copy that is not a
    // 32-bit DIB section with reachable bits is dropped.
    if (GetObjectW(copy, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 32 || !dib.dsBm.bmBits)
    {
        DeleteObject(copy);
        return nullptr;
    }
    const std::size_t pixels = static_cast<std::size_t>(dib.dsBm.bmWidth) * static_cast<std::size_t>(dib.dsBm.bmHeight);
    UnpremultiplyPixels(static_cast<std::uint8_t*>(dib.dsBm.bmBits), pixels);
    return copy;
}
} // namespace

bool FindCommandInfo(CXTPCommandBars& bars, std::uint32_t commandId, const wchar_t*& caption, HBITMAP& image)
{
    CXTPControl* control = bars.FindControl(xtpControlTypeButton, static_cast<int>(commandId), FALSE, TRUE);
    if (!control)
        return false;
    caption = control->GetCaption();
    // Without an icon, or when the copy fails, image keeps the caller's value and the command
    // still counts as found.
    if (CXTPImageManagerIcon* icon = bars.GetImageManager()->FindImage(commandId, 16))
        if (HBITMAP copy = StraightAlphaCopy(icon->GetAlphaBitmap()))
            image = copy;
    return true;
}

bool SetStatusPaneText(CXTPStatusBar& bar, std::uint32_t paneId, const wchar_t* text)
{
    CXTPStatusBarPane* pane = bar.FindPane(paneId);
    if (!pane)
        return false;
    pane->SetText(text);
    return true;
}
} // namespace Harbor_Base
