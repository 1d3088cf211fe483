#pragma once
// The main window's status bar: one pane per item, in list order.
#include <cstdint>
#include <vector>

#include "WindowClassEnums.h"
#include "stdlib/Layout.h"

struct HB_StatusBarPaneSettings
{
    HB_IndicatorType type = HB_IndicatorType::Sep;
    // COLORREF values; 4294967295 keeps the toolkit's colour.
    std::uint32_t foreground = 0xFFFFFFFFu;
    std::uint32_t background = 0xFFFFFFFFu;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_StatusBarPaneSettings>
    {
        DefaultLayout();
    };
};

struct HB_StatusBarSettings
{
    bool visible = true;
    std::vector<HB_StatusBarPaneSettings> panes;

    struct DefaultLayout : Harbor::StdLib::Layout<HB_StatusBarSettings>
    {
        DefaultLayout();
    };
};
