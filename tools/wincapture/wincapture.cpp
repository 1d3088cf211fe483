// Looks at the screen from inside Wine: lists the top-level windows (class, caption, visible,
// rectangle) and saves the whole screen as a 24-bit BMP. xwd draws every top-level window but
// the first black; a capture through GDI shows them all.
//   wincapture <out.bmp>     save the screen
//   wincapture --list        print the windows
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace
{
BOOL CALLBACK PrintWindow(HWND window, LPARAM)
{
    // Zeroed buffers print as empty text if a call fails; longer names are cut to 255 characters.
    wchar_t name[256] = {}, text[256] = {};
    GetClassNameW(window, name, 256);
    GetWindowTextW(window, text, 256);
    RECT rect{};
    GetWindowRect(window, &rect);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    DWORD_PTR big = 0, small = 0;
    // A plain SendMessage would wait forever on a hung window. Here each query gives up after 1000
    // ms, and the icon then stays 0.
    SendMessageTimeoutW(window, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 1000, &big);
    SendMessageTimeoutW(window, WM_GETICON, ICON_SMALL, 0, SMTO_ABORTIFHUNG, 1000, &small);
    std::wprintf(L"%p pid %lu %ls [%ls] \"%ls\" %ld,%ld-%ld,%ld icons %p %p\n", static_cast<void*>(window), process,
                 IsWindowVisible(window) ? L"visible" : L"hidden", name, text, rect.left, rect.top, rect.right,
                 rect.bottom, reinterpret_cast<void*>(big), reinterpret_cast<void*>(small));
    // TRUE asks EnumWindows to go on with the next window.
    return TRUE;
}

bool SaveScreen(const wchar_t* path)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height means rows run from the bottom up, the order BMP files use, so the pixels
    // can be written as they are.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // CAPTUREBLT takes in layered windows, too.
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    // GDI may batch drawing calls; the flush completes the copy before bits is read directly.
    GdiFlush();
    // Rows are padded to a multiple of 4 bytes: a width of 1366 needs 4098 bytes and takes 4100.
    const DWORD stride = ((width * 3 + 3) / 4) * 4, size = stride * height;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // Pixels follow the two headers at once, at 14 + 40 = 54 bytes, as 24-bit images need no
    // palette.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + size;
    bool ok = false;
    if (FILE* out = _wfopen(path, L"wb"))
    {
        // Stops at the first short write, which makes the result false.
        ok = fwrite(&file, sizeof(file), 1, out) == 1 && fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, out) == 1 &&
             fwrite(bits, size, 1, out) == 1;
        fclose(out);
    }
    // A bitmap cannot be deleted while selected into a context, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}
} // namespace

// Exit codes: 0 for success, 1 when the screen could not be saved, 2 for wrong usage.
int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && wcscmp(argv[1], L"--list") == 0)
    {
        EnumWindows(PrintWindow, 0);
        return 0;
    }
    if (argc != 2)
    {
        std::fputs("usage: wincapture <out.bmp> | --list\n", stderr);
        return 2;
    }
    return SaveScreen(argv[1]) ? 0 : 1;
}
