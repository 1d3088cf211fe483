/* Property lists in C for the shell's property grid: rows of every kind, properties that misbehave
 * in the ways a module may, and a count of the objects alive. Shared by the test module and by the
 * in-process tests of the grid, so that both drive the grid through the C tables. */
#ifndef HBT_TEST_PROPERTIES_H
#define HBT_TEST_PROPERTIES_H

#include <harbor/HBPropertyGrid.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Receives one line per call a property gets ("get Name 256", "set Name text", ...). */
typedef void(__cdecl* HBTPropertyLog)(const char* line);
void HBT_SetPropertyLog(HBTPropertyLog log);

enum HBTListKind
{
    /* "General": Name (edit), Colour (choices added in Attach), Path (button), Fixed (read-only),
     * Swatch (drawn by the property in a narrower rectangle), Long (300 characters), Endless
     * (always "buffer too small"), Huge (asks for 4 G characters), Full (fills the buffer without
     * a terminator), Size (a row whose value follows its children Width and Height);
     * a property without info whose children ("Extra" with Note) go to the top level. */
    HBT_LIST_ALL_KINDS = 1,
    /* A value row at the top level, before a category. */
    HBT_LIST_NOT_CATEGORY = 2,
    /* "Partly": First, then Second whose Attach answers 12, then Third. */
    HBT_LIST_ATTACH_FAILS = 3,
    /* "Resetting": Trigger, whose SetValueText calls the reset hook; Other. */
    HBT_LIST_RESETTING = 4
};

/* A new list with one reference for the caller. */
IHBPropertyEnum* HBT_CreatePropertyList(int kind);
/* One category with `rows` plain value rows. */
IHBPropertyEnum* HBT_CreateLargePropertyList(int rows);
/* Lists and properties alive. */
long HBT_LiveProperties(void);
/* The thread of the last call into any property. */
DWORD HBT_LastPropertyThread(void);
/* Called by the Trigger property's SetValueText (HBT_LIST_RESETTING). */
void HBT_SetResetHook(void(__cdecl* hook)(void));

#ifdef __cplusplus
}
#endif

#endif
