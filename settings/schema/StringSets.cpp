/*
 * Describes how a string set is stored: a namespace attribute, then the strings, each with an id
 * attribute and an Expression element.
 */
#include "StringSets.h"

HB_StringItem::DefaultLayout::DefaultLayout()
{
    AddField(L"id", Attribute, &HB_StringItem::id);
    AddField(L"Expression", Element, &HB_StringItem::Expression);
}

HB_StringSet_Settings::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"namespace", Attribute, &HB_StringSet_Settings::Namespace, L"");
    // The strings stand directly inside the StringSet element.
    AddList(L"", &HB_StringSet_Settings::strings, L"String");
}
