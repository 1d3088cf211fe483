/*
 * Holds the live count that HB_DynObjectEx's constructor and destructor change.
 */
#include "bus/DynObjectEx.h"

namespace Harbor_Base
{
namespace Detail
{
std::atomic<long> g_liveBusObjects{0};
}

long LiveBusObjects() noexcept
{
    return Detail::g_liveBusObjects.load();
}
} // namespace Harbor_Base
