/*
 * Describes how the status bar is stored: a visible flag and a list of panes, each with an
 * indicator type and two colour values. The pane type is written by name, using the table that
 * DescribeEnum fills.
 */
#include "StatusBar.h"

#include "EnumNames.h"

void DescribeEnum(HB_IndicatorType*, Harbor::StdLib::EnumNameTableBase& table)
{
    // These names are the text used in settings files, so renaming one stops existing files from
    // matching it.
    static const HB_EnumName<HB_IndicatorType> kNames[] = {
        {L"Sep", HB_IndicatorType::Sep},   {L"Usr1", HB_IndicatorType::Usr1}, {L"Usr2", HB_IndicatorType::Usr2},
        {L"Usr3", HB_IndicatorType::Usr3}, {L"Usr4", HB_IndicatorType::Usr4}, {L"Usr5", HB_IndicatorType::Usr5},
        {L"Usr6", HB_IndicatorType::Usr6}, {L"Usr7", HB_IndicatorType::Usr7}, {L"Usr8", HB_IndicatorType::Usr8},
        {L"Usr9", HB_IndicatorType::Usr9}, {L"Num", HB_IndicatorType::Num},   {L"Caps", HB_IndicatorType::Caps},
        {L"Rec", HB_IndicatorType::Rec},   {L"Scrl", HB_IndicatorType::Scrl}, {L"Ext", HB_IndicatorType::Ext},
        {L"Ovr", HB_IndicatorType::Ovr},
    };
    HB_AddEnumNames(table, kNames);
}

HB_StatusBarPaneSettings::DefaultLayout::DefaultLayout()
{
    // Registered without a default, unlike the two colours, which fall back to 0xFFFFFFFF when
    // absent.
    AddField(L"type", Attribute, &HB_StatusBarPaneSettings::type);
    AddFieldEx(L"foreground", Attribute, &HB_StatusBarPaneSettings::foreground, 0xFFFFFFFFu);
    AddFieldEx(L"background", Attribute, &HB_StatusBarPaneSettings::background, 0xFFFFFFFFu);
}

HB_StatusBarSettings::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"visible", Attribute, &HB_StatusBarSettings::visible, true);
    // The panes stand directly inside the StatusBar element.
    AddList(L"", &HB_StatusBarSettings::panes, L"Pane");
}
