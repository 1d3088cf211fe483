#pragma once
// Window classes of the main frame and the child frames: stored values plus the GDI handles
// made from them. Handles are never copied: a copy loads or creates handles of its own.
// Equality (against the defaults) is that of the stored values, through the layouts.
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "WindowClassEnums.h"
#include "stdlib/Layout.h"

// An icon by resource id, either the system's or one of the program's own.
struct HB_Icon
{
    bool user = false;   // false: a system icon; true: one of the program's resources
    bool shared = true;  // the handles are the system's shared ones and are never destroyed
    std::uint32_t id = 32512;
    HICON smallIcon = nullptr;
    HICON largeIcon = nullptr;

    HB_Icon();
    HB_Icon(std::uint32_t id, bool user);
    HB_Icon(const HB_Icon& other);
    HB_Icon& operator=(const HB_Icon& other);
    ~HB_Icon();

    // (Re)loads both sizes from the stored id; a handle that cannot be loaded stays null.
    void LoadHandles();

    // The system's application icon, the default of a window class's icon.
    static const HB_Icon& SystemDefault();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Icon>
    {
        DefaultLayout();
    };

private:
    void Free();
};

struct HB_Cursor
{
    bool user = false;
    bool shared = true;
    std::uint32_t id = 32512;
    HCURSOR cursor = nullptr;

    HB_Cursor();
    HB_Cursor(const HB_Cursor& other);
    HB_Cursor& operator=(const HB_Cursor& other);
    ~HB_Cursor();

    void LoadHandle();

    // The system's arrow cursor.
    static const HB_Cursor& SystemDefault();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Cursor>
    {
        DefaultLayout();
    };

private:
    void Free();
};

struct HB_Brush
{
    HB_BrushStyle style = HB_BrushStyle::System;
    std::uint32_t color = COLOR_WINDOW; // a system colour index or a COLORREF, by style
    HBRUSH brush = nullptr;             // null for the style None

    HB_Brush();
    HB_Brush(HB_BrushStyle style, std::uint32_t color);
    HB_Brush(const HB_Brush& other);
    HB_Brush& operator=(const HB_Brush& other);
    ~HB_Brush();

    // Deletes the current brush and makes one by the stored style.
    void Create();

    // The system's window-background colour.
    static const HB_Brush& SystemDefault();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_Brush>
    {
        DefaultLayout();
    };

private:
    void Free();
};

struct HB_WindowClassSettings
{
    std::uint32_t Style = CS_VREDRAW | CS_HREDRAW;
    std::wstring name;
    HB_Icon Icon;
    HB_Cursor Cursor;
    HB_Brush Brush;

    HB_WindowClassSettings() = default;
    explicit HB_WindowClassSettings(std::wstring name) : name(std::move(name)) {}

    // Reloads the icons and the cursor and re-creates the brush from the stored values.
    void PrepareHandles();

    // The defaults that a missing or unreadable window class takes.
    static const HB_WindowClassSettings& MainFrameDefault();
    static const HB_WindowClassSettings& ChildFrameDefault();

    struct DefaultLayout : Harbor::StdLib::Layout<HB_WindowClassSettings>
    {
        DefaultLayout();
    };
};
