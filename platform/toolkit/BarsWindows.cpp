#include "toolkit/BarsWindows.h"

namespace Toolkit::Detail
{
std::unique_ptr<BarsWindows> BarsWindows::Make(CXTPCommandBars&, HWND)
{
    return nullptr;
}
} // namespace Toolkit::Detail
