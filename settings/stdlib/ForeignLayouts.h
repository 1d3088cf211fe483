#pragma once
// Layouts of records the shell does not own: POINT, RECT, LOGFONTW, SIZE (and so any size
// type derived from it) and the command bars' icon options record.
#include <windows.h>

#include "stdlib/Layout.h"

#ifndef HB_XTP_COMMANDBARS_ICONSINFO_DEFINED
#define HB_XTP_COMMANDBARS_ICONSINFO_DEFINED
// The command bars' icon options: four flags.
struct XTP_COMMANDBARS_ICONSINFO
{
    BOOL bUseFadedIcons = FALSE;
    BOOL bUseDisabledIcons = TRUE;
    BOOL bIconsWithShadow = FALSE;
    BOOL bOfficeStyleDisabledIcons = TRUE;
};
#endif

namespace Harbor::StdLib::ForeignLayouts
{
struct POINTLayout : Layout<POINT>
{
    POINTLayout();
};

struct RECTLayout : Layout<RECT>
{
    RECTLayout();
};

// "Escapment" is the stored spelling.
struct LOGFONTLayout : Layout<LOGFONTW>
{
    LOGFONTLayout();
};

struct CSizeLayout : Layout<SIZE>
{
    CSizeLayout();
};

struct XTP_COMMANDBARS_ICONSINFOLayout : Layout<XTP_COMMANDBARS_ICONSINFO>
{
    XTP_COMMANDBARS_ICONSINFOLayout();
};
} // namespace Harbor::StdLib::ForeignLayouts

namespace Harbor::StdLib
{
template <>
struct LayoutOf<POINT>
{
    using type = ForeignLayouts::POINTLayout;
};
template <>
struct LayoutOf<RECT>
{
    using type = ForeignLayouts::RECTLayout;
};
template <>
struct LayoutOf<LOGFONTW>
{
    using type = ForeignLayouts::LOGFONTLayout;
};
template <>
struct LayoutOf<SIZE>
{
    using type = ForeignLayouts::CSizeLayout;
};
template <>
struct LayoutOf<XTP_COMMANDBARS_ICONSINFO>
{
    using type = ForeignLayouts::XTP_COMMANDBARS_ICONSINFOLayout;
};

// Classes derived from the Windows records (a framework's point, rectangle and size classes)
// use the record's layout unless they declare their own.
template <class T, class Record>
concept DerivedRecord = std::is_base_of_v<Record, T> && !std::is_same_v<T, Record> && !requires { typename T::DefaultLayout; };

template <class T>
    requires DerivedRecord<T, POINT>
struct LayoutOf<T, void>
{
    using type = ForeignLayouts::POINTLayout;
};
template <class T>
    requires DerivedRecord<T, RECT>
struct LayoutOf<T, void>
{
    using type = ForeignLayouts::RECTLayout;
};
template <class T>
    requires DerivedRecord<T, SIZE>
struct LayoutOf<T, void>
{
    using type = ForeignLayouts::CSizeLayout;
};
} // namespace Harbor::StdLib
