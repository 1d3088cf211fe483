// What start-up takes into the table from the process's settings.
#include "strings/StringTable.h"

#include "AppSettings.h"
#include "StringSets.h"

void HB_StringTable::CopyStringSets(const std::vector<HB_StringSet_Settings>& sets)
{
    // For equal full names the later item wins: "System.GUI" and "Settings" write
    // "System.GUI.Settings".
    for (const HB_StringSet_Settings& set : sets)
        for (const HB_StringItem& item : set.strings)
            SetString((set.Namespace + L"." + item.id).c_str(), item.Expression.c_str());
}

void HB_StringTable::SetProductVersionString(wchar_t (&crashVersion)[kCrashVersionLength])
{
    // Run this after CopyStringSets, or a version from a string set would replace this one.
    SetProductVersionString(HB_GlobalAppSettings::Instance().version, crashVersion);
}
