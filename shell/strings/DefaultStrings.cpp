// The built-in English texts; the settings' string sets replace them at start-up.
#include "strings/StringTable.h"

#include "fileversion/FileVersionInfo.h"

#include <cstdio>

namespace
{
// Both pointers refer to string literals, which live as long as the program; SetString copies the
// text into the table.
struct DefaultText
{
    const wchar_t* name;
    const wchar_t* text;
};

// A text here may refer to other entries. The registry key and the window caption are built from
// the version-resource entries, so they follow any later change of vendor, product name or
// version.
const DefaultText kDefaults[] = {
    {L"System.Settings.Loading", L"Loading application settings..."},
    {L"System.Settings.Saving", L"Saving application settings..."},
    {L"System.Modules.Loading", L"Loading extensions..."},
    {L"System.Modules.Unloading", L"Unloading extensions..."},
    {L"System.Module.Initialize", L"Initializing..."},
    {L"System.Module.SetupDependencies", L"Setting up dependencies..."},
    {L"System.Module.Serialize", L"Serializing..."},
    {L"System.Module.PostInitialize", L"Final initialization..."},
    {L"System.Module.Shutdown", L"Shutting down..."},
    {L"System.Application.Starting", L"Starting application..."},
    {L"System.Application.Closing", L"Closing application..."},
    {L"System.Application.CreatingEnvironment", L"Creating application environment..."},
    {L"System.Application.SureToClose", L"Are you sure you want to close this application?"},
    {L"System.GUI.Settings", L"Settings"},
    {L"System.GUI.SettingsDesc", L"Allows you to tune application and loaded modules settings"},
    {L"System.Application.RegistryKey", L"$(System.Vendor.Name)\\$(System.Product.Name)"},
    {L"System.GUI.MainWindowCaption", L"$(System.Product.Name) $(System.Product.Version)"},
    {L"System.GUI.MDITabView.CloseThis", L"Close"},
    {L"System.GUI.MDITabView.CloseThisDesc", L"Close tab"},
    {L"System.GUI.MDITabView.CloseAllButThis", L"Close All But This"},
    {L"System.GUI.MDITabView.CloseAllButThisDesc", L"Close all tabs but the current one"},
    {L"System.GUI.LOPWnd.Caption", L"Time-consuming operation is in progress..."},
    {L"System.GUI.Settings.Category", L"Category"},
    {L"System.GUI.Settings.SelectGroup", L"Please, choose the group element."},
    {L"System.GUI.ChangedDocs.Save", L"Save changes to documents?"},
    {L"System.GUI.ChangedDocs", L"Documents"},
};
} // namespace

// Fills a new table through SetString, the same way later writes go. The four resource entries and
// the 26 texts of kDefaults make 30 entries; the references in kDefaults name only those four, so
// they add no further ones.
void HB_StringTable::InsertDefaults(const Shared::Utils::FileVersionInfo& version)
{
    // An empty resource value inserts an entry without value.
    SetString(L"System.Vendor.Name", version.CompanyName().c_str());
    // While this has no value, neither has the main window caption that refers to it. Setting the
    // name later is enough to make the caption readable.
    SetString(L"System.Product.Name", version.ProductName().c_str());
    // Two numbers of up to ten digits, the point and the terminator need 22 characters.
    wchar_t productVersion[24];
    std::swprintf(productVersion, 24, L"%u.%u", version.ProductVersionMajor(), version.ProductVersionMinor());
    SetString(L"System.Product.Version", productVersion);
    SetString(L"System.Product.Copyright", version.LegalCopyright().c_str());
    for (const DefaultText& entry : kDefaults)
        SetString(entry.name, entry.text);
}
