/*
 * Keeps command pictures by id, then by width, and within one size by state. The setters turn
 * icons, bitmaps and strips into premultiplied pixels and end in Store, which makes a DIB and
 * hands it to the icon entry that then owns it. Lookups return pointers into this store, and an
 * entry falls back to its normal picture when a state has none of its own. The loaders and copy
 * helpers store nothing: their caller owns the bitmap they return.
 */
#include "toolkit/ImageManager.h"

#include "toolkit/AlphaBitmap.h"
#include "toolkit/PngDecoder.h"

#include "appframe/Resources.h"

#include <algorithm>
#include <cstdint>

#include <cstring>
#include <vector>

using Toolkit::Detail::Pixels;

namespace
{
constexpr int StateCount = 5;

bool ValidState(XTPImageState state) noexcept
{
    return state >= 0 && state < StateCount;
}

HBITMAP BitmapFromPng(const void* bytes, size_t size, BOOL* alpha)
{
    Pixels pixels;
    bool hasAlpha = false;
    if (!Toolkit::Detail::DecodePng(bytes, size, pixels, hasAlpha))
        return nullptr;
    // The pixels are passed on as decoded, not premultiplied here. The alpha flag is written only
    // on success, so a caller's initial value survives a failure.
    HBITMAP bitmap = Toolkit::Detail::DibFromPixels(pixels);
    if (bitmap && alpha)
        *alpha = hasAlpha ? TRUE : FALSE;
    return bitmap;
}

bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes)
{
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // Empty files and files of 256 MB or more are refused, which also keeps the size within the
    // DWORD that ReadFile takes. A short read counts as failure.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x10000000;
    if (ok)
    {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    return ok;
}

// The bytes of a "PNG" resource, or null.
const void* PngResourceBytes(HMODULE module, const wchar_t* resource, size_t& size)
{
    HRSRC found = FindResourceW(module, resource, L"PNG");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // The bytes belong to the loaded module: nobody frees them, and they last as long as the
    // module stays loaded.
    size = bytes ? SizeofResource(module, found) : 0;
    return size ? bytes : nullptr;
}
} // namespace

CXTPImageManagerIcon::~CXTPImageManagerIcon()
{
    for (HBITMAP bitmap : m_bitmaps)
        if (bitmap)
            DeleteObject(bitmap);
    if (m_faded)
        DeleteObject(m_faded);
}

// A disabled picture that was set explicitly wins; otherwise a faded copy of the normal one is
// made on first use and kept. If that can't be made, the normal picture is returned. The icon owns
// the result in each case.
HBITMAP CXTPImageManagerIcon::GetFadedBitmap() const noexcept
{
    if (m_bitmaps[xtpImageDisabled])
        return m_bitmaps[xtpImageDisabled];
    if (m_faded)
        return m_faded;
    Pixels pixels;
    if (!Toolkit::Detail::ReadPixels(m_bitmaps[xtpImageNormal], pixels))
        return m_bitmaps[xtpImageNormal];
    for (std::uint32_t& pixel : pixels.data)
    {
        // Premultiplied: the grey of the colours, lightened towards the alpha, at 60 % alpha.
        const unsigned a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        // Opaque red (a = 255, r = 255) gives grey 76, light 165, then alpha 153 and colour 99.
        // Grey can't exceed the alpha in premultiplied pixels, so the colour stays within the new
        // alpha, and a fully transparent pixel stays 0.
        const unsigned grey = (r * 30 + g * 59 + b * 11) / 100;
        const unsigned light = (grey + a) / 2;
        const unsigned fa = a * 60 / 100, fc = light * 60 / 100;
        pixel = fa << 24 | fc << 16 | fc << 8 | fc;
    }
    m_faded = Toolkit::Detail::DibFromPixels(pixels);
    return m_faded ? m_faded : m_bitmaps[xtpImageNormal];
}

// An invalid or unset state falls back to the normal picture, which may itself be null.
HBITMAP CXTPImageManagerIcon::GetAlphaBitmap(XTPImageState state) const noexcept
{
    if (ValidState(state) && m_bitmaps[state])
        return m_bitmaps[state];
    return m_bitmaps[xtpImageNormal];
}

BOOL CXTPImageManagerIcon::HasState(XTPImageState state) const noexcept
{
    return ValidState(state) && m_bitmaps[state] != nullptr;
}

// Takes ownership of the bitmap in every case: an invalid state deletes it, and a valid one
// replaces and deletes the picture held before.
void CXTPImageManagerIcon::SetAlphaBitmap(HBITMAP bitmap, XTPImageState state)
{
    if (!ValidState(state))
    {
        DeleteObject(bitmap);
        return;
    }
    if (m_bitmaps[state])
        DeleteObject(m_bitmaps[state]);
    m_bitmaps[state] = bitmap;
}

BOOL CXTPImageManagerIcon::Draw(HDC dc, POINT at, XTPImageState state) const noexcept
{
    HBITMAP bitmap = GetAlphaBitmap(state);
    if (!bitmap || !dc)
        return FALSE;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    // AC_SRC_ALPHA expects premultiplied pixels, which is why the manager's setters premultiply
    // before storing. Source and target sizes are equal, so nothing is stretched.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BOOL drawn = AlphaBlend(dc, at.x, at.y, m_width, m_height, source, 0, 0, m_width, m_height, blend);
    // The bitmap must leave the DC before the DC goes, since a bitmap selected into one DC can't
    // be selected into another or deleted.
    SelectObject(source, previous);
    DeleteDC(source);
    return drawn;
}

HBITMAP CXTPImageManagerIcon::LoadBitmapFromFile(const wchar_t* path, BOOL* alpha)
{
    std::vector<unsigned char> bytes;
    if (!path || !ReadWholeFile(path, bytes))
        return nullptr;
    return BitmapFromPng(bytes.data(), bytes.size(), alpha);
}

HBITMAP CXTPImageManagerIcon::LoadBitmapFromResource(HMODULE module, const wchar_t* resource, BOOL* alpha)
{
    size_t size = 0;
    const void* bytes = PngResourceBytes(module, resource, size);
    return bytes ? BitmapFromPng(bytes, size, alpha) : nullptr;
}

CXTPImageManager::~CXTPImageManager() = default;

BOOL CXTPImageManager::SetIcon(HICON icon, UINT id, SIZE size, XTPImageState state)
{
    Pixels pixels;
    if (!ValidState(state) || !Toolkit::Detail::IconPixels(icon, pixels))
        return FALSE;
    // Premultiplying comes before scaling, so transparent pixels carry no hidden colour into the
    // resize. A size with a zero or negative side keeps the icon's own size.
    Toolkit::Detail::PreMultiply(pixels);
    if (size.cx > 0 && size.cy > 0 && (size.cx != pixels.width || size.cy != pixels.height))
        pixels = Toolkit::Detail::Scale(pixels, size.cx, size.cy);
    return Store(id, pixels, state);
}

BOOL CXTPImageManager::SetImage(HBITMAP source, UINT id, BOOL alpha, XTPImageState state)
{
    Pixels pixels;
    if (!ValidState(state) || !Toolkit::Detail::ReadPixels(source, pixels))
        return FALSE;
    // Bitmaps without alpha often have 0 in the top byte; premultiplying that would make them
    // fully transparent, so they are made opaque first.
    if (!alpha)
        for (auto& pixel : pixels.data)
            pixel |= 0xFF000000u;
    Toolkit::Detail::PreMultiply(pixels);
    return Store(id, pixels, state);
}

// Cuts a horizontal strip into equal cells, one for each command from the left, and stores each
// under its command's id. The caller keeps the bitmap.
BOOL CXTPImageManager::SetIcons(HBITMAP bitmap, const UINT* commands, int count, SIZE size, XTPImageState state,
                                BOOL alpha)
{
    Pixels strip;
    if (!ValidState(state) || count < 0 || (count > 0 && !commands) || !Toolkit::Detail::ReadPixels(bitmap, strip) ||
        strip.width <= 0 || strip.height <= 0)
        return FALSE;
    if (count == 0)
        return TRUE; // a strip for no commands sets nothing
    if (!alpha)
        for (auto& pixel : strip.data)
            pixel |= 0xFF000000u;
    Toolkit::Detail::PreMultiply(strip);
    // Without a width, cells are taken as square. If the cells don't fit, the strip is divided
    // evenly: 4 commands at 24 pixels need 96, so a 64-pixel strip gives cells of 16, each then
    // scaled up to the requested 24. The product is 64-bit so that it can't overflow.
    int cell = size.cx > 0 ? size.cx : strip.height;
    if (static_cast<long long>(cell) * count > strip.width)
        cell = strip.width / count;
    if (cell <= 0)
        return FALSE;
    const int width = size.cx > 0 ? size.cx : cell;
    const int height = size.cy > 0 ? size.cy : strip.height;
    for (int i = 0; i < count; ++i)
    {
        // Id 0 marks a gap: its cell is skipped but still counts, so later commands keep their
        // positions.
        if (commands[i] == 0)
            continue;
        Pixels picture;
        picture.width = cell;
        picture.height = strip.height;
        picture.data.resize(static_cast<size_t>(cell) * static_cast<size_t>(strip.height));
        for (int y = 0; y < strip.height; ++y)
            std::memcpy(&picture.data[static_cast<size_t>(y) * cell],
                        &strip.data[static_cast<size_t>(y) * strip.width + static_cast<size_t>(i) * cell],
                        static_cast<size_t>(cell) * sizeof(std::uint32_t));
        if (picture.width != width || picture.height != height)
            picture = Toolkit::Detail::Scale(picture, width, height);
        // A failure stops here; pictures stored for earlier commands stay.
        if (!Store(commands[i], picture, state))
            return FALSE;
    }
    return TRUE;
}

BOOL CXTPImageManager::SetIcons(UINT resourceId, const UINT* commands, int count, SIZE size, XTPImageState state)
{
    HMODULE module = AppFrame::ResourceHandle();
    const wchar_t* name = MAKEINTRESOURCEW(resourceId);
    BOOL alpha = FALSE;
    HBITMAP bitmap = nullptr;
    // A "PNG" resource is preferred over a bitmap resource with the same id.
    if (IsPngBitmapResource(module, name))
        bitmap = CXTPImageManagerIcon::LoadBitmapFromResource(module, name, &alpha);
    else
    {
        // LR_CREATEDIBSECTION keeps the resource's own colour depth instead of converting it to
        // the display's, so the 32-bit test below sees the real format.
        bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        BITMAP info{};
        if (bitmap && GetObjectW(bitmap, sizeof(info), &info) && info.bmBitsPixel == 32)
        {
            // A 32-bit bitmap resource carries alpha unless every pixel's alpha is 0.
            Pixels pixels;
            alpha = Toolkit::Detail::ReadPixels(bitmap, pixels) &&
                    std::any_of(pixels.data.begin(), pixels.data.end(), [](std::uint32_t p) { return p >> 24; });
        }
    }
    if (!bitmap)
        return FALSE;
    // The pixels are copied into new bitmaps, so the loaded one is deleted whatever the outcome.
    const BOOL set = SetIcons(bitmap, commands, count, size, state, alpha);
    DeleteObject(bitmap);
    return set;
}

BOOL CXTPImageManager::SetIcon(UINT resourceId, UINT id, SIZE size, XTPImageState state)
{
    // Negative sizes become 0, which lets LoadImage use the resource's own size. The icon isn't
    // shared, so it is destroyed after its pixels are copied.
    HICON icon = static_cast<HICON>(LoadImageW(AppFrame::ResourceHandle(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                               std::max<LONG>(size.cx, 0), std::max<LONG>(size.cy, 0), 0));
    if (!icon)
        return FALSE;
    const BOOL set = SetIcon(icon, id, size, state);
    DestroyIcon(icon);
    return set;
}

BOOL CXTPImageManager::SetIconFromIcoFile(const wchar_t* path, UINT id, SIZE size, XTPImageState state)
{
    if (!path)
        return FALSE;
    HICON icon = static_cast<HICON>(
        LoadImageW(nullptr, path, IMAGE_ICON, std::max<LONG>(size.cx, 0), std::max<LONG>(size.cy, 0), LR_LOADFROMFILE));
    if (!icon)
        return FALSE;
    const BOOL set = SetIcon(icon, id, size, state);
    DestroyIcon(icon);
    return set;
}

// Expects premultiplied pixels and files them under their actual width. The DIB is made first, so
// a failure leaves no empty entry behind.
BOOL CXTPImageManager::Store(UINT id, const Toolkit::Detail::Pixels& premultiplied, XTPImageState state)
{
    HBITMAP bitmap = Toolkit::Detail::DibFromPixels(premultiplied);
    if (!bitmap)
        return FALSE;
    auto& slot = m_images[id][premultiplied.width];
    // One id and width has one height. Storing a 16x20 picture over a 16x16 entry replaces the
    // whole entry, with its other states, and ends any pointer to it; an equal height only
    // replaces the one state.
    if (!slot || slot->GetHeight() != premultiplied.height)
        slot = std::make_unique<CXTPImageManagerIcon>(id, premultiplied.width, premultiplied.height);
    slot->SetAlphaBitmap(bitmap, state);
    return TRUE;
}

CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT id, int width) const noexcept
{
    auto found = m_images.find(id);
    if (found == m_images.end() || found->second.empty())
        return nullptr;
    const auto& byWidth = found->second;
    // Takes the narrowest picture at least as wide as asked, else the widest there is. With widths
    // 16 and 32, asking for 20 gives 32, and asking for 48 also gives 32.
    auto wider = byWidth.lower_bound(width);
    if (wider != byWidth.end())
        return wider->second.get();
    return byWidth.rbegin()->second.get();
}

// Unlike GetImage, accepts only the exact width and returns null otherwise.
CXTPImageManagerIcon* CXTPImageManager::FindImage(UINT id, int width) const noexcept
{
    auto found = m_images.find(id);
    if (found == m_images.end())
        return nullptr;
    auto exact = found->second.find(width);
    return exact == found->second.end() ? nullptr : exact->second.get();
}

void CXTPImageManager::RemoveIcon(UINT id) noexcept
{
    m_images.erase(id);
}

void CXTPImageManager::RemoveAll() noexcept
{
    m_images.clear();
}

HBITMAP CXTPImageManager::CopyAlphaBitmap(HBITMAP bitmap)
{
    Pixels pixels;
    return Toolkit::Detail::ReadPixels(bitmap, pixels) ? Toolkit::Detail::DibFromPixels(pixels) : nullptr;
}

// Leaves the source as it is and returns a new bitmap. The alpha flag takes PreMultiply's result
// and is written only when that bitmap was made.
HBITMAP CXTPImageManager::PreMultiplyAlphaBitmap(HBITMAP bitmap, BOOL* alpha)
{
    Pixels pixels;
    if (!Toolkit::Detail::ReadPixels(bitmap, pixels))
        return nullptr;
    bool translucent = Toolkit::Detail::PreMultiply(pixels);
    HBITMAP result = Toolkit::Detail::DibFromPixels(pixels);
    if (result && alpha)
        *alpha = translucent ? TRUE : FALSE;
    return result;
}

BOOL CXTPImageManager::IsPngBitmapResource(HMODULE module, const wchar_t* resource)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    size_t size = 0;
    const void* bytes = PngResourceBytes(module, resource, size);
    // The resource type alone doesn't prove the content, so the PNG signature is compared, after
    // checking that there are enough bytes to read.
    return bytes && size >= sizeof(signature) && std::memcmp(bytes, signature, sizeof(signature)) == 0;
}

CXTPImageManager* XTPImageManager()
{
    // Created on the first call and shared by all callers; it lives until the program exits, so
    // the returned pointer must not be deleted.
    static CXTPImageManager manager;
    return &manager;
}
