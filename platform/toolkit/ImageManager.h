#pragma once
// Pictures of commands by command id and width, kept as 32-bit premultiplied alpha bitmaps, and
// the kit's bitmap helpers: PNG loading, alpha premultiplication, alpha bitmap copies.
#include "toolkit/XTPEnums.h"

#include <windows.h>

#include <map>
#include <memory>

namespace Toolkit::Detail
{
struct Pixels;
}

// One command's picture at one width, in each state that was set.
class CXTPImageManagerIcon
{
public:
    CXTPImageManagerIcon(UINT id, int width, int height) noexcept : m_id(id), m_width(width), m_height(height) {}
    ~CXTPImageManagerIcon();
    CXTPImageManagerIcon(const CXTPImageManagerIcon&) = delete;
    CXTPImageManagerIcon& operator=(const CXTPImageManagerIcon&) = delete;

    UINT GetID() const noexcept { return m_id; }
    int GetWidth() const noexcept { return m_width; }
    int GetHeight() const noexcept { return m_height; }

    // The state's bitmap (32-bit top-down DIB section, premultiplied alpha), owned by the icon;
    // a state that was never set answers the normal picture.
    HBITMAP GetAlphaBitmap(XTPImageState state = xtpImageNormal) const noexcept;
    BOOL HasState(XTPImageState state) const noexcept;
    // Takes the bitmap over; it must be a 32-bit premultiplied DIB section of this size.
    void SetAlphaBitmap(HBITMAP bitmap, XTPImageState state);
    // Draws the state's picture at the point with its alpha.
    BOOL Draw(HDC dc, POINT at, XTPImageState state = xtpImageNormal) const noexcept;
    // The picture for a disabled command: the disabled state when set, else the normal picture in
    // grey, lighter (made once, owned by the icon).
    HBITMAP GetFadedBitmap() const noexcept;

    // A PNG file or a PNG resource (type "PNG") as a 32-bit top-down DIB section with straight
    // (not premultiplied) alpha; alpha (when given) tells whether the picture has an alpha
    // channel (an RGBA or grey-alpha picture, or transparency in its palette). Null on failure.
    static HBITMAP LoadBitmapFromFile(const wchar_t* path, BOOL* alpha);
    static HBITMAP LoadBitmapFromResource(HMODULE module, const wchar_t* resource, BOOL* alpha);

private:
    UINT m_id;
    int m_width;
    int m_height;
    HBITMAP m_bitmaps[5] = {};
    mutable HBITMAP m_faded = nullptr;
};

class CXTPImageManager
{
public:
    CXTPImageManager() = default;
    ~CXTPImageManager();
    CXTPImageManager(const CXTPImageManager&) = delete;
    CXTPImageManager& operator=(const CXTPImageManager&) = delete;

    // Sets the command's picture in the state from a copy of the icon (the caller keeps its
    // icon). size 0 by 0: the icon's own size; another size scales the icon to it.
    BOOL SetIcon(HICON icon, UINT id, SIZE size = {0, 0}, XTPImageState state = xtpImageNormal);
    // Sets the picture from a 32-bit bitmap with straight alpha (alpha TRUE) or from any bitmap
    // taken as opaque; the caller keeps its bitmap.
    BOOL SetImage(HBITMAP bitmap, UINT id, BOOL alpha, XTPImageState state = xtpImageNormal);

    // An image strip: the bitmap (32-bit with straight alpha when alpha is set, else taken as
    // opaque) cut into pictures of the size, one for each command in order (command 0 leaves its
    // picture unused). Size 0 by 0: square pictures of the bitmap's height. A strip narrower than
    // the commands at that size is cut into as many equal pictures as there are commands. The
    // caller keeps its bitmap.
    BOOL SetIcons(HBITMAP bitmap, const UINT* commands, int count, SIZE size, XTPImageState state, BOOL alpha);
    // The strip from the resources (AppFrame::ResourceHandle()): a "PNG" resource with the id,
    // else a bitmap resource.
    BOOL SetIcons(UINT resourceId, const UINT* commands, int count, SIZE size, XTPImageState state = xtpImageNormal);
    // An icon of the resources, or an .ico file, in its image nearest the size (0 by 0: its own).
    BOOL SetIcon(UINT resourceId, UINT id, SIZE size, XTPImageState state = xtpImageNormal);
    BOOL SetIconFromIcoFile(const wchar_t* path, UINT id, SIZE size, XTPImageState state = xtpImageNormal);

    // The command's picture of the width; without one of that width the nearest one (the smallest
    // wider, else the widest); null when the command has none.
    CXTPImageManagerIcon* GetImage(UINT id, int width = 16) const noexcept;
    // The command's picture of exactly that width, or null.
    CXTPImageManagerIcon* FindImage(UINT id, int width) const noexcept;
    BOOL Lookup(UINT id) const noexcept { return m_images.count(id) != 0; }
    int GetCount() const noexcept { return static_cast<int>(m_images.size()); }
    void RemoveIcon(UINT id) noexcept;
    void RemoveAll() noexcept;

    // A new 32-bit top-down DIB section with the bitmap's pixels and alpha unchanged (bitmaps of
    // fewer bits become opaque); null on failure. The caller deletes it.
    static HBITMAP CopyAlphaBitmap(HBITMAP bitmap);
    // A new 32-bit top-down DIB section with each colour multiplied by its alpha (rounded);
    // the source stays. alpha (when given) receives whether any pixel is not opaque.
    static HBITMAP PreMultiplyAlphaBitmap(HBITMAP bitmap, BOOL* alpha = nullptr);
    // Whether the module has a resource of type "PNG" with the name that holds a PNG picture.
    static BOOL IsPngBitmapResource(HMODULE module, const wchar_t* resource);

private:
    BOOL Store(UINT id, const Toolkit::Detail::Pixels& premultiplied, XTPImageState state);

    std::map<UINT, std::map<int, std::unique_ptr<CXTPImageManagerIcon>>> m_images;
};

// The process-wide image manager, made on first use.
CXTPImageManager* XTPImageManager();
