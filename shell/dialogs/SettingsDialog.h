#pragma once
// The settings dialog with the modules' settings pages.
namespace Harbor_Base
{
// Shows the dialog modally over the main window.
void ShowSettingsDialog();
} // namespace Harbor_Base
