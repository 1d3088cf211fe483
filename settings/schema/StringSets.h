#pragma once
// Named texts of the settings: each set gives its strings the name namespace + "." + id.
#include <string>
#include <vector>

#include "stdlib/Layout.h"
#include "stdlib/Serializable.h"

struct HB_StringItem : Harbor::StdLib::Serializable_<HB_StringItem>
{
    std::wstring id;
    std::wstring Expression; // may refer to other strings as $(name); stored unresolved

    struct DefaultLayout : Harbor::StdLib::Layout<HB_StringItem>
    {
        DefaultLayout();
    };
};

struct HB_StringSet_Settings
{
    std::wstring Namespace;
    std::vector<HB_StringItem> strings;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_StringSet_Settings>
    {
        DefaultLayout();
    };
};
