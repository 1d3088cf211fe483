/*
 * Holds the process-wide count of live DynObjects and reads it atomically.
 */
#include "stdlib/DynObject.h"

namespace Harbor::StdLib
{
namespace Detail
{
std::atomic<long> g_liveDynObjects{0};
}

long LiveDynObjects() noexcept
{
    return Detail::g_liveDynObjects.load();
}
} // namespace Harbor::StdLib
