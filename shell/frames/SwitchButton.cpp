// Pane-switch buttons come with the command bars built from the layouts; until then no control
// is one.
#include "frames/SwitchButton.h"

namespace Harbor_Base
{
bool IsPaneSwitchButton(const CXTPControl&) noexcept
{
    return false;
}
} // namespace Harbor_Base
