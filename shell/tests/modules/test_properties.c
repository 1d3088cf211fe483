/* Property lists in C for the shell's property grid (see test_properties.h). */
#include "test_properties.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* Fixed by Add and read by the callbacks, which branch on it; a kind with no branch of its own
   behaves like KIND_PLAIN. */
enum Kind
{
    KIND_PLAIN,
    KIND_CATEGORY,
    KIND_CHOICE,   /* adds its choices in Attach */
    KIND_DRAWN,    /* draws its value, in a rectangle 20 pixels narrower */
    KIND_LONG,     /* 300 characters */
    KIND_ENDLESS,  /* always "buffer too small", one character more each time */
    KIND_HUGE,     /* asks for 0xFFFFFFFF characters */
    KIND_FULL,     /* fills the whole buffer, no terminator */
    KIND_SIZE,     /* its value follows its children */
    KIND_NOINFO,   /* GetInfo fails */
    KIND_NOATTACH, /* Attach answers 12 */
    KIND_RESET     /* SetValueText calls the reset hook */
};

typedef struct TestEnum TestEnum;

typedef struct TestProperty
{
    /* Must stay the first member: Of turns the interface pointer into a TestProperty by a plain
       cast. */
    IHBProperty base;
    LONG refs;
    int kind;
    /* Its caption and description point into the arrays below, so the object may not be copied or
       moved, and the texts last only as long as the property. */
    HBPropertyInfo info;
    wchar_t caption[64];
    wchar_t description[128];
    wchar_t value[512];
    /* Null for a property without children; otherwise the property owns one reference, which
       PropRelease gives back. */
    TestEnum* children;
} TestProperty;

struct TestEnum
{
    /* First member for the same reason as in TestProperty: Of2 casts. */
    IHBPropertyEnum base;
    LONG refs;
    /* Each entry holds one reference. The room is fixed in NewEnum and Add does not grow it, so
       the capacity must cover every Add. */
    TestProperty** items;
    int count;
    /* The index EnumNext answers next. It belongs to the list, not to the holder, so everyone with
       a reference to this list moves the same cursor. */
    int position;
};

static HBTPropertyLog g_log;
/* Counts lists as well as properties: HBT_CreateLargePropertyList(5) adds 8, for the top list, the
   category, its row list and five rows. */
static LONG g_live;
static DWORD g_lastThread;
static void(__cdecl* g_resetHook)(void);

void HBT_SetPropertyLog(HBTPropertyLog log) { g_log = log; }
long HBT_LiveProperties(void) { return g_live; }
DWORD HBT_LastPropertyThread(void) { return g_lastThread; }
void HBT_SetResetHook(void(__cdecl* hook)(void)) { g_resetHook = hook; }

/* The format must take exactly two strings, caption and extra; a null extra prints as nothing,
   which is why callers without one still write a second %s. The buffer holds the longest "set"
   line: 4 + 63 + 1 + 511 characters and the terminator. */
static void Log(const char* format, const TestProperty* property, const char* extra)
{
    char caption[64];
    char line[700];
    int i;
    for (i = 0; i < 63 && property->caption[i]; ++i)
        caption[i] = (char)property->caption[i];
    caption[i] = 0;
    snprintf(line, sizeof(line), format, caption, extra ? extra : "");
    if (g_log)
        g_log(line);
}

/* Keeps the low byte of each character, so only plain ASCII comes out readable. Null text gives an
   empty string, longer text is cut, and size must be at least 1 for the terminator. */
static void Narrow(const wchar_t* text, char* out, size_t size)
{
    size_t i;
    for (i = 0; i + 1 < size && text && text[i]; ++i)
        out[i] = (char)text[i];
    out[i] = 0;
}

static TestProperty* Of(IHBProperty* self) { return (TestProperty*)self; }

static void ReleaseEnum(TestEnum* list);

/* --- properties ----------------------------------------------------------------------------- */

static uint32_t __cdecl PropAddRef(IHBProperty* self)
{
    g_lastThread = GetCurrentThreadId();
    return (uint32_t)InterlockedIncrement(&Of(self)->refs);
}

/* The last release gives up the child list before freeing the property that points to it. The
   count is returned from the local copy because the property may be gone by then. */
static uint32_t __cdecl PropRelease(IHBProperty* self)
{
    TestProperty* property = Of(self);
    LONG refs = InterlockedDecrement(&property->refs);
    g_lastThread = GetCurrentThreadId();
    if (refs == 0)
    {
        if (property->children)
            ReleaseEnum(property->children);
        free(property);
        InterlockedDecrement(&g_live);
    }
    return (uint32_t)refs;
}

/* The call is logged before the kind is looked at, so an Attach that fails with 12 still leaves
   its line. */
static HBSTATUS __cdecl PropAttach(IHBProperty* self, IHBPropertySink* sink)
{
    TestProperty* property = Of(self);
    g_lastThread = GetCurrentThreadId();
    Log("attach %s%s", property, sink && sink->vtbl->GetGridWindow(sink) ? " window" : "");
    if (property->kind == KIND_NOATTACH)
        return 12;
    if (property->kind == KIND_CHOICE && sink)
    {
        sink->vtbl->AddConstraint(sink, L"Red");
        sink->vtbl->AddConstraint(sink, L"Green");
        /* A null text follows the two real choices, so the sink is called three times. */
        sink->vtbl->AddConstraint(sink, NULL);
    }
    return HB_OK;
}

static HBSTATUS __cdecl PropReserved(IHBProperty* self)
{
    (void)self;
    return HB_NOTIMPL;
}

static HBSTATUS __cdecl PropGetChildren(IHBProperty* self, IHBPropertyEnum** children)
{
    TestProperty* property = Of(self);
    g_lastThread = GetCurrentThreadId();
    if (!children || !property->children)
        return HB_NOTFOUND;
    /* The caller gets its own reference, but to the one list the property keeps. Its position is
       not rewound here, so a second walk needs a Reset first. */
    InterlockedIncrement(&property->children->refs);
    *children = &property->children->base;
    return HB_OK;
}

/* Hands out a pointer into the property itself: the caller must not free it, and it is valid only
   while the property lives. */
static HBSTATUS __cdecl PropGetInfo(IHBProperty* self, HBPropertyInfo** info)
{
    TestProperty* property = Of(self);
    g_lastThread = GetCurrentThreadId();
    if (!info || property->kind == KIND_NOINFO)
        return HB_NOTFOUND;
    *info = &property->info;
    return HB_OK;
}

/* A missing child reads as "?", so a size row without children shows "? x ?". */
static const wchar_t* ChildValue(TestProperty* property, int index)
{
    return property->children && index < property->children->count ? property->children->items[index]->value : L"?";
}

/* On entry the size is the buffer's room in characters, terminator included; with "buffer too
   small" it becomes the room to ask with next. "Harbor" with size 6 answers 7, and with 7 it is
   copied. On success the size stays as it was. */
static HBSTATUS __cdecl PropGetValueText(IHBProperty* self, wchar_t* buffer, uint32_t* size)
{
    TestProperty* property = Of(self);
    wchar_t composed[512];
    const wchar_t* text = property->value;
    char asked[16];
    size_t length;
    g_lastThread = GetCurrentThreadId();
    if (!buffer || !size)
        return HB_INVALID;
    snprintf(asked, sizeof(asked), "%u", *size);
    Log("get %s %s", property, asked);
    switch (property->kind)
    {
    /* Asked with 256 it wants 257, then 258 and so on, so a caller that retries until the text
       fits would never end. */
    case KIND_ENDLESS:
        *size = *size + 1;
        return HB_BUFFERSMALL;
    /* In bytes this is 0x1FFFFFFFE, more than 32 bits hold, so a caller must check the size before
       multiplying or allocating. */
    case KIND_HUGE:
        *size = 0xFFFFFFFFu;
        return HB_BUFFERSMALL;
    /* Answers success with every character written, so the caller may not look for the end of the
       text beyond the size it passed. */
    case KIND_FULL:
    {
        uint32_t i;
        for (i = 0; i < *size; ++i)
            buffer[i] = L'F';
        return HB_OK;
    }
    /* Put together anew at each call, so once Width is set to 800 the row reads "800 x 480"
       without being set itself. */
    case KIND_SIZE:
        swprintf(composed, 512, L"%ls x %ls", ChildValue(property, 0), ChildValue(property, 1));
        text = composed;
        break;
    /* The long row lands here too: its 300 characters are in value, and a buffer of 256 is
       answered with 301. */
    default:
        break;
    }
    length = wcslen(text);
    /* Equal is still too small, because the terminator needs one more place. */
    if (*size <= length)
    {
        *size = (uint32_t)length + 1;
        return HB_BUFFERSMALL;
    }
    wmemcpy(buffer, text, length + 1);
    return HB_OK;
}

/* Null text is logged as empty and leaves the value alone. The read-only flag is not looked at
   here: a call on such a row would store the text. */
static HBSTATUS __cdecl PropSetValueText(IHBProperty* self, const wchar_t* text)
{
    TestProperty* property = Of(self);
    char narrow[512];
    g_lastThread = GetCurrentThreadId();
    Narrow(text, narrow, sizeof(narrow));
    Log("set %s %s", property, narrow);
    if (text)
    {
        wcsncpy(property->value, text, 511);
        /* wcsncpy writes no terminator when the text has 511 characters or more. */
        property->value[511] = 0;
    }
    /* Runs last, after the text is stored, and the property is not touched afterwards, so the hook
       may release it. */
    if (property->kind == KIND_RESET && g_resetHook)
        g_resetHook();
    return HB_OK;
}

/* Logs the width it was given, which shows whether the rectangle went through PropAdjustValueRect:
   one from 100 to 300 comes back as 120 to 300 and logs 180. */
static HBSTATUS __cdecl PropDrawValue(IHBProperty* self, HDC dc, RECT* rect)
{
    TestProperty* property = Of(self);
    HBRUSH brush;
    char place[32];
    g_lastThread = GetCurrentThreadId();
    if (property->kind != KIND_DRAWN || !dc || !rect)
        return HB_NOTIMPL;
    brush = CreateSolidBrush(RGB(200, 30, 30));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
    snprintf(place, sizeof(place), "%ld", rect->right - rect->left);
    Log("draw %s %s", property, place);
    return HB_OK;
}

static HBSTATUS __cdecl PropAdjustValueRect(IHBProperty* self, RECT* rect)
{
    g_lastThread = GetCurrentThreadId();
    if (Of(self)->kind == KIND_DRAWN && rect)
        rect->left += 20;
    return HB_OK;
}

static HBSTATUS __cdecl PropOnSelect(IHBProperty* self)
{
    g_lastThread = GetCurrentThreadId();
    Log("select %s%s", Of(self), NULL);
    return HB_OK;
}

static HBSTATUS __cdecl PropOnDeselect(IHBProperty* self)
{
    g_lastThread = GetCurrentThreadId();
    Log("deselect %s%s", Of(self), NULL);
    return HB_OK;
}

static HBSTATUS __cdecl PropOnButton(IHBProperty* self, uint32_t button)
{
    char id[16];
    g_lastThread = GetCurrentThreadId();
    snprintf(id, sizeof(id), "%u", button);
    Log("button %s %s", Of(self), id);
    return HB_OK;
}

/* The entries are positional and must follow the order of the interface's table; the fourth and
   the sixth share PropReserved. */
static const IHBPropertyVtbl g_propertyVtbl = {
    PropAddRef,       PropRelease,      PropAttach,    PropReserved,        PropGetChildren,
    PropReserved,     PropGetInfo,      PropGetValueText, PropSetValueText, PropDrawValue,
    PropAdjustValueRect, PropOnSelect, PropOnDeselect, PropOnButton};

/* --- lists ---------------------------------------------------------------------------------- */

static TestEnum* Of2(IHBPropertyEnum* self) { return (TestEnum*)self; }

static uint32_t __cdecl EnumAddRef(IHBPropertyEnum* self)
{
    return (uint32_t)InterlockedIncrement(&Of2(self)->refs);
}

/* The last release drops the list's reference on each item, and PropRelease in turn drops that
   item's child list, so a whole tree goes with its top list. An item or child list that someone
   else still holds survives. */
static void ReleaseEnum(TestEnum* list)
{
    if (InterlockedDecrement(&list->refs) == 0)
    {
        int i;
        for (i = 0; i < list->count; ++i)
            PropRelease(&list->items[i]->base);
        free(list->items);
        free(list);
        InterlockedDecrement(&g_live);
    }
}

static uint32_t __cdecl EnumRelease(IHBPropertyEnum* self)
{
    /* Worked out before ReleaseEnum, which may free the list. */
    LONG refs = Of2(self)->refs - 1;
    ReleaseEnum(Of2(self));
    return (uint32_t)refs;
}

static HBSTATUS __cdecl EnumReset(IHBPropertyEnum* self)
{
    Of2(self)->position = 0;
    return HB_OK;
}

/* Each property comes with a reference the caller must release. At the end the output is left
   untouched, and further calls keep failing until EnumReset. */
static HBSTATUS __cdecl EnumNext(IHBPropertyEnum* self, IHBProperty** property)
{
    TestEnum* list = Of2(self);
    TestProperty* next;
    if (!property || list->position >= list->count)
        return HB_NOTFOUND;
    next = list->items[list->position++];
    PropAddRef(&next->base);
    *property = &next->base;
    return HB_OK;
}

static const IHBPropertyEnumVtbl g_enumVtbl = {EnumAddRef, EnumRelease, EnumReset, EnumNext};

static TestEnum* NewEnum(int capacity)
{
    TestEnum* list = (TestEnum*)calloc(1, sizeof(TestEnum));
    list->base.vtbl = &g_enumVtbl;
    list->refs = 1;
    /* At least one slot, since calloc may answer null for a size of zero. */
    list->items = (TestProperty**)calloc((size_t)(capacity > 0 ? capacity : 1), sizeof(TestProperty*));
    InterlockedIncrement(&g_live);
    return list;
}

/* Adds a property (the list holds its reference); answers it. */
static TestProperty* Add(TestEnum* list, int kind, const wchar_t* caption, const wchar_t* value, uint32_t flags)
{
    TestProperty* property = (TestProperty*)calloc(1, sizeof(TestProperty));
    property->base.vtbl = &g_propertyVtbl;
    property->refs = 1;
    property->kind = kind;
    /* The memory is zeroed and only 63 of 64 characters are filled, so the text stays terminated;
       the value below relies on the same. */
    wcsncpy(property->caption, caption, 63);
    swprintf(property->description, 128, L"What %ls means", caption);
    if (value)
        wcsncpy(property->value, value, 511);
    property->info.caption = property->caption;
    property->info.description = property->description;
    /* A category drops the flags passed in and gets only its own. */
    property->info.flags = kind == KIND_CATEGORY ? HB_PROPERTY_CATEGORY : flags;
    /* No AddRef: the first reference, set above, becomes the list's, and the pointer returned is
       borrowed. */
    list->items[list->count++] = property;
    InterlockedIncrement(&g_live);
    return property;
}

/* Call it once per property, as the new list replaces the pointer without releasing an old one.
   The result is borrowed from the property. */
static TestEnum* Children(TestProperty* property, int capacity)
{
    property->children = NewEnum(capacity);
    return property->children;
}

/* An unknown kind gives an empty list, not null. */
IHBPropertyEnum* HBT_CreatePropertyList(int kind)
{
    TestEnum* top = NewEnum(4);
    TestEnum* rows;
    switch (kind)
    {
    case HBT_LIST_ALL_KINDS:
    {
        wchar_t longText[301];
        TestProperty* size;
        TestEnum* extra;
        int i;
        /* The alphabet over and over: index 26 is 'a' again and the last, 299, is 'n'. A cut or
           shifted text can be told by its letters. */
        for (i = 0; i < 300; ++i)
            longText[i] = (wchar_t)(L'a' + i % 26);
        longText[300] = 0;
        rows = Children(Add(top, KIND_CATEGORY, L"General", NULL, 0), 12);
        Add(rows, KIND_PLAIN, L"Name", L"Harbor", HB_PROPERTY_EDIT);
        Add(rows, KIND_CHOICE, L"Colour", L"Green", HB_PROPERTY_EDIT | HB_PROPERTY_COMBO_BUTTON);
        Add(rows, KIND_PLAIN, L"Path", L"C:\\maps", HB_PROPERTY_EXPAND_BUTTON);
        Add(rows, KIND_PLAIN, L"Fixed", L"cannot change", HB_PROPERTY_EDIT | HB_PROPERTY_READONLY);
        Add(rows, KIND_DRAWN, L"Swatch", L"red", 0);
        Add(rows, KIND_LONG, L"Long", longText, HB_PROPERTY_EDIT);
        Add(rows, KIND_ENDLESS, L"Endless", NULL, HB_PROPERTY_EDIT);
        Add(rows, KIND_HUGE, L"Huge", NULL, HB_PROPERTY_EDIT);
        Add(rows, KIND_FULL, L"Full", NULL, 0);
        size = Add(rows, KIND_SIZE, L"Size", NULL, 0);
        /* Width must be added before Height, because the size row reads its children by index.
           This call also sets size->children for the next line. */
        Add(Children(size, 2), KIND_PLAIN, L"Width", L"640", HB_PROPERTY_EDIT);
        Add(size->children, KIND_PLAIN, L"Height", L"480", HB_PROPERTY_EDIT);
        /* GetInfo fails for this property but GetChildren still works, so "Extra" can be reached
           only by a caller that goes on after the failure. */
        extra = Children(Add(top, KIND_NOINFO, L"NoInfo", NULL, 0), 1);
        Add(Children(Add(extra, KIND_CATEGORY, L"Extra", NULL, 0), 1), KIND_PLAIN, L"Note", L"from a list without info",
            HB_PROPERTY_EDIT);
        break;
    }
    case HBT_LIST_NOT_CATEGORY:
        Add(top, KIND_PLAIN, L"Loose", L"at the top", HB_PROPERTY_EDIT);
        Add(Children(Add(top, KIND_CATEGORY, L"General", NULL, 0), 1), KIND_PLAIN, L"Name", L"Harbor", HB_PROPERTY_EDIT);
        break;
    case HBT_LIST_ATTACH_FAILS:
        rows = Children(Add(top, KIND_CATEGORY, L"Partly", NULL, 0), 3);
        Add(rows, KIND_PLAIN, L"First", L"1", HB_PROPERTY_EDIT);
        /* Placed between two good rows, so a failure in the middle of a list is met after one row
           has been attached. */
        Add(rows, KIND_NOATTACH, L"Second", L"2", HB_PROPERTY_EDIT);
        Add(rows, KIND_PLAIN, L"Third", L"3", HB_PROPERTY_EDIT);
        break;
    case HBT_LIST_RESETTING:
        rows = Children(Add(top, KIND_CATEGORY, L"Resetting", NULL, 0), 2);
        Add(rows, KIND_RESET, L"Trigger", L"press", HB_PROPERTY_EDIT);
        Add(rows, KIND_PLAIN, L"Other", L"stays", HB_PROPERTY_EDIT);
        break;
    default:
        break;
    }
    return &top->base;
}

/* A count of 0 gives the category an empty child list. Rows are numbered from 0, in caption and
   value alike. */
IHBPropertyEnum* HBT_CreateLargePropertyList(int count)
{
    TestEnum* top = NewEnum(1);
    TestEnum* rows = Children(Add(top, KIND_CATEGORY, L"Many", NULL, 0), count);
    int i;
    for (i = 0; i < count; ++i)
    {
        wchar_t caption[32], value[32];
        swprintf(caption, 32, L"Row %d", i);
        swprintf(value, 32, L"value %d", i);
        Add(rows, KIND_PLAIN, caption, value, HB_PROPERTY_EDIT);
    }
    return &top->base;
}
