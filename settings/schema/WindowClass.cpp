/*
 * Turns the stored icon, cursor and brush values into GDI handles and describes how those values
 * are stored. The three wrappers follow one pattern: construction and assignment set the stored
 * values and then make new handles, making handles first frees the old ones, and the destructor
 * frees the last. Changing a stored value directly leaves the handle out of date until the
 * matching load or create method runs; PrepareHandles runs all three for a window class.
 */
#include "WindowClass.h"

#include "EnumNames.h"
#include "ResourceId.h"

namespace
{
// Icons and cursors of the program's own resources come from the program file itself.
HINSTANCE ResourceModule()
{
    return GetModuleHandleW(nullptr);
}

// Returns null on failure. A user image is loaded unshared and belongs to the caller, who must
// destroy it; a system image is shared and must not be destroyed.
HANDLE LoadSized(bool user, std::uint32_t id, UINT type, int width, int height)
{
    // Ids above 16 bits are refused when the settings are read, so this is a real resource id.
    const wchar_t* name = MAKEINTRESOURCEW(static_cast<WORD>(id));
    if (user)
        return LoadImageW(ResourceModule(), name, type, width, height, 0);
    return LoadImageW(nullptr, name, type, width, height, LR_SHARED);
}
} // namespace

HB_Icon::HB_Icon()
{
    // The member initialisers have already made both handles null, so the Free inside LoadHandles
    // finds nothing to destroy.
    LoadHandles();
}

HB_Icon::HB_Icon(std::uint32_t id, bool user) : user(user), id(id)
{
    LoadHandles();
}

HB_Icon::HB_Icon(const HB_Icon& other) : user(other.user), id(other.id)
{
    LoadHandles();
}

HB_Icon& HB_Icon::operator=(const HB_Icon& other)
{
    if (this != &other) {
        // The shared flag is left alone here because it still describes the old handles. Going
        // from a program icon to a system one, Free sees false and destroys the old pair, and only
        // then does the flag become true.
        user = other.user;
        id = other.id;
        LoadHandles();
    }
    return *this;
}

HB_Icon::~HB_Icon()
{
    Free();
}

void HB_Icon::Free()
{
    if (!shared) {
        if (smallIcon)
            DestroyIcon(smallIcon);
        if (largeIcon)
            DestroyIcon(largeIcon);
    }
    // Nulling the handles makes a second Free harmless.
    smallIcon = nullptr;
    largeIcon = nullptr;
}

void HB_Icon::LoadHandles()
{
    Free();
    smallIcon = static_cast<HICON>(
        LoadSized(user, id, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    largeIcon = static_cast<HICON>(
        LoadSized(user, id, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    // Set after Free has used the old value: user images are owned, system images are not.
    shared = !user;
}

HB_Cursor::HB_Cursor()
{
    LoadHandle();
}

HB_Cursor::HB_Cursor(const HB_Cursor& other) : user(other.user), id(other.id)
{
    LoadHandle();
}

HB_Cursor& HB_Cursor::operator=(const HB_Cursor& other)
{
    if (this != &other) {
        user = other.user;
        id = other.id;
        LoadHandle();
    }
    return *this;
}

HB_Cursor::~HB_Cursor()
{
    Free();
}

void HB_Cursor::Free()
{
    if (!shared && cursor)
        DestroyCursor(cursor);
    cursor = nullptr;
}

void HB_Cursor::LoadHandle()
{
    Free();
    cursor = static_cast<HCURSOR>(
        LoadSized(user, id, IMAGE_CURSOR, GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)));
    // As with icons, this must follow Free, which decides by the previous cursor's flag.
    shared = !user;
}

HB_Brush::HB_Brush()
{
    Create();
}

HB_Brush::HB_Brush(HB_BrushStyle style, std::uint32_t color) : style(style), color(color)
{
    Create();
}

HB_Brush::HB_Brush(const HB_Brush& other) : style(other.style), color(other.color)
{
    Create();
}

HB_Brush& HB_Brush::operator=(const HB_Brush& other)
{
    if (this != &other) {
        style = other.style;
        color = other.color;
        Create();
    }
    return *this;
}

HB_Brush::~HB_Brush()
{
    Free();
}

void HB_Brush::Free()
{
    if (brush)
        DeleteObject(brush);
    brush = nullptr;
}

void HB_Brush::Create()
{
    Free();
    switch (style) {
    case HB_BrushStyle::System:
        // The system colour is read once, so a later change of system colours shows only after
        // another Create. The brush is a new one and not the system's own, which is why Free may
        // delete it.
        brush = CreateSolidBrush(GetSysColor(static_cast<int>(color)));
        break;
    case HB_BrushStyle::User:
        brush = CreateSolidBrush(static_cast<COLORREF>(color));
        break;
    // None, or a number outside the enumeration, leaves the brush null.
    default:
        break;
    }
}

void HB_WindowClassSettings::PrepareHandles()
{
    Icon.LoadHandles();
    Cursor.LoadHandle();
    Brush.Create();
}

const HB_WindowClassSettings& HB_WindowClassSettings::MainFrameDefault()
{
    static const HB_WindowClassSettings value(L"Harbor\u00AE - MainWindow");
    return value;
}

const HB_WindowClassSettings& HB_WindowClassSettings::ChildFrameDefault()
{
    static const HB_WindowClassSettings value(L"Harbor\u00AE - FrameWindow");
    return value;
}

const HB_Icon& HB_Icon::SystemDefault()
{
    static const HB_Icon value;
    return value;
}

const HB_Cursor& HB_Cursor::SystemDefault()
{
    static const HB_Cursor value;
    return value;
}

const HB_Brush& HB_Brush::SystemDefault()
{
    static const HB_Brush value;
    return value;
}

void DescribeEnum(HB_BrushStyle*, Harbor::StdLib::EnumNameTableBase& table)
{
    static const HB_EnumName<HB_BrushStyle> kNames[] = {
        {L"None", HB_BrushStyle::None},
        {L"System", HB_BrushStyle::System},
        {L"User", HB_BrushStyle::User},
    };
    HB_AddEnumNames(table, kNames);
}

HB_Icon::DefaultLayout::DefaultLayout()
{
    // 32512 is the number of both the system's application icon and its arrow cursor, so the two
    // layouts share it.
    AddFieldEx(L"id", Attribute, &HB_Icon::id, 32512u, MetaClass_ResourceId::Instance());
    AddFieldEx(L"user", Attribute, &HB_Icon::user, false);
}

HB_Cursor::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"id", Attribute, &HB_Cursor::id, 32512u, MetaClass_ResourceId::Instance());
    AddFieldEx(L"user", Attribute, &HB_Cursor::user, false);
}

HB_Brush::DefaultLayout::DefaultLayout()
{
    // 5 is COLOR_WINDOW, an index that has meaning only together with the System style.
    AddFieldEx(L"color", Attribute, &HB_Brush::color, 5u);
    AddFieldEx(L"style", Attribute, &HB_Brush::style, HB_BrushStyle::System);
}

HB_WindowClassSettings::DefaultLayout::DefaultLayout()
{
    AddField(L"name", Attribute, &HB_WindowClassSettings::name);
    // 3 is CS_VREDRAW (1) combined with CS_HREDRAW (2), the same as the member's initialiser.
    AddFieldEx(L"Style", Element, &HB_WindowClassSettings::Style, 3u);
    AddFieldEx(L"Icon", Element, &HB_WindowClassSettings::Icon, HB_Icon::SystemDefault());
    AddFieldEx(L"Cursor", Element, &HB_WindowClassSettings::Cursor, HB_Cursor::SystemDefault());
    AddFieldEx(L"Brush", Element, &HB_WindowClassSettings::Brush, HB_Brush::SystemDefault());
}
