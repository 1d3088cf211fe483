// The modules' settings pages come with the settings dialog; until then the command shows
// nothing.
#include "dialogs/SettingsDialog.h"

namespace Harbor_Base
{
void ShowSettingsDialog() {}
} // namespace Harbor_Base
